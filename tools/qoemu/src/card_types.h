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

}  // namespace qoemu
