#pragma once
// The view's log lines into the program's debug log.
#include "qo/shell/debug_log.h"
#include "state/view_log.h"

namespace qo::view {

class ShellViewLog final : public ViewLog {
 public:
  void Write(std::string_view text) override {
    const std::string copy(text);
    shell::LogWrite(copy.c_str(), "", false);
  }
  void WriteStamped(std::string_view text) override {
    const std::string copy(text);
    shell::LogWriteTime(copy.c_str(), true);
  }
  bool Enabled() const override { return shell::LogStream().IsLogging(); }
};

}  // namespace qo::view
