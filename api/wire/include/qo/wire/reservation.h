#pragma once
// Port reservation (command 0x001E, 80 bytes) and the lock report the server answers
// with (PORTSTATUSREPORT_ID, one per selected port).
#include <cstddef>
#include <cstdint>

#include "qo/wire/slot_port_mask.h"

namespace qo::wire {

inline constexpr std::uint16_t kReservationCommand = 0x001E;
inline constexpr std::size_t kReservationSize = 80;
inline constexpr std::size_t kReservationForceOffset = 44;
inline constexpr std::size_t kReservationModeOffset = 48;
inline constexpr std::size_t kReservationFillOffset = 50;  // 30 bytes 0xFF to the end
// Marks a request as forced; an ordinary request carries 0 here.
inline constexpr std::uint32_t kReservationForceGuard = 0x464F5243;  // "FORC"

enum class LockMode : std::uint16_t {
  kUnlock = 0,
  kLock = 1,
  kForcedUnlockQuery = 2,
  kForcedUnlockResponse = 3,
};
inline constexpr std::uint16_t kLastLockMode = 3;

struct ReservationRequest {
  PortSelection selection;
  bool forced = false;
  std::uint16_t mode = 0;  // a LockMode; kept raw so that a bad value can be seen
  friend bool operator==(const ReservationRequest&, const ReservationRequest&) = default;
};

// Writes the 80-byte request: header (command, seq, system address), payload. The length
// field, tag and reserved word are left to FinalizeForSend.
void EncodeReservation(const ReservationRequest& request, std::uint32_t seq, std::uint8_t* packet);
// Reads a request; forced only when the guard word is exactly kReservationForceGuard.
ReservationRequest DecodeReservation(const std::uint8_t* packet);

// Lock report: u16 lock word at 24 (non-zero = reserved), u16 owner client id at 26.
inline constexpr std::size_t kLockWordOffset = 24;
inline constexpr std::size_t kLockOwnerOffset = 26;

struct LockReport {
  std::uint16_t chassis = 0;
  std::uint8_t slot = 0;
  std::uint8_t port = 0;
  std::uint16_t card_type = 0;
  bool locked = false;
  std::uint16_t owner = 0;
  friend bool operator==(const LockReport&, const LockReport&) = default;
};

// A 60-byte report, length field 60.
void EncodeLockReport(const LockReport& report, std::uint8_t* packet60);
LockReport DecodeLockReport(const std::uint8_t* packet);

}  // namespace qo::wire
