#pragma once
// What a numeric edit lets through: the key filter and the paste of a number, as plain
// functions of the edit's text and selection.
#include <QChar>
#include <QLocale>
#include <QString>

namespace qo::shell {

// The user's decimal separator and negative sign.
struct NumericChars {
  QChar separator = QLatin1Char('.');
  QChar sign = QLatin1Char('-');
};
// First characters of the locale's separator and sign; "." and "-" where it has none.
NumericChars NumericCharsOf(const QLocale& locale);

struct NumericRules {
  bool allowNegative = true;
  int maxDecimalPlaces = 6;
  int maxLength = 0;  // characters; 0: no limit
};

// The rules of an edit whose values run from `min` to `max` with `decimals` places: a sign
// only when `min` is negative, and no more characters than the longest value in range takes.
NumericRules NumericRulesForRange(double min, double max, int decimals);

// The edit before the key or paste; the caret is selectionEnd when nothing is selected.
struct NumericEditState {
  QString text;
  int selectionStart = 0;
  int selectionEnd = 0;
};

enum class NumericKey {
  Digit,           // main keyboard or keypad 0 to 9
  KeypadDecimal,
  KeypadMinus,
  Space,
  Letter,          // A to Z, whatever modifier is held
  KeypadOther,     // keypad multiply, add, separator, divide
  Punctuation,     // every other character key of the main keyboard
  Unknown,         // key codes the keyboard could not name
  Control,         // Ctrl+C, Ctrl+X, Ctrl+V
  Other,           // navigation, editing and function keys
};

enum class KeyVerdict { Pass, RefuseWithBeep, RefuseSilently };

KeyVerdict FilterNumericKey(NumericKey key, const NumericEditState& edit,
                            const NumericRules& rules, const NumericChars& chars);

struct PasteResult {
  bool accepted = false;  // false: beep, nothing changes
  QString text;
  int caret = 0;
};

// The leading number of the clipboard text as the edit would take it; a paste that would
// leave more characters than the rules' maximum is refused.
QString LeadingNumber(const QString& clipboard, const NumericRules& rules,
                      const NumericChars& chars);
PasteResult PasteNumber(const NumericEditState& edit, const QString& clipboard,
                        const NumericRules& rules, const NumericChars& chars);

}  // namespace qo::shell
