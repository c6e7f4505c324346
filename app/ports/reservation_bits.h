#pragma once
// The reservation's bit layouts and model groups: the lock request's slot-port words, the
// chassis controller's time-stamp clear mask, and the module names of the group boxes.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "qo/model/port_info.h"

namespace qo::ports {

using ReservationWords = std::array<std::uint32_t, 4>;

inline constexpr std::uint8_t kFirstTestSlot = 2;
inline constexpr std::uint8_t kLastTestSlot = 17;
inline constexpr int kSlotGroupCount = kLastTestSlot - kFirstTestSlot + 1;
inline constexpr std::uint8_t kUnknownModel = 255;

// Sets or clears the port's bit: word (slot - 2) / 4, bit ((slot - 2) % 4) * 8 + port - 1.
// Slots outside 2 to 17 and ports outside 1 to 8 change nothing; returns whether a bit was hit.
bool SetReservationBit(ReservationWords& words, std::uint8_t slot, std::uint8_t port, bool on);

// The time-stamp clear mask: bit slot * 4 + port - 9 per port selected for the test (slot 2
// port 1 is bit 0, slot 17 port 4 bit 63); exponents from 64 on add nothing.
std::uint64_t TimeStampMask(const std::vector<model::PortInfo_T>& ports);

// The controller command that clears the time stamps on a chassis kind, with its words;
// nothing for the kinds without one.
struct TimeStampClearCall {
  int chassisKind = 0;
  const char* name = "";
  std::uint32_t low = 0;
  std::uint32_t high = 0;
  bool wide = false;  // the call takes both halves of the mask
};
std::optional<TimeStampClearCall> TimeStampClearFor(int chassisKind, std::uint64_t mask);

// A module name, with or without its "Vz-" prefix, to its card type; 255 when unknown.
std::uint8_t ModelNameToCardType(std::string_view name);

// The twelve model groups of the reservation page, by index.
struct ModelGroup {
  const char* text;
  std::uint16_t cardType;
};
inline constexpr int kModelGroupCount = 12;
const std::array<ModelGroup, kModelGroupCount>& ModelGroups();
// The model group of a card type, or -1.
int ModelGroupOf(std::uint16_t cardType);
// The slot group of a slot (0 for slot 2), or -1.
int SlotGroupOf(std::uint8_t slot);

}  // namespace qo::ports
