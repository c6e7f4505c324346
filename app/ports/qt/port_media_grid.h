#pragma once
// The media grid of the port settings page: one row per port (row 0 for all shown ports)
// with speed, duplex, auto-negotiation, MDI-X, SFP mode and frame gap, each row's Apply and
// Reload buttons. The entries and their rules live in PortMediaControl and media_rules.
#include <QImage>

#include "grid/grid_ctrl.h"
#include "grid/my_ug_butn_type.h"
#include "ports/view/port_media_control.h"
#include "state/shared_test_data.h"
#include "state/view_hardware.h"
#include "state/view_log.h"

namespace qo::ports {

class CRFC2544GridPortConfig final : public shell::GridCtrl {
  Q_OBJECT

 public:
  CRFC2544GridPortConfig(view::SharedTestData& shared, view::ViewLog& log, view::ViewHardware& hardware,
                         PortMediaControl& media, QWidget* parent = nullptr);

  // First build of the rows (one per port and row 0) and of each row's first columns.
  void InitPortRows();
  // New entries from the port records; rows of ports not selected for the test are hidden.
  void ReloadPorts();
  // The row's media cells from the port record; `reRecord` records the desired media again.
  void RefreshPortRow(int portIndex, bool reRecord);
  void PaintPortCell(int column, int portIndex);
  void ReloadTexts(bool english);

  int OnCellTypeNotify(int cellType, int column, int row, int code, const QVariant& param) override;
  void OnDClicked(int column, int row, const QRect& rect, const QPoint& point) override;
  bool OnEditFinish(int column, int row, QString* text, bool cancelled) override;

  int ButtonCellTypeIndex() const { return buttonCellTypeIndex_; }

 private:
  int OnDropListSelect(int column, int row, const QString& chosen);
  int OnButtonClick(int column, int row, int code);
  // Sends the port's MDI-X (or, without it, only its address) in a port configuration.
  bool SendPortConfig(int portIndex, bool withMdix);
  void SetHeadings(bool english);
  void SetAllPortsRow();

  view::SharedTestData& data_;
  view::ViewLog& log_;
  view::ViewHardware& hardware_;
  PortMediaControl& media_;
  shell::CMyUGButnType buttonCellType_;
  int buttonCellTypeIndex_ = -1;
  QImage reloadBitmap_;
};

}  // namespace qo::ports
