/*
 * Translates ports, module names and card types into the bit positions, codes and group indexes
 * the reservation works with. The functions keep no state and read only their arguments and two
 * constant tables. For the time stamps, TimeStampMask builds a 64-bit mask from the selected
 * ports, and TimeStampClearFor cuts it into the words that the chassis kind's command takes.
 */
#include "ports/reservation_bits.h"

#include <algorithm>
#include <string>

#include "qo/model/card_types.h"

namespace qo::ports {

namespace {

struct ModelName {
  std::string_view name;
  std::uint8_t cardType;
};

// Names stand here without the "Vz-" prefix, because ModelNameToCardType strips it before
// comparing.
constexpr std::array<ModelName, 25> kModelNames{{
    {"Kd227", 66},    {"Kd247", 67},    {"Kd267", 68},    {"Kd497", 55},    {"Kd487", 54},  {"Kd427", 52},
    {"Kd467", 53},    {"Kd487L", 57},   {"Kd427L", 58},   {"Kd467L", 59},   {"Kd647", 87},  {"Kd667", 88},
    {"Kd617", 89},    {"Kd667-5", 84},  {"Kd665", 147},   {"Kd665-5", 148}, {"Kd647L", 101}, {"Kd667L", 102},
    {"Kd617L", 103},  {"Kd667-5L", 100}, {"5S6G", 48},    {"5S73", 49},     {"5S6GL", 50},  {"5S73L", 51},
    {"9S9GS", 95},
}};

// The position in this table is the group index that ReservationModel uses for its counters, so
// reordering the rows renumbers the groups.
const std::array<ModelGroup, kModelGroupCount> kModelGroups{{
    {"Vz-Kd227", 66},
    {"Vz-Kd247", 67},
    {"Vz-Kd267", 68},
    {"Vz-Kd497", 55},
    {"Vz-Kd487", 54},
    {"Vz-Kd427", 52},
    {"Vz-Kd467", 53},
    {"Vz-Kd667", 88},
    {"Vz-Kd667-5", 84},
    {"Vz-Kd617", 89},
    {"Vz-Kd665", 147},
    {"Vz-Kd665-5", 148},
}};

}  // namespace

bool SetReservationBit(ReservationWords& words, std::uint8_t slot, std::uint8_t port, bool on) {
  // The range check comes first, since a lower slot or port would give a negative index or shift.
  // Slot 7 port 3 has offset 5, hence word 1, bit 1 * 8 + 2 = 10.
  if (slot < kFirstTestSlot || slot > kLastTestSlot || port < 1 || port > 8) return false;
  const int offset = slot - kFirstTestSlot;
  const std::uint32_t bit = 1u << ((offset % 4) * 8 + port - 1);
  std::uint32_t& word = words[static_cast<std::size_t>(offset / 4)];
  word = on ? (word | bit) : (word & ~bit);
  return true;
}

std::uint64_t TimeStampMask(const std::vector<model::PortInfo_T>& ports) {
  std::uint64_t mask = 0;
  for (const model::PortInfo_T& p : ports) {
    if (p.SelectedForTest != 1) continue;
    // The exponent is an unsigned byte: ports of slot 1 wrap far above 63 and add nothing.
    const auto exponent = static_cast<std::uint8_t>(p.Board_ID * 4 + p.Port_ID - 9);
    // A shift by 64 or more is undefined; slot 17 port 5 gives 68 + 5 - 9 = 64 and is left out.
    if (exponent < 64) mask |= std::uint64_t{1} << exponent;
  }
  return mask;
}

std::optional<TimeStampClearCall> TimeStampClearFor(int chassisKind, std::uint64_t mask) {
  const auto low = static_cast<std::uint32_t>(mask);
  switch (chassisKind) {
    case model::kVz5S6G:
      return TimeStampClearCall{chassisKind, "Qo_Vz5S6G_GlobalCmd_ClearTS", low,
                                static_cast<std::uint32_t>(mask >> 32), true};
    case model::kVz5S73:
      // Only bits 0 to 31 are passed on here; slot 9 port 4 is bit 31.
      return TimeStampClearCall{chassisKind, "Qo_Vz5S73_GlobalCmd_ClearTS", low, 0, false};
    case model::kVz9S9GS:
      return TimeStampClearCall{chassisKind, "Qo_Vz9S9GS_GlobalCmd_ClearTS", low, 0, false};
    default:
      return std::nullopt;
  }
}

std::uint8_t ModelNameToCardType(std::string_view name) {
  // The shortest names in the table have four characters.
  if (name.size() < 4) return kUnknownModel;
  // Everything up to and including "Vz" is dropped and the hyphen is optional, so "Vz-Kd227" and
  // "VzKd227" both give 66.
  if (const std::size_t at = name.find("Vz"); at != std::string_view::npos) {
    name.remove_prefix(at + 2);
    if (!name.empty() && name.front() == '-') name.remove_prefix(1);
  }
  const auto* found =
      std::find_if(kModelNames.begin(), kModelNames.end(), [&](const ModelName& m) { return m.name == name; });
  return found != kModelNames.end() ? found->cardType : kUnknownModel;
}

const std::array<ModelGroup, kModelGroupCount>& ModelGroups() { return kModelGroups; }

// A card type can have a name but no group: 57 is in the name table, yet gives -1 here.
int ModelGroupOf(std::uint16_t cardType) {
  for (int i = 0; i < kModelGroupCount; ++i) {
    if (kModelGroups[static_cast<std::size_t>(i)].cardType == cardType) return i;
  }
  return -1;
}

int SlotGroupOf(std::uint8_t slot) {
  return slot >= kFirstTestSlot && slot <= kLastTestSlot ? slot - kFirstTestSlot : -1;
}

}  // namespace qo::ports
