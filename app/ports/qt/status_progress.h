#pragma once
// The status bar's progress display ("Lock Ports...", "Processing...", "Terminating..."):
// 200 steps of ProgressStep each, on a timer, so the event loop keeps running. Without a
// status bar only the time passes.
#include <QObject>
#include <QPointer>
#include <QStatusBar>
#include <QString>
#include <functional>

class QProgressBar;
class QTimer;

namespace qo::ports {

class StatusProgress : public QObject {
 public:
  static constexpr int kSteps = 200;

  explicit StatusProgress(QStatusBar* bar, QObject* parent = nullptr);
  ~StatusProgress() override;
  // Shows the bar with text and steps it; done runs once the last step passed.
  void Start(const QString& text, std::function<void()> done);
  bool Running() const;
  // Starts and waits (the events keep flowing) until the display ended.
  void Run(const QString& text);

 private:
  void Step();
  void Finish();

  QPointer<QStatusBar> bar_;
  QProgressBar* progress_ = nullptr;
  QTimer* timer_ = nullptr;
  int step_ = 0;
  std::function<void()> done_;
};

}  // namespace qo::ports
