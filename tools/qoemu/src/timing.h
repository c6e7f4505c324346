#pragma once
// Every pause and time-out of the emulator, scaled by the time scale like the rest.
#include "qo/platform/timing.h"

namespace qoemu::timing {

using qo::platform::TimingConstant;

// Between two chunks of a chunked stream, so that the client reads them apart.
inline constexpr TimingConstant kChunkPause{"ChunkPause", 20};
// Coalesced packets waiting for company go out after this long, so that a stream never
// stalls for good.
inline constexpr TimingConstant kCoalesceFlush{"CoalesceFlush", 5000};
// After a port table, before the next packet on the same connection.
inline constexpr TimingConstant kAfterPortTable{"AfterPortTable", 100};
// The longest simulated transmission; longer ones end early.
inline constexpr TimingConstant kMaxTransmission{"MaxTransmission", 3600000};
// How long a Vz module's transmission lasts (its start carries a mode, no frame count).
inline constexpr TimingConstant kModeStartRun{"ModeStartRun", 1000};
// Between two stream counter reports of a port whose stream counters run.
inline constexpr TimingConstant kStreamReportInterval{"StreamReportInterval", 1000};
// Room for the last reports to leave before the connections close at shutdown.
inline constexpr TimingConstant kShutdownFlush{"ShutdownFlush", 1000};

}  // namespace qoemu::timing
