/*
 * Lets the user edit five texts in a one-column grid and returns them through public string
 * fields. The first showEvent copies the fields into the cells and accept copies the cells back,
 * so the caller must set the fields before the dialog is shown; a cancel leaves them as they were.
 * An application-wide event filter turns Enter and Escape into OK and Cancel even while a cell
 * editor has the focus.
 */
#include "view/qt/dut_info_dlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace qo::view {
namespace {

constexpr char kContext[] = "CDlgDUTInfo";
// The macro only marks the texts for translation; Tr looks them up at run time, so the context
// written here must equal kContext. The order must match the fields in Member.
constexpr const char* kRowHeadings[CDUTInfoGrid::kRows] = {
    QT_TRANSLATE_NOOP("CDlgDUTInfo", "Tester Name :"),      QT_TRANSLATE_NOOP("CDlgDUTInfo", "DUT Name :"),
    QT_TRANSLATE_NOOP("CDlgDUTInfo", "Main Description :"), QT_TRANSLATE_NOOP("CDlgDUTInfo", "Note #1 :"),
    QT_TRANSLATE_NOOP("CDlgDUTInfo", "Note #2 :"),
};
constexpr int kSideHeadingWidth = 120;
constexpr int kTextColumnWidth = 397;
constexpr int kShortRowHeight = 33;
constexpr int kTallRowHeight = 62;
constexpr int kFirstTallRow = 2;
// Heading and text column take 120 + 397 = 517 of the 532 pixels in width; the rows take 2 * 33 +
// 3 * 62 = 252 of the 330 in height.
constexpr QSize kDialogSize{532, 330};

QString Tr(const char* text) { return QCoreApplication::translate(kContext, text); }

}  // namespace

CDUTInfoGrid::CDUTInfoGrid(QWidget* parent) : shell::GridCtrl(parent) {
  auto& model = Model();
  model.SetNumberCols(1);
  model.SetNumberRows(kRows);
  SetTopHeadingHeight(0);
  SetSideHeadingWidth(kSideHeadingWidth);
  model.SetColWidth(0, kTextColumnWidth);
  shell::GridCell headings = model.GetHeadingDefault();
  headings.alignment = shell::kAlignLeft | shell::kAlignVCenter;
  model.SetHeadingDefault(headings);
  for (int row = 0; row < kRows; ++row) {
    model.SetRowHeight(row, row < kFirstTallRow ? kShortRowHeight : kTallRowHeight);
    model.QuickSetText(-1, row, Tr(kRowHeadings[row]));
    if (row >= kFirstTallRow) model.QuickSetText(0, row, QStringLiteral(" "));
  }
}

void CDUTInfoGrid::mousePressEvent(QMouseEvent* event) {
  shell::GridCtrl::mousePressEvent(event);
  const QModelIndex at = indexAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && at.isValid() && at.column() == 0) StartEdit(0, at.row());
}

void CDUTInfoGrid::mouseReleaseEvent(QMouseEvent* event) {
  shell::GridCtrl::mouseReleaseEvent(event);
  const QModelIndex at = indexAt(event->position().toPoint());
  // The press has usually opened the editor already. Starting only when the view is not editing
  // keeps the release from restarting an open editor.
  if (event->button() == Qt::LeftButton && at.isValid() && at.column() == 0 && state() != EditingState) {
    StartEdit(0, at.row());
  }
}

CDlgDUTInfo::CDlgDUTInfo(QWidget* parent) : QDialog(parent), grid_(new CDUTInfoGrid) {
  setWindowTitle(Tr(QT_TRANSLATE_NOOP("CDlgDUTInfo", "DUT Information")));
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::Box);
  frame->setFrameShadow(QFrame::Sunken);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(2, 2, 2, 2);
  // The grid was created without a parent; adding it to the layout makes the frame its owner.
  frameLayout->addWidget(grid_);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(Tr(QT_TRANSLATE_NOOP("CDlgDUTInfo", "Cancel")), QDialogButtonBox::RejectRole);
  QPushButton* ok = buttons->addButton(Tr(QT_TRANSLATE_NOOP("CDlgDUTInfo", "OK")), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &CDlgDUTInfo::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CDlgDUTInfo::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame, 1);
  layout->addWidget(buttons);
  resize(kDialogSize);
  // Installed on the application, the filter sees the events of every widget, so eventFilter has
  // to narrow them down to this dialog.
  qApp->installEventFilter(this);
}

// Maps a grid row to its field, for example row 3 to note1, and any row outside 0 to 4 to null.
// The callers here dereference without a check because they loop over kRows only.
QString* CDlgDUTInfo::Member(int row) {
  QString* members[CDUTInfoGrid::kRows] = {&testerName, &dutName, &mainDescription, &note1, &note2};
  return row >= 0 && row < CDUTInfoGrid::kRows ? members[row] : nullptr;
}

void CDlgDUTInfo::showEvent(QShowEvent* event) {
  // The caller's texts go in when the dialog opens; the set-up blanks are replaced.
  if (!filled_) {
    for (int row = 0; row < CDUTInfoGrid::kRows; ++row) grid_->Model().QuickSetText(0, row, *Member(row));
    // Filling once keeps the user's edits if the dialog is hidden and shown again; it also means
    // that fields changed after the first showing do not reach the grid.
    filled_ = true;
  }
  QDialog::showEvent(event);
}

void CDlgDUTInfo::accept() {
  // The text of an editor still open counts.
  const QModelIndex current = grid_->currentIndex();
  if (auto* editor = qobject_cast<QLineEdit*>(grid_->indexWidget(current))) {
    QString text = editor->text();
    // The loop below reads the model, so text still in the editor must be committed first or it
    // would be lost.
    grid_->FinishEdit(current.column(), current.row(), &text, false);
  }
  // The fields are written before QDialog::accept ends the modal run, so the caller finds them
  // complete.
  for (int row = 0; row < CDUTInfoGrid::kRows; ++row) *Member(row) = grid_->Model().QuickGetText(0, row);
  QDialog::accept();
}

bool CDlgDUTInfo::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && isVisible()) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // isAncestorOf stops at window borders, so keys typed in a separate window opened over this
    // one pass through untouched.
    if (widget != nullptr && (widget == this || isAncestorOf(widget))) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Queued, so the dialog closes after the key event is finished and no editor is torn down
        // in the middle of its own event. Returning true keeps the key from also reaching the
        // editor or the default button.
        QMetaObject::invokeMethod(this, &CDlgDUTInfo::accept, Qt::QueuedConnection);
        return true;
      }
      if (key == Qt::Key_Escape) {
        QMetaObject::invokeMethod(this, &CDlgDUTInfo::reject, Qt::QueuedConnection);
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace qo::view
