/*
 * Runs a timed progress display inside a status bar. Start shows the bar and arms the timer, each
 * timeout goes through Step, and the last step leads to Finish, which takes the bar away and calls
 * the callback. Run wraps this in a local event loop that the callback ends.
 */
#include "ports/qt/status_progress.h"

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

#include "ports/qt/reservation_timing.h"

namespace qo::ports {

StatusProgress::StatusProgress(QStatusBar* bar, QObject* parent) : QObject(parent), bar_(bar) {
  timer_ = new QTimer(this);
  QObject::connect(timer_, &QTimer::timeout, this, [this] { Step(); });
}

StatusProgress::~StatusProgress() {
  // The status bar owns the inserted widget as its child, so once bar_ reads null the widget is
  // gone too and must not be deleted again.
  if (progress_ != nullptr && bar_) {
    bar_->removeWidget(progress_);
    delete progress_;
  }
}

void StatusProgress::Start(const QString& text, std::function<void()> done) {
  done_ = std::move(done);
  step_ = 0;
  QStatusBar* bar = bar_.data();
  if (bar != nullptr && progress_ == nullptr) {
    const int width = bar->width();
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("StatusProgress"));
    progress_->setRange(0, kSteps);
    progress_->setTextVisible(true);
    // A bar 500 wide allows 200; one 150 wide would give 60 and is raised to 80.
    progress_->setMaximumWidth(std::max(width * 2 / 5, 80));
    bar->insertWidget(0, progress_, 2);
  }
  if (progress_ != nullptr) {
    progress_->setFormat(text);
    progress_->setValue(0);
    progress_->show();
  }
  timer_->start(static_cast<int>(Timing::kProgressStep.Ms()));
}

bool StatusProgress::Running() const { return timer_->isActive(); }

void StatusProgress::Run(const QString& text) {
  QEventLoop loop;
  Start(text, [&loop] { loop.quit(); });
  if (Running()) loop.exec();
}

void StatusProgress::Step() {
  ++step_;
  if (progress_ != nullptr) progress_->setValue(step_);
  if (step_ >= kSteps) Finish();
}

void StatusProgress::Finish() {
  timer_->stop();
  if (progress_ != nullptr && bar_) {
    bar_->removeWidget(progress_);
    progress_->deleteLater();
    progress_ = nullptr;
  }
  // The callback moves to a local first, so it may call Start, which assigns done_, while it is
  // still running.
  if (auto done = std::move(done_)) done();
}

}  // namespace qo::ports
