/*
 * Draws the welcome panel and fills the two tables of the system information panel. On the welcome
 * panel, Relayout computes the positions after a text or size change, and paintEvent only draws at
 * the stored points. On the system panel, BuildGrids must give the grids their rows and columns
 * before module cells are written; ReText may run earlier or again, because it checks the grid
 * sizes first. The module grid can be lent to a dialog, and ParkModuleGrid brings it back.
 */
#include "view/qt/info_panels.h"

#include <QFrame>
#include <QGroupBox>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "qo/resources/artwork.h"
#include "qo/resources/string_table.h"
#include "view/startup/module_reports.h"

namespace qo::view {
namespace {

using shell::GridCell;

const QColor kWelcomeGround(196, 196, 196);
constexpr int kTextSlogan = 3067;
constexpr QPoint kMarkFromBottomRight{160, 40};
constexpr QPoint kTitleFromCentre{225, 60};
constexpr int kSloganWidth = 600;

constexpr int kTextSystemInformation = 3043;
// Row r takes string 3146 + r, so the table's rows must keep the order of the string table.
constexpr int kFirstSystemRowTitle = 3146;  // "Model" .. "Manufacture Date"
constexpr int kSystemSideWidth = 145;
constexpr int kSystemColumnWidth = 200;
constexpr int kSystemRowHeight = 30;
const QColor kSystemCellGround(194, 209, 240);

// Column c takes string 3130 + c, which for ten columns ends at 3139.
constexpr int kFirstModuleColumnTitle = 3130;  // "Slot No." .. "MAC Address"
constexpr int kTextSlot = 3145;
constexpr int kTextChassisId = 3142;
constexpr int kModuleColumns = 10;
// Column 6 has width 0: it takes no room on screen but keeps its index, so the titles and the
// columns after it stay aligned.
constexpr int kModuleColumnWidths[kModuleColumns] = {100, 85, 90, 70, 70, 90, 0, 70, 100, 90};
const QColor kSlotLabelText(50, 50, 50);
const QColor kChassisRowGround(255, 200, 255);

QFont ArialFont(int pixelHeight) {
  QFont font(QStringLiteral("Arial"));
  // A size in pixels rather than points keeps the text in proportion to the row heights, which are
  // fixed in pixels.
  font.setPixelSize(pixelHeight);
  return font;
}

}  // namespace

// ---------------------------------------------------------------- welcome

CSloganDlg::CSloganDlg(const SharedTestData& data)
    : data_(data), mark_(resources::WelcomeMark()), title_(resources::WelcomeTitle()), slogan_(new QLabel(this)) {
  setObjectName("WelcomePanel");
  slogan_->setObjectName("Slogan");
  slogan_->setAlignment(Qt::AlignCenter);
  slogan_->setWordWrap(true);
  slogan_->setAttribute(Qt::WA_TranslucentBackground);
  ReText();
}

void CSloganDlg::ReText() {
  slogan_->setText(resources::LoadString(kTextSlogan));
  // A new text may wrap to a different number of lines, so the label's height and position are
  // worked out again.
  Relayout();
}

void CSloganDlg::Relayout() {
  if (data_.StartupComplete != 0) {
    // Both offsets are subtracted: a panel of 1000 by 700 puts the mark at (840, 660) and the
    // title at (275, 290).
    markAt_ = QPoint(width(), height()) - kMarkFromBottomRight;
    titleAt_ = QPoint(width() / 2, height() / 2) - kTitleFromCentre;
  }
  // The width leaves 20 pixels free but stays between 100 and 600: a 900 pixel panel gives 600,
  // one of 500 gives 480. Below 100 the label is wider than the panel, and centring moves its left
  // edge below zero.
  const int sloganWidth = std::min(kSloganWidth, std::max(width() - 20, 100));
  const int sloganHeight = slogan_->heightForWidth(sloganWidth);
  slogan_->setGeometry((width() - sloganWidth) / 2, (height() - sloganHeight) / 2, sloganWidth, sloganHeight);
  // The pictures are painted by this widget and not by children, so their new positions show only
  // after a repaint.
  update();
}

void CSloganDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Relayout();
}

void CSloganDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kWelcomeGround);
  painter.drawPixmap(markAt_, mark_);
  painter.drawPixmap(titleAt_, title_);
}

// ---------------------------------------------------------------- system information

CSystemInfoDlg::CSystemInfoDlg(const SharedTestData& data) : data_(data), heading_(new QLabel) {
  setObjectName("SystemInfoPanel");
  systemGrid_->setObjectName("SystemInfoGrid");
  moduleGrid_->setObjectName("ModuleInfoGrid");
  QFont headingFont(QStringLiteral("Times New Roman"));
  headingFont.setPixelSize(20);
  headingFont.setWeight(QFont::Black);
  heading_->setFont(headingFont);
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  auto* group = new QGroupBox;
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->setContentsMargins(10, 15, 10, 10);
  groupLayout->addWidget(systemGrid_);
  systemGrid_->setFont(ArialFont(16));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading_);
  layout->addWidget(line);
  layout->addWidget(group, 1);
  // The module grid goes into no layout, so this call gives it its parent and keeps it out of
  // sight.
  ParkModuleGrid();
  ReText();
}

void CSystemInfoDlg::ParkModuleGrid() {
  moduleGrid_->hide();
  moduleGrid_->setParent(this);
  // An explicitly hidden child stays hidden when its parent is shown, whereas one that was merely
  // never shown would appear with the panel. The hide before setParent takes the grid off its
  // previous owner's screen first.
  moduleGrid_->hide();
}

void CSystemInfoDlg::BuildGrids() {
  auto& system = systemGrid_->Model();
  system.SetNumberCols(1);
  system.SetNumberRows(kSystemInfoRows, kSystemRowHeight);
  systemGrid_->SetTopHeadingHeight(0);
  systemGrid_->SetSideHeadingWidth(kSystemSideWidth);
  system.SetColWidth(0, kSystemColumnWidth);
  for (int row = 0; row < kSystemInfoRows; ++row) {
    // The cell is read, changed and written back so that its other attributes survive.
    GridCell cell = system.GetCell(0, row);
    cell.alignment = shell::kAlignLeft | shell::kAlignVCenter;
    cell.background = kSystemCellGround;
    system.SetCell(0, row, cell);
  }
  GridCell headings = system.GetHeadingDefault();
  headings.font = ArialFont(16);
  headings.alignment = shell::kAlignLeft | shell::kAlignVCenter;
  system.SetHeadingDefault(headings);

  auto& module = moduleGrid_->Model();
  module.SetNumberCols(kModuleColumns);
  module.SetNumberRows(kModuleInfoRows);
  for (int column = 0; column < kModuleColumns; ++column) module.SetColWidth(column, kModuleColumnWidths[column]);
  moduleGrid_->SetSideHeadingWidth(0);
  // Repeated here because the constructor's call may have come before the grids had the rows and
  // columns to hold their titles.
  ReText();
}

void CSystemInfoDlg::ReText() {
  heading_->setText(resources::LoadString(kTextSystemInformation));
  auto& system = systemGrid_->Model();
  // The smaller of the two counts is used, so a grid that is not built yet gets no side headings.
  // Column -1 addresses the side heading, as row -1 does the top heading.
  for (int row = 0; row < std::min(static_cast<int>(kSystemInfoRows), system.GetNumberRows()); ++row) {
    system.QuickSetText(-1, row, resources::LoadString(kFirstSystemRowTitle + row));
  }
  ReTextModuleGrid();
}

void CSystemInfoDlg::ReTextModuleGrid() {
  auto& module = moduleGrid_->Model();
  // Too small a grid means BuildGrids has not run; the cells written below would not exist yet.
  if (module.GetNumberCols() < kModuleColumns || module.GetNumberRows() < kModuleInfoRows) return;
  for (int column = 0; column < kModuleColumns; ++column) {
    module.QuickSetText(column, -1, resources::LoadString(kFirstModuleColumnTitle + column));
  }
  const QString slot = resources::LoadString(kTextSlot);
  // The rows before kChassisRow are the slots, numbered from 1: row 0 gets the slot word and 1.
  // The chassis row is filled separately below.
  for (int row = 0; row < kChassisRow; ++row) {
    GridCell cell = module.GetCell(0, row);
    cell.text = QStringLiteral("%1 %2").arg(slot).arg(row + 1);
    cell.textColor = kSlotLabelText;
    cell.alignment = shell::kAlignCenter | shell::kAlignVCenter;
    module.SetCell(0, row, cell);
  }
  ShowChassisId(data_.ChassisIdList[0]);
}

void CSystemInfoDlg::ShowChassisId(int chassis) {
  GridCell cell = moduleGrid_->Model().GetCell(0, kChassisRow);
  // The number follows the label directly, so any gap between them has to come from the string
  // itself.
  cell.text = resources::LoadString(kTextChassisId) + QString::number(chassis);
  cell.background = kChassisRowGround;
  moduleGrid_->Model().SetCell(0, kChassisRow, cell);
}

void CSystemInfoDlg::SetModuleNameCell(int row, const std::string& text, StartupPages::ModuleMark mark) {
  GridCell cell = moduleGrid_->Model().GetCell(kColModuleName, row);
  cell.text = QString::fromStdString(text);
  cell.alignment = shell::kAlignLeft | shell::kAlignTop;
  cell.textColor = QColor(Qt::black);
  // Cleared first, so a row marked on an earlier call loses its old icon; a mark other than
  // Invalid or Lite leaves the cell without one.
  cell.picture = QImage();
  if (mark == StartupPages::ModuleMark::Invalid) cell.picture = resources::UpgradeIcon().toImage();
  if (mark == StartupPages::ModuleMark::Lite) cell.picture = resources::LiteIcon().toImage();
  moduleGrid_->Model().SetCell(kColModuleName, row, cell);
}

void CSystemInfoDlg::SetModuleRowsHidden(int firstRow, int lastRow) {
  // Both ends are included: 4 to 6 hides three rows, and a first row beyond the last hides none.
  // The rows stay in the model at height 0, so the row numbers do not shift.
  for (int row = firstRow; row <= lastRow; ++row) moduleGrid_->Model().SetRowHeight(row, 0);
}

}  // namespace qo::view
