// Port reservation: one request for the selected ports of a chassis, complete when every
// selected port has sent its lock report.
#include <algorithm>
#include <array>
#include <vector>

#include "core_state.h"
#include "qo/wire/reservation.h"
#include "qoapi.h"
#include "reservation_forms.h"
#include "sends_and_waits.h"
#include "timing.h"

namespace qo::api {

namespace wire = qo::wire;

namespace {

constexpr int kReservationTries = 2;
constexpr std::size_t kMaxAutoUnlockChassis = 4;

// Holds the API mutex over the whole cycle of checking, arming, sending and waiting. Returns 1 on
// success, and 0 when refused or when both tries fail.
std::uint32_t SetupPortStatus(std::uint32_t chassis, const wire::SlotPortMask& mask, std::uint16_t force,
                              std::uint16_t mode) {
  ApiLock lock;
  const auto chassisNumber = static_cast<std::uint16_t>(chassis);
  PortTable& table = Core().ports;
  bool refused = false;
  // Without force, one port that is missing from the table or locked by another client refuses the
  // whole request before any port is armed. Force skips the lock test only: the loop below still
  // refuses missing ports.
  if (force == 0) {
    mask.ForEach([&](std::uint8_t slot, std::uint8_t port) {
      const int index = table.FindPortIndex(chassisNumber, slot, port);
      if (index < 0 || table[static_cast<std::size_t>(index)].lock_state == kLockedByOther) refused = true;
    });
    if (refused) return 0;
  }
  std::vector<qo::platform::Event*> events;
  std::vector<QO_SYS_SIMPLE_TYPE_T> addresses;
  mask.ForEach([&](std::uint8_t slot, std::uint8_t port) {
    const int index = table.FindPortIndex(chassisNumber, slot, port);
    if (index < 0 || mode > wire::kLastLockMode) {
      refused = true;
      return;
    }
    if (refused) return;
    PortRecord& r = table[static_cast<std::size_t>(index)];
    // Arming comes before the send so that a quick report is not missed; the reset drops a signal
    // left by an earlier command.
    r.ackcmdid = wire::msg::kPortStatusReport;
    r.ack_event.Reset();
    events.push_back(&r.ack_event);
    addresses.push_back({chassisNumber, slot, port});
  });
  if (refused) return 0;
  ClearAckFlags(addresses);

  std::array<std::uint8_t, wire::kReservationSize> packet{};
  wire::ReservationRequest request;
  request.selection.chassis = chassis;
  request.selection.mask = mask;
  request.forced = force != 0;
  request.mode = mode;
  // Encoded once, outside the loop, so the second try repeats the same sequence number.
  wire::EncodeReservation(request, Core().sequence.Next(), packet.data());
  // A mask that selects nothing is still sent, twice: with no report to wait for, no try completes.
  for (int attempt = 0; attempt < kReservationTries; ++attempt) {
    // A failed send goes straight to the next try. The abort event does not end this wait. 100
    // ports are awaited as 63 and then 37, each part with its own kReservationWait, so one try can
    // last two such periods.
    if (SendPacket(packet.data(), static_cast<std::uint32_t>(packet.size())) &&
        WaitPortEvents(events, timing::kReservationWait.Ms(), false))
      return 1;
  }
  return 0;
}

wire::SlotPortMask MaskOf(std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3) {
  wire::SlotPortMask mask;
  mask.words = {w0, w1, w2, w3};
  return mask;
}

}  // namespace

}  // namespace qo::api

using qo::api::MaskOf;
using qo::api::SetupPortStatus;

extern "C" {

QOAPI_EXPORT uint32_t Qo_SetupPortStatus(uint32_t chassis, uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3,
                                         uint16_t force, uint16_t mode) {
  return SetupPortStatus(chassis, MaskOf(w0, w1, w2, w3), force, mode);
}

// Each form fixes force and mode: ForceLockPortStatus becomes Qo_ForceLockPortStatus with force 1
// and mode 1.
#define QO_DEFINE_RESERVATION_FORM(name, force, mode)                                                         \
  QOAPI_EXPORT uint32_t Qo_##name(uint32_t chassis, uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {     \
    return SetupPortStatus(chassis, MaskOf(w0, w1, w2, w3), force, mode) != 0 ? 1 : 0;                        \
  }
QO_RESERVATION_FORMS(QO_DEFINE_RESERVATION_FORM)
#undef QO_DEFINE_RESERVATION_FORM

QOAPI_EXPORT uint32_t Qo_AutoUnlock_AllSelfLockedPortStatus(void) {
  struct Entry {
    std::uint16_t chassis;
    qo::wire::SlotPortMask mask;
  };
  // Ports are first gathered into one mask per chassis, so a chassis costs one unlock call however
  // many ports it has.
  std::vector<Entry> entries;
  qo::api::PortTable& table = qo::api::Core().ports;
  for (std::size_t i = 0; i < qo::api::PortTable::kCapacity; ++i) {
    const qo::api::PortRecord& r = table[i];
    if (r.present == 0 || r.lock_state != qo::api::kLockedByMe) continue;
    const std::uint16_t chassis = r.chassis;
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.chassis == chassis; });
    if (it == entries.end()) {
      // A fifth chassis has no room; its ports stay as they are.
      if (entries.size() == qo::api::kMaxAutoUnlockChassis) continue;
      entries.push_back({chassis, {}});
      it = entries.end() - 1;
    }
    it->mask.Select(r.slot, r.port);  // ports the mask cannot hold are skipped
  }
  for (const Entry& e : entries) {
    // A mask stays empty when it could hold none of the chassis's ports. Sending it would find no
    // report to wait for, return 0 and end the loop early.
    if (e.mask.Empty()) continue;
    const auto& w = e.mask.words;
    // The first failure stops the loop: chassis already unlocked stay so, and later ones are not
    // asked.
    if (Qo_UnLockPortStatus(e.chassis, w[0], w[1], w[2], w[3]) == 0) return 0;
  }
  return 1;
}

}
