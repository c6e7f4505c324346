/*
 * Maps link mode codes 0 to 17 to speed, duplex, auto-negotiation and a capability mask.
 * FindLinkMode checks the range and the other look-ups go through it, so a code outside the table
 * ends as nothing or as "Unknown". FindMediaChangeWords then adjusts the mask by card type and
 * adds the master/slave word.
 */
#include "qo/model/link_modes.h"

#include <array>

#include "qo/model/card_types.h"

namespace qo::model {

namespace {

// An entry's position is its mode code, and the constants below rely on it, so entries must not be
// reordered. A forced mode has one mask bit; an Nway mode joins the bits it covers: NwayM100F is
// 0x001 + 0x002 + 0x004 + 0x008 = 0x00F.
constexpr std::array<LinkModeInfo, 18> kLinkModes = {{
    {"ForceM10H", kSpeed10M, 0, 0, 0x001},    {"ForceM10F", kSpeed10M, 1, 0, 0x002},
    {"ForceM100H", kSpeed100M, 0, 0, 0x004},  {"ForceM100F", kSpeed100M, 1, 0, 0x008},
    {"NwayM10H", kSpeed10M, 0, 1, 0x001},     {"NwayM10F", kSpeed10M, 1, 1, 0x003},
    {"NwayM100H", kSpeed100M, 0, 1, 0x007},   {"NwayM100F", kSpeed100M, 1, 1, 0x00F},
    {"ForceM1GH", kSpeed1G, 0, 0, 0x010},     {"ForceM1GF", kSpeed1G, 1, 0, 0x020},
    {"NwayM1GH", kSpeed1G, 0, 1, 0x01F},      {"NwayM1GF", kSpeed1G, 1, 1, 0x03F},
    {"ForceM10GF", kSpeed10G, 1, 0, 0x040},   {"NwayM10GF", kSpeed10G, 1, 1, 0x07F},
    {"ForceM2P5GF", kSpeed2500M, 1, 0, 0x080}, {"NwayM2P5GF", kSpeed2500M, 1, 1, 0x0BF},
    {"ForceM5GF", kSpeed5G, 1, 0, 0x100},     {"NwayM5GF", kSpeed5G, 1, 1, 0x1BF},
}};

constexpr int kNwayM1GF = 11;
// The table's 0x03F less 0x010, the bit of ForceM1GH.
constexpr std::uint16_t kNwayM1GFWithoutHalf = 0x02F;  // card types that leave out 1G half
constexpr std::uint16_t kCardTypesWithoutGigHalf[] = {147, 148};
constexpr int kForcedGigCodes[] = {8, 9};

}  // namespace

std::optional<LinkModeInfo> FindLinkMode(int code) {
  if (code < 0 || code >= static_cast<int>(kLinkModes.size())) return std::nullopt;
  return kLinkModes[static_cast<std::size_t>(code)];
}

std::optional<MediaChangeWords> FindMediaChangeWords(int code, std::uint16_t cardType, std::uint8_t master) {
  const std::optional<LinkModeInfo> mode = FindLinkMode(code);
  if (!mode) return std::nullopt;
  MediaChangeWords words{static_cast<std::uint16_t>(code), mode->capability, 0};
  if (code == kNwayM1GF) {
    for (const std::uint16_t type : kCardTypesWithoutGigHalf) {
      if (type == cardType) words.capability = kNwayM1GFWithoutHalf;
    }
  }
  // Codes 8 and 9 get 1 when master is set and 2 when it is not; other codes keep 0.
  for (const int forced : kForcedGigCodes) {
    if (forced == code) words.masterSlave = master != 0 ? 1 : 2;
  }
  return words;
}

const char* GetLinkModeName(std::uint8_t code) {
  if (code == kLinkModeDown) return "LinkDown";
  const std::optional<LinkModeInfo> mode = FindLinkMode(code);
  return mode ? mode->name : "Unknown";
}

}  // namespace qo::model
