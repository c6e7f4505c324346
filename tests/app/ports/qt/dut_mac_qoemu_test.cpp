// The protocol grid's DUT MAC look-up through the real library against the emulator: the
// page, the receive callback's decoder and the look-up's binding as the program puts them
// together, the device answering ARP for its address.
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "fake_live_monitor.h"
#include "fake_test_page.h"
#include "page_fixture.h"
#include "ports/view/dut_mac_binding.h"
#include "qo/platform/timing.h"
#include "qo/wire/byte_order.h"
#include "qo/wire/protocol.h"
#include "qoapi.h"
#include "qoemu/emulator.h"
#include "tshark.h"
#include "view/qt/qoapi_view_hardware.h"
#include "view/qt/server_event_pump.h"
#include "state/port_lists.h"

namespace qo::ports::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

const qoemu::MacAddress kDeviceMac{0x02, 0x00, 0x5E, 0x10, 0x20, 0x30};
const QString kDeviceMacText = "02-00-5E-10-20-30";
// The emulated device takes this address and the ports use it as their gateway, so the device is
// the one to answer their ARP requests.
const model::IPv4Addr kGateway{{192, 168, 9, 254}};
constexpr int kPorts = 4;

// Waits by running the Qt event loop instead of sleeping, so queued events are still delivered to
// the page. The loop body comes first, so even 0 ms handles events once.
void PumpFor(double ms) {
  QElapsedTimer timer;
  timer.start();
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  } while (static_cast<double>(timer.elapsed()) < ms);
}

// Checks the condition before each round of events and returns false on time-out, so a caller has
// to assert the result. The condition runs on this thread between rounds and may take the data
// lock, as long as it releases it before returning.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// The program's windows hand every message the decoder passes on to the look-up.
class LookUpWindows final : public view::NullViewWindows {
 public:
  void MacLookupReceive(std::span<const std::uint8_t> message) override {
    QoAPI_GetMAC_Receiver(message.data(), message.size());
  }
};

// Answers the page's dialogs without a user and sends GetDutMac to the real look-up. `lookup` is
// not owned and must be set before a cell is clicked.
class LookUpDialogs final : public PortSettingsDialogs {
 public:
  model::MacAddr GetDutMac(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                           const model::IPv4Addr& gateway) override {
    return lookup->Find(chassis, slot, port, gateway);
  }
  // Indices into the port list, one for each of the kPorts ports, so Get All covers them all.
  std::optional<std::vector<int>> ChoosePorts() override { return std::vector<int>{0, 1, 2, 3}; }
  void ShowMessage(const QString&) override {}
  bool Confirm(const QString&, const QString&) override { return true; }
  // Counted because Get All reports its end through the status window; the test waits for this to
  // reach 1.
  void StatusClose() override { ++statusClosed; }
  ViewDutMacLookup* lookup = nullptr;
  int statusClosed = 0;
};

// Takes PageProxy and the base class but does not call Build, so the base's page and decoder stay
// null. Tests here must use the members with a trailing underscore.
class DutMacAgainstEmulator : public PageFixture {
 protected:
  void SetUp() override {
    EnsureApplication();
    qoemu::ChassisConfig chassis = qoemu::MakeChassis(1, 49, {{2, 54, kPorts}});
    chassis.device.mac = kDeviceMac;
    chassis.device.ipv4 = kGateway.bytes;
    emulator_ = std::make_unique<qoemu::Emulator>(chassis);
    std::string error;
    ASSERT_TRUE(emulator_->Start(&error)) << error;
    std::string list;
    // Joins the emulator's discovery ports with commas for the environment variable, which is set
    // before the library connects.
    for (std::uint16_t p : emulator_->DiscoveryPorts()) list += (list.empty() ? "" : ",") + std::to_string(p);
    ::setenv("QO_DISCOVERY_PORTS", list.c_str(), 1);

    testPage_.protocol = model::kLayer3IPv4;
    protocolRecords_.protocol = model::kLayer3IPv4;
    // Decoder and page need each other: the page's callback calls the decoder, and the decoder
    // calls the page. The proxy breaks the circle, but its target is null until the page exists,
    // so no message may be decoded before that. Connecting comes later for this reason.
    decoder_ = std::make_unique<view::ServerEventDecoder>(
        data_, view::ViewServices{log_, testPage_, pageProxy_, windows_, monitor_});
    page_ = std::make_unique<CRFC2544PortSettingDlg>(PortSettingsServices{
        data_, log_, hardware_, dialogs_, protocolRecords_,
        [this](const std::uint8_t* message, std::size_t length) { decoder_->OnServerMessage(message, length); }});
    pageProxy_.target = page_.get();
    // The wait function the look-up calls while it is waiting for an answer. A report in inject_
    // is sent at the first wait, when the request is already under way, and then cleared so that
    // it goes out once.
    lookup_ = std::make_unique<ViewDutMacLookup>(data_, hardware_, [this](double ms) {
      if (inject_) {
        ASSERT_TRUE(emulator_->SendPacket(clientId_, qoemu::Channel::kReceive, *inject_));
        inject_.reset();
      }
      PumpFor(ms);
    });
    dialogs_.lookup = lookup_.get();
    pump_ = std::make_unique<view::ServerEventPump>(*decoder_);

    std::uint32_t connected = 0;
    // Tries up to five times; 1 is the value for success.
    for (int attempt = 0; attempt < 5 && connected != 1; ++attempt) connected = Qo_SYS_ConnectToServer("127.0.0.1");
    ASSERT_EQ(connected, 1u);
    ASSERT_TRUE(PumpUntil([&] { return data_.QueryAckReceived != 0; }));
    // Exactly one client must be known, as its id is used both to own the ports and to address
    // injected reports.
    ASSERT_EQ(emulator_->ClientIds().size(), 1u);
    clientId_ = emulator_->ClientIds()[0];
    {
      // The block ends before the wait below, whose condition takes the same lock again.
      auto lock = data_.Lock();
      ASSERT_EQ(data_.Port_Info.size(), static_cast<std::size_t>(kPorts));
      for (std::size_t i = 0; i < data_.Port_Info.size(); ++i) {
        model::PortInfo_T& p = data_.Port_Info[i];
        emulator_->SetPortOwner({p.Chassis_ID, p.Board_ID, p.Port_ID}, clientId_);
        p.SelectedForTest = 1;
        p.Addr_IPv4 = {{192, 168, 9, static_cast<std::uint8_t>(10 + i)}};
        p.Gateway_IPv4 = kGateway;
      }
    }
    // The library sends to held ports only: wait for the lock reports.
    ASSERT_TRUE(PumpUntil([&] {
      auto lock = data_.Lock();
      return std::all_of(data_.Port_Info.begin(), data_.Port_Info.end(), [](const auto& p) { return p.PortLocked != 0; });
    }));
    page_->SetPortGridRowCounts(kPorts);
    page_->ReloadPorts();
    view::FillPortGrids(data_, model::kLayer3IPv4, page_->ProtocolGrid(), *page_);
    // Rows count from 1 here because row 0 holds the Get All button.
    for (int i = 1; i <= kPorts; ++i) page_->SetProtocolRowHeight(i, 20);
    page_->ProtocolGrid().ApplyProtocol(model::kLayer3IPv4);
    page_->resize(900, 500);
    page_->show();
    page_->Tabs()->setCurrentIndex(1);
    ASSERT_EQ(page_->ProtocolTabShown(), 1);
  }

  // The pump goes first so that nothing more reaches the decoder, then the library is shut down
  // while the emulator still runs. The objects the page and the look-up refer to are fixture
  // members and outlive both.
  void TearDown() override {
    pump_.reset();
    Qo_SYS_TerminateProcess();
    lookup_.reset();
    page_.reset();
    emulator_.reset();
  }

  // Presses the button in a DUT MAC cell by sending the grid the notification a real click causes.
  // For a port's row the look-up is over when this returns; for row 0 the caller has to wait until
  // the status window closes.
  void Click(int row) {
    auto& grid = page_->ProtocolGrid();
    grid.OnCellTypeNotify(grid.ButtonCellTypeIndex(), kPColDutMac, row, shell::kButtonClick, {});
  }
  QString MacCell(int row) { return page_->ProtocolGrid().Model().QuickGetText(kPColDutMac, row); }

  // Starts from the device's present settings and changes the address alone, so its MAC stays the
  // one the tests expect.
  void SetDeviceAddress(const std::array<std::uint8_t, 4>& address) {
    qoemu::DeviceSettings device = emulator_->DeviceConfig();
    device.ipv4 = address;
    std::string error;
    ASSERT_TRUE(emulator_->SetDevice(device, &error)) << error;
  }

  // A captured-packet report of port 2/`port` holding an ARP reply from `senderIp` to port 2/1.
  Bytes ReplyReport(std::uint8_t port, const model::IPv4Addr& senderIp) {
    // Copied under the lock, so the frame can be built without holding it.
    model::PortInfo_T asker;
    {
      auto lock = data_.Lock();
      asker = data_.Port_Info[0];
    }
    // An Ethernet header to the asking port, then the ARP body: type 0806, Ethernet and IPv4 with
    // address lengths 6 and 4, operation 2 for a reply, then sender and target addresses.
    Bytes frame(asker.SMAC.bytes.begin(), asker.SMAC.bytes.end());
    frame.insert(frame.end(), kDeviceMac.begin(), kDeviceMac.end());
    frame.insert(frame.end(), {0x08, 0x06, 0, 1, 0x08, 0x00, 6, 4, 0, 2});
    frame.insert(frame.end(), kDeviceMac.begin(), kDeviceMac.end());
    frame.insert(frame.end(), senderIp.bytes.begin(), senderIp.bytes.end());
    frame.insert(frame.end(), asker.SMAC.bytes.begin(), asker.SMAC.bytes.end());
    frame.insert(frame.end(), asker.Addr_IPv4.bytes.begin(), asker.Addr_IPv4.bytes.end());
    // Header and ARP body make 14 + 28 = 42 bytes; zeros fill the frame up to 60, the shortest
    // Ethernet frame without its checksum.
    frame.resize(60, 0);
    // The frame starts at byte 40 of the report, so a 60-byte frame gives 100 bytes in all.
    Bytes report(40 + frame.size(), 0);
    std::copy(frame.begin(), frame.end(), report.begin() + 40);
    wire::PutU16BE(report.data() + wire::offset::kCmd, 0x0200);
    wire::PutU16BE(report.data() + wire::offset::kCardType, 54);
    wire::PutU16BE(report.data() + wire::offset::kChassis, asker.Chassis_ID);
    report[wire::offset::kSlot] = asker.Board_ID;
    // Just the reporting port follows the parameter. The frame inside is still addressed to port
    // 1, so the wrong-port case differs in this one byte.
    report[wire::offset::kPort] = port;
    const auto length = static_cast<std::uint16_t>(frame.size());
    // The frame length is copied in the machine's own byte order, unlike the big-endian fields
    // above.
    std::memcpy(report.data() + 24, &length, sizeof length);
    // Comes last, over the complete report. Code that changes the bytes afterwards has to call it
    // again, as the malformed case does.
    wire::FinalizeForSend(report.data(), static_cast<std::uint32_t>(report.size()));
    return report;
  }

  std::unique_ptr<qoemu::Emulator> emulator_;
  std::uint16_t clientId_ = 0;
  view::SharedTestData data_;
  RecordingLog log_;
  view::QoApiViewHardware hardware_;
  LookUpDialogs dialogs_;
  TestProtocolRecords protocolRecords_;
  view::FakeTestConfigPage testPage_;
  LookUpWindows windows_;
  view::testing::FakeLiveMonitor monitor_{0};
  PageProxy pageProxy_;
  std::unique_ptr<view::ServerEventDecoder> decoder_;
  std::unique_ptr<CRFC2544PortSettingDlg> page_;
  std::unique_ptr<ViewDutMacLookup> lookup_;
  std::unique_ptr<view::ServerEventPump> pump_;
  std::optional<Bytes> inject_;
};

TEST_F(DutMacAgainstEmulator, GetAllShowsTheDevicesMacOnEveryPortAndTheCaptureReadsAsArp) {
  // Without tshark the grid is still checked, and the test then ends as skipped.
  const std::string tshark = qoemu::test::FindTshark();
  // Must be a writable array, as mkdtemp replaces the X characters in place.
  char dir[] = "/tmp/qo_dutmac_XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/arp.pcap";
  ASSERT_TRUE(emulator_->SetCaptureFile(file));
  Click(0);  // Get All: every port the port choice offers
  ASSERT_TRUE(PumpUntil([&] { return dialogs_.statusClosed == 1; }));
  for (int row = 1; row <= kPorts; ++row) EXPECT_EQ(MacCell(row), kDeviceMacText) << "row " << row;
  emulator_->SetCaptureFile("");
  if (!tshark.empty()) {
    const auto lines = qoemu::test::Tshark(tshark, file,
                                           "-T fields -e arp.opcode -e arp.src.proto_ipv4 -e arp.dst.proto_ipv4 "
                                           "-e _ws.malformed -e _ws.expert.severity");
    // Each request is followed by its reply (a slow answer may have the request sent again).
    ASSERT_GE(lines.size(), 2u * kPorts);
    // An even count keeps lines[i + 1] inside the list in the loop below.
    ASSERT_EQ(lines.size() % 2, 0u);
    // A set, so a request sent twice by the same port counts once.
    std::set<std::string> asked;
    for (std::size_t i = 0; i < lines.size(); i += 2) {
      SCOPED_TRACE(lines[i] + " / " + lines[i + 1]);
      // The fields follow the -e options: 0 is the operation, 1 the sender's address, 2 the
      // target's, 3 the malformed mark and 4 the severity.
      const auto request = qoemu::test::TsharkFields(lines[i], 5);
      const auto reply = qoemu::test::TsharkFields(lines[i + 1], 5);
      asked.insert(request[1]);
      EXPECT_EQ(request[0], "1");
      EXPECT_EQ(request[2], "192.168.9.254");
      EXPECT_EQ(reply[0], "2");
      EXPECT_EQ(reply[1], "192.168.9.254");
      EXPECT_EQ(reply[2], request[1]);
      for (const auto* f : {&request, &reply}) {
        EXPECT_TRUE((*f)[3].empty());
        EXPECT_TRUE(qoemu::test::NoExpertError((*f)[4]));
      }
    }
    EXPECT_EQ(asked, (std::set<std::string>{"192.168.9.10", "192.168.9.11", "192.168.9.12", "192.168.9.13"}));
  }
  ::unlink(file.c_str());
  ::rmdir(dir);
  // Stands at the end because it leaves the test; the temporary file and directory are gone by
  // then.
  if (tshark.empty()) GTEST_SKIP() << "tshark is not installed: the capture file was not read";
}

TEST_F(DutMacAgainstEmulator, ASilentDeviceGivesNotFoundAfterTheTimeOut) {
  SetDeviceAddress({192, 168, 9, 1});
  QElapsedTimer timer;
  timer.start();
  Click(2);
  // elapsed() counts whole milliseconds, so one is added to keep a wait of just the right length
  // from failing.
  EXPECT_GE(timer.elapsed() + 1, static_cast<qint64>(Timing::kArpGiveUp.Ms()));
  EXPECT_EQ(MacCell(2), "n/a");
  // The same port finds the device once it answers for the gateway.
  SetDeviceAddress(kGateway.bytes);
  // Shows that an earlier failure is not remembered for the port: the second click asks again.
  Click(2);
  EXPECT_EQ(MacCell(2), kDeviceMacText);
}

TEST_F(DutMacAgainstEmulator, OnlyTheGatewaysWellFormedReplyOnTheAskedPortCounts) {
  SetDeviceAddress({});  // the device stays silent; the test's reports are the only answers
  struct Case {
    const char* name;
    std::function<Bytes()> report;
    bool found;
  };
  const Case cases[] = {
      {"the gateway's reply", [&] { return ReplyReport(1, kGateway); }, true},
      {"another sender", [&] { return ReplyReport(1, {{192, 168, 9, 77}}); }, false},
      {"another port", [&] { return ReplyReport(2, kGateway); }, false},
      {"a malformed frame",
       [&] {
         // Cuts the frame to 30 bytes, fewer than the 42 an ARP reply needs. The length field and
         // the final step are redone to match, so the frame's own shortness is the one thing wrong
         // with the report.
         Bytes r = ReplyReport(1, kGateway);
         r.resize(40 + 30);
         const std::uint16_t length = 30;
         std::memcpy(r.data() + 24, &length, sizeof length);
         wire::FinalizeForSend(r.data(), static_cast<std::uint32_t>(r.size()));
         return r;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    inject_ = c.report();
    // Row 1 is port 1, the port the accepted report names.
    Click(1);
    EXPECT_FALSE(inject_.has_value()) << "the report was sent during the look-up";
    EXPECT_EQ(MacCell(1), c.found ? kDeviceMacText : QString("n/a"));
    // Clears the cell, so a MAC found in one case cannot be taken for the result of the next.
    page_->ProtocolGrid().Model().QuickSetText(kPColDutMac, 1, "n/a");
  }
}

TEST_F(DutMacAgainstEmulator, APortWithoutAddressOrGatewayAsksNothing) {
  {
    // Port_Info[2] is port 3, left without an address of its own, and Port_Info[3] is port 4, left
    // without a gateway. The block gives the lock back before the look-up runs.
    auto lock = data_.Lock();
    data_.Port_Info[2].Addr_IPv4 = {};
    data_.Port_Info[3].Gateway_IPv4 = {};
  }
  // An empty result means there is no request to send. The three calls cover a port without an
  // address, an empty gateway and a slot with no ports; the clicks below take the same cases
  // through the page.
  EXPECT_FALSE(lookup_->QueryFor(1, 2, 3, kGateway.bytes).has_value());
  EXPECT_FALSE(lookup_->QueryFor(1, 2, 4, {}).has_value());
  EXPECT_FALSE(lookup_->QueryFor(1, 9, 1, kGateway.bytes).has_value()) << "no such port";
  Click(3);
  Click(4);
  EXPECT_EQ(MacCell(3), "n/a");
  EXPECT_EQ(MacCell(4), "n/a");
}

}  // namespace
}  // namespace qo::ports::test
