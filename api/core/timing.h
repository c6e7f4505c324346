#pragma once
// QoAPI's Timing table: every wait, time-out, poll and pause of the library, with the
// design's values. QO_TIME_SCALE scales them all (see qo/platform/timing.h).
#include "qo/platform/timing.h"

namespace qo::api::timing {

using qo::platform::TimingConstant;

// Server link.
inline constexpr TimingConstant kConnectTimeout{"ConnectTimeout", 3000};

}  // namespace qo::api::timing
