#pragma once
// The protocol grid of the port settings page: per port the MAC, VLAN, Type/Length, TTL,
// IPv4 and IPv6 addresses, UDP port, DUT MAC and DHCP switch, written straight into the port
// records; row 0 gives values to chosen ports or to all shown ports. The view's grid filling
// writes the port rows through ProtocolGrid.
#include <QPointer>

#include <functional>
#include <optional>

#include "grid/grid_ctrl.h"
#include "grid/my_ug_butn_type.h"
#include "ports/qt/port_settings_seams.h"
#include "state/shared_test_data.h"
#include "state/port_lists.h"
#include "state/view_log.h"

namespace qo::ports {

class CRFC2544GridPortProtocolConfig final : public shell::GridCtrl, public view::ProtocolGrid {
  Q_OBJECT

 public:
  CRFC2544GridPortProtocolConfig(view::SharedTestData& shared, view::ViewLog& log, PortSettingsDialogs& dialogs,
                                 std::function<std::uint8_t()> testProtocol, QWidget* parent = nullptr);

  void SetUpGrid();
  void ReloadTexts();
  // Widths, Protocol texts and editable cells of a test protocol.
  void ApplyProtocol(std::uint8_t protocol);
  // Cells 9, 10 and 14 of a port row show its stored IPv4 values; `editable` opens them.
  void ShowIPv4Cells(int portIndex, bool editable);
  // Row 0's UDP check box shows the configuration's flag.
  void ShowEnableUdp(bool enabled);

  // ProtocolGrid
  void SetRowHeading(int row, const std::string& text) override;
  void SetCell(int column, int row, const view::ProtocolCell& cell) override;

  int OnCellTypeNotify(int cellType, int column, int row, int code, const QVariant& param) override;
  void OnDClicked(int column, int row, const QRect& rect, const QPoint& point) override;
  QLineEdit* CreateLineEditor(QWidget* parent, int column, int row) override;
  bool OnEditVerify(int column, int row, QChar* key) override;
  bool OnEditFinish(int column, int row, QString* text, bool cancelled) override;
  bool OnEditContinue(int oldColumn, int oldRow, int* newColumn, int* newRow) override;

  int ButtonCellTypeIndex() const { return buttonCellTypeIndex_; }
  QLineEdit* OpenEditor() const { return editor_; }
  // Get All: the port choice, then every chosen port's look-up under one status window.
  int OnGetAllDutMac();

 private:
  int OnDropList(int column, int row, const QString& chosen);
  int OnCheckBox(int column, int row, bool state);
  // Column 19's button: row 0 (Get All) over the chosen ports, else the row's port.
  void GetDutMac(int row);
  void LookUpDutMac(int row);
  std::optional<model::PortInfo_T> PortOfRow(int row) const;
  static QString LookUpLine(const model::PortInfo_T& port);
  void SetVlanCells(int row, bool enabled);
  void SetCellEnabled(int column, int row, bool enabled);
  std::vector<int> ShownPortIndexes() const;

  view::SharedTestData& data_;
  view::ViewLog& log_;
  PortSettingsDialogs& dialogs_;
  std::function<std::uint8_t()> testProtocol_;
  shell::CMyUGButnType buttonCellType_;
  int buttonCellTypeIndex_ = -1;
  QPointer<QLineEdit> editor_;
  bool getAllRunning_ = false;
};

}  // namespace qo::ports
