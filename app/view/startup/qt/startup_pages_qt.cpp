/*
 * Builds the main window's pages and is the surface on which the start-up shows its results. The
 * constructor creates the widgets, and BuildPages later gives the trees and grids their headings
 * and sizes; the other methods then fill in ports, cells and names. Navigation goes from an item's
 * number through PageOfNavData to ShowPage, so page constants and stack order must agree. Port
 * data is shared with other code: it is copied under the lock and shown after the lock is
 * released. In the grids, row -1 holds the column headings and column -1 the row headings.
 */
#include "view/startup/qt/startup_pages_qt.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>

#include "qo/model/card_types.h"
#include "qo/model/link_modes.h"
#include "qo/resources/string_table.h"
#include "qo/shell/debug_log.h"
#include "qo/shell/registry_settings.h"
#include "view/startup/module_reports.h"
#include "view/view_pages.h"

namespace qo::view {
namespace {

using shell::GridCell;

constexpr char kProgramTitle[] = "QoApps-2544-Kd";
constexpr int kTextChassisId = 3142;
constexpr int kNavDataRole = Qt::UserRole;

struct NavItem {
  const char* text;
  int data;
  int parentData;  // 0: top level
  bool checkBox;
};

// A parent has to stand before its children, because BuildNavTree looks it up among the items
// already made. Numbers must stay between 1 and 9 to fit its lookup array, and the report tree
// takes its texts from entries 0 and 8 by position.
constexpr std::array<NavItem, 9> kNavItems = {{
    {"QoApps-2544-Kd", 1, 0, false},
    {"System Information", 2, 1, false},
    {"Port Configuration", 3, 1, false},
    {"Test Configuration", 4, 1, false},
    {"Throughput", 5, 4, true},
    {"Latency", 6, 4, true},
    {"Packet Loss", 7, 4, true},
    {"Back-to-back", 8, 4, true},
    {"Report", 9, 1, false},
}};

// The page of a navigation item's data.
int PageOfNavData(int data) {
  if (data == 1) return kWelcomePage;
  if (data == 2) return kSystemInfoPage;
  if (data == 3) return kPortConfigPage;
  if (data >= 4 && data <= 8) return kTestConfigPage;
  return kReportPage;
}

// Indexed by SystemInfoRow, so the order here must follow that enum.
constexpr std::array<const char*, kSystemInfoRows> kSystemRowTitles = {
    "Model", "Agent", "S/N", "MAC", "PCB Version", "Hardware Version", "Firmware Version", "Software Version",
    "Manufacture Date"};
// Indexed by ModuleInfoColumn, with the slot number in column 0. The blank title holds the place
// of column 6, which the enum leaves out and BuildPages hides.
constexpr std::array<const char*, 10> kModuleColumnTitles = {
    "Slot", "Module", "Firmware Ver.", "FPGA Ver.", "PROM Ver.", "Hardware Ver.", "", "Lock State", "Serial Number",
    "MAC Address"};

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
constexpr int kTextPortNo = 3187;

// The fallback is used both for id 0 and for an id whose string loads empty, so a heading with a
// fallback is not left blank.
QString Text(int id, const char* fallback) {
  const QString loaded = id != 0 ? resources::LoadString(id) : QString();
  return loaded.isEmpty() ? QString::fromUtf8(fallback) : loaded;
}

// Takes 0xRRGGBB: 0xFFD8D8 gives red 255, green 216 and blue 216. Bits above these are ignored.
QColor Rgb(std::uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// A configured folder is returned as written. Otherwise the result is a folder beside the program,
// ending in a slash, such as "Report/" under the program's directory.
std::string FolderSetting(const char* valueName, const char* subfolder) {
  const QString value = shell::ReadProgramSetting(valueName);
  if (!value.isEmpty() && value != shell::kNoSetting) return value.toStdString();
  return (QCoreApplication::applicationDirPath() + "/" + subfolder + "/").toStdString();
}

}  // namespace

void GridText::SetText(int column, int row, const std::string& text) {
  grid_.Model().QuickSetText(column, row, QString::fromStdString(text));
}

StartupPagesQt::StartupPagesQt(SharedTestData& shared, const TestConfigPage& testPage, shell::CMainFrame& frame)
    : data_(shared), testPage_(testPage), frame_(frame) {
  setObjectName("StartupPages");
  navTree_ = new QTreeWidget(this);
  navTree_->setObjectName("NavTree");
  navTree_->setHeaderHidden(true);
  reportTree_ = new QTreeWidget(this);
  reportTree_->setHeaderHidden(true);
  reportTree_->hide();
  pages_ = new QStackedWidget(this);
  // The order of these five calls fixes each page's index in the stack, which has to match the
  // page constants used by PageOfNavData. The Build functions use the grids, so those must exist
  // before this body runs.
  pages_->addWidget(new QLabel(tr("Welcome to QoApps-2544-Kd"), this));  // kWelcomePage
  pages_->addWidget(BuildSystemPage());
  pages_->addWidget(BuildPortPage());
  pages_->addWidget(BuildTestPage());
  pages_->addWidget(new QLabel(tr("Report"), this));

  auto* layout = new QHBoxLayout(this);
  auto* trees = new QVBoxLayout;
  trees->addWidget(navTree_);
  trees->addWidget(reportTree_);
  layout->addLayout(trees);
  layout->addWidget(pages_, 1);
  navTree_->setFixedWidth(200);
  reportTree_->setFixedWidth(200);
  QObject::connect(navTree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // Qt passes a null item when the tree loses its current item, for example when it is cleared.
    if (item != nullptr) ShowPage(PageOfNavData(item->data(0, kNavDataRole).toInt()));
  });
}

QWidget* StartupPagesQt::BuildSystemPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  systemGrid_->setObjectName("SystemInfoGrid");
  moduleGrid_->setObjectName("ModuleInfoGrid");
  layout->addWidget(systemGrid_, 1);
  layout->addWidget(moduleGrid_, 2);
  return page;
}

QWidget* StartupPagesQt::BuildPortPage() {
  portTabs_ = new QTabWidget(this);
  portGrid_->setObjectName("PortGrid");
  protocolGrid_->setObjectName("ProtocolGrid");
  // ProtocolTabShown relies on this order: Port is tab 0 and Protocol is tab 1.
  portTabs_->addTab(portGrid_, tr("Port"));
  portTabs_->addTab(protocolGrid_, tr("Protocol"));
  return portTabs_;
}

QWidget* StartupPagesQt::BuildTestPage() {
  auto* page = new QWidget(this);
  auto* layout = new QHBoxLayout(page);
  for (int i = 0; i < 4; ++i) {
    auto* list = new QListWidget(page);
    list->setObjectName(QString("PortList%1").arg(i));
    // AppendPort later walks this vector to add each port to the four lists.
    listBoxes_.push_back(list);
    layout->addWidget(list);
  }
  auto* right = new QVBoxLayout;
  topologyPorts_ = new QComboBox(page);
  meshTree_ = new QTreeWidget(page);
  meshTree_->setHeaderHidden(true);
  right->addWidget(topologyPorts_);
  right->addWidget(meshTree_, 1);
  layout->addLayout(right);
  return page;
}

void StartupPagesQt::BuildNavTree() {
  // Clearing deletes the old items, so the trees can be built again without doubling their
  // entries.
  navTree_->clear();
  reportTree_->clear();
  std::array<QTreeWidgetItem*, 10> byData{};
  for (const NavItem& n : kNavItems) {
    // The constructor attaches the item to its parent, which then owns it. A parent number of 0
    // makes it a top-level item.
    auto* item = n.parentData == 0 ? new QTreeWidgetItem(navTree_) : new QTreeWidgetItem(byData[n.parentData]);
    item->setText(0, tr(n.text));
    item->setData(0, kNavDataRole, n.data);
    // Setting a check state is what makes Qt draw a check box, so items without one are left
    // alone.
    if (n.checkBox) item->setCheckState(0, Qt::Unchecked);
    byData[n.data] = item;
  }
  byData[1]->setExpanded(true);
  byData[4]->setExpanded(true);
  auto* root = new QTreeWidgetItem(reportTree_);
  root->setText(0, tr(kNavItems[0].text));
  root->setData(0, kNavDataRole, 1);
  auto* report = new QTreeWidgetItem(root);
  report->setText(0, tr(kNavItems[8].text));
  report->setData(0, kNavDataRole, 9);
  root->setExpanded(true);
}

// Sets up trees, headings, sizes and folder paths. Port rows are not created here; they come with
// SetPortGridRowCounts, ReloadPorts or the methods that grow a grid on demand.
void StartupPagesQt::BuildPages() {
  BuildNavTree();
  reportTree_->hide();

  auto& system = systemGrid_->Model();
  system.SetNumberCols(1);
  system.SetNumberRows(kSystemInfoRows);
  system.SetColWidth(0, 320);
  for (int row = 0; row < kSystemInfoRows; ++row) system.QuickSetText(-1, row, tr(kSystemRowTitles[row]));
  systemGrid_->SetSideHeadingWidth(160);

  auto& module = moduleGrid_->Model();
  module.SetNumberCols(static_cast<int>(kModuleColumnTitles.size()));
  module.SetNumberRows(kModuleInfoRows);
  for (int column = 0; column < static_cast<int>(kModuleColumnTitles.size()); ++column) {
    module.QuickSetText(column, -1, tr(kModuleColumnTitles[column]));
  }
  module.SetColWidth(1, 160);
  // Width 0 hides a column while the columns after it keep their numbers.
  module.SetColWidth(6, 0);
  // Rows 0 to 17 are labelled with slots 1 to 18. The loop stops before the chassis row, whose
  // label ShowChassisId writes.
  for (int row = 0; row < kChassisRow; ++row) module.QuickSetText(0, row, QString::number(row + 1));
  // Column 0 already shows the slot, so this grid needs no side heading.
  moduleGrid_->SetSideHeadingWidth(0);

  auto& protocol = protocolGrid_->Model();
  protocol.SetNumberCols(kProtocolColumnCount);
  protocol.QuickSetText(-1, -1, Text(kTextPortNo, "Port No."));
  for (const ProtocolHeading& h : kProtocolHeadings) protocol.QuickSetText(h.column, -1, Text(h.textId, h.text));
  for (int column : {11, 12, 13}) protocol.SetColWidth(column, 0);

  auto& ports = portGrid_->Model();
  ports.SetNumberCols(4);
  ports.QuickSetText(-1, -1, Text(kTextPortNo, "Port No."));
  ports.QuickSetText(0, -1, tr("Module"));
  ports.QuickSetText(1, -1, tr("Link"));
  ports.QuickSetText(2, -1, tr("Lock"));
  ports.QuickSetText(3, -1, tr("Test"));
  ports.SetColWidth(0, 160);
  ports.SetColWidth(1, 160);

  data_.ReportPath = FolderSetting(shell::kReportFolderValue, "Report");
  shell::LogPrintf("ReportPath: %s\n", data_.ReportPath.c_str());
  data_.ConfigPath = FolderSetting(shell::kConfigFolderValue, "Config");
  shell::LogPrintf("ConfigPath: %s\n", data_.ConfigPath.c_str());
}

// Shows the address columns of the chosen protocol by giving the other family width 0. IPv6
// columns get twice the default width for their longer addresses, and a protocol that is neither
// IPv4 nor IPv6 hides both groups.
void StartupPagesQt::ApplyProtocolChoice() {
  const std::uint8_t protocol = testPage_.TestProtocol();
  auto& model = protocolGrid_->Model();
  const int ipv4Width = protocol == model::kLayer3IPv4 ? shell::GridModel::kDefaultColWidth : 0;
  const int ipv6Width = protocol == model::kLayer3IPv6 ? 2 * shell::GridModel::kDefaultColWidth : 0;
  for (int column : {kColIPv4Address, kColIPv4Gateway, kColIPv4Mask}) model.SetColWidth(column, ipv4Width);
  for (int column : {kColIPv6Address, kColIPv6Gateway, kColIPv6Mask}) model.SetColWidth(column, ipv6Width);
  model.SetColWidth(kColMac, 120);
}

void StartupPagesQt::ShowConnectionState(bool demo) {
  frame_.SetPaneText(shell::CMainFrame::kPaneInfo, demo ? tr("Demo") : QString());
}

void StartupPagesQt::SetStatusText(const std::string& text, int pane) { data_.SetStatusText(text, pane); }

void StartupPagesQt::ShowChassisId(int chassis) {
  moduleGrid_->Model().QuickSetText(0, kChassisRow, Text(kTextChassisId, "Chassis ID : ") + QString::number(chassis));
}

void StartupPagesQt::SetModuleNameCell(int row, const std::string& text, ModuleMark mark) {
  // Starts from the existing cell because SetCell stores a whole cell; settings not changed below
  // are carried over.
  GridCell cell = moduleGrid_->Model().GetCell(kColModuleName, row);
  cell.text = QString::fromStdString(text);
  cell.alignment = shell::kAlignLeft | shell::kAlignTop;
  cell.textColor = QColor(Qt::black);
  if (mark == ModuleMark::Invalid) cell.background = QColor(0xFF, 0xD8, 0xD8);  // versions too old
  if (mark == ModuleMark::Lite) cell.background = QColor(0xDD, 0xE6, 0xFF);
  moduleGrid_->Model().SetCell(kColModuleName, row, cell);
}

// Both ends are included, and a first row beyond the last hides nothing. The rows stay in the
// model at height 0, so row numbers still match slots.
void StartupPagesQt::SetModuleRowsHidden(int firstRow, int lastRow) {
  for (int row = firstRow; row <= lastRow; ++row) moduleGrid_->Model().SetRowHeight(row, 0);
}

void StartupPagesQt::ShowMainWindow() {
  frame_.setWindowTitle(kProgramTitle);
  if (navTree_->topLevelItemCount() > 0) navTree_->setCurrentItem(navTree_->topLevelItem(0));
  // Called explicitly because selecting an item that is already current emits no signal, and an
  // empty tree has nothing to select.
  ShowPage(kWelcomePage);
  navTree_->setFocus();
  frame_.show();
  frame_.raise();
  frame_.activateWindow();
}

void StartupPagesQt::RunConfigSelection() {
  // Until the configuration selection dialog exists every port of the table is reserved and
  // taken for the test, as the demo mode does.
  if (reservePorts_) reservePorts_();
  auto lock = data_.Lock();
  for (PortInfo_T& port : data_.Port_Info) port.SelectedForTest = 1;
}

void StartupPagesQt::CloseDebugConsole() { shell::LogStream().CloseConsole(); }

int StartupPagesQt::ProtocolTabShown() const { return portTabs_->currentIndex() == 1 ? 1 : 0; }

// Copies the port under the lock and then updates the grid from the copy. An index outside the
// table is ignored, and the grid grows if the row does not exist yet. The second argument is not
// used.
void StartupPagesQt::RefreshPortRow(int portIndex, int) {
  PortInfo_T port;
  {
    auto lock = data_.Lock();
    if (portIndex < 0 || portIndex >= static_cast<int>(data_.Port_Info.size())) return;
    port = data_.Port_Info[portIndex];
  }
  auto& model = portGrid_->Model();
  if (portIndex >= model.GetNumberRows()) model.SetNumberRows(portIndex + 1);
  model.QuickSetText(-1, portIndex, QString::fromStdString(PortRowHeading(port)));
  model.QuickSetText(0, portIndex, QString::fromUtf8(model::GetModuleDisplayName(port.Cardtype)));
  // A port whose link is down is looked up under code 255 instead of its last link mode.
  const std::uint8_t code = port.LinkDown != 0 ? 255 : static_cast<std::uint8_t>(port.LinkMode);
  model.QuickSetText(1, portIndex, QString::fromUtf8(model::GetLinkModeName(code)));
  model.QuickSetText(2, portIndex, port.PortLocked != 0 ? tr("Locked") : tr("Free"));
  model.QuickSetText(3, portIndex, port.SelectedForTest != 0 ? tr("Yes") : tr("No"));
}

void StartupPagesQt::SetPortGridRowCounts(int rows) {
  portGrid_->Model().SetNumberRows(rows);
  protocolGrid_->Model().SetNumberRows(rows + 1);
}

// Collects the selections first and releases the lock, because RefreshPortRow takes it again for
// each port. Ports not selected keep their row at height 0, so a row number remains the port's
// index in the table.
void StartupPagesQt::ReloadPorts() {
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

void StartupPagesQt::SetProtocolRowHeight(int row, int height) {
  auto& model = protocolGrid_->Model();
  // Rows are added as needed, so heights and headings can be set in any order; row 5 in an empty
  // grid makes six rows.
  if (row >= model.GetNumberRows()) model.SetNumberRows(row + 1);
  model.SetRowHeight(row, height);
}

void StartupPagesQt::RedrawProtocolGrid() { protocolGrid_->RedrawAll(); }

// Adds the same text to the four lists, the topology box and the mesh tree. Nothing is checked for
// duplicates, so a second call with the same text adds a second entry to each.
void StartupPagesQt::AppendPort(const std::string& text) {
  const QString t = QString::fromStdString(text);
  for (QListWidget* list : listBoxes_) list->addItem(t);
  topologyPorts_->addItem(t);
  new QTreeWidgetItem(meshTree_, QStringList{t});
}

// Gives an unchecked check box to each top-level mesh item whose text matches exactly, which
// relies on the text being the one AppendPort received. An item already checked is reset.
void StartupPagesQt::MarkMeshItems(const std::string& text) {
  const QString t = QString::fromStdString(text);
  for (int i = 0; i < meshTree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = meshTree_->topLevelItem(i);
    if (item->text(0) == t) item->setCheckState(0, Qt::Unchecked);
  }
}

void StartupPagesQt::SetRowHeading(int row, const std::string& text) {
  auto& model = protocolGrid_->Model();
  if (row >= model.GetNumberRows()) model.SetNumberRows(row + 1);
  model.QuickSetText(-1, row, QString::fromStdString(text));
}

void StartupPagesQt::SetCell(int column, int row, const ProtocolCell& c) {
  // Starts from a fresh cell, so nothing of the previous content, such as old choices, remains.
  GridCell cell;
  cell.text = c.textId != 0 ? Text(c.textId, c.text.c_str()) : QString::fromStdString(c.text);
  for (const std::string& choice : c.choices) cell.choices << QString::fromStdString(choice);
  // Choices from the string table follow the literal ones, so a choice's position depends on both
  // lists.
  for (int id : c.choiceIds) cell.choices << Text(id, "");
  cell.readOnly = c.readOnly;
  cell.background = Rgb(c.background);
  cell.textColor = Rgb(c.textColor);
  cell.alignment = shell::kAlignCenter | shell::kAlignVCenter;
  // Comes after the common settings because some kinds override them: a cell that does not apply
  // takes the button colour and is read-only whatever the incoming cell says. A plain text cell
  // keeps the defaults.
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

void StartupPagesQt::ShowPage(int page) {
  // A page number outside the stack leaves the current page showing.
  if (page >= 0 && page < pages_->count()) pages_->setCurrentIndex(page);
}

int StartupPagesQt::CurrentPage() const { return pages_->currentIndex(); }

}  // namespace qo::view
