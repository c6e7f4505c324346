#pragma once
// Link-mode codes (0 to 17, 255 no link) that link-status reports carry.
#include <cstdint>
#include <optional>

namespace qo::model {

inline constexpr std::uint8_t kLinkModeDown = 255;

struct LinkModeInfo {
  const char* name;
  std::int16_t speedCode;
  std::int16_t duplex;  // 0 half, 1 full
  std::uint8_t autoNegotiation;
  std::uint16_t capability;  // the advertised media of a media change: bit 0 10M half ... bit 8 5G full
};

// The words of a media change to `code`: the media code, the capability mask and the
// master/slave word. Nothing for codes without media (18 to 255).
struct MediaChangeWords {
  std::uint16_t media = 0;
  std::uint16_t capability = 0;
  std::uint16_t masterSlave = 0;
};
std::optional<MediaChangeWords> FindMediaChangeWords(int code, std::uint16_t cardType, std::uint8_t master);

// The row of code 0 to 17; nothing for other codes.
std::optional<LinkModeInfo> FindLinkMode(int code);
// "LinkDown" for 255, "Unknown" for 18 to 254, else the code's name.
const char* GetLinkModeName(std::uint8_t code);

}  // namespace qo::model
