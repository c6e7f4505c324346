#include "qo/shell/debug_console.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>

#include "qo/shell/debug_log.h"

namespace qo::shell {
namespace {

// Lines kept in the window; older ones scroll away.
constexpr int kConsoleLines = 20000;

QPointer<DebugConsoleWindow>& CurrentWindow() {
  static QPointer<DebugConsoleWindow> window;
  return window;
}

class DebugConsoleSink : public LogSink {
 public:
  DebugConsoleSink() : window_(new DebugConsoleWindow) {
    CurrentWindow() = window_;
    window_->show();
  }
  ~DebugConsoleSink() override {
    // Closed on the GUI thread; after the application object is gone there is nothing to delete.
    if (window_ && QCoreApplication::instance() != nullptr) delete window_.data();
  }
  DebugConsoleSink(const DebugConsoleSink&) = delete;
  DebugConsoleSink& operator=(const DebugConsoleSink&) = delete;

  void Append(std::string_view text) override {
    if (window_) window_->Enqueue(text);
  }

 private:
  QPointer<DebugConsoleWindow> window_;
};

}  // namespace

DebugConsoleWindow::DebugConsoleWindow(QWidget* parent) : QPlainTextEdit(parent) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowMinMaxButtonsHint);
  setWindowTitle(QStringLiteral("QoApps-2544-Kd Debug Console"));
  setReadOnly(true);
  setMaximumBlockCount(kConsoleLines);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // An open console never keeps the program running after the main frame closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(640, 400);
}

void DebugConsoleWindow::Enqueue(std::string_view text) {
  bool first = false;
  {
    std::lock_guard lock(pendingMutex_);
    first = pending_.empty();
    pending_.append(text);
  }
  if (first) QMetaObject::invokeMethod(this, &DebugConsoleWindow::FlushPending, Qt::QueuedConnection);
}

void DebugConsoleWindow::FlushPending() {
  std::string text;
  {
    std::lock_guard lock(pendingMutex_);
    text.swap(pending_);
  }
  if (text.empty()) return;
  QScrollBar* bar = verticalScrollBar();
  const bool atEnd = bar->value() == bar->maximum();
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  if (atEnd) bar->setValue(bar->maximum());
}

void DebugConsoleWindow::closeEvent(QCloseEvent* event) {
  // Closing the console ends the console's sink, which deletes the window; a close request
  // (the window's close button, Alt+F4) is refused.
  event->ignore();
}

void InstallDebugConsole() {
  LogStream().SetConsoleFactory([] { return std::make_unique<DebugConsoleSink>(); });
}

DebugConsoleWindow* OpenDebugConsoleWindow() { return CurrentWindow().data(); }

void ToggleDebugConsole() {
  if (LogStream().IsLogging()) {
    LogStream().CloseConsole();
    return;
  }
  QPointer<QWidget> active = QApplication::activeWindow();
  LogStream().OpenConsole();
  if (DebugConsoleWindow* console = OpenDebugConsoleWindow()) {
    const QScreen* screen = console->screen() != nullptr ? console->screen() : QGuiApplication::primaryScreen();
    const int height = screen != nullptr ? screen->availableGeometry().height() + 1 : console->height();
    console->move(0, 0);
    console->resize(console->width(), height);
  }
  if (active) {
    active->raise();
    active->activateWindow();
  }
}

}  // namespace qo::shell
