#pragma once
// The debug console: a top-level text window that shows the debug log while it is open.
// Worker threads append to it through queued calls (the log's lock keeps their order); the
// window itself is only touched on the GUI thread.
#include <QPlainTextEdit>
#include <QString>
#include <mutex>
#include <string>
#include <string_view>

class QWidget;

namespace qo::shell {

class DebugConsoleWindow : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit DebugConsoleWindow(QWidget* parent = nullptr);

  // Any thread: queues text for the window. Text queued before one flush shows in one step.
  void Enqueue(std::string_view text);
  // GUI thread: shows what is queued.
  void FlushPending();

 protected:
  // The user cannot close the console; only the hidden key closes it.
  void closeEvent(QCloseEvent* event) override;

 private:
  std::mutex pendingMutex_;
  std::string pending_;
};

// Makes the debug log open DebugConsoleWindow as its console. Call once on the GUI thread.
void InstallDebugConsole();
// The open console's window, or null.
DebugConsoleWindow* OpenDebugConsoleWindow();
// The hidden console key: closes an open console, else opens it at the top-left corner with
// the work area's height and gives the focus back to the window that had it.
void ToggleDebugConsole();

}  // namespace qo::shell
