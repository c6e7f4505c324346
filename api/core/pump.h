#pragma once
// Pumping on the owner thread: the library's waits there run queued deliveries and the
// host's pump hook on every wake-up, so the receive callback and the host's own events keep
// flowing inside any wait. Waits on other threads never pump.
#include <cstdint>
#include <optional>

#include "qo/platform/event.h"
#include "qoapi.h"

namespace qo::api {

void SetPumpHook(Qo_PumpHook hook, void* context);
// The pump for the calling thread: set on the owner thread, empty elsewhere.
std::optional<qo::platform::PumpOptions> PumpForThisThread();
// Owner thread: runs queued deliveries and the host's hook once. Elsewhere: nothing.
void PumpMessages();
// Waits ms milliseconds, pumping on the owner thread.
void WaitTicksPumping(std::uint32_t ms);
// Waits for one of the events until the deadline, pumping on the owner thread; returns the
// index of the event or qo::platform::kWaitTimeout.
int WaitAnyPumping(std::initializer_list<qo::platform::Event*> events, qo::platform::Deadline deadline);

}  // namespace qo::api
