#pragma once
// QoAPI's Timing table: every wait, time-out, poll and pause of the library, with the
// design's values. QO_TIME_SCALE scales them all (see qo/platform/timing.h).
#include "qo/platform/timing.h"

namespace qo::api::timing {

using qo::platform::TimingConstant;

// Server link.
inline constexpr TimingConstant kConnectTimeout{"ConnectTimeout", 3000};
inline constexpr TimingConstant kHelloPause{"HelloPause", 500};
inline constexpr TimingConstant kConnectSettle{"ConnectSettle", 400};
inline constexpr TimingConstant kKeepaliveInterval{"KeepaliveInterval", 5000};
inline constexpr TimingConstant kKeepaliveSilence{"KeepaliveSilence", 5000};
inline constexpr TimingConstant kClientCountWait{"ClientCountWait", 1000};
// A send waiting for room in the socket looks this often whether the connection is closing.
inline constexpr TimingConstant kSendRoomPoll{"SendRoomPoll", 50};

// Discovery.
inline constexpr TimingConstant kDiscoveryPause{"DiscoveryPause", 50};
inline constexpr TimingConstant kDiscoveryReceiveWait{"DiscoveryReceiveWait", 50};

// Commands.
inline constexpr TimingConstant kModuleAckWait{"ModuleAckWait", 4000};
inline constexpr TimingConstant kReservationWait{"ReservationWait", 4000};
inline constexpr TimingConstant kControllerAckWait{"ControllerAckWait", 4000};
// A chassis-wide command waits this long, at most ten times per port, for each port whose
// start of transmission is still being acknowledged.
inline constexpr TimingConstant kControllerStartPause{"ControllerStartPause", 100};
inline constexpr TimingConstant kGlobalTxPause{"GlobalTxPause", 250};
inline constexpr TimingConstant kControllerEepromPause{"ControllerEepromPause", 1000};
inline constexpr TimingConstant kControllerEepromShortPause{"ControllerEepromShortPause", 500};

// Kd per-model families.
inline constexpr TimingConstant kKdAckWait{"KdAckWait", 4000};
inline constexpr TimingConstant kKdEepromReadPause{"KdEepromReadPause", 500};
// The newer families give the EEPROM report longer to arrive.
inline constexpr TimingConstant kKdNewerEepromSettle{"KdNewerEepromSettle", 1000};

// Port groups: the acknowledgement wait of every try, the pause after a PHY write, after each
// transmit-table packet (a plain sleep) and after the multi-port fill.
inline constexpr TimingConstant kGroupAckWait{"GroupAckWait", 4000};
inline constexpr TimingConstant kGroupPhyWritePause{"GroupPhyWritePause", 4000};
inline constexpr TimingConstant kGroupTxTablePause{"GroupTxTablePause", 100};
inline constexpr TimingConstant kGroupMultiFillPause{"GroupMultiFillPause", 500};

// Vz families: the one acknowledgement wait, and the pauses after a media change, a pause
// control and a PHY write.
inline constexpr TimingConstant kVzAckWait{"VzAckWait", 4000};
inline constexpr TimingConstant kVzMediaPause{"VzMediaPause", 3000};
inline constexpr TimingConstant kVzPauseControlPause{"VzPauseControlPause", 3000};
inline constexpr TimingConstant kVzWritePhyPause{"VzWritePhyPause", 4000};
// The load modules: the pause after an acknowledged EEPROM image read.
inline constexpr TimingConstant kPoeEepromReadPause{"PoeEepromReadPause", 500};
// The load-module group tester: the wait for every member's acknowledgement, longer for
// groups of more than 32 ports.
inline constexpr TimingConstant kJcAckWait{"JcAckWait", 4000};
inline constexpr TimingConstant kJcLargeGroupAckWait{"JcLargeGroupAckWait", 8000};

// Wq families: the acknowledgement wait, a re-query's wait and the pause before its answer
// is read, and the pause after an acknowledged EEPROM read.
inline constexpr TimingConstant kWqAckWait{"WqAckWait", 2000};
inline constexpr TimingConstant kWqRequeryAckWait{"WqRequeryAckWait", 1000};
inline constexpr TimingConstant kWqRequeryAnswerPause{"WqRequeryAnswerPause", 100};
inline constexpr TimingConstant kWqEepromReadPause{"WqEepromReadPause", 500};
// Fy families: the wait of a command and of each of its re-queries.
inline constexpr TimingConstant kFyAckWait{"FyAckWait", 4000};

// Waits and polls.
inline constexpr TimingConstant kFlagPoll{"FlagPoll", 200};
// How often a wait on the owner thread runs the host's pump hook when nothing else wakes it.
inline constexpr TimingConstant kHostPumpInterval{"HostPumpInterval", 10};

}  // namespace qo::api::timing
