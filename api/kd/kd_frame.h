#pragma once
// The frame every Kd family operation runs through: the abort test, the header of the
// family's rules, the payload, and the send and acknowledgement wait of the family's frame.
#include <array>
#include <cstdint>
#include <span>

#include "family_header.h"
#include "kd_traits.h"

namespace qo::api::kd {

// Every call builds its packet in a zeroed buffer of its own, the size of the largest packet.
inline constexpr std::size_t kBufferSize = 15208;

// Commands sent on ports this client has not reserved.
bool IsLockExempt(std::uint16_t command);

enum class PortRule : std::uint8_t {
  kFamily,    // the family's card type and this client's reservation (but for the exempt commands)
  kDownload,  // any card type, this client's reservation
};

class KdCommand {
 public:
  // Refused (aborted, port missing, another card type, not reserved): nothing built, no
  // sequence number taken, Ready() false.
  KdCommand(const KdTraits& row, std::uint16_t command, std::uint16_t subcommand, std::uint16_t chassis,
            std::uint8_t slot, std::uint8_t port, PortRule rule = PortRule::kFamily);
  KdCommand(const KdCommand&) = delete;
  KdCommand& operator=(const KdCommand&) = delete;

  bool Ready() const { return index_ >= 0; }
  std::uint8_t* Packet() { return buffer_.data(); }
  // Waits for the acknowledgement on another port's record (one the packet names instead).
  void AwaitOn(int index) { awaitIndex_ = index; }
  // Sends `length` bytes (60 at least) and waits as the family's frame does; 1 acknowledged.
  std::uint32_t Send(std::uint32_t length);

 private:
  const KdTraits& row_;
  std::uint16_t command_;
  int index_ = -1;
  int awaitIndex_ = -1;
  std::array<std::uint8_t, kBufferSize> buffer_;
};

// Commands whose payload is at most the end marker: sends `length` bytes, the mark at
// `mark` when it is not negative.
std::uint32_t SendBare(const KdTraits& row, std::uint16_t command, std::uint16_t subcommand, std::uint16_t chassis,
                       std::uint8_t slot, std::uint8_t port, std::uint32_t length, int mark);
// Commands whose payload is one big-endian number of `width` bytes (0, 2 or 4) at P+24, then
// the mark at `mark` when it is not negative.
std::uint32_t SendNumber(const KdTraits& row, std::uint16_t command, std::uint16_t subcommand, std::uint16_t chassis,
                         std::uint8_t slot, std::uint8_t port, std::uint32_t value, std::size_t width,
                         std::uint32_t length, int mark);
// Commands that are one layout over a record.
std::uint32_t SendRecord(const KdTraits& row, std::uint16_t command, std::uint16_t subcommand, std::uint16_t chassis,
                         std::uint8_t slot, std::uint8_t port, const void* record, std::span<const FieldCopy> layout,
                         std::uint32_t length);

}  // namespace qo::api::kd
