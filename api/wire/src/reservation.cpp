/*
 * Encodes and decodes port reservations and lock reports. A reservation combines a
 * system-addressed header with a port selection, a force word and a mode; a lock report names its
 * port in the header and adds a lock word and an owner. The decoders check neither command nor
 * length, so the caller must pass a complete packet of the right kind.
 */
#include "qo/wire/reservation.h"

#include <cstring>

#include "qo/wire/protocol.h"

namespace qo::wire {

void EncodeReservation(const ReservationRequest& request, std::uint32_t seq, std::uint8_t* packet) {
  std::memset(packet, 0, kReservationSize);
  PacketHeader h;
  h.cmd = kReservationCommand;
  h.seq = seq;
  h.chassis = kSystemChassis;
  h.slot = kSystemSlot;
  h.port = kSystemPort;
  EncodeHeader(h, packet);
  EncodePortSelection(request.selection, packet);
  PutU32BE(packet + kReservationForceOffset, request.forced ? kReservationForceGuard : 0u);
  PutU16BE(packet + kReservationModeOffset, request.mode);
  std::memset(packet + kReservationFillOffset, 0xFF, kReservationSize - kReservationFillOffset);
}

ReservationRequest DecodeReservation(const std::uint8_t* packet) {
  ReservationRequest r;
  r.selection = DecodePortSelection(packet);
  // Only the exact guard value counts as forced; any other nonzero word reads as not forced.
  r.forced = GetU32BE(packet + kReservationForceOffset) == kReservationForceGuard;
  r.mode = GetU16BE(packet + kReservationModeOffset);
  return r;
}

void EncodeLockReport(const LockReport& report, std::uint8_t* packet60) {
  std::memset(packet60, 0, kMinSendSize);
  PacketHeader h;
  h.cmd = msg::kPortStatusReport;
  h.card_type = report.card_type;
  h.length = static_cast<std::uint16_t>(kMinSendSize);
  h.chassis = report.chassis;
  h.slot = report.slot;
  h.port = report.port;
  EncodeHeader(h, packet60);
  PutU16BE(packet60 + kLockWordOffset, report.locked ? 1 : 0);
  // An unlocked port reports owner 0 whatever the record holds.
  PutU16BE(packet60 + kLockOwnerOffset, report.locked ? report.owner : 0);
}

LockReport DecodeLockReport(const std::uint8_t* packet) {
  const PacketHeader h = DecodeHeader(packet);
  LockReport r;
  r.chassis = h.chassis;
  r.slot = h.slot;
  r.port = h.port;
  r.card_type = h.card_type;
  r.locked = GetU16BE(packet + kLockWordOffset) != 0;
  r.owner = GetU16BE(packet + kLockOwnerOffset);
  return r;
}

}  // namespace qo::wire
