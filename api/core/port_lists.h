#pragma once
// Port-list files and the authorization payload file, read as a whole text and parsed by
// pure functions: nothing is sent and nothing outside the result is written while parsing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qo/wire/slot_port_mask.h"

namespace qo::api {

enum class PortListKind : std::uint8_t {
  kReservation,  // chassis,slot,port
  kGroup,        // key,chassis,slot,port
};

inline constexpr std::size_t kMaxListChassis = 4;
inline constexpr std::size_t kMaxListField = 39;
inline constexpr std::size_t kGroupListKeys = 254;  // keys 0..253
inline constexpr std::size_t kMaxAuthorizeBytes = 1514;
// Larger files are refused before they are parsed.
inline constexpr std::size_t kMaxListFileBytes = 1u << 20;

struct ListRefusal {
  std::size_t line = 0;  // 1-based; 0 for the file as a whole
  std::string reason;
};

struct ListedPort {
  std::size_t line = 0;
  std::uint8_t key = 0;  // 0 in a reservation list
  std::uint16_t chassis = 0;
  std::uint8_t slot = 0;
  std::uint8_t port = 0;
};

struct ListChassis {
  std::uint16_t chassis = 0;
  // Per group key; a reservation list uses key 0 only.
  std::array<qo::wire::SlotPortMask, kGroupListKeys> masks{};
};

struct PortList {
  std::vector<ListedPort> ports;     // in file order
  std::vector<ListChassis> chassis;  // in order of first appearance
};

struct PortListParse {
  std::optional<PortList> list;  // empty when refused
  ListRefusal refusal;
};

struct AuthorizeParse {
  std::optional<std::vector<std::uint8_t>> bytes;  // empty when refused
  ListRefusal refusal;
};

PortListParse ParsePortList(std::string_view text, PortListKind kind);
AuthorizeParse ParseAuthorize(std::string_view text);

// The whole file, or nothing when it cannot be opened; `tooLarge` says that it was refused for
// its size.
std::optional<std::string> ReadListFile(const char* path, bool* tooLarge);

// Reads and parses "authorize.txt" of the current directory. A missing file shows the
// library's message, a refused one adds an error entry; both give nothing.
std::optional<std::vector<std::uint8_t>> LoadAuthorizePayload();

}  // namespace qo::api
