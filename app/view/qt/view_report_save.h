#pragma once
// The report page's Save wired to the view: the snapshot taken from its pages and grids, the
// pictures drawn by its chart painter, and the status window calls given by the caller.
#include <memory>

#include "reports/qt/report_pictures.h"
#include "reports/qt/report_save.h"
#include "reports/qt/snapshot_builder.h"
#include "view/qt/main_view.h"

namespace qo::reports {

// What the snapshot reads of the view; GUI thread.
SnapshotSources ViewSnapshotSources(view::CQoApps2544KdView& view);

class ViewReportSave {
 public:
  ViewReportSave(view::CQoApps2544KdView& view, ReportStatusWindow status, PdfReportWriter pdf = {},
                 QtReportPictures::SummaryDrawer summary = {});

  // The view's Save on the report page: the four chart pictures of the report folder are
  // deleted first.
  void Save();
  CRFC2544ReportSaver& Saver() { return *saver_; }
  QtReportPictures& Pictures() { return pictures_; }

 private:
  view::CQoApps2544KdView& view_;
  QtReportPictures pictures_;
  std::shared_ptr<const ReportSnapshot> current_;
  std::unique_ptr<CRFC2544ReportSaver> saver_;
};

}  // namespace qo::reports
