/*
 * Shows the platform requirements as text lines and the instrument requirements as a grid with one
 * line per module and its minimum FPGA, firmware and PROM versions. The constructor builds the
 * layout and then calls FillGrid, which takes the modules from kRequirementRows and the versions
 * from the model's lookup functions. The grid's own headings are switched off, and row 0 serves as
 * the heading instead.
 */
#include "qo/shell/system_require_dlg.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

#include "grid/my_cug.h"
#include "qo/model/module_version.h"
#include "qo/resources/string_table.h"

namespace qo::shell {
namespace {

constexpr int kColumns = 4;
constexpr int kColumnWidth = 70;
// The ids of the four headings must be consecutive and in column order, since FillGrid adds the
// column number: 3210 for column 0 up to 3213 for column 3.
constexpr int kFirstHeadingText = 3210;  // "Module Name", "FPGA", "Firmware", "PROM"
const QColor kHeadingRowGround(230, 120, 150);
const QColor kNameColumnGround(180, 200, 230);

// Looks the text up at run time. The translation tools find only literals wrapped in
// QT_TRANSLATE_NOOP, so a new line needs the macro as well.
QString Tr(const char* text) { return QCoreApplication::translate("CSystemRequire", text); }

QLabel* Heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

CSystemRequire::CSystemRequire(QWidget* parent) : QDialog(parent), grid_(new MyCug(this)) {
  setWindowTitle(Tr(QT_TRANSLATE_NOOP("CSystemRequire", "System Requirements")));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Heading(Tr(QT_TRANSLATE_NOOP("CSystemRequire", "Operation platform requirements")), this));
  const char* lines[] = {
      QT_TRANSLATE_NOOP("CSystemRequire", "-- 64-bit Linux with a graphical desktop and Qt 6"),
      QT_TRANSLATE_NOOP("CSystemRequire", "-- Pentium 1.3GHz or higher"),
      QT_TRANSLATE_NOOP("CSystemRequire", "-- 512 MB of memory, 1.0 GB recommended"),
      QT_TRANSLATE_NOOP("CSystemRequire", "-- 10 GB of available hard disk space"),
  };
  for (const char* line : lines) layout->addWidget(new QLabel(Tr(line), this));
  layout->addWidget(Heading(Tr(QT_TRANSLATE_NOOP("CSystemRequire", "Korvane instrument requirements")), this));
  // The stretch factor of 1 gives the grid the extra height when the dialog grows.
  layout->addWidget(grid_, 1);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(Tr(QT_TRANSLATE_NOOP("CSystemRequire", "OK")), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  FillGrid();
  // Gives 4 * 70 + 4 = 284 pixels of width for the four columns and 12 * 20 + 4 = 244 of height.
  grid_->setMinimumSize(kColumns * kColumnWidth + 4, 12 * 20 + 4);
}

GridCtrl& CSystemRequire::Grid() const { return *grid_; }

void CSystemRequire::FillGrid() {
  GridModel& model = grid_->Model();
  grid_->SetTopHeadingHeight(0);
  grid_->SetSideHeadingWidth(0);
  model.SetNumberCols(kColumns);
  // The extra row is the heading, so the modules start at row 1.
  model.SetNumberRows(1 + static_cast<int>(std::size(kRequirementRows)));
  for (int column = 0; column < kColumns; ++column) {
    model.SetColWidth(column, kColumnWidth);
    model.QuickSetText(column, 0, resources::LoadString(kFirstHeadingText + column));
  }
  int row = 1;
  for (const RequirementRow& r : kRequirementRows) {
    const auto type = static_cast<std::uint16_t>(r.cardType);
    // The order of these four calls has to match the heading texts.
    model.QuickSetText(0, row, QString::fromLatin1(r.moduleName));
    model.QuickSetText(1, row, QString::fromStdString(model::GetMinFpgaVer(type).ToString(0)));
    model.QuickSetText(2, row, QString::fromStdString(model::GetMinFirmwareVer(type).ToString(0)));
    model.QuickSetText(3, row, QString::fromStdString(model::GetMinPromVer(type).ToString(0)));
    ++row;
  }
  for (int r = 0; r < model.GetNumberRows(); ++r) {
    for (int column = 0; column < kColumns; ++column) {
      // The cell is a copy, so changes reach the grid only through SetCell. Reading it back first,
      // after the texts are set, keeps what this loop does not change.
      GridCell cell = model.GetCell(column, r);
      cell.alignment = kAlignCenter | kAlignVCenter;
      // Row 0 is tested first, so the top left cell takes the heading colour and not that of the
      // name column.
      if (r == 0) {
        cell.background = kHeadingRowGround;
      } else if (column == 0) {
        cell.background = kNameColumnGround;
      }
      model.SetCell(column, r, cell);
    }
  }
}

}  // namespace qo::shell
