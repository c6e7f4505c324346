/*
 * Shows one benchmark's frame-size list in a grid and lets the user change its cells and its
 * length. The dialog owns lists_, which holds the data; the grid keeps a reference to it, and its
 * cells are only a display copy. OnEditStart keeps a cell's old text, and OnEditFinish passes it
 * with the new text to lists_, then shows what lists_ holds. Changes of length and the defaults go
 * through SetRowCount, which refills the whole grid.
 */
#include "testconfig/qt/custom_size_dialog.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "grid/grid_notify.h"
#include "qo/resources/string_table.h"
#include "qo/testconfig/parameter_rules.h"
#include "testconfig/qt/page_texts.h"

namespace qo::testconfig {
namespace {

constexpr int kTextTitle = 3081;
// Indexed by lists_.Benchmark(), so that value must lie within 0 to 3.
constexpr std::array<int, 4> kBenchmarkTexts = {3037, 3038, 3039, 3004};
// Headings in column order. The column count alone picks the table: 6 takes this one, any other
// count the four headings below.
constexpr std::array<int, 6> kThroughputHeadings = {3082, 3083, 3084, 3086, 3087, 3088};
constexpr std::array<int, 4> kLoadHeadings = {3082, 3083, 3085, 3086};
constexpr int kTextDefault = 3103;
constexpr int kTextOk = 3128;
constexpr int kTextCancel = 3009;
constexpr int kTextMessageCaption = 3074;
const QColor kHeadingBackground{101, 140, 217};
const QColor kAllRowBackground{217, 217, 217};

}  // namespace

CPacketCustomGrid::CPacketCustomGrid(CustomSizeLists& lists, QWidget* parent) : GridCtrl(parent), lists_(lists) {
  setObjectName("CustomSizeGrid");
}

void CPacketCustomGrid::FillGrid() {
  auto& model = Model();
  const int columns = lists_.ColumnCount();
  model.SetNumberCols(columns);
  // One row more than the list has entries: with 3 entries, grid row 0 stands for all of them and
  // rows 1 to 3 are the entries, so grid and lists_ use the same row numbers.
  model.SetNumberRows(lists_.RowCount() + 1);
  for (int c = 0; c < columns; ++c) {
    const int heading = columns == 6 ? kThroughputHeadings[static_cast<std::size_t>(c)] : kLoadHeadings[static_cast<std::size_t>(c)];
    // Row -1 holds the column headings, column -1 the row labels. The cell is read, altered and
    // written back, so properties not set here keep their values.
    shell::GridCell cell = model.GetCell(c, -1);
    cell.text = resources::LoadString(heading);
    cell.background = kHeadingBackground;
    model.SetCell(c, -1, cell);
    model.SetColWidth(c, c == 5 ? 88 : 80);
  }
  model.QuickSetText(-1, 0, Text(kAllRows));
  for (int row = 0; row <= lists_.RowCount(); ++row) {
    if (row > 0) model.QuickSetText(-1, row, QString::number(row));
    for (int c = 0; c < columns; ++c) {
      shell::GridCell cell = model.GetCell(c, row);
      cell.text = QString::fromStdString(lists_.CellText(c, row));
      cell.alignment = shell::kAlignCenter | shell::kAlignVCenter;
      if (row == 0) cell.background = kAllRowBackground;
      if (row == 0 && c == 0) cell.readOnly = true;
      if (row > 0 && c == 0) {
        cell.cellType = shell::kCellTypeDropList;
        // The choice is left untranslated because OnCellTypeNotify and the editor's pattern
        // compare with the same raw text.
        cell.choices = QStringList{QString::fromUtf8(kShortLong)};
      }
      model.SetCell(c, row, cell);
    }
  }
  RedrawAll();
}

void CPacketCustomGrid::OnDClicked(int column, int row, const QRect&, const QPoint&) { StartTextEdit(column, row); }

QString CPacketCustomGrid::HintText(int column, int row) const {
  const CustomSizeLists::HintText hint = lists_.HintOf(column, row);
  if (hint.text == nullptr) return {};
  // Translation comes before the numbers go in, since the catalogue is keyed by the text with its
  // placeholders. With limits 60 and 16100 and no decimals, "frame size ( %1 ~ %2 )" becomes
  // "frame size ( 60 ~ 16100 )". A text without %2 simply ignores the maximum.
  QString text = Text(hint.text);
  text.replace("%1", QString::number(hint.min, 'f', hint.decimals));
  text.replace("%2", QString::number(hint.max, 'f', hint.decimals));
  return text;
}

bool CPacketCustomGrid::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex at = indexAt(help->pos());
    const QString hint = at.isValid() ? HintText(at.column(), at.row()) : QString();
    if (hint.isEmpty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(), hint, viewport(), visualRect(at));
    }
    return true;
  }
  return GridCtrl::viewportEvent(event);
}

void CPacketCustomGrid::mousePressEvent(QMouseEvent* event) {
  // A frame-size cell opens its list from the arrow only; elsewhere a press selects it.
  const QPoint point = event->position().toPoint();
  const QModelIndex at = indexAt(point);
  if (event->button() == Qt::LeftButton && at.isValid() && at.column() == 0 && at.row() > 0 &&
      point.x() < visualRect(at).right() - shell::kDropListArrowWidth) {
    // Goes straight to QTableView, passing over GridCtrl's press handling. Row 0 is excluded above
    // because its cells have no drop list.
    QTableView::mousePressEvent(event);
    return;
  }
  GridCtrl::mousePressEvent(event);
}

void CPacketCustomGrid::keyReleaseEvent(QKeyEvent* event) {
  // Without the state check, releasing the key inside an open editor would start the edit again.
  if ((event->key() == Qt::Key_F2 || event->key() == Qt::Key_Insert) && state() != QAbstractItemView::EditingState) {
    StartTextEdit(GetCurrentCol(), GetCurrentRow());
    return;
  }
  GridCtrl::keyReleaseEvent(event);
}

void CPacketCustomGrid::contextMenuEvent(QContextMenuEvent* event) {
  const QModelIndex at = indexAt(viewport()->mapFromGlobal(event->globalPos()));
  if (!at.isValid()) return;
  QMenu menu(this);
  QAction* edit = menu.addAction(Text(kEditCellMenu));
  // A dismissed menu returns null, which differs from edit, so nothing starts.
  if (menu.exec(event->globalPos()) == edit) StartTextEdit(at.column(), at.row());
}

QLineEdit* CPacketCustomGrid::CreateLineEditor(QWidget* parent, int column, int) {
  auto* editor = new QLineEdit(parent);
  // The pattern limits only the form: "99.5" and an empty text pass, but so does "999". Whether
  // the value is acceptable is settled by FinishEdit.
  QString pattern = QStringLiteral("\\d{0,3}(\\.\\d{0,2})?");
  if (column == 0) {
    // A cell showing "Short-Long" keeps it until a size is typed over it.
    pattern = QStringLiteral("\\d{0,5}|") + QRegularExpression::escape(QString::fromUtf8(kShortLong));
  } else if (column == 5) {
    pattern = QStringLiteral("\\d{0,15}");
  }
  editor->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), editor));
  return editor;
}

bool CPacketCustomGrid::OnEditStart(int column, int row) {
  textBeforeEdit_ = Model().GetCell(column, row).text;
  return !(row == 0 && column == 0);
}

// The column 0 pattern itself admits the minus within kShortLong, so the validator alone would not
// refuse that key everywhere.
bool CPacketCustomGrid::OnEditVerify(int, int, QChar* key) { return *key != QChar('-'); }

bool CPacketCustomGrid::OnEditFinish(int column, int row, QString* text, bool cancelled) {
  if (cancelled) return true;
  // A refused edit changes the text to the one FinishEdit gives back and returns false; an
  // accepted one shows the text lists_ now has, which may differ from what was typed.
  const CustomSizeLists::EditResult result =
      lists_.FinishEdit(column, row, text->toStdString(), textBeforeEdit_.toStdString());
  if (!result.accepted) {
    *text = QString::fromStdString(result.editorText);
    return false;
  }
  *text = QString::fromStdString(lists_.CellText(column, row));
  // An edit in row 0 can change the same column of every entry, so that column is read again for
  // all of them.
  if (row == 0) {
    for (int r = 1; r <= lists_.RowCount(); ++r) Model().QuickSetText(column, r, QString::fromStdString(lists_.CellText(column, r)));
  }
  return true;
}

bool CPacketCustomGrid::OnEditContinue(int oldColumn, int oldRow, int* newColumn, int* newRow) {
  const int lastRow = lists_.RowCount();
  if (oldColumn == 0) return oldRow != lastRow;
  if (*newColumn < lists_.ColumnCount()) return true;
  // Reached when the move runs past the last column. With 4 columns and 5 entries, leaving column
  // 3 of row 2 leads to column 1 of row 3, while leaving it in row 0 or row 5 ends editing.
  if (oldRow == 0 || oldRow >= lastRow) return false;
  *newColumn = 1;
  *newRow = oldRow + 1;
  return true;
}

int CPacketCustomGrid::OnCellTypeNotify(int cellType, int column, int row, int code, const QVariant& param) {
  // The list must learn of the choice here, as picking from the drop list does not pass through
  // FinishEdit in this class. The base class is still notified in either case.
  if (code == shell::kDropListSelect && column == 0 && param.toString() == QString::fromUtf8(kShortLong)) {
    lists_.SetShortLong(row);
  }
  return GridCtrl::OnCellTypeNotify(cellType, column, row, code, param);
}

// lists_ has to be declared before grid_ in the class, because members are built in that order and
// the grid takes a reference to it.
CPacketCustomDlg::CPacketCustomDlg(const BenchmarkSettings& settings, int benchmark, int protocol, QWidget* parent)
    : QDialog(parent),
      lists_(settings, benchmark, protocol),
      grid_(new CPacketCustomGrid(lists_, this)),
      rowCount_(new QLineEdit(this)),
      up_(new QToolButton(this)),
      down_(new QToolButton(this)),
      default_(new QPushButton(resources::LoadString(kTextDefault), this)) {
  setObjectName("CustomSizeDialog");
  setWindowTitle(resources::LoadString(kTextTitle) + " - " +
                 resources::LoadString(kBenchmarkTexts[static_cast<std::size_t>(lists_.Benchmark())]));
  rowCount_->setObjectName("RowCount");
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  auto* ok = new QPushButton(resources::LoadString(kTextOk), this);
  auto* cancel = new QPushButton(resources::LoadString(kTextCancel), this);
  // Otherwise Enter in the row count edit would also press one of these buttons, and could close
  // the dialog.
  for (QPushButton* b : {default_, ok, cancel}) b->setAutoDefault(false);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(Text(kRowCountLabel), this));
  bottom->addWidget(rowCount_);
  bottom->addWidget(up_);
  bottom->addWidget(down_);
  bottom->addStretch(1);
  bottom->addWidget(default_);
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addLayout(bottom);

  grid_->FillGrid();
  rowCount_->setText(QString::number(lists_.RowCount()));
  QObject::connect(rowCount_, &QLineEdit::editingFinished, this, [this] {
    const QString text = rowCount_->text().trimmed();
    bool number = !text.isEmpty();
    // Digits are checked one by one because toInt would also take a sign, as in "+5".
    for (const QChar c : text) number = number && c >= u'0' && c <= u'9';
    // toInt clears number again when the digits exceed an int, so "99999999999" is refused like a
    // text.
    const int rows = number ? text.toInt(&number) : 0;
    if (!number) {
      // Refused: the count stays as it was.
      QMessageBox::warning(this, resources::LoadString(kTextMessageCaption), Text(kEnterPositiveInteger));
      rowCount_->setText(QString::number(lists_.RowCount()));
      return;
    }
    SetRowCount(rows);
  });
  QObject::connect(up_, &QToolButton::clicked, this, [this] { SetRowCount(lists_.RowCount() + 1); });
  QObject::connect(down_, &QToolButton::clicked, this, [this] { SetRowCount(lists_.RowCount() - 1); });
  QObject::connect(default_, &QPushButton::clicked, this, [this] {
    lists_.Defaults();
    // Setting the count the list already has serves to refresh the count edit and the grid after
    // the defaults.
    SetRowCount(lists_.RowCount());
  });
  QObject::connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CPacketCustomDlg::SetRowCount(int rows) {
  // The count is read back rather than taken from rows, so the edit and grid show what the list
  // really holds. The arrows rely on this, as they ask for one more or one less without checking a
  // limit.
  lists_.SetRowCount(rows);
  rowCount_->setText(QString::number(lists_.RowCount()));
  grid_->FillGrid();
}

}  // namespace qo::testconfig
