// Reservations: lock reports per port to every client, owners, force and the phantom.
#include "emulator_fixture.h"
#include "qo/wire/reservation.h"

namespace qoemu::test {
namespace {

namespace wire = qo::wire;

using ReservationTest = EmulatorTest;

// Reads `n` lock reports from a connection.
std::vector<wire::LockReport> Reports(RawConnection& connection, std::size_t n) {
  // Stops at the first wait that fails and returns what it has, so callers check the size before
  // they index.
  std::vector<wire::LockReport> out;
  for (std::size_t i = 0; i < n; ++i) {
    const auto p = connection.WaitForCommand(wire::msg::kPortStatusReport);
    if (!p) break;
    out.push_back(wire::DecodeLockReport(p->data()));
  }
  return out;
}

TEST_F(ReservationTest, LockGivesOneReportPerPortWithTheOwnerAt26) {
  auto client = NewClient();
  // Port 3 is left out on purpose; the snapshot at the end shows that it stayed free.
  ASSERT_TRUE(client->SendCommand(Reservation(kChassis, 2, {1, 2, 4}, 1, false)));
  const auto p = client->receive.WaitForCommand(wire::msg::kPortStatusReport);
  ASSERT_TRUE(p);
  ASSERT_EQ(p->size(), 60u);
  EXPECT_EQ(wire::GetU16BE(p->data() + 24), 1);  // lock word
  EXPECT_EQ(wire::GetU16BE(p->data() + 26), client->ClientId());
  EXPECT_EQ(wire::GetU16BE(p->data() + 8), kKd487);
  EXPECT_EQ((*p)[22], 2);
  EXPECT_EQ((*p)[23], 1);
  // The wait above already took port 1's report, so two remain, in rising port order.
  const auto rest = Reports(client->receive, 2);
  ASSERT_EQ(rest.size(), 2u);
  EXPECT_EQ(rest[0].port, 2);
  EXPECT_EQ(rest[1].port, 4);
  // Exactly three: the next packet is the reply to a later request.
  const auto version = wire::BuildSystemRequest(wire::msg::kServerVersion, 1);
  // The request goes out on the command connection, but its reply comes on the receive connection,
  // behind the lock reports. That makes it a marker for the end of them.
  ASSERT_TRUE(client->command.Send(version.data(), version.size()));
  // Next, not WaitForCommand, which would silently skip a fourth report.
  const auto next = client->receive.Next();
  ASSERT_TRUE(next);
  EXPECT_EQ(wire::GetU16BE(next->data()), wire::msg::kServerVersionAck);
  PortSnapshot snap;
  ASSERT_TRUE(emulator_->Snapshot(kPortC, &snap));
  EXPECT_EQ(snap.config.owner, kNoOwner);
}

// Late reports: the owner changes at once, the report comes after the delay, and only for
// the requests the delay was set for.
TEST_F(ReservationTest, DelayedReportsComeLateForTheFirstRequestsOnly) {
  auto client = NewClient();
  // A delay of 300 for one request; the second lock below is no longer affected.
  emulator_->SetLockReportDelay({300, 1});
  ASSERT_TRUE(client->SendCommand(Reservation(kChassis, 2, {1}, 1, false)));
  // The version reply asked after the lock overtakes the lock's report.
  const auto version = wire::BuildSystemRequest(wire::msg::kServerVersion, 1);
  ASSERT_TRUE(client->command.Send(version.data(), version.size()));
  const auto first = client->receive.Next();
  ASSERT_TRUE(first);
  EXPECT_EQ(wire::GetU16BE(first->data()), wire::msg::kServerVersionAck);
  PortSnapshot snap;
  ASSERT_TRUE(emulator_->Snapshot(kPortA, &snap));
  // Read while the report is still held back, which shows that ownership does not wait for it.
  EXPECT_EQ(snap.config.owner, client->ClientId());
  const auto late = Reports(client->receive, 1);
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0].owner, client->ClientId());
  // The next request's report is not held back.
  ASSERT_TRUE(client->SendCommand(Reservation(kChassis, 2, {2}, 1, false)));
  // The same two steps as before, now with the opposite result: the lock report comes ahead of the
  // version reply.
  ASSERT_TRUE(client->command.Send(version.data(), version.size()));
  const auto next = client->receive.Next();
  ASSERT_TRUE(next);
  EXPECT_EQ(wire::GetU16BE(next->data()), wire::msg::kPortStatusReport);
}

TEST_F(ReservationTest, TwoClientsSeeEachOthersLocks) {
  // Both clients must be connected before the lock, so that both get its report.
  auto first = NewClient();
  auto second = NewClient();
  ASSERT_TRUE(first->SendCommand(Reservation(kChassis, 2, {1}, 1, false)));
  const auto seenByFirst = Reports(first->receive, 1);
  const auto seenBySecond = Reports(second->receive, 1);
  ASSERT_EQ(seenBySecond.size(), 1u);
  EXPECT_EQ(seenByFirst, seenBySecond);
  EXPECT_TRUE(seenBySecond[0].locked);
  EXPECT_EQ(seenBySecond[0].owner, first->ClientId());

  // The second client's ordinary lock is refused; the report says who holds the port.
  ASSERT_TRUE(second->SendCommand(Reservation(kChassis, 2, {1}, 1, false)));
  // The second client's copy of the first report was read above; otherwise it would be taken for
  // this answer.
  const auto refused = Reports(second->receive, 1);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].owner, first->ClientId());
}

// The client's id is known only at run time, so the table writes 1 for it and the test puts in the
// real one.
struct ReservationCase {
  const char* name;
  std::uint16_t initial_owner;  // 1 = the client itself
  std::uint16_t mode;
  bool forced;
  std::uint16_t expected_owner;  // 1 = the client itself
};

class ReservationRulesTest : public EmulatorTest, public ::testing::WithParamInterface<ReservationCase> {};

TEST_P(ReservationRulesTest, OwnerAfterRequest) {
  const auto& c = GetParam();
  auto client = NewClient();
  // Only 1 is replaced; kNoOwner and kPhantomClient pass through unchanged.
  const auto resolve = [&](std::uint16_t owner) { return owner == 1 ? client->ClientId() : owner; };
  emulator_->SetPortOwner(kPortC, resolve(c.initial_owner));
  // Setting the owner sends a report as well. It must be consumed here, or the read after the
  // request would return this one.
  ASSERT_TRUE(client->receive.WaitForCommand(wire::msg::kPortStatusReport));
  ASSERT_TRUE(client->SendCommand(Reservation(kChassis, 2, {3}, c.mode, c.forced)));
  const auto reports = Reports(client->receive, 1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].owner, resolve(c.expected_owner));
  EXPECT_EQ(reports[0].locked, c.expected_owner != kNoOwner);
}

// Mode 1 locks and 0 unlocks. Unforced, they leave the phantom's port alone; forced, they override
// it. With force on the phantom's port, mode 2 changes nothing and mode 3 frees it. A refused
// request still gets a report, naming the unchanged owner.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReservationRulesTest,
    ::testing::Values(ReservationCase{"LockFree", kNoOwner, 1, false, 1},
                      ReservationCase{"LockHeldByPhantom", kPhantomClient, 1, false, kPhantomClient},
                      ReservationCase{"ForcedLockTakesIt", kPhantomClient, 1, true, 1},
                      ReservationCase{"UnlockOwn", 1, 0, false, kNoOwner},
                      ReservationCase{"UnlockOthersRefused", kPhantomClient, 0, false, kPhantomClient},
                      ReservationCase{"ForcedUnlockOthers", kPhantomClient, 0, true, kNoOwner},
                      ReservationCase{"ForcedUnlockQueryChangesNothing", kPhantomClient, 2, true, kPhantomClient},
                      ReservationCase{"ForcedUnlockResponseFrees", kPhantomClient, 3, true, kNoOwner}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Each request is wrong in one respect only: the mode, the slot or the chassis. The version reply
// arriving first shows that none of the three produced a report.
TEST_F(ReservationTest, ModeAboveThreeAndAbsentPortsGetNoReport) {
  auto client = NewClient();
  ASSERT_TRUE(client->SendCommand(Reservation(kChassis, 2, {1}, 4, false)));
  ASSERT_TRUE(client->SendCommand(Reservation(kChassis, 9, {1}, 1, false)));  // no module in slot 9
  ASSERT_TRUE(client->SendCommand(Reservation(kChassis + 1, 2, {1}, 1, false)));  // another chassis
  const auto version = wire::BuildSystemRequest(wire::msg::kServerVersion, 1);
  ASSERT_TRUE(client->command.Send(version.data(), version.size()));
  const auto next = client->receive.Next();
  ASSERT_TRUE(next);
  EXPECT_EQ(wire::GetU16BE(next->data()), wire::msg::kServerVersionAck);
}

TEST_F(ReservationTest, LeavingClientFreesItsPortsForOthers) {
  auto first = NewClient();
  auto second = NewClient();
  Lock(*first, {1, 2});
  // Takes the two lock reports off the second client's stream, so that the next read sees only
  // those caused by the leaving client.
  Reports(second->receive, 2);
  // Destroying the client closes both of its sockets; no unlock request is sent.
  first.reset();
  const auto freed = Reports(second->receive, 2);
  ASSERT_EQ(freed.size(), 2u);
  EXPECT_FALSE(freed[0].locked);
  EXPECT_FALSE(freed[1].locked);
}

}  // namespace
}  // namespace qoemu::test
