/*
 * Decides which keys and pasted texts may change a number, from nothing but the text, selection,
 * limits and locale characters passed in. A key is judged before it takes effect, against the text
 * as it stands. A paste is built into the full new text first, then trimmed or refused.
 * NumericRulesForRange derives the limits from a range of values.
 */
#include "grid/numeric_rules.h"

#include <algorithm>
#include <cmath>

namespace qo::shell {

NumericChars NumericCharsOf(const QLocale& locale) {
  NumericChars chars;
  const QString separator = locale.decimalPoint();
  const QString sign = locale.negativeSign();
  // Only the first character of the locale's string is used; an empty string leaves the default in
  // place.
  if (!separator.isEmpty()) chars.separator = separator.at(0);
  if (!sign.isEmpty()) chars.sign = sign.at(0);
  return chars;
}

namespace {

bool NothingSelected(const NumericEditState& edit) {
  return edit.selectionStart == edit.selectionEnd;
}

KeyVerdict DigitOrDecimal(NumericKey key, const NumericEditState& edit, const NumericRules& rules,
                          const NumericChars& chars) {
  const QString& text = edit.text;
  const int sep = static_cast<int>(text.indexOf(chars.separator));
  const int caret = edit.selectionEnd;
  if (key == NumericKey::KeypadDecimal) {
    if (rules.maxDecimalPlaces <= 0) return KeyVerdict::RefuseWithBeep;
    // A second separator is refused unless the selection replaces the first.
    if (sep >= 0 && !(edit.selectionStart <= sep && sep < edit.selectionEnd))
      return KeyVerdict::RefuseWithBeep;
  }
  if (text.isEmpty()) return KeyVerdict::Pass;
  // With two places allowed, a digit typed at the end of "1.25" is refused, but one before the
  // separator passes because it lengthens the whole part. A digit that replaces a selection passes
  // as well.
  if (key == NumericKey::Digit && sep >= 0 && NothingSelected(edit) && caret > sep &&
      text.size() - sep - 1 >= rules.maxDecimalPlaces)
    return KeyVerdict::RefuseWithBeep;
  // Nothing may be typed in front of the sign, so "-5" with the caret at 0 refuses a digit. With a
  // selection the typed character replaces text, and the test does not apply.
  if (caret == 0 && NothingSelected(edit) && text.startsWith(chars.sign))
    return KeyVerdict::RefuseWithBeep;
  return KeyVerdict::Pass;
}

KeyVerdict Minus(const NumericEditState& edit, const NumericRules& rules,
                 const NumericChars& chars) {
  if (!rules.allowNegative) return KeyVerdict::RefuseWithBeep;
  if (edit.text.isEmpty()) return KeyVerdict::Pass;
  // The end is 0 only for a caret at the very start with nothing selected, the one place a sign
  // fits in a text that is not empty.
  if (edit.selectionEnd != 0) return KeyVerdict::RefuseWithBeep;
  if (edit.text.startsWith(chars.separator) || edit.text.startsWith(chars.sign))
    return KeyVerdict::RefuseWithBeep;
  return KeyVerdict::Pass;
}

}  // namespace

KeyVerdict FilterNumericKey(NumericKey key, const NumericEditState& edit,
                            const NumericRules& rules, const NumericChars& chars) {
  switch (key) {
    case NumericKey::Digit:
    case NumericKey::KeypadDecimal:
      return DigitOrDecimal(key, edit, rules, chars);
    case NumericKey::KeypadMinus:
      return Minus(edit, rules, chars);
    case NumericKey::Space:
      return KeyVerdict::RefuseWithBeep;
    case NumericKey::Letter:
    case NumericKey::KeypadOther:
    case NumericKey::Punctuation:
    case NumericKey::Unknown:
      return KeyVerdict::RefuseSilently;
    case NumericKey::Control:
    case NumericKey::Other:
      break;
  }
  return KeyVerdict::Pass;
}

// Skips leading blanks and takes the longest run that reads as a number: "  12.5 ms" gives "12.5",
// or "12" when no decimals are allowed. Grouping characters end the run, so with a period as
// separator "1,234" gives "1".
QString LeadingNumber(const QString& clipboard, const NumericRules& rules,
                      const NumericChars& chars) {
  qsizetype i = 0;
  while (i < clipboard.size() && (clipboard[i] == u' ' || clipboard[i] == u'\t')) ++i;
  const qsizetype start = i;
  if (i < clipboard.size() && clipboard[i] == chars.sign) {
    // A negative number is refused whole where negatives are not allowed; dropping the sign would
    // paste a different value.
    if (!rules.allowNegative) return {};
    ++i;
  }
  bool sawSeparator = false;
  for (; i < clipboard.size(); ++i) {
    const QChar c = clipboard[i];
    if (c >= u'0' && c <= u'9') continue;
    // A second separator ends the number: "1.2.3" gives "1.2".
    if (rules.maxDecimalPlaces > 0 && c == chars.separator && !sawSeparator) {
      sawSeparator = true;
      continue;
    }
    break;
  }
  return clipboard.mid(start, i - start);
}

// Builds the text as it would be after the paste and returns it with the new caret. A refusal
// returns a default result, and the caller's text is untouched either way.
PasteResult PasteNumber(const NumericEditState& edit, const QString& clipboard,
                        const NumericRules& rules, const NumericChars& chars) {
  QString number = LeadingNumber(clipboard, rules, chars);
  const QString& text = edit.text;
  const int start = std::min(edit.selectionStart, edit.selectionEnd);
  const int end = std::max(edit.selectionStart, edit.selectionEnd);
  if (number.isEmpty()) return {};
  // A signed number fits only at the start of the text, and nothing fits in front of a sign that
  // stays. A selection from 0 that covers the old sign replaces it, so that passes.
  if (number.startsWith(chars.sign) && start != 0) return {};
  if (text.startsWith(chars.sign) && start == 0 && end == 0) return {};
  const qsizetype textSep = text.indexOf(chars.separator);
  const qsizetype numberSep = number.indexOf(chars.separator);
  // When the text keeps its own separator, the pasted number loses its decimals: "2.5" pasted at
  // the start of "1.75" goes in as "2" and gives "21.75".
  if (rules.maxDecimalPlaces > 0 && textSep >= 0 && numberSep >= 0 &&
      !(start <= textSep && textSep < end))
    number.truncate(numberSep);
  PasteResult result;
  result.accepted = true;
  result.text = text.left(start) + number + text.mid(end);
  result.caret = start + static_cast<int>(number.size());
  // Surplus decimals are cut off, not refused: with two places, "1.2345" pasted into an empty edit
  // becomes "1.23".
  if (const qsizetype sep = result.text.indexOf(chars.separator);
      sep >= 0 && result.text.size() - sep - 1 > rules.maxDecimalPlaces)
    result.text.truncate(sep + 1 + rules.maxDecimalPlaces);
  // The cut may have removed the caret's place; in that example it moves from 6 back to 4.
  result.caret = std::min(result.caret, static_cast<int>(result.text.size()));
  // Measured after the trimming, so decimals that were cut do not count; a limit of 0 means none.
  if (rules.maxLength > 0 && result.text.size() > rules.maxLength) return {};
  return result;
}

// Takes the longer of the two ends, sign included, and adds the decimals: -100 to 50.5 with two
// places gives 4 + 3 = 7, enough for "-100.00".
NumericRules NumericRulesForRange(double min, double max, int decimals) {
  const auto wholeDigits = [](double value) {
    // Counts the digits before the separator, so 0.5 counts as one for its "0". The magnitude has
    // to fit a long long.
    return static_cast<int>(QString::number(static_cast<long long>(std::floor(std::fabs(value)))).size());
  };
  NumericRules rules;
  rules.allowNegative = min < 0;
  rules.maxDecimalPlaces = std::max(decimals, 0);
  const int decimalPart = rules.maxDecimalPlaces > 0 ? 1 + rules.maxDecimalPlaces : 0;
  rules.maxLength = std::max(wholeDigits(min) + (min < 0 ? 1 : 0), wholeDigits(max)) + decimalPart;
  return rules;
}

}  // namespace qo::shell
