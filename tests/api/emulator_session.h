/*
 * Runs the library against an in-process emulator. SetUp starts the emulator before it publishes
 * the discovery ports, since they are read from the running emulator, then initialises the
 * library, connects and pumps until the port table has arrived. TearDown ends the library before
 * it destroys the emulator.
 */
#pragma once
// The library connected to an emulator on ephemeral loopback ports, for integration tests.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "core_state.h"
#include "qo/platform/timing.h"
#include "qoapi.h"
#include "qoemu/emulator.h"

namespace qo::test {

// Ports 5001 and 5002 would give the list "5001,5002"; an earlier session's list is overwritten.
inline void PointDiscoveryAt(const qoemu::Emulator& emulator) {
  std::string list;
  for (std::uint16_t p : emulator.DiscoveryPorts()) list += (list.empty() ? "" : ",") + std::to_string(p);
  ::setenv("QO_DISCOVERY_PORTS", list.c_str(), 1);
}

// Connects; a discovery answer lost on a loaded machine (result 8) is asked for again.
inline std::uint32_t ConnectToEmulator() {
  std::uint32_t result = 0;
  // Any result but 8 ends the loop at once, failures included; after five lost answers the caller
  // gets 8.
  for (int attempt = 0; attempt < 5; ++attempt) {
    result = Qo_SYS_ConnectToServer("127.0.0.1");
    if (result != 8) break;
  }
  return result;
}

// Pumps the owner thread until the predicate holds.
template <typename Predicate>
bool PumpUntil(Predicate p, int timeoutMs = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!p()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Qo_SYS_Sleep(2);
  }
  return true;
}

class EmulatorSession : public ::testing::Test {
 protected:
  static constexpr double kScale = 0.1;

  // A derived fixture overrides this to test against another chassis; SetUp calls it once.
  virtual qoemu::ChassisConfig Chassis() const { return qoemu::MakeChassis(1, 49, {{2, 54, 4}}); }

  void SetUp() override {
    qo::platform::SetTimeScale(kScale);
    emulator_ = std::make_unique<qoemu::Emulator>(Chassis());
    std::string error;
    ASSERT_TRUE(emulator_->Start(&error)) << error;
    PointDiscoveryAt(*emulator_);
    Qo_SYS_Init(nullptr, 255);
    ASSERT_EQ(ConnectToEmulator(), 1u);
    ASSERT_TRUE(PumpUntil([] { return qo::api::Core().tableReceived.load(); }));
  }
  void TearDown() override {
    Qo_SYS_TerminateProcess();
    emulator_.reset();
  }
  // The port must be in the table: an index of -1 would be cast to a huge one.
  qo::api::PortRecord& Port(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
    return qo::api::Core().ports[static_cast<std::size_t>(qo::api::Core().ports.FindPortIndex(chassis, slot, port))];
  }

  std::unique_ptr<qoemu::Emulator> emulator_;
};

}  // namespace qo::test
