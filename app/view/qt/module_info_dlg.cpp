/*
 * Shows the module grid of the system information panel in a modal-style dialog with an icon
 * legend. The constructor builds the frame and then fills it from a copy of the shared chassis
 * type and port list, taken under the lock. Layout comes first, then either fixed demo cells and
 * demo version reports or, once the module probe is done, a fresh probe. The grid is borrowed from
 * the panel, so it has to be parked there again before the dialog's widgets are destroyed.
 */
#include "view/qt/module_info_dlg.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "qo/model/card_types.h"
#include "qo/resources/artwork.h"
#include "qo/resources/string_table.h"
#include "view/demo_messages.h"
#include "view/startup/module_reports.h"
#include "view/view_windows.h"

namespace qo::view {
namespace {

using shell::GridCell;

// Translation lookups go by context, so this has to equal the context given in each
// QT_TRANSLATE_NOOP below; otherwise Tr returns the untranslated text.
constexpr char kContext[] = "CModuleInfo";
constexpr int kSlotRows = 18;
constexpr int kColumns = 10;
constexpr int kLockColumn = 7;
const QColor kSlotGreyText(200, 200, 200);
const QColor kGreyedGround(230, 230, 230);
const QColor kBandGround(208, 230, 250);
const QColor kChassisRowGround(255, 200, 255);
constexpr QSize kDialogSize{790, 490};

QString Tr(const char* text) { return QCoreApplication::translate(kContext, text); }

// Reads the cell, changes it and writes it back, so formatting that isn't passed survives. For the
// picture, nullopt keeps the present icon while an empty QImage removes it.
void SetText(shell::GridModel& grid, int column, int row, const QString& text, std::optional<QColor> color,
             std::optional<QImage> picture = std::nullopt) {
  GridCell cell = grid.GetCell(column, row);
  cell.text = text;
  if (color) cell.textColor = *color;
  if (picture) cell.picture = *picture;
  grid.SetCell(column, row, cell);
}

void PaintRow(shell::GridModel& grid, int row, const QColor& ground) {
  for (int column = 0; column < kColumns; ++column) {
    GridCell cell = grid.GetCell(column, row);
    cell.background = ground;
    grid.SetCell(column, row, cell);
  }
}

// Also overwrites any band colour already painted on the row, so it has to run after the banding.
void GreyOutRow(shell::GridModel& grid, int row) {
  for (int column = 0; column < kColumns; ++column) {
    GridCell cell = grid.GetCell(column, row);
    cell.background = kGreyedGround;
    cell.textColor = kSlotGreyText;
    grid.SetCell(column, row, cell);
  }
  SetText(grid, kColModuleName, row, QStringLiteral("n/a"), kSlotGreyText);
}

}  // namespace

// A card type missing from the table counts as not lite.
bool IsLiteModel(std::uint16_t cardType) {
  const model::CardTypeInfo* info = model::FindCardType(cardType);
  return info != nullptr && info->lite;
}

// Fills the grid in passes where later ones overwrite earlier ones: defaults and bands,
// chassis-specific rows, lock states, then module names. A chassis type outside the range returns
// early and leaves the grid untouched. Slots count from 1 and rows from 0, so slot 18 is row 17.
ModuleGridLayout LayOutModuleGrid(shell::GridModel& grid, int chassisType, const std::vector<model::PortInfo_T>& ports) {
  ModuleGridLayout result;
  if (chassisType < kVz5S6G || chassisType > kVz9S9GS) return result;
  result.laidOut = true;
  grid.SetNumberCols(kColumns);
  grid.SetNumberRows(kModuleInfoRows);
  const QImage liteIcon = resources::LiteIcon().toImage();
  const QImage upgradeIcon = resources::UpgradeIcon().toImage();
  const QColor black(Qt::black);

  const bool boardInLastSlot = chassisType == kVz5S6G || chassisType == kVz5S6GL;
  for (int row = 0; row < kSlotRows; ++row) {
    // The grid outlives the dialog, so the empty image clears an icon left from an earlier
    // opening.
    SetText(grid, kColModuleName, row, QStringLiteral("n/a"), kSlotGreyText, QImage());
    // With the board in the last slot the even rows get the band, otherwise the odd ones: row 0 is
    // banded for kVz5S6G, row 1 for kVz9S9GS.
    if ((row % 2 == 0) == boardInLastSlot) PaintRow(grid, row, kBandGround);
  }
  if (boardInLastSlot) {
    GreyOutRow(grid, 0);
    const bool lite = chassisType == kVz5S6GL;
    SetText(grid, kColModuleName, 17, QString::fromLatin1(lite ? "Vz-5S6GL" : "Vz-5S6G"), black,
            lite ? liteIcon : QImage());
    SetText(grid, kColModuleName, kChassisRow, QStringLiteral("Vz-5333iBB"), black);
    SetText(grid, kColFirmware, kChassisRow, QStringLiteral("n/a"), black);
  } else {
    // Rows 8 to 17 are slots 9 to 18, greyed for these chassis types.
    for (int row = 8; row < kSlotRows; ++row) GreyOutRow(grid, row);
    // The last name is the fallback, so a further type added inside the accepted range would be
    // labelled Vz-9S9GS until it gets its own case here.
    const char* name = chassisType == kVz5S73L ? "Vz-5S73L" : chassisType == kVz5S73 ? "Vz-5S73" : "Vz-9S9GS";
    SetText(grid, kColModuleName, 0, QString::fromLatin1(name), black,
            chassisType == kVz5S73L ? liteIcon : QImage());
    SetText(grid, kColModuleName, kChassisRow, QString::fromLatin1(chassisType == kVz9S9GS ? "Vz-433BB" : "Vz-233iBB"),
            black);
  }

  for (const model::PortInfo_T& port : ports) {
    const int slot = port.Board_ID;
    // The end slots show n/a for whichever port is listed; slots 2 to 17 take their lock state
    // from port 1 alone. Passing no colour keeps the grey text of greyed rows.
    if (slot == 1 || slot == kSlotRows) {
      SetText(grid, kLockColumn, slot - 1, QStringLiteral("n/a"), std::nullopt);
    } else if (port.Port_ID == 1 && slot >= 2 && slot <= 17) {
      SetText(grid, kLockColumn, slot - 1, resources::LoadString(port.PortLocked != 0 ? kTextLock : kTextUnlock),
              std::nullopt);
    }
  }
  PaintRow(grid, kChassisRow, kChassisRowGround);

  for (const model::PortInfo_T& port : ports) {
    // One port stands for its whole board, and the range check keeps the row within 0 to 17.
    if (port.Port_ID != 1 || port.Board_ID < 1 || port.Board_ID > kSlotRows) continue;
    const int row = port.Board_ID - 1;
    QImage icon = port.isvalidver == 0 ? upgradeIcon : QImage();
    // The lite icon wins over the upgrade icon when a card is both lite and has isvalidver 0.
    if (IsLiteModel(port.Cardtype)) {
      icon = liteIcon;
      result.lite = true;
    }
    GridCell cell = grid.GetCell(kColModuleName, row);
    cell.alignment = shell::kAlignLeft | shell::kAlignTop;
    cell.picture = icon;
    cell.text = QString::fromUtf8(model::GetModuleDisplayName(port.Cardtype));
    cell.textColor = black;
    grid.SetCell(kColModuleName, row, cell);
  }
  // A lite chassis turns the legend's lite line on even when no listed card is lite.
  if (chassisType == kVz5S6GL || chassisType == kVz5S73L) result.lite = true;
  return result;
}

// Must follow LayOutModuleGrid, which would otherwise overwrite some of these cells, such as the
// lock column in row 17.
void WriteDemoModuleCells(shell::GridModel& grid) {
  struct DemoCell {
    int column;
    int row;
    const char* text;
  };
  constexpr DemoCell kCells[] = {
      {8, 11, "0JKd22700001"}, {8, 4, "0JKd49700001"}, {3, 17, "n/a"},      {5, 17, "n/a"},
      {6, 17, "n/a"},          {7, 17, "n/a"},         {8, 17, "n/a"},      {9, 17, "06D4B1112233"},
      {3, 18, "v1.2b007"},     {2, 18, "n/a"},         {4, 18, "n/a"},      {7, 18, "n/a"},
      {8, 18, "OJQS233I001"},  {9, 18, "n/a"},
  };
  for (const DemoCell& c : kCells) grid.QuickSetText(c.column, c.row, QString::fromLatin1(c.text));
}

CModuleInfo::CModuleInfo(SharedTestData& data, CSystemInfoDlg& panel, Deliver deliver, std::function<void()> reprobe,
                         QWidget* parent)
    : QDialog(parent), data_(data), panel_(panel), deliver_(std::move(deliver)), reprobe_(std::move(reprobe)),
      gridPlace_(new QWidget(this)), legend_(new QFrame(this)), upgradeLine_(new QWidget), liteLine_(new QWidget) {
  setWindowTitle(Tr(QT_TRANSLATE_NOOP("CModuleInfo", "Module Information")));
  auto* gridLayout = new QVBoxLayout(gridPlace_);
  gridLayout->setContentsMargins(0, 0, 0, 0);

  legend_->setObjectName("Legend");
  legend_->setFrameShape(QFrame::Box);
  legend_->setFrameShadow(QFrame::Sunken);
  const auto line = [](QWidget* row, const QPixmap& icon, const QString& text) {
    auto* picture = new QLabel;
    picture->setPixmap(icon);
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    layout->addWidget(label, 1);
  };
  line(upgradeLine_, resources::UpgradeIcon(),
       Tr(QT_TRANSLATE_NOOP("CModuleInfo", "The module cards with the red icon need to be upgraded FPGA/Firmware "
                                           "versions to match system requirements.")));
  line(liteLine_, resources::LiteIcon(),
       Tr(QT_TRANSLATE_NOOP("CModuleInfo", "The module cards with \u201cL\u201d icon are lite version, only support "
                                           "specific applications")));
  auto* legendLayout = new QVBoxLayout(legend_);
  legendLayout->addWidget(upgradeLine_);
  legendLayout->addWidget(liteLine_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* close = buttons->addButton(Tr(QT_TRANSLATE_NOOP("CModuleInfo", "Close")), QDialogButtonBox::AcceptRole);
  close->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(legend_, 1);
  bottom->addWidget(buttons, 0, Qt::AlignBottom);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(gridPlace_, 1);
  layout->addLayout(bottom);
  resize(kDialogSize);
  // Comes last because it uses the grid's layout, the legend lines and the dialog's size.
  Initialise();
}

// Covers a dialog destroyed without being closed. It runs before the QWidget destructor deletes
// the children, which would take a grid still inside gridPlace_ with them.
CModuleInfo::~CModuleInfo() { panel_.ParkModuleGrid(); }

// Accept and reject both end here, so the grid goes back to the panel as soon as the dialog
// closes. The destructor parks it again, so ParkModuleGrid has to tolerate a repeated call.
void CModuleInfo::done(int result) {
  panel_.ParkModuleGrid();
  QDialog::done(result);
}

void CModuleInfo::Initialise() {
  int chassisType = 0;
  std::vector<model::PortInfo_T> ports;
  {
    auto lock = data_.Lock();
    chassisType = data_.ChassisType;
    ports = data_.Port_Info;
  }
  if (chassisType >= kVz5S6G && chassisType <= kVz9S9GS) {
    shell::GridCtrl& grid = panel_.ModuleGrid();
    // Adding the grid to this layout makes gridPlace_ its parent until it is parked.
    gridPlace_->layout()->addWidget(&grid);
    grid.show();
    panel_.BuildGrids();
    const ModuleGridLayout layout = LayOutModuleGrid(grid.Model(), chassisType, ports);
    panel_.ReTextModuleGrid();
    lite_ = layout.lite;
    LayOutLegend();
    if (data_.DemoMode != 0) {
      WriteDemoModuleCells(grid.Model());
      if (deliver_) {
        for (const auto& report : DemoVersionReports()) deliver_(report.data(), report.size());
      }
    } else if (data_.ModuleProbeDone == 1 && reprobe_) {
      reprobe_();
    }
  }
  if (const QWidget* owner = parentWidget()) {
    // Centres the dialog on its owner: with the owner's centre at (800, 500) and a size of 790 by
    // 490, the corner lands at (405, 255).
    move(owner->geometry().center() - QPoint(width() / 2, height() / 2));
  }
  // Queued because the constructor is still running: accepting directly would come before the
  // dialog is shown and wouldn't close it afterwards.
  if (data_.TestPhase == -1) QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
}

// Needs lite_ set first. With an unsupported chassis type it isn't called, and both legend lines
// stay.
void CModuleInfo::LayOutLegend() {
  // Without a lite model only the red-icon line stays; the frame shrinks round it.
  liteLine_->setVisible(lite_);
  legend_->adjustSize();
}

}  // namespace qo::view
