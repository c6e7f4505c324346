/*
 * Runs tables of editing situations through the key filter and the paste routine of a numeric
 * edit, then checks the limits derived from a value range and the characters taken from a locale.
 * Both tables describe the edit by its text and selection before the input acts, so a rule has to
 * judge the text that would result. The key cases share the dot characters, while each paste case
 * names its own. A new rule normally needs a row in both tables, because typing and pasting are
 * judged by separate functions.
 */
#include "grid/numeric_rules.h"

#include <gtest/gtest.h>

namespace qo::shell {
namespace {

// The separator comes first and the sign second; swapped arguments would still compile, as both
// are characters.
const NumericChars kDot{QLatin1Char('.'), QLatin1Char('-')};
const NumericChars kComma{QLatin1Char(','), QLatin1Char('-')};

// Leaving out the end gives a bare caret: Edit("12", 1) has start and end both 1, while
// Edit("-12", 0, 1) selects the sign. Any negative end is read as left out.
NumericEditState Edit(const char* text, int start, int end = -1) {
  return {QString::fromUtf8(text), start, end < 0 ? start : end};
}

struct KeyCase {
  const char* name;
  NumericKey key;
  NumericEditState edit;
  NumericRules rules;
  KeyVerdict expected;
};

// The rules look past the key to its place. "1.123456" already has six decimals, so a digit at 8
// is refused, yet at 1 it lands before the separator and passes. With 7 to 8 selected the digit
// replaces the last decimal, the count stays six, and it passes too.
TEST(NumericKeyTest, TableOfCases) {
  // The variable may share its name with the namespace, since a name in front of :: is looked up
  // only among namespaces, types and templates.
  const NumericRules std{};  // negatives allowed, 6 decimal places
  const NumericRules noNeg{false, 6};
  // Zero decimal places also rules out the separator itself, even in an empty edit.
  const NumericRules noDec{true, 0};
  using K = NumericKey;
  using V = KeyVerdict;
  // Refusals come in two kinds that must stay distinct: a space or a misplaced digit, separator or
  // minus beeps, while letters, main keyboard punctuation and unnamed keys are refused silently.
  const KeyCase cases[] = {
      {"digit into empty edit", K::Digit, Edit("", 0), std, V::Pass},
      {"digit before separator", K::Digit, Edit("1.123456", 1), std, V::Pass},
      {"seventh decimal refused", K::Digit, Edit("1.123456", 8), std, V::RefuseWithBeep},
      {"sixth decimal accepted", K::Digit, Edit("1.12345", 7), std, V::Pass},
      {"decimal over a selection", K::Digit, Edit("1.123456", 7, 8), std, V::Pass},
      {"digit before the sign refused", K::Digit, Edit("-12", 0), std, V::RefuseWithBeep},
      {"digit after the sign", K::Digit, Edit("-12", 1), std, V::Pass},
      {"digit replacing the sign", K::Digit, Edit("-12", 0, 1), std, V::Pass},
      {"separator when none yet", K::KeypadDecimal, Edit("12", 2), std, V::Pass},
      {"separator into empty edit", K::KeypadDecimal, Edit("", 0), std, V::Pass},
      {"second separator refused", K::KeypadDecimal, Edit("1.5", 3), std, V::RefuseWithBeep},
      {"second separator at the first refused", K::KeypadDecimal, Edit("1.5", 1), std,
       V::RefuseWithBeep},
      {"separator replacing the first", K::KeypadDecimal, Edit("1.5", 1, 2), std, V::Pass},
      {"separator beside a selection refused", K::KeypadDecimal, Edit("12.5", 0, 1), std,
       V::RefuseWithBeep},
      {"separator without decimals", K::KeypadDecimal, Edit("12", 2), noDec, V::RefuseWithBeep},
      {"separator without decimals, empty", K::KeypadDecimal, Edit("", 0), noDec,
       V::RefuseWithBeep},
      {"minus into empty edit", K::KeypadMinus, Edit("", 0), std, V::Pass},
      {"minus at the start", K::KeypadMinus, Edit("12", 0), std, V::Pass},
      {"minus inside refused", K::KeypadMinus, Edit("12", 1), std, V::RefuseWithBeep},
      {"second minus refused", K::KeypadMinus, Edit("-12", 0), std, V::RefuseWithBeep},
      {"minus before separator refused", K::KeypadMinus, Edit(".5", 0), std, V::RefuseWithBeep},
      {"minus when not allowed", K::KeypadMinus, Edit("", 0), noNeg, V::RefuseWithBeep},
      {"space", K::Space, Edit("1", 1), std, V::RefuseWithBeep},
      {"letter", K::Letter, Edit("1", 1), std, V::RefuseSilently},
      {"main keyboard period or minus", K::Punctuation, Edit("1", 1), std, V::RefuseSilently},
      {"keypad plus", K::KeypadOther, Edit("1", 1), std, V::RefuseSilently},
      {"unnamed key", K::Unknown, Edit("1", 1), std, V::RefuseSilently},
      {"ctrl+c, x, v", K::Control, Edit("1", 1), std, V::Pass},
      {"navigation", K::Other, Edit("-12", 0), std, V::Pass},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FilterNumericKey(c.key, c.edit, c.rules, kDot), c.expected) << c.name;
}

// For a refused paste the text and caret are fillers that are not compared.
struct PasteCase {
  const char* name;
  NumericEditState edit;
  const char* clipboard;
  NumericRules rules;
  NumericChars chars;
  bool accepted;
  const char* text;
  int caret;
};

// The paste takes the leading numeric part and puts it in place of the selection. In "1.5" with 1
// to 3 selected, "2.75" gives "1" + "2.75" = "12.75" and the caret 1 + 4 = 5. With the caret at 3
// the old separator remains, so only "2" is taken and the result is "1.52".
TEST(NumericPasteTest, TableOfCases) {
  const NumericRules std{};
  // Surplus decimals are cut off, but a result that is too long is refused whole: the range 1 to
  // 30 allows two characters, so "45" after "2" is rejected, not shortened.
  const PasteCase cases[] = {
      {"comma locale stops at the dot", Edit("", 0), "1.5", std, kComma, true, "1", 1},
      {"comma locale takes its separator", Edit("", 0), "1,5", std, kComma, true, "1,5", 3},
      {"blank then number then junk", Edit("", 0), " -12.5x", std, kDot, true, "-12.5", 5},
      {"tab is skipped", Edit("", 0), "\t7", std, kDot, true, "7", 1},
      {"between sign and digits", Edit("-12", 1), "7", std, kDot, true, "-712", 2},
      {"before the sign", Edit("-12", 0), "7", std, kDot, false, "", 0},
      {"nothing numeric", Edit("1", 1), "abc", std, kDot, false, "", 0},
      {"sign not allowed", Edit("", 0), "-5", NumericRules{false, 6}, kDot, false, "", 0},
      {"signed number not at the start", Edit("12", 1), "-5", std, kDot, false, "", 0},
      {"signed number over a selection from 0", Edit("12", 0, 2), "-5", std, kDot, true, "-5", 2},
      {"second separator cut off", Edit("1.5", 3), "2.75", std, kDot, true, "1.52", 4},
      {"separator replaced by selection", Edit("1.5", 1, 3), "2.75", std, kDot, true, "12.75", 5},
      {"decimals cut to the maximum", Edit("1.", 2), "12345678", std, kDot, true, "1.123456", 8},
      {"no decimals: first non-digit ends", Edit("", 0), "12.5", NumericRules{true, 0}, kDot, true,
       "12", 2},
      {"only one separator taken", Edit("", 0), "1.2.3", std, kDot, true, "1.2", 3},
      {"longer than the range's longest value", Edit("2", 1), "45", NumericRulesForRange(1, 30, 0), kDot, false, "",
       0},
      {"within the range's length", Edit("2", 0, 1), "45", NumericRulesForRange(1, 30, 0), kDot, true, "45", 2},
  };
  for (const auto& c : cases) {
    const PasteResult result = PasteNumber(c.edit, QString::fromUtf8(c.clipboard), c.rules, c.chars);
    EXPECT_EQ(result.accepted, c.accepted) << c.name;
    if (!c.accepted) continue;
    EXPECT_EQ(result.text, QString::fromUtf8(c.text)) << c.name;
    EXPECT_EQ(result.caret, c.caret) << c.name;
  }
}

// The length limit is that of the longest value written out with its decimals: -100 with two
// decimals is "-100.00", 7 characters, and for -5 to 1000 the upper end decides with 4.
TEST(NumericRangeTest, SignDecimalsAndLengthFollowTheRange) {
  struct Case {
    double min, max;
    int decimals;
    NumericRules expected;
  };
  const Case cases[] = {
      {1, 30, 0, {false, 0, 2}},    {2, 500, 0, {false, 0, 3}},   {0, 99.5, 1, {false, 1, 4}},
      {-100, 10, 2, {true, 2, 7}},  {-5, 1000, 0, {true, 0, 4}},
  };
  for (const Case& c : cases) {
    const NumericRules r = NumericRulesForRange(c.min, c.max, c.decimals);
    // The members are compared one by one, so a failure shows which of them is off.
    EXPECT_EQ(r.allowNegative, c.expected.allowNegative) << c.min << ".." << c.max;
    EXPECT_EQ(r.maxDecimalPlaces, c.expected.maxDecimalPlaces) << c.min << ".." << c.max;
    EXPECT_EQ(r.maxLength, c.expected.maxLength) << c.min << ".." << c.max;
  }
}

// Both locales are named outright, which keeps the result independent of the machine's own locale.
TEST(NumericCharsTest, LocaleSeparatorAndSign) {
  const NumericChars german = NumericCharsOf(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(german.separator, QLatin1Char(','));
  EXPECT_EQ(german.sign, QLatin1Char('-'));
  const NumericChars c = NumericCharsOf(QLocale::c());
  EXPECT_EQ(c.separator, QLatin1Char('.'));
}

}  // namespace
}  // namespace qo::shell
