#pragma once
// The shared library, as an outside caller uses it, connected to an emulated chassis: one
// module of card type 54 in slot 2 with four ports, port 2 held by another client.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "library_client.h"
#include "qo/platform/timing.h"
#include "qoapi.h"
#include "qoemu/emulator.h"

namespace qo::test {

class HeldPortSession : public ::testing::Test {
 protected:
  void SetUp() override {
    qo::platform::SetTimeScale(0.1);
    qoemu::ChassisConfig chassis = qoemu::MakeChassis(1, 49, {{2, 54, 4}});
    for (auto& p : chassis.ports) {
      if (p.address == qoemu::PortAddress{1, 2, 2}) p.owner = qoemu::kPhantomClient;
    }
    emulator_ = std::make_unique<qoemu::Emulator>(chassis);
    std::string error;
    ASSERT_TRUE(emulator_->Start(&error)) << error;
    ASSERT_EQ(LibraryClient::Connect(*emulator_), 1u);
    ASSERT_TRUE(LibraryClient::PumpUntil([] { return !LibraryClient::Received(0x80FE).empty(); }));
  }
  void TearDown() override {
    Qo_SYS_TerminateProcess();
    emulator_.reset();
  }
  std::unique_ptr<qoemu::Emulator> emulator_;
};

}  // namespace qo::test
