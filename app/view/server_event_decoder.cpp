/*
 * Decodes server messages: OnServerMessage copies the bytes, reads id, card type and port address
 * from the header and passes the result to the handler that kRoutes holds for the id. Handlers
 * take their fields from the copy, change the shared data and then tell windows, pages or the log.
 * The end of the server takes its own path ahead of the routing. The handlers here look up and
 * change Port_Info under the lock and leave it before they call a window or page.
 */
#include "view/server_event_decoder.h"

#include <algorithm>
#include <array>

#include "qo/model/card_types.h"
#include "qo/model/link_modes.h"
#include "view/server_messages.h"

namespace qo::view {
namespace {

using Handler = void (*)(const ServerMessage&, SharedTestData&, const ViewServices&);

void HandleVersionReport(const ServerMessage& m, SharedTestData&, const ViewServices& s) {
  s.windows.ModuleVersionReport(m.stored.Bytes());
}

void HandleEepromReport(const ServerMessage& m, SharedTestData&, const ViewServices& s) {
  s.windows.ModuleEepromReport(m.stored.Bytes());
}

// Reports 0x0B00 and 0x8004 are delivered but carry nothing the program uses.
void IgnoreReport(const ServerMessage&, SharedTestData&, const ViewServices&) {}

struct Route {
  std::uint16_t id;
  Handler handler;
};

// The dispatch drops an id that has no row here without a log entry, so a new message kind needs
// its row as well as its handler.
constexpr Route kRoutes[] = {
    {wire::msg::kCounterReport, HandleCounterReport},
    {wire::report::kCapturedPacketReport, HandleCapturedPacket},
    {wire::msg::kTxEndReport, HandleTxEnd},
    {wire::report::kVersionReport, HandleVersionReport},
    {wire::report::kPingReport, HandlePingReport},
    {kReport0B00, IgnoreReport},
    {wire::msg::kPortStatusReport, HandlePortStatus},
    {wire::msg::kStreamCounterReport, HandleStreamCounterReport},
    {wire::msg::kEepromReadReport, HandleEepromReport},
    {kReport8004, IgnoreReport},
    {wire::msg::kQueryClientNumberAck, HandleClientCount},
    {wire::msg::kLinkStatusServer, HandleLinkStatus},
    {wire::msg::kQueryAck, HandlePortTable},
};

void LogLargeMessage(ViewLog& log, std::span<const std::uint8_t> received) {
  // Leaves before the hex dump is built, so large messages cost little while the log is off.
  if (!log.Enabled()) return;
  std::string text = "************** Large Packet **********************************\n";
  text += HexDump({reinterpret_cast<const char*>(received.data()), received.size()});
  text += "\n**************************************************************\n";
  log.Write(text);
}

// memcpy works at any offset, where a write through a uint16_t pointer would need an aligned
// address.
void StoreHostU16(std::uint8_t* at, std::uint16_t value) { std::memcpy(at, &value, sizeof value); }

}  // namespace

int FindPortIndex(const std::vector<PortInfo_T>& ports, const PortAddress& address) {
  const auto index = model::FindPortIndex(ports, address.chassis, address.slot, address.port);
  // Callers must test for -1 before they cast the index back to size_t, and hold the shared lock
  // while they search and use the record.
  return index ? static_cast<int>(*index) : -1;
}

PortAddress AddressOf(const PortInfo_T& port) { return {port.Chassis_ID, port.Board_ID, port.Port_ID}; }

bool RunningBenchmarkBidirectional(const SharedTestData& data, const TestConfigPage& page) {
  int index;
  {
    // The lock covers only the copy of the index, so the page is asked after it is released.
    auto lock = data.Lock();
    index = data.CurrentTestIndex;
  }
  return index >= 0 && page.SelectBidirect(index);
}

void ServerEventDecoder::OnServerMessage(const std::uint8_t* buffer, std::size_t length) {
  if (buffer == nullptr || length == 0) return;
  const std::span<const std::uint8_t> received(buffer, length);
  // Each call has its own copy: the GUI thread and the demo counters of the run worker may
  // both be here.
  std::array<std::uint8_t, kRxBufferSize> rx{};
  // Of a 2000 byte message the first 1782 bytes are stored; the rest is reachable only through
  // received.
  const std::size_t stored = std::min(length, kRxBufferSize);
  std::copy_n(buffer, stored, rx.begin());
  if (length > kRxBufferSize) LogLargeMessage(services_.log, received);

  MessageReader raw({rx.data(), stored});
  const auto id = raw.U16BE(wire::offset::kCmd);
  if (!id) return;
  ServerMessage m{raw, received, *id, raw.U16BE(wire::offset::kCardType).value_or(0), {}};
  // The header words are written back only after they were read as big-endian. Reading them again
  // with U16BE would swap them on a little-endian host, so handlers should take id, card type and
  // address from m.
  StoreHostU16(rx.data() + wire::offset::kCmd, m.id);
  // A message too short for a card type has 0 in m.cardType, and its copy is left as it is.
  if (raw.Has(wire::offset::kCardType, 2)) StoreHostU16(rx.data() + wire::offset::kCardType, m.cardType);

  // Handled before the address is read and before the MAC look-up, neither of which this message
  // needs.
  if (m.id == wire::msg::kServerTerminated) {
    HandleServerTerminated(m, data_, services_);
    return;
  }
  // The port table keeps offset 20 as received: there it is the entry count.
  if (m.id != wire::msg::kQueryAck) {
    if (const auto chassis = raw.U16BE(wire::offset::kChassis)) {
      m.address.chassis = *chassis;
      StoreHostU16(rx.data() + wire::offset::kChassis, *chassis);
    }
    // A short message gives 0 here, which looks like a real value. HandlePortStatus and
    // HandleTxEnd therefore check that the port byte is present before they search for the
    // address.
    m.address.slot = raw.U8(wire::offset::kSlot).value_or(0);
    m.address.port = raw.U8(wire::offset::kPort).value_or(0);
  }
  // The look-up gets the bytes as received, not the copy with its rewritten header words, and it
  // sees messages without a route too.
  if (services_.portSettings.ProtocolTabShown() == 1 && services_.testPage.TestProtocol() == model::kLayer3IPv4) {
    services_.windows.MacLookupReceive(received);
  }
  const auto* route = std::find_if(std::begin(kRoutes), std::end(kRoutes), [&](const Route& r) { return r.id == m.id; });
  if (route != std::end(kRoutes)) route->handler(m, data_, services_);
}

void HandleServerTerminated(const ServerMessage&, SharedTestData& data, const ViewServices& s) {
  // Cleared first, so the test no longer counts as running while the message is shown; in
  // ViewWindowsQt that call waits for the user.
  data.TestRunning = 0;
  s.windows.ShowServerMessage(kServerTerminatedText);
  data.ServerTerminated = 1;
  s.windows.ShowServerDisconnected();
}

void HandleClientCount(const ServerMessage& m, SharedTestData& data, const ViewServices& s) {
  const auto count = m.stored.U8(layout::kClientCount);
  if (!count) return;
  data.ClientCount = *count;
  LogPrintf(s.log, "(QUERYCLIENTNUMBER_ACK_ID) client = %u\n", *count);
}

void HandlePortStatus(const ServerMessage& m, SharedTestData& data, const ViewServices& s) {
  // The lock word says whether the port is reserved; the owner's id follows it at 26.
  const auto lockWord = m.stored.U16BE(layout::kLockWord);
  if (!lockWord || !m.stored.Has(wire::offset::kPort, 1)) return;
  const bool locked = *lockWord != 0;
  const auto owner = m.stored.U16BE(layout::kLockOwner);
  // 0 is free, 1 reserved by another client, 2 reserved by this one. With a lock word of 1 and
  // owner 7, the state is 2 if ClientId is 7, else 1; a missing owner word also gives 1.
  const std::uint8_t state = !locked ? 0 : (owner && *owner == data.ClientId.load() ? 2 : 1);
  bool matched = false;
  {
    auto lock = data.Lock();
    const int index = FindPortIndex(data.Port_Info, m.address);
    if (index >= 0) {
      data.Port_Info[static_cast<std::size_t>(index)].PortLocked = state;
      matched = true;
    }
    // Runs after the new state is stored and under the same lock, so the count takes it in.
    data.CountFreePorts();
  }
  if (matched) s.windows.SetModuleLockState(m.address.slot, locked);
  LogPrintf(s.log, "(PORTSTATUSREPORT_ID) (%u, %u, %u) is %s\n", m.address.chassis, m.address.slot,
            m.address.port, locked ? "lock" : "unlock");
}

void HandleTxEnd(const ServerMessage& m, SharedTestData& data, const ViewServices&) {
  if (!m.stored.Has(wire::offset::kPort, 1)) return;
  auto lock = data.Lock();
  const int index = FindPortIndex(data.Port_Info, m.address);
  // An end report for a port that is not in the table is ignored.
  if (index >= 0) data.Port_Info[static_cast<std::size_t>(index)].TxEnd = 1;
}

void HandleLinkStatus(const ServerMessage& m, SharedTestData& data, const ViewServices& s) {
  const auto media = m.stored.U8(layout::kMediaByte);
  const auto code = m.stored.U8(layout::kLinkCode);
  if (!media || !code) return;
  int index = -1;
  {
    auto lock = data.Lock();
    // The chassis is not compared: the demo reports of a media change carry chassis 0.
    for (std::size_t i = 0; i < data.Port_Info.size(); ++i) {
      const PortInfo_T& p = data.Port_Info[i];
      if (p.Board_ID == m.address.slot && p.Port_ID == m.address.port) {
        index = static_cast<int>(i);
        break;
      }
    }
    // Returning here also releases the lock; an unknown port causes no page call and no log entry.
    if (index < 0) return;
    PortInfo_T& port = data.Port_Info[static_cast<std::size_t>(index)];
    model::ApplyLinkMode(port, *code);
    port.IsFiber = model::FiberFlagFromLinkStatus(port.Cardtype, port.Port_ID, *media);
  }
  // Only the index and the code are used from here on: the reference to the port is valid only
  // under the lock, which is now released.
  s.portSettings.CheckDesiredMediaReached(index, *code);
  LogPrintf(s.log, "(LINKSTATUS_SERVER_ID) (%u, %u, %u) : %s (%u)\n", m.address.chassis, m.address.slot,
            m.address.port, model::GetLinkModeName(*code), *media);
  s.portSettings.RefreshPortRow(index, 0);
}

}  // namespace qo::view
