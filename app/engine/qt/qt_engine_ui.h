#pragma once
// The engine's user interface in the program: every call reaches the widgets on the GUI
// thread. Calls that are "sent" or ask something wait for the GUI thread (which keeps
// dispatching meanwhile, a message box running its own loop); posted calls only queue.
// From the GUI thread itself every call runs at once.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QThread>

#include <array>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/engine_ui.h"
#include "grid/grid_ctrl.h"

namespace qo::engine {

class QtEngineUi final : public QObject, public IEngineUi {
 public:
  // The view's side of the calls that are not grids or questions; empty ones do nothing.
  struct Hooks {
    std::function<void(const std::string& text, int pane)> statusText;  // any thread
    std::function<void()> showReportPage;
    std::function<void(int page, bool enable)> enableReportPage;
    std::function<void(int page)> selectReportPage;
    std::function<void(int benchmark)> showTestDescription;
    std::function<int()> shownBenchmarkTab;
    std::function<void(int benchmark, bool initialChart, bool writePicture)> drawResultChart;
    std::function<void()> stopRunTimer;
    std::function<void()> runFinished;
    std::function<void()> stop;
  };

  // Construct on the GUI thread. Message boxes are owned by dialogParent.
  QtEngineUi(QWidget* dialogParent, Hooks hooks);
  // The grid behind one of the engine's grids (GUI thread).
  void SetGrid(EngineGrid grid, shell::GridCtrl* control);

  QO_ENGINE_UI_CALLS(QO_OVERRIDE_ENGINE_UI_CALL)

 private:
  // Runs f on the GUI thread and waits for its result.
  template <class F>
  auto Send(F f) -> decltype(f()) {
    using Result = decltype(f());
    if (QThread::currentThread() == thread()) return f();
    if constexpr (std::is_void_v<Result>) {
      QMetaObject::invokeMethod(this, f, Qt::BlockingQueuedConnection);
    } else {
      Result result{};
      QMetaObject::invokeMethod(this, [&result, &f] { result = f(); }, Qt::BlockingQueuedConnection);
      return result;
    }
  }
  template <class F>
  void Post(F f) {
    QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
  }
  QPointer<shell::GridCtrl> GridOf(EngineGrid grid) const;

  QPointer<QWidget> dialogParent_;
  Hooks hooks_;
  std::array<QPointer<shell::GridCtrl>, 5> grids_;
};

// A pump for RunWaiter: on the GUI thread it processes the thread's events, elsewhere nothing.
std::function<void()> GuiThreadPump();

}  // namespace qo::engine
