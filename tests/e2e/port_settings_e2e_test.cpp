// The port configuration page against the emulator through the library: DHCP through the
// test ports (capture on, DISCOVER, REQUEST, capture off; the leases in the grid and the
// records), a DHCP fault falling back to manual addressing, media changes and MDI-X.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>

#include <filesystem>
#include <iostream>

#include "fake_live_monitor.h"
#include "fake_test_page.h"
#include "grid/cell_changes.h"
#include "page_fixture.h"
#include "qo/ports/media_rules.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/protocol.h"
#include "qoapi.h"
#include "qoemu/emulator.h"
#include "tshark.h"
#include "view/qt/qoapi_view_hardware.h"
#include "view/qt/server_event_pump.h"

namespace qo::ports::test {
namespace {

namespace wire = qo::wire;

constexpr std::uint8_t kController = 49;
constexpr std::uint8_t kGigabitModule = 53;
constexpr std::uint8_t kSlot = 2;

// Runs the Qt event loop by hand until the condition holds, testing it before the clock, so a
// condition that is already true returns at once without processing any event. The timeout is only
// looked at between passes, and false comes back when it expires, which is why callers wrap the
// call in ASSERT_TRUE.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    Qo_SYS_Sleep(2);
  }
  return true;
}

// Forwards the receive callback's calls to the page and notes the speed cell of every
// refreshed row.
class NotingPage final : public view::PortSettingsPage {
 public:
  int ProtocolTabShown() const override { return page->ProtocolTabShown(); }
  std::uint8_t DhcpClientIdle() const override { return page->DhcpClientIdle(); }
  int AddCapturedPacket(std::vector<std::uint8_t> r) override { return page->AddCapturedPacket(std::move(r)); }
  void PostCapturedDhcpPacket(int e, int o) override { page->PostCapturedDhcpPacket(e, o); }
  void CheckDesiredMediaReached(int i, int c) override { page->CheckDesiredMediaReached(i, c); }
  void RefreshPortRow(int i, int f) override {
    // The row is refreshed first and read afterwards, so the note holds the text the refresh left
    // behind. Port indexes start at 0 and grid row 0 is the heading, so port 0 is read from row 1;
    // a grid without that row adds no note.
    page->RefreshPortRow(i, f);
    if (page->PortGrid().Model().GetNumberRows() > i + 1) {
      speeds[i].push_back(page->PortGrid().Model().QuickGetText(kColSpeed, i + 1).toStdString());
    }
  }
  void SetPortGridRowCounts(int r) override { page->SetPortGridRowCounts(r); }
  void ReloadPorts() override { page->ReloadPorts(); }
  void SetProtocolRowHeight(int r, int h) override { page->SetProtocolRowHeight(r, h); }
  void RedrawProtocolGrid() override { page->RedrawProtocolGrid(); }
  // Not owned. The forwarding methods dereference it unchecked, so it must be set before the
  // decoder handles its first event.
  CRFC2544PortSettingDlg* page = nullptr;
  std::map<int, std::vector<std::string>> speeds;
};

// Server events travel from the pump through the decoder into the shared data and, by way of the
// noting page, to the real page. A test body starts with four locked and selected ports in slot 2
// and both grids filled for IPv4.
class PortSettingsOverLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    emulator = std::make_unique<qoemu::Emulator>(qoemu::MakeChassis(1, kController, {{kSlot, kGigabitModule, 4}}));
    std::string error;
    ASSERT_TRUE(emulator->Start(&error)) << error;
    qoemu::DhcpServerSettings server;
    server.enabled = true;
    emulator->SetDhcpServer(server);
    // The process id in the name keeps test processes running at the same time from writing to one
    // another's capture.
    capture = std::filesystem::temp_directory_path() / ("port_settings_" + std::to_string(::getpid()) + ".pcap");
    ASSERT_TRUE(emulator->SetCaptureFile(capture.string(), &error)) << error;
    std::string ports;
    for (std::uint16_t p : emulator->DiscoveryPorts()) ports += (ports.empty() ? "" : ",") + std::to_string(p);
    ::setenv("QO_DISCOVERY_PORTS", ports.c_str(), 1);

    protocolRecords.protocol = model::kLayer3IPv4;
    testPage.protocol = model::kLayer3IPv4;
    page = std::make_unique<CRFC2544PortSettingDlg>(PortSettingsServices{
        data, log, hardware, dialogs, protocolRecords,
        [this](const std::uint8_t* m, std::size_t n) { decoder.OnServerMessage(m, n); }});
    // Has to come before the pump is created, since the decoder it feeds calls the page through
    // this pointer.
    noting.page = page.get();
    pump = std::make_unique<view::ServerEventPump>(decoder);

    std::uint32_t connected = 0;
    // Only the low 16 bits carry the result compared here; up to five attempts are made, ending at
    // the first that yields 1.
    for (int attempt = 0; attempt < 5 && connected != 1; ++attempt) connected = Qo_SYS_ConnectToServer("127.0.0.1") & 0xFFFF;
    ASSERT_EQ(connected, 1u);
    ASSERT_TRUE(PumpUntil([this] { return data.QueryAckReceived != 0; }));
    ASSERT_NE(Qo_LockPortStatus(1, 0xF, 0, 0, 0) & 0xFFFF, 0u);
    // The lock request is confirmed later through events, so its effect is awaited here. The size
    // is tested first because all_of is true for an empty list. The data lock lasts for one
    // evaluation only and is released while events are processed.
    ASSERT_TRUE(PumpUntil([this] {
      auto lock = data.Lock();
      return data.Port_Info.size() == 4 &&
             std::all_of(data.Port_Info.begin(), data.Port_Info.end(), [](const model::PortInfo_T& p) { return p.PortLocked != 0; });
    }));
    {
      // The inner block releases the lock before the page and grid calls that follow.
      auto lock = data.Lock();
      for (model::PortInfo_T& p : data.Port_Info) p.SelectedForTest = 1;
    }
    page->SetPortGridRowCounts(4);
    page->ReloadPorts();
    view::FillPortGrids(data, model::kLayer3IPv4, page->ProtocolGrid(), noting);
    // Rows 1 to 4 are the ports; row 0 is the heading.
    for (int row = 1; row <= 4; ++row) page->SetProtocolRowHeight(row, 20);
    page->ShowTestProtocol(model::kLayer3IPv4);
    page->show();
  }

  // Runs even when an assertion stopped SetUp halfway, so the pump may not exist yet. The library
  // is shut down before the pump goes.
  void TearDown() override {
    if (HasFailure()) std::cout << "--- debug log ---\n" << log.Text();
    Qo_SYS_TerminateProcess();
    pump.reset();
    if (emulator) emulator->SetCaptureFile("");
    std::filesystem::remove(capture);
  }

  void DhcpOn(int portIndex) {
    shell::SetCheckBoxState(page->ProtocolGrid().Model(), page->ProtocolGrid(), kPColDhcp, portIndex + 1, true);
  }
  QString Cell(int column, int portIndex) { return page->ProtocolGrid().Model().QuickGetText(column, portIndex + 1); }
  // Returns a copy taken under the lock, so a test can compare it after later events have changed
  // the record. An index out of range throws.
  model::PortInfo_T Port(int index) {
    auto lock = data.Lock();
    return data.Port_Info.at(static_cast<std::size_t>(index));
  }
  // The commands the chassis got for one port among capture on/off and raw sends, with the
  // DHCP message type of each raw send.
  std::vector<std::string> DhcpCommands(std::uint8_t port) {
    std::vector<std::string> seen;
    for (const auto& packet : emulator->recorder().Packets()) {
      const auto& b = packet.bytes;
      // Shorter packets are dropped before the slot, port and command fields are read.
      if (packet.channel != qoemu::Channel::kCommand || b.size() < 24) continue;
      if (b[wire::offset::kSlot] != kSlot || b[wire::offset::kPort] != port) continue;
      const std::uint16_t cmd = wire::GetU16BE(b.data() + wire::offset::kCmd);
      if (cmd == wire::cmd::kStartRxCapture) seen.push_back("capture on");
      if (cmd == wire::cmd::kStopRxCapture) seen.push_back("capture off");
      // The raw frame starts at byte 28 of the command. Within it, Ethernet 14, IPv4 20, UDP 8,
      // the fixed DHCP part 236 and the magic cookie 4 make 282; the first option's code and
      // length take two more, so its value is at 284. Type 1 is DISCOVER, and any other value is
      // noted as REQUEST.
      if (cmd == wire::cmd::kNicMode && b.size() > 28 + 284) seen.push_back(b[28 + 284] == 1 ? "DISCOVER" : "REQUEST");
    }
    return seen;
  }

  std::unique_ptr<qoemu::Emulator> emulator;
  std::filesystem::path capture;
  view::SharedTestData data;
  RecordingLog log;
  view::QoApiViewHardware hardware;
  RecordingDialogs dialogs;
  TestProtocolRecords protocolRecords;
  view::FakeTestConfigPage testPage;
  view::NullViewWindows windows;
  view::testing::FakeLiveMonitor monitor{0};
  NotingPage noting;
  // Holds on to the objects declared above it, so it must stay below them. The page and the pump
  // come after it and are therefore destroyed first.
  view::ServerEventDecoder decoder{data, view::ViewServices{log, testPage, noting, windows, monitor}};
  std::unique_ptr<CRFC2544PortSettingDlg> page;
  std::unique_ptr<view::ServerEventPump> pump;
};

TEST_F(PortSettingsOverLibrary, TwoPortsTakeTheirLeasesThroughTheirOwnPorts) {
  DhcpOn(0);
  DhcpOn(1);
  // The checks follow without pumping, so the whole exchange for both ports has to be finished
  // when this call returns.
  page->OnBnClickedBtnDHCP();
  const char* leases[] = {"192.168.9.20", "192.168.9.21"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const model::PortInfo_T p = Port(i);
    EXPECT_EQ(p.DhcpState, kDhcpComplete);
    EXPECT_EQ(p.DHCP, 1);
    EXPECT_EQ(p.Addr_IPv4.ToString(0), leases[i]);
    EXPECT_EQ(p.Gateway_IPv4.ToString(0), "192.168.9.254");
    EXPECT_EQ(p.MASK_v4.ToString(0), "255.255.255.0");
    EXPECT_EQ(Cell(kPColIPv4Address, i), leases[i]);
    EXPECT_EQ(Cell(kPColIPv4Gateway, i), "192.168.9.254");
    EXPECT_EQ(Cell(kPColIPv4Mask, i), "255.255.255.0");
    EXPECT_EQ(DhcpCommands(static_cast<std::uint8_t>(i + 1)),
              (std::vector<std::string>{"capture on", "DISCOVER", "REQUEST", "capture off"}));
  }
  // Port 3 was never ticked, so it must see neither a capture command nor a DHCP frame.
  EXPECT_TRUE(DhcpCommands(3).empty());

  const std::string tshark = qoemu::test::FindTshark();
  // The expectations above have already run by now, so a missing tshark skips only the check of
  // the captured frames.
  if (tshark.empty()) GTEST_SKIP() << "tshark is not installed";
  emulator->SetCaptureFile("");
  const auto lines = qoemu::test::Tshark(tshark, capture.string(),
                                         "-Y dhcp -T fields -e eth.src -e dhcp.option.dhcp -e _ws.malformed");
  std::vector<std::string> kinds;
  for (const std::string& line : lines) {
    const auto fields = qoemu::test::TsharkFields(line, 3);
    // tshark fills this field only for frames it cannot dissect properly.
    EXPECT_TRUE(fields[2].empty()) << line;
    kinds.push_back(fields[1]);
  }
  // DISCOVER, OFFER, REQUEST and ACK are 1, 2, 3 and 5. Two complete runs in a row show that the
  // second port starts only after the first has its lease.
  EXPECT_EQ(kinds, (std::vector<std::string>{"1", "2", "3", "5", "1", "2", "3", "5"}));
}

TEST_F(PortSettingsOverLibrary, AReplyForAnotherTransactionLeavesThePortToManualAddressing) {
  // The fault is set for port 2 alone, so port 1 completing in the same run shows that one port's
  // failure does not stop the other.
  emulator->SetDhcpSwitch({1, kSlot, 2}, qoemu::DhcpSwitch::kWrongXid, true);
  const model::PortInfo_T before = Port(1);
  DhcpOn(0);
  DhcpOn(1);
  ASSERT_EQ(Cell(kPColIPv4Address, 1), "0.0.0.0");
  page->OnBnClickedBtnDHCP();
  EXPECT_EQ(Port(0).DhcpState, kDhcpComplete);
  const model::PortInfo_T after = Port(1);
  EXPECT_EQ(after.DHCP, 0);
  EXPECT_EQ(after.Addr_IPv4, before.Addr_IPv4);
  EXPECT_EQ(after.Gateway_IPv4, before.Gateway_IPv4);
  EXPECT_EQ(Cell(kPColIPv4Address, 1), QString::fromStdString(before.Addr_IPv4.ToString(0)));
  EXPECT_FALSE(page->ProtocolGrid().Model().GetCell(kPColIPv4Address, 2).IsReadOnly());
  EXPECT_FALSE(page->ProtocolGrid().Model().GetCell(kPColDhcp, 2).checked);
  // No offer is accepted, so DISCOVER goes out three times and no REQUEST follows, yet capture is
  // still switched off at the end.
  EXPECT_EQ(DhcpCommands(2), (std::vector<std::string>{"capture on", "DISCOVER", "DISCOVER", "DISCOVER", "capture off"}));
}

TEST_F(PortSettingsOverLibrary, ApplyChangesTheMediumAndMdixConfiguresThePort) {
  auto& grid = page->PortGrid();
  for (int i = 0; i < 4; ++i) page->RefreshPortRow(i, 1);
  ASSERT_TRUE(shell::SelectDropListChoice(grid.Model(), grid, kColSpeed, 1, QStringLiteral("100M")));
  ASSERT_TRUE(shell::SelectDropListChoice(grid.Model(), grid, kColDuplex, 1, QStringLiteral("Full")));
  ASSERT_EQ(page->Media().Snapshot().Entry(0)->desiredLinkMode, 7);
  // Drops the notes from the refreshes so far, so that the first entry belongs to Apply.
  noting.speeds.clear();
  grid.OnCellTypeNotify(grid.ButtonCellTypeIndex(), kColApply, 1, shell::kButtonClick, {});
  ASSERT_TRUE(PumpUntil([this] { return Port(0).MediaReached == 1; }));
  EXPECT_EQ(Port(0).LinkMode, 7);
  // Fatal, because front and back below need a filled list. The row must pass through LinkDown
  // before it shows the new speed.
  ASSERT_GE(noting.speeds[0].size(), 2u);
  EXPECT_EQ(noting.speeds[0].front(), "LinkDown");
  EXPECT_EQ(noting.speeds[0].back(), "100M");
  EXPECT_EQ(Port(1).MediaReached, 0);
  const auto changes = emulator->recorder().Matching(qoemu::WithCommand(wire::cmd::kMediaChange));
  // Exactly one command shows that choosing speed and duplex sent nothing by itself; only Apply
  // did.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].bytes[wire::offset::kPort], 1);
  EXPECT_EQ(changes[0].bytes[25], 7) << "the medium's code";
  EXPECT_EQ(wire::GetU16BE(changes[0].bytes.data() + 26), 15) << "its capability mask";
  EXPECT_EQ(wire::GetU16BE(changes[0].bytes.data() + 28), 0) << "no master/slave word";

  // Unlike speed and duplex, this choice takes effect without Apply: the command is looked for
  // straight after the selection.
  ASSERT_TRUE(shell::SelectDropListChoice(grid.Model(), grid, kColMdix, 1, QStringLiteral("Force MDI-X")));
  const auto configs = emulator->recorder().Matching(qoemu::WithCommand(wire::cmd::kPortConfig));
  ASSERT_FALSE(configs.empty());
  // The last configuration command is the one examined, since earlier ones may have been recorded
  // too.
  EXPECT_EQ(wire::GetU16BE(configs.back().bytes.data() + wire::cmd::kPortConfigMdix), 2);
  qoemu::PortSnapshot snapshot;
  ASSERT_TRUE(emulator->Snapshot({1, kSlot, 1}, &snapshot));
  EXPECT_EQ(snapshot.mdix, 2);
}

}  // namespace
}  // namespace qo::ports::test
