/*
 * Shows the port page's messages and questions as modal boxes and passes its status calls on to
 * the shell's status window. The status calls go through OnGuiThread, which runs them at once on
 * the GUI thread and queues them from any other, so their lambdas hold copies of the texts.
 * ShowMessage and Confirm open their box directly and wait for the answer, so they must be called
 * on the GUI thread.
 */
#include "ports/qt/program_dialogs.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>

#include "qo/shell/modal_status_dialog.h"

namespace qo::ports {
namespace {

// The status window is the GUI thread's: calls from a worker are posted to it, in order.
void OnGuiThread(std::function<void()> call) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return;
  if (QThread::currentThread() == app->thread()) {
    call();
  } else {
    QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
  }
}

}  // namespace

void ProgramPortDialogs::ShowMessage(const QString& text) { QMessageBox::information(parent_, QString(), text); }

bool ProgramPortDialogs::Confirm(const QString& text, const QString& caption) {
  // Closing the box with Escape counts as Cancel and gives false.
  return QMessageBox::question(parent_, caption, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void ProgramPortDialogs::StatusStart(const QString& title) {
  // parent_ is read when the call runs, so this object must outlive a queued start.
  OnGuiThread([this, title] {
    ModalStatusDialog_Start(title);
    ModalStatusDialog_SetProgressMode(1);
    ModalStatusDialog_SetAccelerators(parent_ != nullptr ? parent_->window() : nullptr);
  });
}

void ProgramPortDialogs::StatusSetAbort(std::function<void()> abort) {
  OnGuiThread([abort = std::move(abort)] { ModalStatusDialog_SetAbortProc(abort); });
}

void ProgramPortDialogs::StatusAddLine(const QString& text) {
  OnGuiThread([text] { ModalStatusDialog_AddString(text); });
}

void ProgramPortDialogs::StatusEditLine3(const QString& text) {
  OnGuiThread([text] { ModalStatusDialog_EditString(3, text); });
}

void ProgramPortDialogs::StatusClose() {
  OnGuiThread([] { ModalStatusDialog_Close(); });
}

}  // namespace qo::ports
