#pragma once
// The demo mode's start-up messages, fed through the receive callback like real ones.
#include "view/server_event_decoder.h"

namespace qo::view {

// The demo port table; then every port is selected for the test. Returns the number of
// Port_Info records. DemoMode must be set: the table's count is in the host's order.
int FeedDemoPortTable(ServerEventDecoder& decoder);

// The demo modules' version reports, which make the demo ports valid for testing.
void FeedDemoVersionReports(ServerEventDecoder& decoder);

// One link-status report per Port_Info record, in record order.
void SendDemoLinkStates(ServerEventDecoder& decoder);

}  // namespace qo::view
