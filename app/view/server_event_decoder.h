#pragma once
// The receive callback: turns every server message into the view's shared test data.
//
// It keeps its own copy of each message (at most kRxBufferSize bytes) and reads every field
// bounds-checked against that copy; a field that is not there leaves the data unchanged. It
// writes the shared data only under SharedDataLock and calls windows only with the lock
// released, so the demo counters of the run worker may feed it from their own thread.
#include <cstddef>
#include <cstdint>
#include <span>

#include "state/live_monitor_rows.h"
#include "view/message_reader.h"
#include "state/port_address.h"
#include "state/port_settings_page.h"
#include "state/shared_test_data.h"
#include "state/test_page.h"
#include "state/view_log.h"
#include "view/view_windows.h"

namespace qo::view {

struct ViewServices {
  ViewLog& log;
  TestConfigPage& testPage;
  PortSettingsPage& portSettings;
  ViewWindows& windows;
  LiveMonitorGrid& liveMonitor;
};

// One message as the handlers see it.
struct ServerMessage {
  MessageReader stored;                       // the view's copy, header words in host order
  std::span<const std::uint8_t> received;     // as received, whole length
  std::uint16_t id = 0;
  std::uint16_t cardType = 0;
  PortAddress address;                        // chassis in host order (not for the port table)
};

inline constexpr const char* kServerTerminatedText =
    "QoServer has been terminated, all currently process will be stopped.\n"
    "Please save your configuration or testing report and terminate QoApps-2544-Kd.";

class ServerEventDecoder {
 public:
  ServerEventDecoder(SharedTestData& data, const ViewServices& services) : data_(data), services_(services) {}

  // ServerEventCallback: one message of `length` bytes; the buffer is only read during the call.
  void OnServerMessage(const std::uint8_t* buffer, std::size_t length);

  SharedTestData& Data() { return data_; }
  const ViewServices& Services() const { return services_; }

 private:
  SharedTestData& data_;
  ViewServices services_;
};

// Handlers, one per message kind (each in the file of its idea).
void HandleServerTerminated(const ServerMessage& m, SharedTestData& data, const ViewServices& s);
void HandleClientCount(const ServerMessage& m, SharedTestData& data, const ViewServices& s);
void HandlePortStatus(const ServerMessage& m, SharedTestData& data, const ViewServices& s);
void HandleTxEnd(const ServerMessage& m, SharedTestData& data, const ViewServices& s);
void HandleLinkStatus(const ServerMessage& m, SharedTestData& data, const ViewServices& s);
void HandlePortTable(const ServerMessage& m, SharedTestData& data, const ViewServices& s);
void HandleCounterReport(const ServerMessage& m, SharedTestData& data, const ViewServices& s);
void HandleStreamCounterReport(const ServerMessage& m, SharedTestData& data, const ViewServices& s);
void HandlePingReport(const ServerMessage& m, SharedTestData& data, const ViewServices& s);
void HandleCapturedPacket(const ServerMessage& m, SharedTestData& data, const ViewServices& s);

// The index in `ports` of the first record with this address (model::FindPortIndex), or -1.
int FindPortIndex(const std::vector<PortInfo_T>& ports, const PortAddress& address);
PortAddress AddressOf(const PortInfo_T& port);
// `Select_Bidirect` of the running benchmark; false when none runs.
bool RunningBenchmarkBidirectional(const SharedTestData& data, const TestConfigPage& page);

}  // namespace qo::view
