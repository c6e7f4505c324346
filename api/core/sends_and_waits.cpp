/*
 * Sends on the command connection and waits for the results in two ways: on events, or by polling
 * flags in the port table. Both ways pump on the owner thread, so callbacks can run inside a wait
 * and send commands of their own, which the recursive mutex permits. Events and flags must be
 * cleared before the command is sent, or the answer to an earlier command would end the wait.
 */
#include "sends_and_waits.h"

#include <algorithm>
#include <mutex>

#include "core_state.h"
#include "pump.h"
#include "server_link.h"
#include "timing.h"

namespace qo::api {

namespace platform = qo::platform;

namespace {

std::recursive_mutex& ApiMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

// Polls `done` every flag-poll period until the deadline; `giveUp` ends the poll early.
template <typename Done, typename GiveUp>
bool PollUntil(std::uint32_t timeoutMs, Done done, GiveUp giveUp) {
  // A zero time-out fails without testing `done` even once.
  if (timeoutMs == 0) return false;
  const auto deadline = platform::Deadline::After(timeoutMs);
  for (;;) {
    // Tested before the deadline, so a flag set during the last sleep still counts as success.
    if (done()) return true;
    if (giveUp() || deadline.Passed()) return false;
    // The last sleep is cut to the time remaining, so the poll does not overrun by a whole period.
    WaitTicksPumping(static_cast<std::uint32_t>(std::min<std::uint64_t>(timing::kFlagPoll.Ms(), deadline.RemainingMs())));
  }
}

}  // namespace

void LockApi() { ApiMutex().lock(); }
void UnlockApi() { ApiMutex().unlock(); }

bool IsAborted() { return Core().abortEvent.IsSet(); }

bool SendPacket(std::uint8_t* packet, std::uint32_t length) {
  ClientConnection& command = ServerLink::Instance().Command();
  if (!command.IsOpen()) return false;
  // The finalised length replaces the caller's, since a short packet is padded.
  length = qo::wire::FinalizeForSend(packet, length);
  return command.Send(packet, length) > 0;
}

bool testtx(const char* data, int length) {
  if (data != nullptr && length > 0) {
    ServerLink::Instance().Command().Send(reinterpret_cast<const std::uint8_t*>(data), static_cast<std::size_t>(length));
  }
  return true;
}

AckWait WaitPortAckResult(int index, std::uint32_t timeoutMs) {
  if (index < 0 || index >= static_cast<int>(PortTable::kCapacity)) return AckWait::kTimedOut;
  PortRecord& r = Core().ports[static_cast<std::size_t>(index)];
  // The result is the position in this list: 0 for the abort event, 1 for the acknowledgement.
  const int woke = WaitAnyPumping({&Core().abortEvent, &r.ack_event}, platform::Deadline::After(timeoutMs));
  if (woke == 0) return AckWait::kAborted;
  r.ackcmdid = 0;
  r.ack_event.Reset();
  return woke == 1 ? AckWait::kAcknowledged : AckWait::kTimedOut;
}

bool WaitPortEvents(std::span<platform::Event* const> events, std::uint32_t timeoutMs, bool withAbort) {
  if (events.empty()) return false;
  // 130 events without abort are awaited as 63, 63 and 4, so the call can last up to three times
  // timeoutMs.
  const std::size_t chunk = withAbort ? 62 : 63;
  const auto pump = PumpForThisThread();
  platform::Event* abort = withAbort ? &Core().abortEvent : nullptr;
  for (std::size_t at = 0; at < events.size(); at += chunk) {
    const auto part = events.subspan(at, std::min(chunk, events.size() - at));
    if (!platform::WaitForAll(part, platform::Deadline::After(timeoutMs), pump ? &*pump : nullptr, abort)) return false;
  }
  return true;
}

void ClearAckFlags(std::span<const QO_SYS_SIMPLE_TYPE_T> ports) {
  for (const QO_SYS_SIMPLE_TYPE_T& p : ports) {
    const int index = Core().ports.FindPortIndex(p.chassis, p.slot, p.port);
    if (index >= 0) Core().ports[static_cast<std::size_t>(index)].acked = 0;
  }
}

bool PollAckFlags(std::span<const QO_SYS_SIMPLE_TYPE_T> ports, std::uint32_t timeoutMs) {
  auto allAcked = [&] {
    return std::all_of(ports.begin(), ports.end(), [](const QO_SYS_SIMPLE_TYPE_T& p) {
      const int index = Core().ports.FindPortIndex(p.chassis, p.slot, p.port);
      // A port missing from the table counts as acknowledged, so it cannot hold up the others. The
      // index is looked up again at each poll because a fill may move ports.
      return index < 0 || Core().ports[static_cast<std::size_t>(index)].acked != 0;
    });
  };
  // The stop flag ends this poll early; the abort event is not tested here.
  return PollUntil(timeoutMs, allAcked, [] { return Core().stopFlag.load(); });
}

bool WaitPortTxEnd(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port, std::uint32_t timeoutMs) {
  const int index = Core().ports.FindPortIndex(chassis, slot, port);
  if (index < 0) return false;
  const PortRecord& r = Core().ports[static_cast<std::size_t>(index)];
  return PollUntil(timeoutMs, [&] { return r.txend != 0; }, [] { return false; });
}

bool WaitGroupTxEnd(std::uint8_t groupKey, std::uint32_t timeoutMs) {
  auto groupEnded = [groupKey] {
    for (std::size_t i = 0; i < PortTable::kCapacity; ++i) {
      const PortRecord& r = Core().ports[i];
      // One matching port that still transmits keeps the poll going. A group with no matching port
      // counts as ended at the first test.
      if (r.present != 0 && r.group_key == groupKey && r.lock_state == kLockedByMe && r.txend == 0) return false;
    }
    return true;
  };
  return PollUntil(timeoutMs, groupEnded, [] { return false; });
}

void SleepUnlessAborted(std::uint32_t ms) { WaitAnyPumping({&Core().abortEvent}, platform::Deadline::After(ms)); }

std::uint32_t SecondsToMs(std::uint32_t seconds) {
  // The product needs 64 bits: 5,000,000 seconds make 5,000,000,000 ms, which is clamped to
  // 4,294,967,295 before scaling.
  const std::uint64_t ms = static_cast<std::uint64_t>(seconds) * 1000u;
  return qo::platform::ScaledMs(static_cast<std::uint32_t>(std::min<std::uint64_t>(ms, UINT32_MAX)));
}

}  // namespace qo::api
