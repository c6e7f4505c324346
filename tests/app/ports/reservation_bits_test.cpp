/*
 * Checks the arithmetic that turns slots and ports into bits, and the lookups between model names,
 * card types and group boxes. Lock requests use eight bits a slot spread over four 32-bit words;
 * clearing time stamps uses four bits a slot in one 64-bit mask, split into a low and a high half
 * for the call. Both count from slot 2, port 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "port_fixtures.h"
#include "ports/reservation_bits.h"

namespace qo::ports {
namespace {

using test::Port;

struct BitCase {
  std::uint8_t slot, port;
  bool hits;
  int word;
  int bit;
};

// The bit position is (slot - 2) * 8 + (port - 1); dividing by 32 gives the word and the remainder
// the bit. Slot 9 port 4 is 59, so word 1, bit 27. Slots 1 and 18 and ports 0 and 9 lie just
// outside the range and must return false.
TEST(ReservationBits, SlotPortToWordAndBit) {
  const BitCase cases[] = {
      {2, 1, true, 0, 0},   {5, 8, true, 0, 31}, {6, 1, true, 1, 0},    {9, 4, true, 1, 27},
      {13, 2, true, 2, 25}, {17, 8, true, 3, 31}, {14, 1, true, 3, 0},  {18, 1, false, 0, 0},
      {1, 1, false, 0, 0},  {2, 0, false, 0, 0},  {2, 9, false, 0, 0},
  };
  for (const BitCase& c : cases) {
    ReservationWords words{};
    EXPECT_EQ(SetReservationBit(words, c.slot, c.port, true), c.hits) << int(c.slot) << "," << int(c.port);
    ReservationWords expected{};
    // For a miss the expected words stay zero, so a rejected port that still set a bit would fail
    // the comparison.
    if (c.hits) expected[static_cast<std::size_t>(c.word)] = 1u << c.bit;
    EXPECT_EQ(words, expected) << int(c.slot) << "," << int(c.port);
    SetReservationBit(words, c.slot, c.port, false);
    EXPECT_EQ(words, ReservationWords{}) << "cleared " << int(c.slot) << "," << int(c.port);
  }
}

// The three ports are bits 0, 1 and 8. Clearing bit 1 leaves 0x101.
TEST(ReservationBits, ClearingOneBitKeepsItsNeighbours) {
  ReservationWords words{};
  SetReservationBit(words, 2, 1, true);
  SetReservationBit(words, 2, 2, true);
  SetReservationBit(words, 3, 1, true);
  SetReservationBit(words, 2, 2, false);
  EXPECT_EQ(words, (ReservationWords{0x101u, 0, 0, 0}));
}

// The exponent is (slot - 2) * 4 + (port - 1): slot 9 port 4 gives 31 and slot 10 port 1 gives 32,
// the two sides of the border between the halves. Slot 3 port 2 would add bit 5 but is not
// selected.
TEST(TimeStampMask, FourBitsPerSlotOnlySelectedPorts) {
  std::vector<model::PortInfo_T> ports = {Port(2, 1, 53), Port(17, 4, 53), Port(9, 4, 53), Port(10, 1, 53),
                                          Port(3, 2, 53)};
  for (auto& p : ports) p.SelectedForTest = 1;
  ports.back().SelectedForTest = 0;
  EXPECT_EQ(TimeStampMask(ports), (1ull << 0) | (1ull << 63) | (1ull << 31) | (1ull << 32));
}

// Shifting a 64-bit value by 64 or more is undefined in C++, so such exponents have to be dropped
// before the shift.
TEST(TimeStampMask, ExponentsBeyondTheMaskAddNothing) {
  // Slot 17 port 5 is exponent 64; slot 1 port 1 wraps as a byte to 252.
  std::vector<model::PortInfo_T> ports = {Port(17, 5, 53), Port(1, 1, 53)};
  for (auto& p : ports) p.SelectedForTest = 1;
  EXPECT_EQ(TimeStampMask(ports), 0u);
}

TEST(TimeStampClear, CallPerChassisKind) {
  // Bits 0 and 31 land in the low half as 0x80000001, bit 63 in the high half as 0x80000000.
  const std::uint64_t mask = (1ull << 63) | (1ull << 31) | 1ull;
  struct Case {
    int kind;
    bool call;
    std::string name;
    std::uint32_t low, high;
  };
  const Case cases[] = {
      {0, true, "Qo_Vz5S6G_GlobalCmd_ClearTS", 0x80000001u, 0x80000000u},
      {2, true, "Qo_Vz5S73_GlobalCmd_ClearTS", 0x80000001u, 0},  // slots above 9 dropped
      {4, true, "Qo_Vz9S9GS_GlobalCmd_ClearTS", 0x80000001u, 0},
      {1, false, "", 0, 0},
      {3, false, "", 0, 0},
      {-1, false, "", 0, 0},
  };
  for (const Case& c : cases) {
    const auto call = TimeStampClearFor(c.kind, mask);
    ASSERT_EQ(call.has_value(), c.call) << c.kind;
    // A kind without a call gives an empty optional, which must not be dereferenced.
    if (!call) continue;
    EXPECT_EQ(call->name, c.name);
    EXPECT_EQ(call->low, c.low) << c.kind;
    EXPECT_EQ(call->high, c.high) << c.kind;
  }
}

TEST(ModelNameToCardType, EveryNameWithAndWithoutPrefix) {
  const std::pair<const char*, int> names[] = {
      {"Kd227", 66},  {"Kd247", 67},   {"Kd267", 68},    {"Kd497", 55},    {"Kd487", 54},   {"Kd427", 52},
      {"Kd467", 53},  {"Kd487L", 57},  {"Kd427L", 58},   {"Kd467L", 59},   {"Kd647", 87},   {"Kd667", 88},
      {"Kd617", 89},  {"Kd667-5", 84}, {"Kd665", 147},   {"Kd665-5", 148}, {"Kd647L", 101}, {"Kd667L", 102},
      {"Kd617L", 103}, {"Kd667-5L", 100}, {"5S6G", 48},  {"5S73", 49},     {"5S6GL", 50},   {"5S73L", 51},
      {"9S9GS", 95},
  };
  for (const auto& [name, cardType] : names) {
    EXPECT_EQ(ModelNameToCardType(name), cardType) << name;
    EXPECT_EQ(ModelNameToCardType(std::string("Vz-") + name), cardType) << name;
    EXPECT_EQ(ModelNameToCardType(std::string("Vz") + name), cardType) << name;
  }
}

// After an optional prefix the whole name has to match, case included: a trailing space, a cut-off
// name or a prefix alone gives 255.
TEST(ModelNameToCardType, UnknownNamesGive255) {
  for (const char* name : {"kd227", "Kd22", "Kd2", "", "Vz-", "Kd227 ", "Vz-Kd999", "Kd227-5", "xxVz"}) {
    EXPECT_EQ(ModelNameToCardType(name), 255) << '"' << name << '"';
  }
}

// The results are box indexes: slots 2 to 17 map to 0 to 15, and -1 means there is no box.
TEST(ModelGroups, CardTypesAndSlots) {
  EXPECT_EQ(ModelGroupOf(66), 0);
  EXPECT_EQ(ModelGroupOf(89), 9);
  EXPECT_EQ(ModelGroupOf(148), 11);
  EXPECT_EQ(ModelGroupOf(57), -1);  // a model without a group box
  EXPECT_EQ(SlotGroupOf(2), 0);
  EXPECT_EQ(SlotGroupOf(17), 15);
  EXPECT_EQ(SlotGroupOf(18), -1);
  EXPECT_EQ(SlotGroupOf(1), -1);
}

}  // namespace
}  // namespace qo::ports

namespace qo::ports {
namespace {

// Ties the group table to the name lookup, so a group added with a text or card type that
// disagrees with it fails here.
TEST(ModelGroups, EveryGroupTextNamesItsCardType) {
  for (const ModelGroup& g : ModelGroups()) EXPECT_EQ(ModelNameToCardType(g.text), g.cardType) << g.text;
}

}  // namespace
}  // namespace qo::ports
