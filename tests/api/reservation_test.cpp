// Port reservation and the sender's retries against the emulator.
#include <gtest/gtest.h>

#include <vector>

#include "api_log.h"
#include "emulator_session.h"

namespace qo::api {
namespace {

using Bytes = std::vector<std::uint8_t>;
// Locking, unlocking and their forced forms all use this command. They differ only in the guard
// and mode bytes further on.
constexpr std::uint16_t kReservation = 0x001E;

// Picks the reservation packets out of all recorded traffic, in the order they were recorded, so
// back() is the latest request.
std::vector<Bytes> Requests(const qoemu::Emulator& emulator) {
  std::vector<Bytes> out;
  for (const auto& p : emulator.recorder().Matching(qoemu::WithCommand(kReservation))) out.push_back(p.bytes);
  return out;
}

// The 80-byte request written out by hand.
Bytes ExpectedRequest(std::uint32_t seq, std::uint8_t chassis, const Bytes& word0, bool forced, std::uint8_t mode) {
  // The sequence number is big-endian at 4 to 7, and 0x0050 at 12 is the total length, 80.
  Bytes b = {0x00, 0x1E, 0, 0, static_cast<std::uint8_t>(seq >> 24), static_cast<std::uint8_t>(seq >> 16),
             static_cast<std::uint8_t>(seq >> 8), static_cast<std::uint8_t>(seq), 0, 0, 0, 0, 0x00, 0x50, 6, 0, 0, 0,
             0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
             // chassis as a u32, then the four mask words
             0, 0, 0, chassis};
  // Only the first mask word can be set, which covers slots 2 to 5; the twelve zeros after it are
  // the other three words.
  b.insert(b.end(), word0.begin(), word0.end());
  b.insert(b.end(), 12, 0);
  const Bytes guard = forced ? Bytes{0x46, 0x4F, 0x52, 0x43} : Bytes{0, 0, 0, 0};
  b.insert(b.end(), guard.begin(), guard.end());
  // The mode is 1 for a lock and 0 for an unlock.
  b.insert(b.end(), {0, mode});
  b.insert(b.end(), 30, 0xFF);
  return b;
}

class ReservationTest : public qo::test::EmulatorSession {};

TEST_F(ReservationTest, LockingTwoPortsSendsTheExactRequestAndWaitsForBothReports) {
  // Read before the call, because the call uses this number up.
  const std::uint32_t seq = Core().sequence.Peek();
  EXPECT_EQ(Qo_LockPortStatus(1, 0x00000003, 0, 0, 0), 1u);
  ASSERT_EQ(Requests(*emulator_).size(), 1u);
  EXPECT_EQ(Requests(*emulator_)[0], ExpectedRequest(seq, 1, {0, 0, 0, 0x03}, false, 1));
  // Checked straight after the return with no pumping, so the call itself must have waited until
  // both ports were reported as held.
  EXPECT_EQ(Port(1, 2, 1).lock_state, kLockedByMe);
  EXPECT_EQ(Port(1, 2, 2).lock_state, kLockedByMe);
  EXPECT_EQ(Port(1, 2, 3).lock_state, kLockFree);

  const std::uint32_t unlockSeq = Core().sequence.Peek();
  EXPECT_EQ(Qo_UnLockPortStatus(1, 0x00000002, 0, 0, 0), 1u);
  EXPECT_EQ(Requests(*emulator_).back(), ExpectedRequest(unlockSeq, 1, {0, 0, 0, 0x02}, false, 0));
  EXPECT_EQ(Port(1, 2, 2).lock_state, kLockFree);
  EXPECT_EQ(Port(1, 2, 1).lock_state, kLockedByMe);
}

// With no port in the mask, no report can confirm the lock, so the call tries twice and returns 0.
// The second try repeats the first byte for byte, and the sequence number advances by just one for
// the pair.
TEST_F(ReservationTest, AllZeroMaskIsSentInBothTriesUnderOneSequenceNumber) {
  const std::uint32_t seq = Core().sequence.Peek();
  EXPECT_EQ(Qo_LockPortStatus(1, 0, 0, 0, 0), 0u);
  ASSERT_TRUE(emulator_->recorder().WaitFor(qoemu::WithCommand(kReservation), 2, 2000));
  const std::vector<Bytes> sent = Requests(*emulator_);
  ASSERT_EQ(sent.size(), 2u);
  for (const Bytes& request : sent) EXPECT_EQ(request, ExpectedRequest(seq, 1, {0, 0, 0, 0}, false, 1));
  EXPECT_EQ(Core().sequence.Peek(), seq + 1);
}

// Both calls are turned down inside the library, so the emulator must have recorded no reservation
// at all.
TEST_F(ReservationTest, RefusedRequestsSendNothing) {
  EXPECT_EQ(Qo_LockPortStatus(1, 0x00000100, 0, 0, 0), 0u);  // slot 3 is not in the chassis
  EXPECT_EQ(Qo_SetupPortStatus(1, 0x1, 0, 0, 0, 0, 4), 0u);  // no such mode
  EXPECT_TRUE(Requests(*emulator_).empty());
}

TEST_F(ReservationTest, PortHeldByAnotherClientNeedsForce) {
  emulator_->SetPortOwner({1, 2, 3}, qoemu::kPhantomClient);
  // Refused by the server, or by the library once the server's report has told it.
  Qo_LockPortStatus(1, 0x4, 0, 0, 0);
  EXPECT_EQ(Port(1, 2, 3).lock_state, kLockedByOther);
  // Reports are not matched to requests: let a second report of the refusal land first.
  Qo_SYS_Sleep(100);
  // Counted only after the pause, so the outcome of the first attempt cannot change the comparison
  // below.
  const std::size_t before = Requests(*emulator_).size();
  EXPECT_EQ(Qo_LockPortStatus(1, 0x4, 0, 0, 0), 0u);  // known to be taken: nothing sent
  EXPECT_EQ(Requests(*emulator_).size(), before);

  const std::uint32_t seq = Core().sequence.Peek();
  // Forcing gets past the library's own check as well as the other client's hold. The request
  // carries the guard bytes and mode 0, and the port ends up free, not held by this client.
  EXPECT_EQ(Qo_ForceUnLockPortStatus(1, 0x4, 0, 0, 0), 1u);
  EXPECT_EQ(Requests(*emulator_).back(), ExpectedRequest(seq, 1, {0, 0, 0, 0x04}, true, 0));
  EXPECT_EQ(Port(1, 2, 3).lock_state, kLockFree);
}

class TwoChassisReservationTest : public ReservationTest {
 protected:
  // The emulator takes a single configuration, so the second chassis is added by appending its
  // ports to the first one's list.
  qoemu::ChassisConfig Chassis() const override {
    qoemu::ChassisConfig config = qoemu::MakeChassis(1, 49, {{2, 54, 2}});
    const qoemu::ChassisConfig second = qoemu::MakeChassis(2, 49, {{5, 54, 2}});
    config.ports.insert(config.ports.end(), second.ports.begin(), second.ports.end());
    return config;
  }
};

TEST_F(TwoChassisReservationTest, AutomaticUnlockSendsOneRequestPerChassisInTableOrder) {
  EXPECT_EQ(Qo_AutoUnlock_AllSelfLockedPortStatus(), 1u);  // nothing held: nothing sent
  EXPECT_TRUE(Requests(*emulator_).empty());
  // Chassis 2 is locked first so that the order of locking differs from the table order expected
  // below. Slot 5 is the fourth byte of the word, hence the shift by 24.
  ASSERT_EQ(Qo_LockPortStatus(2, 0x00000002 << 24, 0, 0, 0), 1u);  // slot 5 port 2
  ASSERT_EQ(Qo_LockPortStatus(1, 0x00000001, 0, 0, 0), 1u);        // slot 2 port 1
  const std::uint32_t seq = Core().sequence.Peek();
  EXPECT_EQ(Qo_AutoUnlock_AllSelfLockedPortStatus(), 1u);
  const auto requests = Requests(*emulator_);
  // Two locks and two unlocks. The unlocks take consecutive sequence numbers, one for each
  // chassis.
  ASSERT_EQ(requests.size(), 4u);
  // Chassis 1 comes first in the port table.
  EXPECT_EQ(requests[2], ExpectedRequest(seq, 1, {0, 0, 0, 0x01}, false, 0));
  EXPECT_EQ(requests[3], ExpectedRequest(seq + 1, 2, {0x02, 0, 0, 0}, false, 0));
  EXPECT_EQ(Port(1, 2, 1).lock_state, kLockFree);
  EXPECT_EQ(Port(2, 5, 2).lock_state, kLockFree);
}

TEST_F(ReservationTest, MutePortGetsThreeIdenticalPacketsAndNoAckErrors) {
  ASSERT_EQ(Qo_LockPortStatus(1, 0x1, 0, 0, 0), 1u);
  qoemu::FaultRule mute;
  mute.command = 0x0D;
  // The command still reaches the emulator and is recorded, but no answer comes back, so every try
  // runs into its timeout.
  mute.action = qoemu::FaultAction::kNeverAnswer;
  emulator_->AddFault(mute);
  // The log is shared and may already hold entries, so only those added after this point are
  // checked.
  const std::size_t errorsBefore = ApiLog::Instance().DebugErrEntries().size();
  EXPECT_EQ(Qo_KdModule_ClearCounterStatistics(1, 2, 1), 0u);
  const auto sent = emulator_->recorder().Matching(qoemu::WithCommand(0x0D));
  ASSERT_EQ(sent.size(), 3u);
  // Identical bytes include the sequence number: a retry repeats the packet and does not count as
  // a new command.
  EXPECT_EQ(sent[0].bytes, sent[1].bytes);
  EXPECT_EQ(sent[1].bytes, sent[2].bytes);
  const auto errors = ApiLog::Instance().DebugErrEntries();
  ASSERT_EQ(errors.size(), errorsBefore + 3);
  for (std::size_t i = errorsBefore; i < errors.size(); ++i) EXPECT_EQ(errors[i].text, "No ACK Error");
  emulator_->ClearFaults();
  // The same call works once the fault is gone, so a run of timeouts must not leave the port or
  // the sender blocked.
  EXPECT_EQ(Qo_KdModule_ClearCounterStatistics(1, 2, 1), 1u);
}

}  // namespace
}  // namespace qo::api
