#include "qo/model/link_modes.h"

#include <array>

#include "qo/model/card_types.h"

namespace qo::model {

namespace {

constexpr std::array<LinkModeInfo, 18> kLinkModes = {{
    {"ForceM10H", kSpeed10M, 0, 0},    {"ForceM10F", kSpeed10M, 1, 0},
    {"ForceM100H", kSpeed100M, 0, 0},  {"ForceM100F", kSpeed100M, 1, 0},
    {"NwayM10H", kSpeed10M, 0, 1},     {"NwayM10F", kSpeed10M, 1, 1},
    {"NwayM100H", kSpeed100M, 0, 1},   {"NwayM100F", kSpeed100M, 1, 1},
    {"ForceM1GH", kSpeed1G, 0, 0},     {"ForceM1GF", kSpeed1G, 1, 0},
    {"NwayM1GH", kSpeed1G, 0, 1},      {"NwayM1GF", kSpeed1G, 1, 1},
    {"ForceM10GF", kSpeed10G, 1, 0},   {"NwayM10GF", kSpeed10G, 1, 1},
    {"ForceM2P5GF", kSpeed2500M, 1, 0}, {"NwayM2P5GF", kSpeed2500M, 1, 1},
    {"ForceM5GF", kSpeed5G, 1, 0},     {"NwayM5GF", kSpeed5G, 1, 1},
}};

}  // namespace

std::optional<LinkModeInfo> FindLinkMode(int code) {
  if (code < 0 || code >= static_cast<int>(kLinkModes.size())) return std::nullopt;
  return kLinkModes[static_cast<std::size_t>(code)];
}

const char* GetLinkModeName(std::uint8_t code) {
  if (code == kLinkModeDown) return "LinkDown";
  const std::optional<LinkModeInfo> mode = FindLinkMode(code);
  return mode ? mode->name : "Unknown";
}

}  // namespace qo::model
