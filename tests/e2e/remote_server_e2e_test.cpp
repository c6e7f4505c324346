// A chassis server reached over the network: the emulator bound to every address, reached
// through this machine's own non-loopback address by the library and by the program's Remote
// choice. Where CTest runs it as root it runs in a network of its own (tests/private_network.sh),
// so that the broadcast search never leaves the machine.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "qo/platform/timing.h"
#include "qo/shell/main_frame.h"
#include "qo/shell/wait_with_pump.h"
#include "qo/wire/local_addresses.h"
#include "qoapi.h"
#include "qoemu/emulator.h"
#include "view/startup/qt/startup_program.h"

namespace qo::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The first up non-loopback IPv4 address of this machine, as the system lists them.
std::optional<std::string> NetworkAddress() {
  std::vector<wire::LocalIPv4Address> all;
  if (!wire::ListLocalIPv4Addresses(all)) return std::nullopt;
  const std::vector<std::uint32_t> reachable = wire::ReachableAddresses(all);
  if (reachable.empty()) return std::nullopt;
  return wire::FormatDottedIPv4(reachable.front());
}

bool IsOwnAddress(std::uint32_t address) {
  std::vector<wire::LocalIPv4Address> all;
  wire::ListLocalIPv4Addresses(all);
  for (const auto& local : all) {
    if (local.address == address) return true;
  }
  return false;
}

bool InPrivateNetwork() {
  const char* flag = std::getenv("QO_PRIVATE_NETWORK");
  return flag != nullptr && std::string(flag) == "1";
}

void UseDiscoveryPort(std::uint16_t port) { ::setenv("QO_DISCOVERY_PORTS", std::to_string(port).c_str(), 1); }

#define REQUIRE_NETWORK_ADDRESS()                                                              \
  if (!address_) GTEST_SKIP() << "this machine has no up non-loopback IPv4 interface";

// The emulator on 0.0.0.0 in this process.
class RemoteServer : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    address_ = NetworkAddress();
    qoemu::EmulatorOptions options;
    options.bind_address = "0.0.0.0";
    emulator_ = std::make_unique<qoemu::Emulator>(qoemu::MakeChassis(1, 49, {{2, 54, 4}}), options);
    std::string error;
    ASSERT_TRUE(emulator_->Start(&error)) << error;
    UseDiscoveryPort(emulator_->DiscoveryPorts().front());
  }
  void TearDown() override {
    Qo_SYS_TerminateProcess();
    emulator_.reset();
  }
  // A discovery answer lost on a loaded machine (result 8) is asked for again.
  static std::uint32_t Connect(const std::string& server) {
    std::uint32_t result = 8;
    for (int attempt = 0; attempt < 5 && result == 8; ++attempt) result = Qo_SYS_ConnectToServer(server.c_str());
    return result;
  }
  bool WaitForClients(std::size_t count) {
    return PumpUntil([&] { return emulator_->ClientIds().size() == count; });
  }

  std::optional<std::string> address_;
  std::unique_ptr<qoemu::Emulator> emulator_;
};

TEST_F(RemoteServer, TheLibraryConnectsThroughTheNetworkAddress) {
  REQUIRE_NETWORK_ADDRESS();
  Qo_SYS_Init(nullptr, 255);
  QO_SYS_PKT_SERVERINFO_T info{};
  int found = 0;
  for (int attempt = 0; attempt < 5 && found == 0; ++attempt) found = Qo_SYS_GetQoServerInfo(address_->c_str(), &info);
  ASSERT_EQ(found, 1) << *address_;
  EXPECT_EQ(info.command_port, emulator_->CommandPort());
  EXPECT_EQ(info.receive_port, emulator_->ReceivePort());

  ASSERT_EQ(Connect(*address_), 1u) << *address_;
  ASSERT_TRUE(WaitForClients(1));
  // A command round trip: the client count asks and waits for the server's answer.
  EXPECT_EQ(Qo_SYS_QueryNumOfClient(), 1u);
}

TEST_F(RemoteServer, LoopbackStillConnects) {
  Qo_SYS_Init(nullptr, 255);
  ASSERT_EQ(Connect("127.0.0.1"), 1u);
  ASSERT_TRUE(WaitForClients(1));
  EXPECT_EQ(Qo_SYS_QueryNumOfClient(), 1u);
}

TEST_F(RemoteServer, TheBroadcastSearchFindsAnAddressOfThisMachine) {
  REQUIRE_NETWORK_ADDRESS();
  if (!InPrivateNetwork()) GTEST_SKIP() << "the broadcast would leave this machine; CTest runs this as root in a network of its own";
  Qo_SYS_Init(nullptr, 255);
  std::uint32_t found = 0;
  for (int attempt = 0; attempt < 5 && found == 0; ++attempt) found = Qo_SYS_FindQoServer();
  ASSERT_NE(found, 0u);
  EXPECT_TRUE(IsOwnAddress(found)) << wire::FormatDottedIPv4(found);
  // The ports of that answer serve the next connect.
  ASSERT_EQ(Connect(wire::FormatDottedIPv4(found)), 1u);
  EXPECT_TRUE(WaitForClients(1));
}

TEST_F(RemoteServer, NoServerListeningGivesEightWithinTheProbeTime) {
  REQUIRE_NETWORK_ADDRESS();
  Qo_SYS_Init(nullptr, 255);
  // A discovery port where nothing listens, on this machine's own address.
  UseDiscoveryPort(FreeUdpPort());
  std::vector<wire::LocalIPv4Address> all;
  wire::ListLocalIPv4Addresses(all);
  const std::size_t sources = wire::ProbeSourceAddresses(all).size();
  // About 450 ms for each address probed from, scaled, with room for a loaded machine.
  const auto bound = std::chrono::milliseconds(static_cast<long>(sources * platform::ScaledMs(450)) + 1000);
  const auto start = Clock::now();
  EXPECT_EQ(Qo_SYS_ConnectToServer(address_->c_str()), 8u);
  EXPECT_LT(Clock::now() - start, bound);
  EXPECT_TRUE(emulator_->ClientIds().empty());
}

// The program with Remote and the machine's own address typed in.
TEST_F(RemoteServer, TheProgramReachesThePopulatedMainWindowThroughRemote) {
  REQUIRE_NETWORK_ADDRESS();
  shell::CMainFrame frame;
  const auto noServers = [] { return std::vector<view::DiscoveredServer>{}; };
  auto program = std::make_unique<view::StartupProgram>(frame, noServers);
  const std::string address = *address_;
  ModalDriver driver(
      [address](view::CConnectServerDlg& d) {
        d.RemoteButton()->click();
        d.ServerList()->setEditText(QString::fromStdString(address));
        d.ConnectButton()->click();
      },
      true);
  const view::StartupOutcome outcome = program->Start();
  shell::WaitWithPump(100);  // late reports and the status bar's queued texts
  EXPECT_EQ(outcome, view::StartupOutcome::Ready);
  EXPECT_EQ(driver.demoOffers, 0) << driver.lastOfferText;
  EXPECT_EQ(program->Data().DemoMode, 0);
  EXPECT_EQ(program->Data().RemoteServer, 1);
  EXPECT_EQ(frame.PaneText(shell::CMainFrame::kPaneConnection), "Connected");
  // The chassis's ports fill the port grid (a heading row and four ports).
  EXPECT_EQ(program->View().PortSettingsPageWidget().PortGrid().Model().GetNumberRows(), 5);
  EXPECT_EQ(program->View().PortSettingsPageWidget().PortGrid().Model().QuickGetText(-1, 1), "(1,2,1)");
  EXPECT_EQ(emulator_->ClientIds().size(), 1u);
  program.reset();
}

}  // namespace
}  // namespace qo::e2e
