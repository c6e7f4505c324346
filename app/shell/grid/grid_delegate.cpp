/*
 * Paints the grid's cells from their merged model values and runs a line edit or a drop list over
 * a cell. Typed text is stored through the grid's FinishEdit, a chosen entry through
 * SelectDropListChoice. An edit's state lives on the editor widget as dynamic properties: its
 * cell, whether it has ended, whether a check is running and the text last refused. Keys and lost
 * focus arrive through the event filter, a commit by the view through setModelData, and the flags
 * keep one ending from setting off another. Once Detach has cleared the grid, the event filter and
 * the ending functions do nothing.
 */
#include "grid/grid_delegate.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTimer>

#include "grid/cell_changes.h"
#include "grid/grid_cell_type.h"
#include "grid/grid_ctrl.h"

namespace qo::shell {

namespace {

constexpr char kColumnProperty[] = "qoGridColumn";
constexpr char kRowProperty[] = "qoGridRow";
constexpr char kDoneProperty[] = "qoGridEditDone";
constexpr char kBusyProperty[] = "qoGridEditChecking";
constexpr char kRefusedProperty[] = "qoGridEditRefusedText";
constexpr int kDropArrowWidth = kDropListArrowWidth;

int EditorColumn(const QWidget* editor) { return editor->property(kColumnProperty).toInt(); }
int EditorRow(const QWidget* editor) { return editor->property(kRowProperty).toInt(); }

// Implicit ends (focus lost, the view committing) do not offer a text again that the
// grid has just refused, so a page's message about it shows once.
bool ImplicitEndSkipped(const QLineEdit* line) {
  if (line->property(kDoneProperty).toBool() || line->property(kBusyProperty).toBool()) return true;
  // The property is unset until a first refusal. An unset value converts to an empty string, so
  // without the validity test a line the user has emptied would count as already refused.
  const QVariant refused = line->property(kRefusedProperty);
  return refused.isValid() && refused.toString() == line->text();
}

// Ctrl with a letter arrives as the letter; the checks see the control code instead.
QChar KeyCode(const QKeyEvent* key) {
  const QString text = key->text();
  if (text.isEmpty()) return {};
  QChar ch = text.at(0);
  // Ctrl+C with the text "c" becomes 'C' - 'A' + 1 = 67 - 65 + 1 = 3. Text that is already a
  // control code is no letter and passes unchanged.
  if ((key->modifiers() & Qt::ControlModifier) && ch.isLetter() && ch.unicode() < 128)
    ch = QChar(static_cast<char16_t>(ch.toUpper().unicode() - u'A' + 1));
  return ch;
}

void DrawDropArrow(QPainter& painter, const QRect& rect) {
  const QRect area(rect.right() - kDropArrowWidth, rect.top(), kDropArrowWidth, rect.height());
  const QPoint mid = area.center();
  const QPoint points[3] = {mid + QPoint(-3, -1), mid + QPoint(3, -1), mid + QPoint(0, 2)};
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(Qt::black));
  painter.drawPolygon(points, 3);
  painter.restore();
}

void DrawCheckBox(QPainter& painter, const QRect& rect, const GridCell& cell, const QWidget* w) {
  QStyleOptionButton box;
  // The box leaves a pixel above and below in low rows: a cell 40 wide and 10 high gets a box of
  // 8, placed 16 from the left and 1 from the top.
  const int size = std::min(13, rect.height() - 2);
  box.rect = QRect(rect.left() + (rect.width() - size) / 2, rect.top() + (rect.height() - size) / 2,
                   size, size);
  box.state = QStyle::State_Enabled | (cell.checked ? QStyle::State_On : QStyle::State_Off);
  if (cell.IsReadOnly()) box.state &= ~QStyle::State_Enabled;
  w->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, w);
}

}  // namespace

GridDelegate::GridDelegate(GridCtrl* grid) : QStyledItemDelegate(grid), grid_(grid) {}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  const int column = index.column();
  const int row = index.row();
  const GridCell cell = grid_->Model().GetCell(column, row);
  const bool current = grid_->currentIndex() == index;
  const bool selected = option.state & QStyle::State_Selected;
  painter->fillRect(option.rect, cell.background.value_or(grid_->OnGetDefBackColor()));
  const int type = cell.Type();
  // A registered type draws its whole content itself, over the background filled above; the
  // built-in types are tried only when the index has no registered type.
  if (GridCellType* user = grid_->CellTypeAt(type)) {
    user->OnDraw(*painter, option.rect, column, row, cell, selected, current);
  } else if (type == kCellTypeCheckBox) {
    DrawCheckBox(*painter, option.rect, cell, grid_);
  } else if (type == kCellTypeDropList) {
    // The arrow's strip stays reserved in a read-only cell too, so the text keeps its place when
    // the arrow is not drawn.
    DrawCellText(*painter, option.rect.adjusted(0, 0, -kDropArrowWidth, 0), cell);
    if (!cell.IsReadOnly()) DrawDropArrow(*painter, option.rect);
  } else {
    DrawCellText(*painter, option.rect, cell);
  }
  if (current && grid_->hasFocus()) grid_->OnDrawFocusRect(*painter, option.rect);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
  const GridCell cell = grid_->Model().GetCell(index.column(), index.row());
  QWidget* editor = nullptr;
  if (cell.Type() == kCellTypeDropList && !grid_->OpensTextEditor()) {
    auto* combo = new QComboBox(parent);
    combo->addItems(cell.choices);
    // The activated signal reports only choices by the user, so the setCurrentIndex in
    // setEditorData does not end the edit. The const_cast is needed because closing the editor
    // emits a signal from this const method's object.
    connect(combo, &QComboBox::activated, this,
            [self = const_cast<GridDelegate*>(this), combo](int) { self->ChooseFromList(combo); });
    // The list can drop down only after the view has placed and shown the editor, hence the next
    // turn of the event loop. With the combo as context, the call lapses if the combo is destroyed
    // first.
    QTimer::singleShot(0, combo, [combo] {
      if (combo->isVisible()) combo->showPopup();
    });
    editor = combo;
  } else {
    QLineEdit* line = grid_->CreateLineEditor(parent, index.column(), index.row());
    line->setFrame(false);
    editor = line;
  }
  // The endings find their cell through these properties, as key and focus events bring no model
  // index with them.
  editor->setProperty(kColumnProperty, index.column());
  editor->setProperty(kRowProperty, index.row());
  if (cell.font) editor->setFont(*cell.font);
  return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QString text = grid_->Model().QuickGetText(index.column(), index.row());
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    // A text missing from the choices gives -1, which leaves the combo with nothing selected.
    combo->setCurrentIndex(combo->findText(text));
  } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setText(text);
    line->selectAll();
  }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const {
  // The view commits on its own when the current cell moves away: the text still goes
  // through the grid's check, and a refused text is dropped with the closing editor.
  auto* line = qobject_cast<QLineEdit*>(editor);
  // A drop list fails the cast and stops here; its value is stored by ChooseFromList alone.
  if (!grid_ || !line || ImplicitEndSkipped(line)) return;
  // Set before the check, so a focus loss during FinishEdit does not submit the same text again.
  line->setProperty(kDoneProperty, true);
  QString text = line->text();
  grid_->FinishEdit(EditorColumn(line), EditorRow(line), &text, false);
}

bool GridDelegate::EndLineEdit(QWidget* editor, Ending ending) {
  auto* line = qobject_cast<QLineEdit*>(editor);
  // Unlike the implicit ends, this does not look at the refused text, so pressing Enter again asks
  // the page again.
  if (!grid_ || !line || line->property(kDoneProperty).toBool() ||
      line->property(kBusyProperty).toBool())
    return false;
  const int column = EditorColumn(line);
  const int row = EditorRow(line);
  QString text = line->text();
  // A page may show a message box here, which takes the focus from the editor.
  line->setProperty(kBusyProperty, true);
  const bool accepted = grid_->FinishEdit(column, row, &text, false);
  line->setProperty(kBusyProperty, false);
  if (!accepted) {
    line->setText(text);
    line->selectAll();
    // Remembers the corrected text, not the typed one: leaving the editor untouched now skips the
    // check, while any further change to the text brings it back.
    line->setProperty(kRefusedProperty, text);
    return false;
  }
  // Must come before closeEditor, since the closing editor loses the focus and would otherwise end
  // a second time.
  line->setProperty(kDoneProperty, true);
  emit closeEditor(line, QAbstractItemDelegate::NoHint);
  if (ending == Ending::Tab) {
    QPointer<GridCtrl> grid(grid_);
    // The move waits until the view has finished closing this editor, as ContinueEdit may open the
    // next one.
    QTimer::singleShot(0, grid_, [grid, column, row] {
      if (grid) grid->ContinueEdit(column, row);
    });
  }
  return true;
}

void GridDelegate::ChooseFromList(QWidget* editor) {
  auto* combo = qobject_cast<QComboBox*>(editor);
  if (!grid_ || !combo || combo->property(kDoneProperty).toBool()) return;
  // Marked first, so a repeated activation cannot store the choice twice.
  combo->setProperty(kDoneProperty, true);
  SelectDropListChoice(grid_->Model(), *grid_, EditorColumn(combo), EditorRow(combo),
                       combo->currentText());
  emit closeEditor(combo, QAbstractItemDelegate::NoHint);
  grid_->RedrawAll();
}

bool GridDelegate::FilterKey(QWidget* editor, QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_Return:
    // The key is swallowed whether or not the text is accepted; passed on, it would reach the base
    // delegate's own commit and close handling.
    case Qt::Key_Enter:
      EndLineEdit(editor, Ending::Enter);
      return true;
    case Qt::Key_Tab:
      EndLineEdit(editor, Ending::Tab);
      return true;
    case Qt::Key_Backtab:
      EndLineEdit(editor, Ending::Enter);
      return true;
    case Qt::Key_Escape: {
      QString text = qobject_cast<QLineEdit*>(editor)->text();
      // With the edit marked as ended and the result of FinishEdit ignored, a cancel cannot be
      // refused.
      editor->setProperty(kDoneProperty, true);
      grid_->FinishEdit(EditorColumn(editor), EditorRow(editor), &text, true);
      emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
      return true;
    }
    default:
      break;
  }
  QChar code = KeyCode(key);
  if (code.isNull()) return false;
  const QChar typed = code;
  // A refused key is swallowed and an unchanged one goes on to the editor. A rewritten one is
  // inserted here in place of the original: 'a' turned into 'A' inserts "A". If the replacement is
  // not printable, nothing is inserted.
  if (!grid_->OnEditVerify(EditorColumn(editor), EditorRow(editor), &code)) return true;
  if (code == typed) return false;
  if (code.isPrint()) qobject_cast<QLineEdit*>(editor)->insert(QString(code));
  return true;
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QLineEdit*>(object);
  // Skips the base filter as well, which would commit the text on a focus loss.
  if (!grid_) return false;
  if (!editor) return QStyledItemDelegate::eventFilter(object, event);
  if (event->type() == QEvent::KeyPress) return FilterKey(editor, static_cast<QKeyEvent*>(event));
  if (event->type() == QEvent::FocusOut) {
    const QWidget* focus = QApplication::focusWidget();
    if (focus && editor->isAncestorOf(focus)) return false;
    if (!ImplicitEndSkipped(editor)) EndLineEdit(editor, Ending::FocusLost);
    // The base filter is bypassed because it closes the editor on a focus loss, even when the grid
    // has refused the text.
    return false;
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace qo::shell
