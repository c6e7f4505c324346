#pragma once
// The view's windows that show nothing: for tests whose subject is elsewhere.
#include "view/view_windows.h"

namespace qo::view {

class NullViewWindows : public ViewWindows {
 public:
  void ShowServerMessage(const std::string&) override {}
  void ShowServerDisconnected() override {}
  void SetModuleLockState(std::uint8_t, bool) override {}
  void MacLookupReceive(std::span<const std::uint8_t>) override {}
  void ModuleVersionReport(std::span<const std::uint8_t>) override {}
  void ModuleEepromReport(std::span<const std::uint8_t>) override {}
};

}  // namespace qo::view
