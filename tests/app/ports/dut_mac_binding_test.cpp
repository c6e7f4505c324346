// The program's DUT MAC look-up over the view's hardware calls and the ports' records.
#include "ports/view/dut_mac_binding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "qo/model/port_helpers.h"

namespace qo::ports {
namespace {

// Records the capture and send calls; no device answers.
class CallRecordingHardware final : public view::ViewHardware {
 public:
  // The fixed answer 1 counts as success: the binding goes on from StartRxCapture to sending. No
  // report is ever fed back, so a look-up on this fake runs until it gives up.
  std::uint32_t LinkStatus(std::uint16_t, std::uint8_t, std::uint8_t) override { return 1; }
  std::uint32_t PortConfig(std::uint16_t, std::uint8_t, std::uint8_t, const view::PortConfigRecord&) override {
    return 1;
  }
  std::uint32_t StartRxCapture(std::uint16_t, std::uint8_t, std::uint8_t p) override {
    calls.push_back("start " + std::to_string(p));
    return 1;
  }
  std::uint32_t StopRxCapture(std::uint16_t, std::uint8_t, std::uint8_t p) override {
    calls.push_back("stop " + std::to_string(p));
    return 1;
  }
  std::uint32_t NICModeSend(std::uint16_t, std::uint8_t, std::uint8_t p, std::span<const std::uint8_t> frame) override {
    calls.push_back("send " + std::to_string(p));
    // The span only borrows the caller's bytes, so the frame is copied to be compared after the
    // look-up has ended.
    frames.emplace_back(frame.begin(), frame.end());
    return 1;
  }
  std::vector<std::string> calls;
  std::vector<std::vector<std::uint8_t>> frames;
};

class DutMacBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    // Records for 1/3/1 and 1/3/2 end their MAC and their IPv4 address in the port number, so a
    // request's bytes show which port it was built for.
    for (std::uint8_t port : {1, 2}) {
      auto record = model::NewPortRecord({1, 3, port, 54, 2}, model::kLayer3IPv4);
      ASSERT_TRUE(record.has_value());
      record->SMAC = {{0x06, 0xD4, 0xB1, 0x01, 0x03, port}};
      record->Addr_IPv4 = {{10, 0, 0, port}};
      data.Port_Info.push_back(*record);
    }
  }
  view::SharedTestData data;
  CallRecordingHardware hardware;
  // Milliseconds handed to the wait callback. The callback only notes them, so no case really
  // sleeps.
  std::vector<double> waits;
};

TEST_F(DutMacBinding, DemoAnswersAfterItsWaitWithoutTouchingTheChassis) {
  data.DemoMode = 1;
  ViewDutMacLookup lookup(data, hardware, [&](double ms) { waits.push_back(ms); });
  const model::MacAddr mac = lookup.Find(1, 3, 1, {{10, 0, 0, 254}});
  EXPECT_EQ(mac.ToString(1), "06-D4-B1-FF-EE-DD");
  // Comparing the whole vector demands exactly one wait, not just a total of the right length.
  EXPECT_EQ(waits, std::vector<double>{static_cast<double>(Timing::kDemoDutMacWait.Ms())});
  EXPECT_TRUE(hardware.calls.empty());
}

TEST_F(DutMacBinding, AsksFromThePortsOwnAddressesThroughCaptureAndRawSends) {
  const IPv4Address gateway{10, 0, 0, 254};
  ArpQuery expected;
  expected.chassis = 1;
  expected.slot = 3;
  expected.port = 2;
  expected.portMac = {0x06, 0xD4, 0xB1, 0x01, 0x03, 2};
  expected.portIp = {10, 0, 0, 2};
  expected.gateway = gateway;
  ViewDutMacLookup lookup(data, hardware, [&](double ms) { waits.push_back(ms); });
  const model::MacAddr mac = lookup.Find(1, 3, 2, {gateway});
  EXPECT_EQ(mac, model::MacAddr{}) << "no device answered";
  // Three calls are the least a full pass can make: the start, one send and the stop. Checking
  // front and back then pins capture as enclosing the sends.
  ASSERT_GE(hardware.calls.size(), 3u);
  EXPECT_EQ(hardware.calls.front(), "start 2");
  EXPECT_EQ(hardware.calls.back(), "stop 2");
  ASSERT_FALSE(hardware.frames.empty());
  EXPECT_EQ(hardware.frames.front(), BuildArpRequest(expected));
  EXPECT_FALSE(waits.empty());

  // A port the records do not know, or one without an address, asks nothing.
  hardware.calls.clear();
  // Port_Info[0] is port 1/3/1. It loses its address after the look-up was built, so Find has to
  // read the records afresh each time.
  data.Port_Info[0].Addr_IPv4 = {};
  EXPECT_EQ(lookup.Find(1, 3, 1, {gateway}), model::MacAddr{});
  EXPECT_EQ(lookup.Find(1, 4, 1, {gateway}), model::MacAddr{});
  // Port 2 still has its address here; the all-zero gateway alone stops the request.
  EXPECT_EQ(lookup.Find(1, 3, 2, {}), model::MacAddr{});
  EXPECT_TRUE(hardware.calls.empty());
}

TEST_F(DutMacBinding, ALookUpAskedDuringAnotherFindsNothingAndTheEndUnbinds) {
  // The optional lets the callback name the look-up before it is constructed, and lets reset() end
  // it while the fixture's hardware lives on.
  std::optional<ViewDutMacLookup> lookup;
  model::MacAddr nested;
  // A non-zero fill, so an all-zero result proves that the nested Find really returned and was
  // assigned.
  nested.bytes.fill(0x77);
  bool asked = false;
  lookup.emplace(data, hardware, [&](double) {
    // The callback runs at each wait of the outer look-up; without this guard it would ask again
    // every time.
    if (asked) return;
    asked = true;
    nested = lookup->Find(1, 3, 1, {{10, 0, 0, 254}});
  });
  lookup->Find(1, 3, 2, {{10, 0, 0, 254}});
  EXPECT_TRUE(asked);
  EXPECT_EQ(nested, model::MacAddr{});
  // The nested call is turned away before it reaches the hardware, so port 1 never starts a
  // capture.
  EXPECT_EQ(std::count(hardware.calls.begin(), hardware.calls.end(), "start 1"), 0);
  lookup.reset();
  hardware.calls.clear();
  std::uint8_t result[6] = {1, 1, 1, 1, 1, 1};
  // 0xFE00000A holds the address bytes in stored order: on a little-endian machine 0A 00 00 FE,
  // which is 10.0.0.254. The return value 1 means that no address was found.
  EXPECT_EQ(QoAPI_GetMAC(1, 3, 2, 0xFE00000A, result), 1u);
  EXPECT_TRUE(hardware.calls.empty()) << "no binding after the look-up's end";
}

}  // namespace
}  // namespace qo::ports
