// The view's decoder behind the real library, against the emulator on loopback: what the
// server reports arrives through the callback on the GUI thread and lands in the view's data.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "qo/wire/byte_order.h"
#include "qo/wire/protocol.h"
#include "qoapi.h"
#include "qo/wire/module_commands.h"
#include "qoemu/emulator.h"
#include "state/port_helpers.h"
#include "view/qt/qoapi_view_hardware.h"
#include "view/qt/server_event_pump.h"
#include "fake_test_page.h"
#include "fake_live_monitor.h"
#include "null_view_windows.h"
#include "quiet_port_settings.h"

namespace qo::view {
namespace {

// Notes the thread of every call the decoder makes into the pages.
class ThreadNotingPage final : public QuietPortSettingsPage {
 public:
  // The count starts at -1, so a grid that was never sized can be told from one sized to 0 rows.
  void SetPortGridRowCounts(int rows) override {
    threads.push_back(std::this_thread::get_id());
    gridRows = rows;
  }
  void RefreshPortRow(int, int) override { threads.push_back(std::this_thread::get_id()); }
  std::vector<std::thread::id> threads;
  int gridRows = -1;
};

// Notes one thread id for each lock report that reaches the windows, so the size of the list also
// gives the number of reports.
class ThreadNotingWindows final : public NullViewWindows {
 public:
  void SetModuleLockState(std::uint8_t, bool) override { threads.push_back(std::this_thread::get_id()); }
  std::vector<std::thread::id> threads;
};

// Runs the Qt events of the calling thread until the condition holds, and returns false on
// timeout. Merely sleeping here would keep the queued server events from being handled. The
// condition is checked first, so one that already holds returns without handling any event.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    // The 20 ms limit brings control back to the condition and the timeout even when events keep
    // coming.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

// Builds a link report as the server would send it: a zeroed packet of the minimum send size, with
// 16-bit fields in big-endian order. FinalizeForSend comes last, when every field is in place.
std::vector<std::uint8_t> LinkStatusPacket(qoemu::PortAddress port, std::uint8_t code) {
  std::vector<std::uint8_t> p(wire::kMinSendSize, 0);
  wire::PutU16BE(p.data() + wire::offset::kCmd, wire::msg::kLinkStatusServer);
  wire::PutU16BE(p.data() + wire::offset::kCardType, 53);
  wire::PutU16BE(p.data() + wire::offset::kChassis, port.chassis);
  p[wire::offset::kSlot] = port.slot;
  p[wire::offset::kPort] = port.port;
  // The link code. In the test below, 9 arrives as LinkMode 9, while 255 sets LinkDown.
  p[25] = code;
  wire::FinalizeForSend(p.data(), static_cast<std::uint32_t>(p.size()));
  return p;
}

// The order of the members matters: the application comes before the pump, the data and the fake
// services before the decoder built on them, and the decoder before the pump that feeds it.
// TearDown runs while all of them still exist.
class ViewWithLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    // Chassis 1 with one card of type 53 in slot 2, which has two ports. The addresses and counts
    // expected in the tests follow from this.
    emulator_ = std::make_unique<qoemu::Emulator>(qoemu::MakeChassis(1, 48, {{2, 53, 2}}));
    std::string error;
    ASSERT_TRUE(emulator_->Start(&error)) << error;
    std::string ports;
    for (std::uint16_t p : emulator_->DiscoveryPorts()) ports += (ports.empty() ? "" : ",") + std::to_string(p);
    ::setenv("QO_DISCOVERY_PORTS", ports.c_str(), 1);
  }
  void TearDown() override {
    // The library is ended first, while its server is still running, and only then is the emulator
    // destroyed.
    Qo_SYS_TerminateProcess();
    emulator_.reset();
  }

  // Connects and waits for the port table to reach the view's data.
  void ConnectAndTakeThePortTable() {
    // A failed ASSERT leaves only this helper, not the test that called it, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(Qo_SYS_ConnectToServer("127.0.0.1"), 1u);
    ASSERT_TRUE(PumpUntil([&] { return data.QueryAckReceived != 0; }));
  }

  // QCoreApplication keeps using argc and argv for as long as it lives, so they are members
  // declared ahead of it and not temporaries.
  int argc_ = 1;
  char name_[16] = "view_live_test";
  char* argv_[1] = {name_};
  QCoreApplication app_{argc_, argv_};
  std::unique_ptr<qoemu::Emulator> emulator_;
  SharedTestData data;
  NullViewLog log;
  FakeTestConfigPage testPage;
  ThreadNotingPage page;
  ThreadNotingWindows windows;
  testing::FakeLiveMonitor monitor{0};  // no rows: nothing is written
  ServerEventDecoder decoder{data, ViewServices{log, testPage, page, windows, monitor}};
  ServerEventPump pump{decoder};
};

TEST_F(ViewWithLibrary, PortTableLinkStatesAndLockReportsReachTheViewData) {
  // The fixture creates the application on this same thread, so this is the id that every page and
  // window call must show.
  const std::thread::id gui = std::this_thread::get_id();
  ASSERT_NO_FATAL_FAILURE(ConnectAndTakeThePortTable());
  {
    auto lock = data.Lock();
    ASSERT_EQ(data.Port_Info.size(), 2u);
    EXPECT_EQ(AddressOf(data.Port_Info[0]), (PortAddress{1, 2, 1}));
    EXPECT_EQ(AddressOf(data.Port_Info[1]), (PortAddress{1, 2, 2}));
    EXPECT_EQ(data.ChassisIdList[0], 1);
    EXPECT_EQ(data.FreePortCounts[0], 2);
  }
  // Two ports give three rows, one more than the table has entries.
  EXPECT_EQ(page.gridRows, 3);

  const auto clients = emulator_->ClientIds();
  ASSERT_EQ(clients.size(), 1u);
  ASSERT_TRUE(emulator_->SendPacket(clients[0], qoemu::Channel::kReceive, LinkStatusPacket({1, 2, 1}, 9)));
  ASSERT_TRUE(emulator_->SendPacket(clients[0], qoemu::Channel::kReceive, LinkStatusPacket({1, 2, 2}, 255)));
  ASSERT_TRUE(PumpUntil([&] {
    // The lock is released at the end of each check, before PumpUntil handles events, so the
    // decoder can take it to store what arrives.
    auto lock = data.Lock();
    return data.Port_Info[0].LinkMode == 9 && data.Port_Info[1].LinkDown == 1;
  }));
  // Link code 9 sets more than the mode: the decoder also derives rate 2 and no auto-negotiation
  // from it.
  EXPECT_EQ(data.Port_Info[0].Rate, 2);
  EXPECT_EQ(data.Port_Info[0].autonegotiation, 0);

  // Ports held by another client show PortLocked 1, and free ones 0. The count of free ports
  // follows: 2 at first, 0 with both taken, 1 after port 2 is given back.
  emulator_->SetPortOwner({1, 2, 1}, qoemu::kPhantomClient);
  emulator_->SetPortOwner({1, 2, 2}, qoemu::kPhantomClient);
  ASSERT_TRUE(PumpUntil([&] {
    auto lock = data.Lock();
    return data.Port_Info[0].PortLocked == 1 && data.Port_Info[1].PortLocked == 1;
  }));
  EXPECT_EQ(data.FreePortCounts[0], 0);
  emulator_->SetPortOwner({1, 2, 2}, qoemu::kNoOwner);
  ASSERT_TRUE(PumpUntil([&] {
    auto lock = data.Lock();
    return data.Port_Info[1].PortLocked == 0;
  }));
  EXPECT_EQ(data.FreePortCounts[0], 1);

  // With an empty list the loop below would pass without checking anything.
  ASSERT_FALSE(page.threads.empty());
  // Two ports taken and one released make three reports.
  ASSERT_EQ(windows.threads.size(), 3u);
  for (const auto& id : page.threads) EXPECT_EQ(id, gui);
  for (const auto& id : windows.threads) EXPECT_EQ(id, gui);
}

TEST_F(ViewWithLibrary, ReservedPortsAreLockedAndConfiguredThroughTheLibrary) {
  ASSERT_NO_FATAL_FAILURE(ConnectAndTakeThePortTable());

  // Slot 2, ports 1 and 2: bits 0 and 1 of the first mask word.
  EXPECT_NE(Qo_LockPortStatus(1, 0x3, 0, 0, 0) & 0xFFFF, 0u);
  // A port locked by this client shows 2, unlike the 1 that another client's lock gives in the
  // test above. Either way it no longer counts as free.
  ASSERT_TRUE(PumpUntil([&] {
    auto lock = data.Lock();
    return data.Port_Info[0].PortLocked == 2 && data.Port_Info[1].PortLocked == 2;
  }));
  EXPECT_EQ(data.FreePortCounts[0], 0);
  {
    // The lock ends with this block, before ConfigureReservedPorts is called on the same data.
    auto lock = data.Lock();
    for (PortInfo_T& p : data.Port_Info) p.SelectedForTest = 1;
  }
  QoApiViewHardware hardware;
  ConfigureReservedPorts(data, hardware, log);
  // The link replies come back through the callback: 1G, full duplex, auto-negotiated.
  ASSERT_TRUE(PumpUntil([&] {
    auto lock = data.Lock();
    return data.Port_Info[0].LinkMode == 11 && data.Port_Info[1].LinkMode == 11;
  }));
  const auto configs = emulator_->recorder().Matching(qoemu::WithCommand(wire::cmd::kPortConfig));
  // One configuration packet per selected port, in the order of the port table.
  ASSERT_EQ(configs.size(), 2u);
  EXPECT_EQ(configs[0].bytes[wire::offset::kSlot], 2);
  EXPECT_EQ(configs[1].bytes[wire::offset::kPort], 2);
}

}  // namespace
}  // namespace qo::view
