#pragma once
// The message boxes of the reservation and remapping pages and the close sequence, so that
// tests answer them and the pages never open a box from a worker thread.
#include <QString>

class QWidget;

namespace qo::ports {

class ReservationPrompts {
 public:
  virtual ~ReservationPrompts() = default;
  // A message with an OK button.
  virtual void Message(QWidget* owner, const QString& text) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool AskYesNo(QWidget* owner, const QString& text, const QString& caption = {}) = 0;
};

// Modal message boxes.
class MessageBoxPrompts final : public ReservationPrompts {
 public:
  void Message(QWidget* owner, const QString& text) override;
  bool AskYesNo(QWidget* owner, const QString& text, const QString& caption = {}) override;
};

}  // namespace qo::ports
