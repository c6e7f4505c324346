/*
 * Shows one application-modal status window with a title, a progress bar, a list of lines and an
 * optional cancel button, driven through free functions. They share g_window: Start replaces the
 * window, Close deletes it, and the calls in between do nothing while there is none. Start returns
 * at once and nothing here runs an event loop, so the caller has to keep processing events for the
 * window to repaint and for clicks to arrive.
 */
#include "qo/shell/modal_status_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "qo/resources/string_table.h"

namespace {

constexpr int kTextCancel = 3009;
constexpr int kEntryTitle = 1;
// Entry 1 is the title and entry 3 the newest list line; EditEntry ignores other numbers.
constexpr int kEntryLastLine = 3;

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
    cancel_ = new QPushButton(qo::resources::LoadString(kTextCancel), this);
    cancel_->setObjectName("StatusCancel");
    // Keeps Enter from pressing the cancel button by accident.
    cancel_->setAutoDefault(false);
    cancel_->hide();
    QObject::connect(cancel_, &QPushButton::clicked, this, [this] {
      if (abort_) abort_();
    });
    layout->addWidget(title_);
    layout->addWidget(bar_);
    layout->addWidget(lines_);
    layout->addWidget(cancel_, 0, Qt::AlignRight);
    resize(320, 160);
  }
  void SetBusy(bool busy) {
    if (bar_ != nullptr) bar_->setVisible(busy);
  }
  void SetAbort(std::function<void()> abort) {
    // An empty function takes the permission back: the button disappears and Escape does nothing.
    abort_ = std::move(abort);
    if (cancel_ != nullptr) cancel_->setVisible(static_cast<bool>(abort_));
  }
  void SetPercent(int percent) {
    if (bar_ == nullptr) return;
    // A real range ends the busy animation that the range 0 to 0 gives.
    bar_->setRange(0, 100);
    bar_->setValue(percent);
    bar_->show();
  }
  void AddLine(const QString& text) {
    if (lines_ == nullptr) return;
    lines_->addItem(text);
    lines_->scrollToBottom();
  }
  void EditEntry(int entry, const QString& text) {
    if (entry == kEntryTitle && title_ != nullptr) {
      title_->setText(text);
    } else if (entry == kEntryLastLine && lines_ != nullptr && lines_->count() > 0) {
      if (QListWidgetItem* last = lines_->item(lines_->count() - 1)) last->setText(text);
    }
  }

 protected:
  // Only the caller closes it; Escape aborts when the caller allows it.
  void reject() override {
    if (abort_) abort_();
  }

 private:
  QLabel* title_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QListWidget* lines_ = nullptr;
  QPushButton* cancel_ = nullptr;
  std::function<void()> abort_;
};

// The QPointer turns null when the window is destroyed, by whatever route, so the tests of
// g_window below never see a dangling pointer.
QPointer<StatusWindow> g_window;

}  // namespace

void ModalStatusDialog_Start(const QString& text) {
  ModalStatusDialog_Close();
  g_window = new StatusWindow(text);
  g_window->setObjectName("ModalStatusDialog");
  g_window->show();
}

void ModalStatusDialog_SetAbortProc(std::function<void()> abort) {
  if (g_window) g_window->SetAbort(std::move(abort));
}

void ModalStatusDialog_SetProgressMode(int mode) {
  // Only mode 1 shows the bar; another value hides it.
  if (g_window) g_window->SetBusy(mode == 1);
}

void ModalStatusDialog_SetAccelerators(QWidget* window) {
  if (!g_window || window == nullptr) return;
  for (QAction* action : window->actions()) {
    // The modal window blocks the shortcuts of the other windows, so the actions are attached here
    // as well. addAction does not take ownership of them.
    if (!action->shortcut().isEmpty()) g_window->addAction(action);
  }
}

void ModalStatusDialog_AddString(const QString& text) {
  if (g_window) g_window->AddLine(text);
}

void ModalStatusDialog_EditString(int entry, const QString& text) {
  if (g_window) g_window->EditEntry(entry, text);
}

void ModalStatusDialog_SetProgressPos(int percent) {
  if (g_window) g_window->SetPercent(percent);
}

void ModalStatusDialog_Close() {
  if (g_window) {
    g_window->hide();
    // Deleting at once, not through the event loop, means g_window is already null when Start
    // creates the next window.
    delete g_window.data();
  }
}

QWidget* ModalStatusDialog_GetWindow() { return g_window.data(); }
