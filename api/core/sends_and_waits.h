#pragma once
// The services every command set calls: the API mutex, the abort test, sending on the
// command connection, and the acknowledgement and end-of-transmission waits. Deadlines are
// monotonic milliseconds; waits on the owner thread pump (see pump.h).
#include <cstdint>
#include <span>
#include <vector>

#include "qo/platform/event.h"
#include "qoapi.h"

namespace qo::api {

// The API mutex serialises whole send-and-wait cycles across threads. The owning thread may
// take it again, so a command sent from a callback inside a wait of that thread goes on.
void LockApi();
void UnlockApi();
class ApiLock {
 public:
  ApiLock() { LockApi(); }
  ~ApiLock() { UnlockApi(); }
  ApiLock(const ApiLock&) = delete;
  ApiLock& operator=(const ApiLock&) = delete;
};

bool IsAborted();

// Pads to 60 bytes, writes the length, tag and reserved word, and sends on the command
// connection. False when the connection is not open or the send failed. The buffer holds
// at least 60 bytes.
bool SendPacket(std::uint8_t* packet, std::uint32_t length);

// Sends the bytes on the command connection exactly as they are: no header field is written
// and nothing is padded. True whatever the send did.
bool testtx(const char* data, int length);

// Waits for the port's armed acknowledgement. On acknowledgement or time-out the port is
// disarmed; on abort it stays armed and the wait returns at once.
enum class AckWait { kAcknowledged, kTimedOut, kAborted };
AckWait WaitPortAckResult(int index, std::uint32_t timeoutMs);
inline bool WaitPortAck(int index, std::uint32_t timeoutMs) {
  return WaitPortAckResult(index, timeoutMs) == AckWait::kAcknowledged;
}
// Waits until every event was signalled, in chunks of 63 (62 with the abort event), each
// chunk with its own deadline. An event signalled twice counts once. Empty: false.
bool WaitPortEvents(std::span<qo::platform::Event* const> events, std::uint32_t timeoutMs, bool withAbort);
void ClearAckFlags(std::span<const QO_SYS_SIMPLE_TYPE_T> ports);
// Polls the acknowledgement flags of the ports in the table every flag-poll period.
bool PollAckFlags(std::span<const QO_SYS_SIMPLE_TYPE_T> ports, std::uint32_t timeoutMs);
// Polls the port's end-of-transmission flag; the abort event does not end it.
bool WaitPortTxEnd(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port, std::uint32_t timeoutMs);
// Polls until no present port of the group locked by this client still transmits.
bool WaitGroupTxEnd(std::uint8_t groupKey, std::uint32_t timeoutMs);
// Sleeps, pumping on the owner thread, and ends at once when the abort event is set.
void SleepUnlessAborted(std::uint32_t ms);

// Caller durations in whole seconds, scaled like every other wait.
std::uint32_t SecondsToMs(std::uint32_t seconds);

}  // namespace qo::api
