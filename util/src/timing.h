#pragma once
// Every wait of the utility library, with its design value in milliseconds.
#include "qo/platform/timing.h"

namespace qo::util::timing {

using qo::platform::TimingConstant;

// How long a discovery run listens for answers after its probes.
inline constexpr TimingConstant kDiscoveryListenWindow{"DiscoveryListenWindow", 600};
// One wait for a discovery socket to become readable.
inline constexpr TimingConstant kDiscoveryReceivePoll{"DiscoveryReceivePoll", 50};
// How long a discovery socket may take to become writable before its probes are skipped.
inline constexpr TimingConstant kDiscoveryWritableWait{"DiscoveryWritableWait", 50};
// How long a started link monitor gets to open its socket before the value is sent.
inline constexpr TimingConstant kLumtrakStartWait{"LumtrakStartWait", 500};
// How long the link monitor may take to take a record and answer.
inline constexpr TimingConstant kLumtrakAnswerWait{"LumtrakAnswerWait", 5000};
// Period of the connect dialog's server list refresh.
inline constexpr TimingConstant kConnectRefreshPeriod{"ConnectRefreshPeriod", 3000};

}  // namespace qo::util::timing
