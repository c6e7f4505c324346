#pragma once
// The Kd family tests' chassis in the emulator, reached through the shared library: one
// module of each family a slot, port 1's EEPROM image patterned by the slot, port 2 of every
// slot held by a client that is not this one, and the ports this client locks.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "library_client.h"
#include "qo/platform/timing.h"
#include "qoapi.h"
#include "qoemu/emulator.h"

namespace qo::test {

using PortFunction = std::uint32_t (*)(std::uint16_t, std::uint8_t, std::uint8_t);

struct FamilyModule {
  const char* name;
  std::uint8_t card;
  std::uint8_t slot;
  std::uint8_t* image;  // the family's exported image
  std::size_t imageBytes;
  PortFunction clearTimestamps;  // needs the reservation
  PortFunction read;
};

// The image the emulator holds for port 1 of the module's slot.
inline std::vector<std::uint8_t> ImageFor(const FamilyModule& m) {
  std::vector<std::uint8_t> image(m.imageBytes);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 3 + m.slot);
  return image;
}

class KdEmulatorTest : public ::testing::Test {
 protected:
  static constexpr std::uint8_t kOtherClientsPort = 2;

  // `held`: the lock words of chassis 1 (bit 8 * (slot - 2) % 32 + port - 1 of word (slot - 2) / 4).
  void StartChassis(std::span<const FamilyModule> modules, const std::array<std::uint32_t, 4>& held) {
    qo::platform::SetTimeScale(0.1);
    std::vector<qoemu::ModuleSpec> specs;
    for (const FamilyModule& m : modules) specs.push_back({m.slot, m.card, 3});
    emulator_ = std::make_unique<qoemu::Emulator>(qoemu::MakeChassis(1, 49, specs));
    std::string error;
    ASSERT_TRUE(emulator_->Start(&error)) << error;
    for (const FamilyModule& m : modules) {
      emulator_->SetPortOwner({1, m.slot, kOtherClientsPort}, qoemu::kPhantomClient);
      emulator_->SetEeprom({1, m.slot, 1}, ImageFor(m));
    }
    ASSERT_EQ(LibraryClient::Connect(*emulator_), 1u);
    ASSERT_TRUE(LibraryClient::PumpUntil([] { return !LibraryClient::Received(0x80FE).empty(); }));
    ASSERT_EQ(Qo_LockPortStatus(1, held[0], held[1], held[2], held[3]), 1u);
  }
  void TearDown() override {
    Qo_SYS_TerminateProcess();
    emulator_.reset();
  }
  // Command packets of the command id the emulator received for the slot.
  std::size_t Recorded(std::uint16_t command, std::uint8_t slot) const {
    return emulator_->recorder().Count([&](const qoemu::RecordedPacket& p) {
      return p.channel == qoemu::Channel::kCommand && p.Command() == command && p.bytes.size() > 23 &&
             p.bytes[22] == slot;
    });
  }
  // Each family's command that needs the reservation, on its held port: sent once, answered.
  void ExpectEveryFamilyServedOnItsHeldPort(std::span<const FamilyModule> modules) {
    for (const FamilyModule& m : modules) {
      SCOPED_TRACE(m.name);
      EXPECT_EQ(m.clearTimestamps(1, m.slot, 1), 1u);
      EXPECT_EQ(Recorded(0x19, m.slot), 1u);
    }
  }

  std::unique_ptr<qoemu::Emulator> emulator_;
};

}  // namespace qo::test
