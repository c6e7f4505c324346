#include "view/qt/standin_pages_qt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "qo/model/card_types.h"
#include "qo/model/link_modes.h"
#include "qo/resources/string_table.h"
#include "view/startup/module_reports.h"
#include "view/view_windows.h"

namespace qo::view {
namespace {

using shell::GridCell;

constexpr int kTextPortNo = 3187;

// The port grid's columns until the port settings page exists.
constexpr std::array<int, 3> kPortColumnTitles = {3158, 3136, 3137};  // card type, link state, lock state

struct ProtocolHeading {
  int column;
  int textId;        // string table, or 0
  const char* text;  // when textId is 0
};
constexpr std::array<ProtocolHeading, 18> kProtocolHeadings = {{
    {kColProtocol, 3188, ""},      {kColMac, 3189, ""},          {kColDstMac, 0, "Dst. MAC"},
    {kColVlan, 3195, ""},          {kColVid, 3196, ""},          {kColCfi, 3197, ""},
    {kColVlanPriority, 3198, ""},  {kColTypeLength, 3190, ""},   {kColTtl, 3191, ""},
    {kColIPv4Address, 3192, ""},   {kColIPv4Gateway, 3193, ""},  {kColIPv4Mask, 3194, ""},
    {kColIPv6Address, 3199, ""},   {kColIPv6Gateway, 3200, ""},  {kColIPv6Mask, 3201, ""},
    {kColUdp, 3202, ""},           {kColDutMac, 3203, ""},       {kColDhcp, 3205, ""},
}};

QString Text(int id, const char* fallback) {
  const QString loaded = id != 0 ? resources::LoadString(id) : QString();
  return loaded.isEmpty() ? QString::fromUtf8(fallback) : loaded;
}

QColor Rgb(std::uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

void GridText::SetText(int column, int row, const std::string& text) {
  grid_.Model().QuickSetText(column, row, QString::fromStdString(text));
}

TitlePageStandIn::TitlePageStandIn(int titleId) : titleId_(titleId) {
  setAlignment(Qt::AlignCenter);
  ReText();
}

void TitlePageStandIn::ReText() {
  setText(titleId_ != 0 ? resources::LoadString(titleId_) : QStringLiteral("QoApps-2544-Kd"));
}

// ---------------------------------------------------------------- port configuration

PortSettingsStandIn::PortSettingsStandIn(SharedTestData& data)
    : data_(data), tabs_(new QTabWidget(this)), portGrid_(new shell::GridCtrl), protocolGrid_(new shell::GridCtrl) {
  portGrid_->setObjectName("PortGrid");
  protocolGrid_->setObjectName("ProtocolGrid");
  tabs_->addTab(portGrid_, QString());
  tabs_->addTab(protocolGrid_, QString());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tabs_);
  QObject::connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) { protocolTabShown_ = tab == 1 ? 1 : 0; });
  ReText();
}

void PortSettingsStandIn::ReText() {
  tabs_->setTabText(0, Text(3041, "Port"));
  tabs_->setTabText(1, Text(3042, "Protocol"));
  auto& protocol = protocolGrid_->Model();
  if (protocol.GetNumberCols() >= kProtocolColumnCount) {
    protocol.QuickSetText(-1, -1, Text(kTextPortNo, "Port No."));
    for (const ProtocolHeading& h : kProtocolHeadings) protocol.QuickSetText(h.column, -1, Text(h.textId, h.text));
  }
  auto& ports = portGrid_->Model();
  if (ports.GetNumberCols() >= static_cast<int>(kPortColumnTitles.size())) {
    ports.QuickSetText(-1, -1, Text(kTextPortNo, "Port No."));
    for (std::size_t column = 0; column < kPortColumnTitles.size(); ++column) {
      ports.QuickSetText(static_cast<int>(column), -1, resources::LoadString(kPortColumnTitles[column]));
    }
  }
}

void PortSettingsStandIn::BuildGrids() {
  auto& protocol = protocolGrid_->Model();
  protocol.SetNumberCols(kProtocolColumnCount);
  for (int column : {11, 12, 13}) protocol.SetColWidth(column, 0);

  auto& ports = portGrid_->Model();
  ports.SetNumberCols(static_cast<int>(kPortColumnTitles.size()));
  ports.SetColWidth(0, 160);
  ports.SetColWidth(1, 160);
  ReText();
}

void PortSettingsStandIn::ApplyProtocolChoice(std::uint8_t testProtocol) {
  auto& model = protocolGrid_->Model();
  const int ipv4Width = testProtocol == model::kLayer3IPv4 ? shell::GridModel::kDefaultColWidth : 0;
  const int ipv6Width = testProtocol == model::kLayer3IPv6 ? 2 * shell::GridModel::kDefaultColWidth : 0;
  for (int column : {kColIPv4Address, kColIPv4Gateway, kColIPv4Mask}) model.SetColWidth(column, ipv4Width);
  for (int column : {kColIPv6Address, kColIPv6Gateway, kColIPv6Mask}) model.SetColWidth(column, ipv6Width);
  model.SetColWidth(kColMac, 120);
}

void PortSettingsStandIn::RefreshPortRow(int portIndex, int) {
  PortInfo_T port;
  {
    auto lock = data_.Lock();
    if (portIndex < 0 || portIndex >= static_cast<int>(data_.Port_Info.size())) return;
    port = data_.Port_Info[static_cast<std::size_t>(portIndex)];
  }
  auto& model = portGrid_->Model();
  if (portIndex >= model.GetNumberRows()) model.SetNumberRows(portIndex + 1);
  model.QuickSetText(-1, portIndex, QString::fromStdString(PortRowHeading(port)));
  model.QuickSetText(0, portIndex, QString::fromUtf8(model::GetModuleDisplayName(port.Cardtype)));
  const std::uint8_t code = port.LinkDown != 0 ? 255 : static_cast<std::uint8_t>(port.LinkMode);
  model.QuickSetText(1, portIndex, QString::fromUtf8(model::GetLinkModeName(code)));
  model.QuickSetText(2, portIndex, resources::LoadString(port.PortLocked != 0 ? kTextLock : kTextUnlock));
}

void PortSettingsStandIn::SetPortGridRowCounts(int rows) {
  portGrid_->Model().SetNumberRows(rows);
  protocolGrid_->Model().SetNumberRows(rows + 1);
}

void PortSettingsStandIn::ReloadPorts() {
  std::vector<std::uint8_t> selected;
  {
    auto lock = data_.Lock();
    for (const PortInfo_T& port : data_.Port_Info) selected.push_back(port.SelectedForTest);
  }
  portGrid_->Model().SetNumberRows(static_cast<int>(selected.size()));
  for (std::size_t i = 0; i < selected.size(); ++i) {
    RefreshPortRow(static_cast<int>(i), 0);
    portGrid_->Model().SetRowHeight(static_cast<int>(i), selected[i] != 0 ? shell::GridModel::kDefaultRowHeight : 0);
  }
}

void PortSettingsStandIn::SetProtocolRowHeight(int row, int height) {
  auto& model = protocolGrid_->Model();
  if (row >= model.GetNumberRows()) model.SetNumberRows(row + 1);
  model.SetRowHeight(row, height);
}

void PortSettingsStandIn::RedrawProtocolGrid() { protocolGrid_->RedrawAll(); }

void PortSettingsStandIn::SetRowHeading(int row, const std::string& text) {
  auto& model = protocolGrid_->Model();
  if (row >= model.GetNumberRows()) model.SetNumberRows(row + 1);
  model.QuickSetText(-1, row, QString::fromStdString(text));
}

void PortSettingsStandIn::SetCell(int column, int row, const ProtocolCell& c) {
  GridCell cell;
  cell.text = c.textId != 0 ? Text(c.textId, c.text.c_str()) : QString::fromStdString(c.text);
  for (const std::string& choice : c.choices) cell.choices << QString::fromStdString(choice);
  for (int id : c.choiceIds) cell.choices << Text(id, "");
  cell.readOnly = c.readOnly;
  cell.background = Rgb(c.background);
  cell.textColor = Rgb(c.textColor);
  cell.alignment = shell::kAlignCenter | shell::kAlignVCenter;
  switch (c.kind) {
    case ProtocolCell::Kind::DropList:
      cell.cellType = shell::kCellTypeDropList;
      break;
    case ProtocolCell::Kind::CheckBox:
      cell.cellType = shell::kCellTypeCheckBox;
      cell.checked = c.checked;
      break;
    case ProtocolCell::Kind::Number:
      cell.dataType = shell::CellDataType::Number;
      break;
    case ProtocolCell::Kind::NotApplicable:
      cell.background = palette().color(QPalette::Button);
      cell.readOnly = true;
      break;
    case ProtocolCell::Kind::Text:
      break;
  }
  protocolGrid_->Model().SetCell(column, row, cell);
}

}  // namespace qo::view
