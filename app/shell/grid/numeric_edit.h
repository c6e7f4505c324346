#pragma once
// An edit that takes only a decimal number in the user's locale: digits, one separator
// with a limited number of decimal places, and a leading sign. The keypad's decimal and
// minus keys insert the separator and the sign; the main keyboard's punctuation does not.
#include <QLineEdit>

#include "grid/numeric_rules.h"

namespace qo::shell {

// The width an edit needs to show `text` whole inside its frame and text margins.
int EditWidthFor(const QLineEdit& edit, const QString& text);

class CNumericEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CNumericEdit(QWidget* parent = nullptr);

  void SetAllowNegative(bool allow) { rules_.allowNegative = allow; }
  void SetMaxDecimalPlaces(int places) { rules_.maxDecimalPlaces = places; }
  // Negatives, decimals and the length as values from `min` to `max` need them.
  void SetRange(double min, double max, int decimals);
  // The width that shows the longest value the rules let through.
  int WidthForLongestValue() const;
  const NumericRules& Rules() const { return rules_; }

  // The characters shared by every numeric edit; set once at start-up.
  static void SetLocaleChars(const NumericChars& chars);
  static void LoadLocaleChars();  // from the user's locale
  static NumericChars LocaleChars();

  // Pastes the clipboard's number in place of the selection (replaces the edit's own paste).
  void PasteNumber();

  static NumericKey Classify(const QKeyEvent& event);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  virtual void Beep();

 private:
  NumericEditState State() const;

  NumericRules rules_;
};

}  // namespace qo::shell
