/*
 * Keeps one application-modal status window that callers drive through free functions. Start
 * replaces any window that is still open, the functions after it act on the current one, and Close
 * destroys it. The shared pointer g_window is a QPointer, so it becomes null when the window is
 * deleted, and calls made without a window do nothing.
 */
#include "view/startup/qt/modal_status_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

class StatusWindow final : public QDialog {
 public:
  explicit StatusWindow(const QString& text) {
    setWindowTitle(text);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    title_ = new QLabel(text, this);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 0);  // busy
    bar_->hide();
    lines_ = new QListWidget(this);
    lines_->setObjectName("StatusLines");
    layout->addWidget(title_);
    layout->addWidget(bar_);
    layout->addWidget(lines_);
    resize(320, 160);
  }
  void SetBusy(bool busy) {
    if (bar_ != nullptr) bar_->setVisible(busy);
  }
  void EditLine(int index, const QString& text) {
    if (lines_ == nullptr || lines_->count() == 0) return;
    // A negative index means the last line, and an index past the end finds no item and changes
    // nothing.
    QListWidgetItem* item = lines_->item(index < 0 ? lines_->count() - 1 : index);
    if (item != nullptr) item->setText(text);
  }
  void SetPercent(int percent) {
    if (bar_ == nullptr) return;
    // A range of 0 to 100 ends the busy animation that the constructor's empty range gives.
    bar_->setRange(0, 100);
    bar_->setValue(percent);
    bar_->show();
  }
  void AddLine(const QString& text) {
    if (lines_ == nullptr) return;
    lines_->addItem(text);
    lines_->scrollToBottom();
  }

 protected:
  // Only the caller closes it.
  void reject() override {}

 private:
  QLabel* title_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QListWidget* lines_ = nullptr;
};

QPointer<StatusWindow> g_window;

}  // namespace

void ModalStatusDialog_Start(const QString& text) {
  ModalStatusDialog_Close();
  g_window = new StatusWindow(text);
  g_window->setObjectName("ModalStatusDialog");
  g_window->show();
}

void ModalStatusDialog_SetProgressMode(int mode) {
  if (g_window) g_window->SetBusy(mode == 1);
}

// An application-modal window blocks the shortcuts of other windows. Adding the same actions here
// keeps them working; the status window does not take ownership of them.
void ModalStatusDialog_SetAccelerators(QWidget* window) {
  if (!g_window || window == nullptr) return;
  for (QAction* action : window->actions()) {
    if (!action->shortcut().isEmpty()) g_window->addAction(action);
  }
}

void ModalStatusDialog_AddString(const QString& text) {
  if (g_window) g_window->AddLine(text);
}

void ModalStatusDialog_EditString(int index, const QString& text) {
  if (g_window) g_window->EditLine(index, text);
}

void ModalStatusDialog_SetProgressPos(int percent) {
  if (g_window) g_window->SetPercent(percent);
}

void ModalStatusDialog_Close() {
  if (g_window) {
    g_window->hide();
    // Deleted directly instead of through close(), which the empty reject would refuse while the
    // window is visible. The deletion also clears g_window.
    delete g_window.data();
  }
}

QWidget* ModalStatusDialog_GetWindow() { return g_window.data(); }
