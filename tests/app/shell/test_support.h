#pragma once
// Helpers shared by the shell's tests: a Qt application object per test process, a debug
// log console that captures into a string, and a private settings store.
#include <QApplication>
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <mutex>
#include <string>

#include "qo/shell/debug_log.h"

namespace qo::shell::testing {

// The process's application object (QApplication for widget tests, else core). It is never
// destroyed: Qt's own globals may already be gone when static destructors run.
template <typename App = QCoreApplication>
App& EnsureApplication() {
  static int argc = 1;
  static char name[] = "shell_test";
  static char* argv[] = {name, nullptr};
  static App* app = new App(argc, argv);
  return *app;
}

// Text the debug log wrote while a CapturedLog was alive.
class CapturedLog {
 public:
  CapturedLog() : text_(std::make_shared<Shared>()) {
    auto shared = text_;
    LogStream().SetConsoleFactory([shared] { return std::make_unique<Sink>(shared); });
    LogStream().OpenConsole();
  }
  ~CapturedLog() { LogStream().CloseConsole(); }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  std::string Text() const {
    std::lock_guard lock(text_->mutex);
    return text_->text;
  }
  int Flushes() const {
    std::lock_guard lock(text_->mutex);
    return text_->flushes;
  }

  struct Shared {
    mutable std::mutex mutex;
    std::string text;
    int flushes = 0;
  };
  class Sink : public LogSink {
   public:
    explicit Sink(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    void Append(std::string_view text) override {
      std::lock_guard lock(shared_->mutex);
      shared_->text.append(text);
    }
    void Flush() override {
      std::lock_guard lock(shared_->mutex);
      ++shared_->flushes;
    }

   private:
    std::shared_ptr<Shared> shared_;
  };

 private:
  std::shared_ptr<Shared> text_;
};

// Points the user-scope settings of this process at a fresh folder.
class PrivateSettings {
 public:
  PrivateSettings() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path()); }
  // The store as the program sees it.
  static std::unique_ptr<QSettings> Store() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "Korvane", "QoApps-2544-Kd");
  }

 private:
  QTemporaryDir dir_;
};

}  // namespace qo::shell::testing
