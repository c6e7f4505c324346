#include "ports/qt/program_dialogs.h"

#include <QMessageBox>

namespace qo::ports {

void ProgramPortDialogs::ShowMessage(const QString& text) { QMessageBox::information(parent_, QString(), text); }

bool ProgramPortDialogs::Confirm(const QString& text, const QString& caption) {
  return QMessageBox::question(parent_, caption, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

}  // namespace qo::ports
