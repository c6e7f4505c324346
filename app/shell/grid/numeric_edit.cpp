/*
 * Puts the number rules in front of a line edit. A key press is sorted into a kind and judged
 * against the text and selection, then refused, inserted as the locale's character or left to
 * QLineEdit. Pasting by key or by menu ends in PasteNumber, which changes the text only if the
 * rules accept the result. The limits belong to each edit, while the separator and sign are one
 * set for all of them.
 */
#include "grid/numeric_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>

#include <memory>

namespace qo::shell {

namespace {

// Created at first use, so it is ready however early it is asked for.
NumericChars& SharedChars() {
  static NumericChars chars;
  return chars;
}

bool IsKey(int key, std::initializer_list<int> keys) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

// Dropped text would get in without passing the key or paste rules.
CNumericEdit::CNumericEdit(QWidget* parent) : QLineEdit(parent) { setAcceptDrops(false); }

int EditWidthFor(const QLineEdit& edit, const QString& text) {
  constexpr int kInnerMargins = 2 * 2 + 2;  // the edit's own margins and the caret
  const QMargins margins = edit.textMargins();
  // The frame counts on both sides: a text 36 wide with a frame of 2 and no text margins needs 36
  // + 4 + 6 = 46.
  const int frame = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit) : 0;
  return edit.fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() + 2 * frame + kInnerMargins;
}

int CNumericEdit::WidthForLongestValue() const {
  // Without a length limit, room for six digits is assumed.
  const int length = rules_.maxLength > 0 ? rules_.maxLength : 6;
  return EditWidthFor(*this, QString(length, QLatin1Char('0')));
}

void CNumericEdit::SetRange(double min, double max, int decimals) {
  rules_ = NumericRulesForRange(min, max, decimals);
  // FilterNumericKey does not look at the length, so the edit itself has to stop typing at the
  // limit.
  setMaxLength(rules_.maxLength);
}

void CNumericEdit::SetLocaleChars(const NumericChars& chars) { SharedChars() = chars; }
void CNumericEdit::LoadLocaleChars() { SharedChars() = NumericCharsOf(QLocale::system()); }
NumericChars CNumericEdit::LocaleChars() { return SharedChars(); }

NumericKey CNumericEdit::Classify(const QKeyEvent& event) {
  const int key = event.key();
  const bool keypad = event.modifiers() & Qt::KeypadModifier;
  // Tested before the letters, which would otherwise claim these shortcuts and have them refused.
  if ((event.modifiers() & Qt::ControlModifier) && IsKey(key, {Qt::Key_C, Qt::Key_X, Qt::Key_V}))
    return NumericKey::Control;
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return NumericKey::Digit;
  // Either key counts, since keypads differ by layout; the character inserted later comes from the
  // shared set.
  if (keypad && IsKey(key, {Qt::Key_Period, Qt::Key_Comma})) return NumericKey::KeypadDecimal;
  if (keypad && key == Qt::Key_Minus) return NumericKey::KeypadMinus;
  if (keypad && IsKey(key, {Qt::Key_Asterisk, Qt::Key_Plus, Qt::Key_Slash}))
    return NumericKey::KeypadOther;
  if (key == Qt::Key_Space) return NumericKey::Space;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return NumericKey::Letter;
  if (key == 0 || key == Qt::Key_unknown) return NumericKey::Unknown;
  const QString text = event.text();
  // What is left and prints a character is punctuation; keys such as the arrows and Backspace
  // print none and become Other.
  if (!text.isEmpty() && text.at(0).isPrint()) return NumericKey::Punctuation;
  return NumericKey::Other;
}

NumericEditState CNumericEdit::State() const {
  NumericEditState state;
  state.text = text();
  if (hasSelectedText()) {
    state.selectionStart = selectionStart();
    state.selectionEnd = selectionEnd();
  } else {
    // Equal ends are how the rules recognise that nothing is selected.
    state.selectionStart = state.selectionEnd = cursorPosition();
  }
  return state;
}

void CNumericEdit::keyPressEvent(QKeyEvent* event) {
  // Caught before the filter, which lets Ctrl+V pass and would leave it to QLineEdit's own
  // unfiltered paste.
  if (event->matches(QKeySequence::Paste)) {
    PasteNumber();
    return;
  }
  const NumericKey key = Classify(*event);
  switch (FilterNumericKey(key, State(), rules_, SharedChars())) {
    case KeyVerdict::RefuseWithBeep:
      Beep();
      return;
    case KeyVerdict::RefuseSilently:
      return;
    case KeyVerdict::Pass:
      break;
  }
  if (key == NumericKey::KeypadDecimal) {
    // Where the separator is a comma, the keypad's period key also gives a comma. The insertion
    // replaces a selection, as typing does.
    insert(QString(SharedChars().separator));
    return;
  }
  if (key == NumericKey::KeypadMinus) {
    insert(QString(SharedChars().sign));
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void CNumericEdit::PasteNumber() {
  if (isReadOnly()) return;
  const QString clipboard = QApplication::clipboard()->text();
  // The qualified name picks the free function; the plain one would find this method.
  const PasteResult result = qo::shell::PasteNumber(State(), clipboard, rules_, SharedChars());
  if (!result.accepted) {
    Beep();
    return;
  }
  setText(result.text);
  // setText leaves the caret at the end, so it is placed afterwards.
  setCursorPosition(result.caret);
}

void CNumericEdit::contextMenuEvent(QContextMenuEvent* event) {
  std::unique_ptr<QMenu> menu(createStandardContextMenu());
  // The menu's Paste goes through the number filter as Ctrl+V does.
  if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
    // Otherwise the edit's own paste would still run beside the filtered one.
    paste->disconnect();
    connect(paste, &QAction::triggered, this, &CNumericEdit::PasteNumber);
  }
  menu->exec(event->globalPos());
}

void CNumericEdit::Beep() { QApplication::beep(); }

}  // namespace qo::shell
