#pragma once
// An emulator on ephemeral loopback ports with a small chassis, and clients to talk to it.
#include <gtest/gtest.h>

#include <memory>

#include "qoemu/emulator.h"
#include "raw_client.h"

namespace qoemu::test {

inline constexpr std::uint16_t kChassis = 1;
inline constexpr PortAddress kController{kChassis, 1, 1};
inline constexpr PortAddress kPortA{kChassis, 2, 1};  // Kd487, cabled to kPortB
inline constexpr PortAddress kPortB{kChassis, 2, 2};
inline constexpr PortAddress kPortC{kChassis, 2, 3};
inline constexpr PortAddress kTenGig{kChassis, 3, 1};  // Kd667, 1 KB EEPROM
inline constexpr std::uint8_t kKd487 = 54;
inline constexpr std::uint8_t kKd667 = 88;
inline constexpr std::uint8_t kVz5S73 = 49;

inline ChassisConfig TestChassis() {
  ChassisConfig config = MakeChassis(kChassis, kVz5S73, {{2, kKd487, 4}, {3, kKd667, 2}});
  for (auto& p : config.ports) {
    if (p.address == kPortA) p.peer = kPortB;
    if (p.address == kPortB) p.peer = kPortA;
  }
  return config;
}

class EmulatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    emulator_ = std::make_unique<Emulator>(TestChassis());
    std::string error;
    ASSERT_TRUE(emulator_->Start(&error)) << error;
  }

  std::unique_ptr<RawClient> NewClient() {
    auto client = std::make_unique<RawClient>();
    EXPECT_TRUE(client->Connect(emulator_->CommandPort(), emulator_->ReceivePort()));
    return client;
  }

  // Locks ports of slot 2 for the client and reads its reports.
  void Lock(RawClient& client, std::vector<std::uint8_t> ports) {
    ASSERT_TRUE(client.SendCommand(Reservation(kChassis, 2, ports, 1, false)));
    for (std::size_t i = 0; i < ports.size(); ++i) {
      ASSERT_TRUE(client.receive.WaitForCommand(qo::wire::msg::kPortStatusReport));
    }
  }

  std::unique_ptr<Emulator> emulator_;
};

}  // namespace qoemu::test
