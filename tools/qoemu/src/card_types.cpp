/*
 * Answers questions about card types and link codes from constant tables. A link code that names a
 * speed decides the rate; otherwise the card type's row does, and 1G stands in when the row is
 * missing or has no rate. Speeds appear in two forms, as Mbit/s and as a small speed code, and
 * kMbpsOfSpeed converts between them in both directions. The tables depend on each other, so a new
 * rate or link code has to be entered consistently in all of them.
 */
#include "card_types.h"

#include <array>

namespace qoemu {

namespace {

constexpr std::uint32_t k100M = 100;
constexpr std::uint32_t k1G = 1000;
constexpr std::uint32_t k10G = 10000;

// Card types are unique here, and the lookups return the first match, so a duplicate row would
// never be found by its number. Controllers carry rate 0, which CardRateMbps replaces.
constexpr std::array kCardTypes{
    CardTypeInfo{1, "Vz5535", false, k1G},      CardTypeInfo{2, "Vz5937", false, k1G},
    CardTypeInfo{3, "Vz5937G", false, k1G},     CardTypeInfo{8, "Vz55L6", false, k1G},
    CardTypeInfo{9, "Vz59L0", false, k1G},      CardTypeInfo{10, "Vz59L0G", false, k1G},
    CardTypeInfo{18, "Vz56L7", false, k1G},     CardTypeInfo{21, "Vz55R0", false, k1G},
    CardTypeInfo{22, "Vz56L7CX0", false, k1G},  CardTypeInfo{23, "Vz59R5", false, k1G},
    CardTypeInfo{29, "Vz55R0F", false, k1G},    CardTypeInfo{30, "Vz5WL7", false, k1G},
    CardTypeInfo{31, "Vz5LE5", false, k1G},     CardTypeInfo{33, "Vz59R5G", false, k1G},
    CardTypeInfo{41, "Vz56L7A", false, k1G},    CardTypeInfo{43, "Vz5LE5A_53", false, k1G},
    CardTypeInfo{44, "Vz5LE5A_98", false, k1G}, CardTypeInfo{45, "Vz5LE5A_08", false, k1G},
    CardTypeInfo{46, "Vz5LE7A_28", false, k1G}, CardTypeInfo{47, "Vz5S31", true, 0},
    CardTypeInfo{48, "Vz5S6G", true, 0},        CardTypeInfo{49, "Vz5S73", true, 0},
    CardTypeInfo{50, "Vz5S6GL", true, 0},       CardTypeInfo{51, "Vz5S73L", true, 0},
    CardTypeInfo{52, "Kd427", false, k1G},      CardTypeInfo{53, "Kd467", false, k1G},
    CardTypeInfo{54, "Kd487", false, k1G},      CardTypeInfo{55, "Kd497", false, k1G},
    CardTypeInfo{56, "Fy500GG", false, k1G},    CardTypeInfo{57, "Kd487L", false, k10G},
    CardTypeInfo{58, "Kd427L", false, k10G},    CardTypeInfo{59, "Kd467L", false, k10G},
    CardTypeInfo{60, "Kd237", false, k1G},      CardTypeInfo{61, "Kd277", false, k1G},
    CardTypeInfo{62, "Kd257", false, k1G},      CardTypeInfo{66, "Kd227", false, k100M},
    CardTypeInfo{67, "Kd247", false, k100M},    CardTypeInfo{68, "Kd267", false, k100M},
    CardTypeInfo{69, "Fy500GN", false, k1G},    CardTypeInfo{70, "Kd4W7", false, k1G},
    CardTypeInfo{84, "Kd6675", false, k10G},    CardTypeInfo{87, "Kd647", false, k1G},
    CardTypeInfo{88, "Kd667", false, k10G},     CardTypeInfo{89, "Kd617", false, k10G},
    CardTypeInfo{92, "Vz5LE5T_53", false, k1G}, CardTypeInfo{93, "Vz5LE5T_98", false, k1G},
    CardTypeInfo{94, "Vz5LE5T_08", false, k1G}, CardTypeInfo{95, "Vz9S9GS", true, 0},
    CardTypeInfo{96, "Vz9S9A", true, 0},        CardTypeInfo{100, "Kd6675L", false, k10G},
    CardTypeInfo{101, "Kd647L", false, k10G},   CardTypeInfo{102, "Kd667L", false, k10G},
    CardTypeInfo{103, "Kd617L", false, k10G},   CardTypeInfo{128, "Vz5SEP", true, 0},
    CardTypeInfo{129, "Vz5SGP", true, 0},       CardTypeInfo{144, "Kd46EP", false, k1G},
    CardTypeInfo{200, "Tgh533", true, 0},
};

// Link codes of full duplex, auto-negotiated links by speed.
struct SpeedLink {
  std::uint32_t mbps;
  std::uint8_t link_code;
};
// Covers each nonzero rate used in kCardTypes. The codes must agree with kSpeedOfLinkCode: 7 gives
// speed code 1, 11 gives 2 and 13 gives 3, which kMbpsOfSpeed turns back into the same rates.
constexpr std::array kUsualLinks{SpeedLink{k100M, 7}, SpeedLink{k1G, 11}, SpeedLink{k10G, 13}};

// Link codes 0 to 17 by speed code (duplex and negotiation aside), and each speed's rate.
constexpr std::array<std::uint8_t, 18> kSpeedOfLinkCode{0, 0, 1, 1, 0, 0, 1, 1, 2, 2, 2, 2, 3, 3, 4, 4, 5, 5};
// The position is the speed code, so the order must stay although 2500 and 5000 follow 10000.
constexpr std::array<std::uint32_t, 6> kMbpsOfSpeed{10, k100M, k1G, k10G, 2500, 5000};

// Unknown card types and controllers count as 1G, so callers never get a rate of 0.
std::uint32_t CardRateMbps(std::uint8_t cardType) {
  const auto info = FindCardType(cardType);
  return info && info->line_rate_mbps != 0 ? info->line_rate_mbps : k1G;
}

}  // namespace

std::optional<CardTypeInfo> FindCardType(std::uint8_t cardType) {
  for (const auto& row : kCardTypes) {
    if (row.card_type == cardType) return row;
  }
  return std::nullopt;
}

bool IsControllerCardType(std::uint8_t cardType) {
  const auto info = FindCardType(cardType);
  return info && info->controller;
}

// The comparison is exact and case-sensitive: "kd487" finds nothing.
std::optional<std::uint8_t> CardTypeOfModel(std::string_view model) {
  for (const auto& row : kCardTypes) {
    if (row.model == model) return row.card_type;
  }
  return std::nullopt;
}

// Goes from card type to rate to link code: type 57 has 10000 and gets 13, type 66 has 100 and
// gets 7, and controller 47 falls back to 1000 and gets 11.
std::uint8_t UsualLinkCode(std::uint8_t cardType) {
  const std::uint32_t mbps = CardRateMbps(cardType);
  for (const auto& row : kUsualLinks) {
    if (row.mbps == mbps) return row.link_code;
  }
  // Reached only if a card rate has no row in kUsualLinks; 11 is the 1G code.
  return 11;
}

std::optional<std::uint8_t> SpeedCodeOfLink(std::uint8_t linkCode) {
  // Keeps kLinkCodeDown (255) and other codes above 17 from reading past the table.
  if (linkCode >= kSpeedOfLinkCode.size()) return std::nullopt;
  return kSpeedOfLinkCode[linkCode];
}

// For card type 57, link code 11 gives speed code 2 and so 1000, while code 255 names no speed and
// gives the card's own 10000.
std::uint32_t LineRateMbps(std::uint8_t cardType, std::uint8_t linkCode) {
  const auto speed = SpeedCodeOfLink(linkCode);
  return speed ? kMbpsOfSpeed[*speed] : CardRateMbps(cardType);
}

std::uint8_t SpeedCode(std::uint8_t cardType, std::uint8_t linkCode) {
  if (const auto speed = SpeedCodeOfLink(linkCode)) return *speed;
  // Without a speed in the link code, the card's rate is searched for in kMbpsOfSpeed and its
  // index is the answer: type 66 has 100, found at index 1.
  const std::uint32_t mbps = CardRateMbps(cardType);
  for (std::size_t i = 0; i < kMbpsOfSpeed.size(); ++i) {
    if (kMbpsOfSpeed[i] == mbps) return static_cast<std::uint8_t>(i);
  }
  // The index of 1G, in line with the fallback in CardRateMbps.
  return 2;
}

}  // namespace qoemu
