#pragma once
// The one place where the library reacts to what the server sends: port table, client id
// and count, acknowledgements, end of transmission, lock states, EEPROM images, sample
// conversion and re-query answers. Runs on the watcher thread of either connection.
#include <cstdint>
#include <cstdio>

#include "core_state.h"
#include "rx_slot.h"

namespace qo::api {

// True: pass the packet on to the application; false: drop it. The slot may be rewritten
// (sample reports grow).
bool DispatchRxPacket(CoreState& core, RxSlot& slot);

// The low 24 bits of code as a signed fraction of 2^23, times 1050 (selector non-zero) or 60.
double RealFromSampleCode(std::uint32_t code, std::uint32_t selector);

// Rewrites a sample report's codes as big-endian doubles in place; the report grows by 4
// bytes per sample. The count is clamped to the codes the report holds and to the slot.
void ConvertSampleReport(RxSlot& slot);

// Where the "Please check" warnings for unknown ports go (standard output by default).
void SetWarningStream(std::FILE* stream);

}  // namespace qo::api
