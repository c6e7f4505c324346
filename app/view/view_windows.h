#pragma once
// The windows and outside services the receive callback reaches besides the pages: the
// main frame, the module information grid, the DUT MAC look-up and the module identity
// reports. Implementations that touch widgets from another thread use queued calls.
#include <cstdint>
#include <span>
#include <string>

namespace qo::view {

// The texts of a port's lock state ("Lock", "Unlock") in the string table.
inline constexpr int kTextLock = 3143;
inline constexpr int kTextUnlock = 3144;

class ViewWindows {
 public:
  virtual ~ViewWindows() = default;
  // A modal OK box on the GUI thread; messages that arrive meanwhile are still handled.
  virtual void ShowServerMessage(const std::string& text) = 0;
  // Status bar: the indicator animation and the "Disconnected" connection pane.
  virtual void ShowServerDisconnected() = 0;
  // The "Lock State" cell of the module information grid for a slot: kTextLock or kTextUnlock.
  virtual void SetModuleLockState(std::uint8_t slot, bool locked) = 0;
  // The DUT MAC look-up's receiver: every message as received, with its length.
  virtual void MacLookupReceive(std::span<const std::uint8_t> message) = 0;
  // Module identity reports (version, EEPROM): the stored copy with the header in host order.
  virtual void ModuleVersionReport(std::span<const std::uint8_t> message) = 0;
  virtual void ModuleEepromReport(std::span<const std::uint8_t> message) = 0;
};

}  // namespace qo::view
