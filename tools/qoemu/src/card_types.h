#pragma once
// One row per card type the emulator knows: model name, kind, line rate.
#include <cstdint>
#include <optional>
#include <string_view>

namespace qoemu {

struct CardTypeInfo {
  std::uint8_t card_type;
  std::string_view model;
  bool controller;
  std::uint32_t line_rate_mbps;  // 0 for controllers
};

// Nothing for a card type that no model has.
std::optional<CardTypeInfo> FindCardType(std::uint8_t cardType);
bool IsControllerCardType(std::uint8_t cardType);
// Card type of a model name ("Kd487"), nothing when unknown.
std::optional<std::uint8_t> CardTypeOfModel(std::string_view model);
// Link code of a port at its full speed, full duplex and auto-negotiated.
std::uint8_t UsualLinkCode(std::uint8_t cardType);

// Speed codes: 0 10M, 1 100M, 2 1G, 3 10G, 4 2.5G, 5 5G.
inline constexpr std::uint8_t kLinkCodeDown = 255;
// The speed code of a link code (0 to 17); nothing for the others.
std::optional<std::uint8_t> SpeedCodeOfLink(std::uint8_t linkCode);
// The line rate of a port with this link code: the link's speed, or the card type's own
// rate when the code names none.
std::uint32_t LineRateMbps(std::uint8_t cardType, std::uint8_t linkCode);
// The speed code a port with this link code runs at (as LineRateMbps).
std::uint8_t SpeedCode(std::uint8_t cardType, std::uint8_t linkCode);

}  // namespace qoemu
