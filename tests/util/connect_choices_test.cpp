/*
 * Checks the logic behind a connect dialog on plain data, without opening a window: which texts
 * pass as IPv4 addresses, when a set of choices may be accepted, how accepted choices become a
 * DiscoveryResult, and how found addresses are sorted by kind and merged into a list. Kinds are
 * the bits 1, 2, 4 and 8, and they belong to the indexes 0 to 3 of the choices and text arrays.
 * The tests build their own input and share no state, so their order is free.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "connect_choices.h"

namespace qo::util {
namespace {

TEST(ConnectChoices, AddressTexts) {
  struct Case {
    const char* text;
    bool valid;
  };
  // The accepted form is loose about the digits but strict about the shape. Leading zeros, a
  // leading space, a plus sign and trailing letters pass, while there must be exactly four
  // non-empty parts, each from 0 to 255.
  const Case cases[] = {
      {"10.0.0.1", true},     {"010.0.0.1", true},   {"192.168.1.30", true}, {"255.255.255.255", true},
      {"10a.0.0.1", true},    {" 10.0.0.1", true},   {"+1.2.3.4", true},     {"10.0.0", false},
      {"10.0.0.1.", false},   {"10..0.1", false},    {"10.0.0.256", false},  {"192.168.1.300", false},
      {"-1.0.0.1", false},    {"", false},           {"...", false},         {"1.2.3.4.5", false},
      {"a.b.c.d", true},  // no digits read as 0
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidIPv4Text(c.text), c.valid) << '"' << c.text << '"';
}

ConnectChoices Offer(std::uint32_t kinds) {
  ConnectChoices choices;
  choices.kinds = kinds;
  // Kind 1 is checked whatever `kinds` says, so Offer(2) yields a choice that is checked but not
  // offered.
  choices.choices[0].checked = true;
  return choices;
}

TEST(ConnectChoices, ConnectNeedsAChosenKindWithValidAddresses) {
  struct Case {
    const char* name;
    ConnectChoices choices;
    bool valid;
  };
  ConnectChoices localhost = Offer(1);
  ConnectChoices remoteBad = Offer(1);
  remoteBad.remote = true;
  remoteBad.choices[0].address = "192.168.1.300";
  // The copy has to come after `remote` is set: the two cases then differ in the address alone.
  ConnectChoices remoteGood = remoteBad;
  remoteGood.choices[0].address = "192.168.1.30";
  ConnectChoices nothingChecked = Offer(15);
  nothingChecked.choices[0].checked = false;
  ConnectChoices deviceEmpty = Offer(2);
  // Kind 1 is checked here too but not offered, so the empty address of kind 2 decides the result.
  deviceEmpty.choices[1].checked = true;
  ConnectChoices notOffered = Offer(2);  // kind 1 checked but not offered
  ConnectChoices localhostIgnoresText = Offer(1);
  localhostIgnoresText.choices[0].address = "nonsense";
  // 9 offers kinds 1 and 8. Kind 1 is valid as localhost, so the three-part address of kind 8 is
  // what makes the whole set fail.
  ConnectChoices badDevice = Offer(9);
  badDevice.choices[3].checked = true;
  badDevice.choices[3].address = "10.0.0";
  const Case cases[] = {
      {"localhost", localhost, true},
      {"remote 192.168.1.300", remoteBad, false},
      {"remote 192.168.1.30", remoteGood, true},
      {"nothing checked", nothingChecked, false},
      {"device without address", deviceEmpty, false},
      {"checked but not offered", notOffered, false},
      {"localhost ignores the list", localhostIgnoresText, true},
      {"one bad device among good", badDevice, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ValidateChoices(c.choices), c.valid) << c.name;
}

TEST(ConnectChoices, TheRecordListsChosenKindsInOrder) {
  ConnectChoices choices = Offer(15);
  choices.choices[3] = {true, "10.9.8.7"};
  choices.choices[1] = {false, "10.1.1.1"};
  choices.choices[2] = {true, "192.168.0.20"};
  DiscoveryResult result;
  // With the record full of 0xAB, the zeros expected after the third entry can only come from
  // WriteChoices.
  std::memset(&result, 0xAB, sizeof result);
  WriteChoices(choices, &result);
  ASSERT_EQ(result.count, 3u);
  const std::uint8_t expected[3][5] = {{127, 0, 0, 1, 1}, {192, 168, 0, 20, 4}, {10, 9, 8, 7, 8}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(std::memcmp(result.entries[i].address, expected[i], 4), 0) << i;
    EXPECT_EQ(result.entries[i].kind, expected[i][4]) << i;
  }
  // The range runs from the fourth entry to one past the record's end, so it covers the whole
  // unused tail.
  const std::vector<std::uint8_t> rest(reinterpret_cast<std::uint8_t*>(&result.entries[3]),
                                       reinterpret_cast<std::uint8_t*>(&result + 1));
  EXPECT_EQ(rest, std::vector<std::uint8_t>(rest.size(), 0));
}

TEST(ConnectChoices, KindsWithoutAnyOfTheFourMeanAll) {
  EXPECT_EQ(OfferedKinds(0), 15u);
  // 0x30 has bits set, but none among the lowest four, so it counts like 0. A mask such as 9 with
  // known bits is kept as given.
  EXPECT_EQ(OfferedKinds(0x30), 15u);
  EXPECT_EQ(OfferedKinds(9), 9u);
}

TEST(ConnectChoices, FoundAddressesByKind) {
  DiscoveryResult found{};
  found.count = 4;
  found.entries[0] = {{10, 0, 0, 9}, 1};
  found.entries[1] = {{10, 0, 1, 1}, 1};
  found.entries[2] = {{192, 168, 0, 1}, 8};
  found.entries[3] = {{1, 2, 3, 4}, 3};  // no such kind
  found.entries[4] = {{5, 5, 5, 5}, 2};  // past the count
  const auto texts = FoundAddressTexts(found);
  EXPECT_EQ(texts[0], (std::vector<std::string>{"10.0.0.9", "10.0.1.1"}));
  EXPECT_TRUE(texts[1].empty());
  EXPECT_TRUE(texts[2].empty());
  EXPECT_EQ(texts[3], (std::vector<std::string>{"192.168.0.1"}));
  found.count = 0xFFFFFFFF;  // never past the record
  EXPECT_EQ(FoundAddressTexts(found)[1], (std::vector<std::string>{"5.5.5.5"}));
}

TEST(ConnectChoices, ListMerge) {
  struct Case {
    const char* name;
    std::vector<std::string> items, found;
    // Positions come in descending order, so that removing one does not shift those still to be
    // removed: with {2, 0}, item 0 is still in place after item 2 has gone. Additions keep the
    // order in which they were found.
    std::vector<std::size_t> removals;
    std::vector<std::string> additions;
  };
  const Case cases[] = {
      {"first fill", {}, {"10.0.0.1", "10.0.0.2"}, {}, {"10.0.0.1", "10.0.0.2"}},
      {"gone servers leave", {"10.0.0.1", "10.0.0.2", "10.0.0.3"}, {"10.0.0.2"}, {2, 0}, {}},
      {"new ones go to the end", {"10.0.0.5"}, {"10.0.0.1", "10.0.0.5"}, {}, {"10.0.0.1"}},
      {"held items compare without case", {"Host"}, {"host"}, {0}, {"host"}},
  };
  for (const Case& c : cases) {
    // The last case shows that "Host" and "host" count as different items: the old one is removed
    // and the new one added.
    const ListMerge merge = PlanListMerge(c.items, c.found);
    EXPECT_EQ(merge.removals, c.removals) << c.name;
    EXPECT_EQ(merge.additions, c.additions) << c.name;
  }
}

}  // namespace
}  // namespace qo::util
