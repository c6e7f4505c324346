#include "view/qt/standin_pages_qt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>

#include "qo/model/card_types.h"
#include "qo/model/link_modes.h"
#include "qo/resources/string_table.h"
#include "view/startup/module_reports.h"
#include "view/view_windows.h"

namespace qo::view {
namespace {

using shell::GridCell;

constexpr int kTextChassisId = 3142;
constexpr int kTextRemovePair = 3103;  // "<"
constexpr std::array<int, 4> kBenchmarkTabTexts = {3037, 3038, 3039, 3004};

constexpr int kFirstSystemRowTitle = 3146;   // "Model" .. "Manufacture Date"
constexpr int kFirstModuleColumnTitle = 3130;  // "Slot No." .. "MAC Address"
constexpr int kModuleColumns = 10;
constexpr int kHiddenLinkStateColumn = 6;
QString Text(int id, const char* fallback) {
  const QString loaded = id != 0 ? resources::LoadString(id) : QString();
  return loaded.isEmpty() ? QString::fromUtf8(fallback) : loaded;
}

}  // namespace

void GridText::SetText(int column, int row, const std::string& text) {
  grid_.Model().QuickSetText(column, row, QString::fromStdString(text));
}

TitlePageStandIn::TitlePageStandIn(const QString& title) : QLabel(title) { setAlignment(Qt::AlignCenter); }

// ---------------------------------------------------------------- system information

SystemInfoStandIn::SystemInfoStandIn() {
  auto* layout = new QVBoxLayout(this);
  systemGrid_->setObjectName("SystemInfoGrid");
  moduleGrid_->setObjectName("ModuleInfoGrid");
  layout->addWidget(systemGrid_, 1);
  layout->addWidget(moduleGrid_, 2);
}

void SystemInfoStandIn::BuildGrids() {
  auto& system = systemGrid_->Model();
  system.SetNumberCols(1);
  system.SetNumberRows(kSystemInfoRows);
  system.SetColWidth(0, 320);
  for (int row = 0; row < kSystemInfoRows; ++row) system.QuickSetText(-1, row, resources::LoadString(kFirstSystemRowTitle + row));
  systemGrid_->SetSideHeadingWidth(160);

  auto& module = moduleGrid_->Model();
  module.SetNumberCols(kModuleColumns);
  module.SetNumberRows(kModuleInfoRows);
  for (int column = 0; column < kModuleColumns; ++column) {
    module.QuickSetText(column, -1, resources::LoadString(kFirstModuleColumnTitle + column));
  }
  module.SetColWidth(kColModuleName, 160);
  module.SetColWidth(kHiddenLinkStateColumn, 0);
  for (int row = 0; row < kChassisRow; ++row) module.QuickSetText(0, row, QString::number(row + 1));
  moduleGrid_->SetSideHeadingWidth(0);
}

void SystemInfoStandIn::ShowChassisId(int chassis) {
  moduleGrid_->Model().QuickSetText(0, kChassisRow, Text(kTextChassisId, "Chassis ID : ") + QString::number(chassis));
}

void SystemInfoStandIn::SetModuleNameCell(int row, const std::string& text, StartupPages::ModuleMark mark) {
  GridCell cell = moduleGrid_->Model().GetCell(kColModuleName, row);
  cell.text = QString::fromStdString(text);
  cell.alignment = shell::kAlignLeft | shell::kAlignTop;
  cell.textColor = QColor(Qt::black);
  if (mark == StartupPages::ModuleMark::Invalid) cell.background = QColor(0xFF, 0xD8, 0xD8);  // versions too old
  if (mark == StartupPages::ModuleMark::Lite) cell.background = QColor(0xDD, 0xE6, 0xFF);
  moduleGrid_->Model().SetCell(kColModuleName, row, cell);
}

void SystemInfoStandIn::SetModuleRowsHidden(int firstRow, int lastRow) {
  for (int row = firstRow; row <= lastRow; ++row) moduleGrid_->Model().SetRowHeight(row, 0);
}

// ---------------------------------------------------------------- test configuration

TestConfigStandIn::TestConfigStandIn()
    : benchmarkTabs_(new QTabBar(this)),
      topologyPorts_(new QComboBox(this)),
      meshTree_(new QTreeWidget(this)),
      oneToOnePairs_(new QListWidget(this)),
      removePair_(new QPushButton(Text(kTextRemovePair, "<"), this)),
      removeAllPairs_(new QPushButton(QStringLiteral("<<"), this)) {
  for (int text : kBenchmarkTabTexts) benchmarkTabs_->addTab(resources::LoadString(text));
  auto* lists = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    auto* list = new QListWidget(this);
    list->setObjectName(QString("PortList%1").arg(i));
    listBoxes_.push_back(list);
    lists->addWidget(list);
  }
  meshTree_->setHeaderHidden(true);
  oneToOnePairs_->setObjectName("OneToOnePairs");
  removePair_->setObjectName("RemovePair");
  removeAllPairs_->setObjectName("RemoveAllPairs");
  // Enabled once the One to One pair list holds a pair.
  removePair_->setEnabled(false);
  removeAllPairs_->setEnabled(false);
  auto* pairButtons = new QVBoxLayout;
  pairButtons->addWidget(removePair_);
  pairButtons->addWidget(removeAllPairs_);
  pairButtons->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(topologyPorts_);
  right->addWidget(meshTree_, 1);
  lists->addLayout(pairButtons);
  lists->addWidget(oneToOnePairs_);
  lists->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(benchmarkTabs_);
  layout->addLayout(lists, 1);
}

int TestConfigStandIn::SelectedBenchmarkTab() const { return benchmarkTabs_->currentIndex(); }

void TestConfigStandIn::SelectBenchmarkTab(int benchmark) { benchmarkTabs_->setCurrentIndex(benchmark); }

int TestConfigStandIn::OneToOnePairCount() const { return oneToOnePairs_->count(); }

void TestConfigStandIn::EnablePairRemoveButtons() {
  removePair_->setEnabled(true);
  removeAllPairs_->setEnabled(true);
}

void TestConfigStandIn::AppendPort(const std::string& text) {
  const QString t = QString::fromStdString(text);
  for (QListWidget* list : listBoxes_) list->addItem(t);
  topologyPorts_->addItem(t);
  new QTreeWidgetItem(meshTree_, QStringList{t});
}

void TestConfigStandIn::MarkMeshItems(const std::string& text) {
  const QString t = QString::fromStdString(text);
  for (int i = 0; i < meshTree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = meshTree_->topLevelItem(i);
    if (item->text(0) == t) item->setCheckState(0, Qt::Unchecked);
  }
}

}  // namespace qo::view
