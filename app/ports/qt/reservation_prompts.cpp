/*
 * Shows the reservation messages and questions as modal Qt boxes that block the caller until
 * answered; closing the question with Escape counts as No.
 */
#include "ports/qt/reservation_prompts.h"

#include <QMessageBox>

namespace qo::ports {

void MessageBoxPrompts::Message(QWidget* owner, const QString& text) {
  QMessageBox::information(owner, QStringLiteral("QoApps-2544-Kd"), text);
}

bool MessageBoxPrompts::AskYesNo(QWidget* owner, const QString& text, const QString& caption) {
  return QMessageBox::question(owner, caption.isEmpty() ? QStringLiteral("QoApps-2544-Kd") : caption, text,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace qo::ports
