#pragma once
// The report page's Save: the report-type choice, the proposed name and the file dialog, the
// snapshot, the save worker under the modal status window, and the finish (WM_SAVE_FINISHED)
// with its line, the status text and ReportSaved. GUI thread, apart from the worker.
#include <QDialog>
#include <QObject>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "reports/report_snapshot.h"
#include "reports/save_flow.h"
#include "state/shared_test_data.h"

class QRadioButton;

namespace qo::reports {

// "Select Report Type": PDF, Excel or both (the default).
class CSaveRptFileType final : public QDialog {
  Q_OBJECT

 public:
  explicit CSaveRptFileType(QWidget* parent = nullptr);
  int ReportFileType = 0;  // 0 PDF, 1 Excel, 2 both, -1 no valid choice
  QRadioButton* PdfButton() const { return pdf_; }
  QRadioButton* ExcelButton() const { return excel_; }
  QRadioButton* BothButton() const { return both_; }
  void accept() override;

 private:
  QRadioButton* pdf_;
  QRadioButton* excel_;
  QRadioButton* both_;
};

// The modal status window's calls, GUI thread.
struct ReportStatusWindow {
  std::function<void(const QString& title)> start;
  std::function<void()> setAccelerators;
  std::function<void(const QString& text)> addString;
  std::function<void(const QString& text)> editLastString;
  std::function<void(int percent)> setProgressPos;
  std::function<void()> close;
};

// Writes the PDF report of the snapshot to path; false with error when it was not written.
using PdfReportWriter = std::function<bool(const ReportSnapshot& snapshot, ReportPictures& pictures,
                                           ReportStatus& status, const std::string& path, std::string& error)>;

struct ReportSaveParts {
  view::SharedTestData* data = nullptr;
  std::function<ReportSnapshot()> snapshot;
  ReportPictures* pictures = nullptr;
  ReportStatusWindow status;
  PdfReportWriter pdf;
  // The type dialog: the chosen type, or nothing for Cancel (default: CSaveRptFileType).
  std::function<std::optional<int>()> chooseType;
  // The local time (default: the clock).
  std::function<std::tm()> now;
  // The Save-As dialog: the chosen path, or nothing for Cancel (default: QFileDialog).
  std::function<std::optional<std::string>(const std::string& proposedPath, const ReportKindRow& row)> choosePath;
  // The worker's pauses (scaled milliseconds; default: sleep).
  std::function<void(double ms)> pause;
  QWidget* dialogParent = nullptr;
};

class CRFC2544ReportSaver final : public QObject {
  Q_OBJECT

 public:
  explicit CRFC2544ReportSaver(ReportSaveParts parts, QObject* parent = nullptr);
  ~CRFC2544ReportSaver() override;

  // The Save command; returns when the save has ended (the GUI thread pumps meanwhile).
  void SaveReport();
  int ReportFileType() const { return reportFileType_; }
  // The parts in use; a caller may replace the dialogs or the clock before a save.
  ReportSaveParts& Parts() { return parts_; }
  const std::string& ReportPath() const { return reportPath_; }
  // The done flag of a kind (0 PDF, 1 Excel, 2 both).
  bool Done(int kind) const { return done_[static_cast<std::size_t>(kind % 3)].load(std::memory_order_acquire) != 0; }

 signals:
  // WM_SAVE_FINISHED: the kind saved and whether every file was written.
  void saveFinished(int kind, bool ok, const QString& error);

 private:
  // The view's WM_SAVE_FINISHED handling: the finish or failure line, the pause, the status
  // window closed, ReportSaved on success, "Ready.".
  void FinishSave(int kind, const ReportSaveResult& result);

  ReportSaveParts parts_;
  int reportFileType_ = 0;
  std::string reportPath_;
  std::array<std::atomic<std::uint8_t>, 3> done_{};
};

}  // namespace qo::reports
