#pragma once
// The port settings page's waits.
#include "qo/platform/timing.h"

namespace qo::ports::Timing {

using platform::TimingConstant;

// Demo media change: from the link-down report to the report of the new medium.
inline constexpr TimingConstant kDemoMediaChange{"DemoMediaChange", 200};
// DHCP client: a DISCOVER's wait for the exchange to end, and its polls.
inline constexpr TimingConstant kDhcpReplyWait{"DhcpReplyWait", 1500};
inline constexpr TimingConstant kDhcpPoll{"DhcpPoll", 20};
// Pauses of the DHCP run: after a port's first status line, after its "Done!", before a
// REQUEST, the run's wait steps, after "Finish !", and per port in demo mode.
inline constexpr TimingConstant kDhcpPortStart{"DhcpPortStart", 50};
inline constexpr TimingConstant kDhcpPortDone{"DhcpPortDone", 100};
inline constexpr TimingConstant kDhcpReplyPause{"DhcpReplyPause", 50};
inline constexpr TimingConstant kDhcpRunPoll{"DhcpRunPoll", 100};
inline constexpr TimingConstant kDhcpFinish{"DhcpFinish", 300};
inline constexpr TimingConstant kDhcpDemoStep{"DhcpDemoStep", 500};
// A found DUT MAC's "Done!" stays this long before the next look-up or the window's end.
inline constexpr TimingConstant kDutMacShown{"DutMacShown", 100};

}  // namespace qo::ports::Timing
