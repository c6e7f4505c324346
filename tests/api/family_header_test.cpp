// The shared family header builder: which ports each rule set refuses, what the header
// carries, and that a refusal spends no sequence number.
#include <gtest/gtest.h>

#include <array>

#include "api_log.h"
#include "core_state.h"
#include "family_header.h"

namespace qo::api {
namespace {

bool ExemptLinkStatus(std::uint16_t command) { return command == 0x0F; }

// The tests work on the process-wide Core(), so its port table is emptied before and after each
// one. Of the two ports in slot 3, this client holds port 1 and another client holds port 2.
class FamilyHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Core().ports.ClearForInit();
    Core().ports.SetCount(2);
    SetPort(0, 3, 1, 53, kLockedByMe);
    // The mask leaves 0x27, which is 39, so a family whose code is 0x5227 cannot match this port.
    SetPort(1, 3, 2, 0x5227 & 0xFF, kLockedByOther);
  }
  void TearDown() override { Core().ports.ClearForInit(); }
  static void SetPort(std::size_t i, std::uint8_t slot, std::uint8_t port, std::uint16_t card, PortLockState lock) {
    PortRecord& r = Core().ports[i];
    r.chassis = 1;
    r.slot = slot;
    r.port = port;
    r.card_type = card;
    r.present = 1;
    r.lock_state = lock;
  }
  std::array<std::uint8_t, 64> buffer{};
};

TEST_F(FamilyHeaderTest, RefusalsTable) {
  struct Case {
    const char* name;
    FamilyHeaderRules rules;
    std::uint16_t command;
    std::uint8_t port;
    HeaderRefusal expected;
  };
  // The card type is tested before the lock: in the 0x5227 row port 2 also belongs to another
  // client, yet the refusal is kCardType. In the last row ExemptLinkStatus accepts command 0x0F,
  // so the same port's lock is not held against it.
  const Case cases[] = {
      {"held port of the family", {CardTypeCheck::kEqual, 53}, 0x11, 1, HeaderRefusal::kNone},
      {"missing port", {CardTypeCheck::kEqual, 53}, 0x11, 7, HeaderRefusal::kNoPort},
      {"another card type", {CardTypeCheck::kEqual, 54}, 0x11, 1, HeaderRefusal::kCardType},
      {"16-bit code never equals a one-byte record", {CardTypeCheck::kEqual, 0x5227}, 0x11, 2,
       HeaderRefusal::kCardType},
      {"no card check, other client's port", {CardTypeCheck::kNone, 0}, 0x11, 2, HeaderRefusal::kNotLocked},
      {"exempt command on another client's port",
       {CardTypeCheck::kNone, 0, HeaderCardType::kPort, &ExemptLinkStatus},
       0x0F,
       2,
       HeaderRefusal::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read before the call, because a header that is built takes this number and moves the counter
    // on by one.
    const std::uint32_t seq = Core().sequence.Peek();
    const FamilyHeader h = BuildFamilyHeader(buffer, c.rules, c.command, 0, 1, 3, c.port);
    EXPECT_EQ(h.refusal, c.expected);
    EXPECT_EQ(static_cast<bool>(h), c.expected == HeaderRefusal::kNone);
    EXPECT_EQ(Core().sequence.Peek(), seq + (h ? 1u : 0u));
  }
}

TEST_F(FamilyHeaderTest, HeaderCarriesFamilyOrPortCardType) {
  // Old bytes of 0xAA show up wherever the builder fails to write or clear the buffer.
  buffer.fill(0xAA);
  const std::uint32_t seq = Core().sequence.Peek();
  ASSERT_TRUE(BuildFamilyHeader(buffer, {CardTypeCheck::kNone, 0x1234, HeaderCardType::kFamily}, 0x0011, 0x0022, 1, 3, 1));
  // The command is at 0, the sequence number at 4, the card type at 8, the second code at 10, the
  // chassis at 20, then slot and port, with the high byte first. Bytes 12 to 19 stay zero.
  const std::array<std::uint8_t, 24> family = {0x00, 0x11, 0, 0, static_cast<std::uint8_t>(seq >> 24),
                                               static_cast<std::uint8_t>(seq >> 16), static_cast<std::uint8_t>(seq >> 8),
                                               static_cast<std::uint8_t>(seq), 0x12, 0x34, 0x00, 0x22, 0, 0, 0, 0,
                                               0, 0, 0, 0, 0x00, 0x01, 3, 1};
  EXPECT_TRUE(std::equal(family.begin(), family.end(), buffer.begin()));
  EXPECT_EQ(buffer[63], 0);  // the rest is zeroed

  // With kPort the header takes 53 from the port's record, and the family's 0x1234 is not used.
  ASSERT_TRUE(BuildFamilyHeader(buffer, {CardTypeCheck::kNone, 0x1234, HeaderCardType::kPort}, 0x0011, 0, 1, 3, 1));
  EXPECT_EQ(buffer[8], 0);
  EXPECT_EQ(buffer[9], 53);
}

TEST_F(FamilyHeaderTest, ErrorEntriesOnlyWhenAsked) {
  // The log is shared and may hold entries already, so the checks count from here.
  const std::size_t before = ApiLog::Instance().DebugErrEntries().size();
  EXPECT_FALSE(BuildFamilyHeader(buffer, {CardTypeCheck::kEqual, 54}, 0x11, 0, 1, 3, 1));
  EXPECT_EQ(ApiLog::Instance().DebugErrEntries().size(), before);
  FamilyHeaderRules rules{CardTypeCheck::kEqual, 54};
  rules.errorEntries = true;
  EXPECT_FALSE(BuildFamilyHeader(buffer, rules, 0x11, 0, 1, 3, 1));
  // The card type is not checked here, so port 2 is refused for its lock. The entry carries the
  // family's 77, not the port's 39.
  EXPECT_FALSE(BuildFamilyHeader(buffer, {CardTypeCheck::kNone, 77, HeaderCardType::kFamily, nullptr, true}, 0x11, 0,
                                 1, 3, 2));
  const auto entries = ApiLog::Instance().DebugErrEntries();
  ASSERT_EQ(entries.size(), before + 2);
  EXPECT_EQ(entries[before].text, kCardTypeError);
  EXPECT_EQ(entries[before].cardType, 54);
  EXPECT_EQ(entries[before + 1].text, kNoLockError);
  EXPECT_EQ(entries[before + 1].cardType, 77);
}

}  // namespace
}  // namespace qo::api
