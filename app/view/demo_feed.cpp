/*
 * Plays the demo chassis' start-up by passing synthetic messages to the decoder's receive
 * callback. The port table has to go first, because the link states are sent for the Port_Info
 * records that exist by then.
 */
#include "view/demo_feed.h"

#include <vector>

#include "view/demo_messages.h"

namespace qo::view {

int FeedDemoPortTable(ServerEventDecoder& decoder) {
  const DemoMessage table = BuildDemoPortTable();
  decoder.OnServerMessage(table.data(), table.size());
  SharedTestData& data = decoder.Data();
  // Taken only after the callback has returned, since the port table handler locks the data
  // itself.
  auto lock = data.Lock();
  for (PortInfo_T& port : data.Port_Info) {
    port.SelectedForTest = 1;
    port.isvalidver = 1;  // the demo's modules meet every requirement
  }
  return static_cast<int>(data.Port_Info.size());
}

void FeedDemoVersionReports(ServerEventDecoder& decoder) {
  for (const std::vector<std::uint8_t>& report : DemoVersionReports()) decoder.OnServerMessage(report.data(), report.size());
}

void SendDemoLinkStates(ServerEventDecoder& decoder) {
  SharedTestData& data = decoder.Data();
  struct DemoPort {
    PortAddress address;
    std::uint16_t cardType;
  };
  std::vector<DemoPort> ports;
  std::uint16_t chassis;
  {
    // The ports are copied out so that no lock is held while the callback runs.
    auto lock = data.Lock();
    // Every report carries this first chassis number, whatever chassis its port record names.
    chassis = static_cast<std::uint16_t>(data.ChassisIdList[0]);
    for (const PortInfo_T& p : data.Port_Info) ports.push_back({AddressOf(p), p.Cardtype});
  }
  DemoMessage message{};
  std::uint8_t code = 0;  // a card type without its own code repeats the previous port's
  for (const DemoPort& p : ports) {
    DemoLinkCodeForCardType(p.cardType, code);
    WriteDemoLinkStatus(message, {chassis, p.address.slot, p.address.port}, 0, code);
    decoder.OnServerMessage(message.data(), message.size());
  }
}

}  // namespace qo::view
