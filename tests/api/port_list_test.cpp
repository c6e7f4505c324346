// The readers of port-list files and of the authorization payload, on texts alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "port_lists.h"

namespace qo::api {
namespace {

// Tests two parsers that work on text alone, with no chassis or peer involved. ParsePortList
// yields either a list or a refusal with a line number and reason; the list holds the ports in
// file order and also gathers them into 128-bit masks by chassis and key. ParseAuthorize turns
// hexadecimal text into payload bytes under a size limit, with the same kind of refusal. Most
// cases sit in tables. The small port record exists so that parsed entries can be compared as
// whole vectors.
struct Port {
  std::uint8_t key;
  std::uint16_t chassis;
  std::uint8_t slot, port;
  bool operator==(const Port&) const = default;
};

// Leaves out the line number each entry carries, so the tables need not state it. File order is
// kept and is part of the comparison.
std::vector<Port> PortsOf(const PortList& list) {
  std::vector<Port> out;
  for (const ListedPort& p : list.ports) out.push_back({p.key, p.chassis, p.slot, p.port});
  return out;
}

struct LineCase {
  const char* name;
  std::string text;
  std::vector<Port> ports;
};

// Covers accepted input only. A reservation line has no key field, so the expected key is 0.
// Numbers are read from the start of a field and the rest is ignored: 2abc gives 2, and abc gives
// 0, which passes as a chassis number.
TEST(PortListTest, LineRules) {
  const LineCase cases[] = {
      {"plain", "1,2,3\n", {{0, 1, 2, 3}}},
      {"spaces anywhere", " 1 , 2 ,\t3 \n", {{0, 1, 2, 3}}},
      {"carriage return before the newline", "1,2,3\r\n", {{0, 1, 2, 3}}},
      {"comment line", "# chassis, slot, port\n1,2,3\n", {{0, 1, 2, 3}}},
      {"a # after a port skips the line", "1,2,3 # not this one\n1,2,4\n", {{0, 1, 2, 4}}},
      {"short lines say nothing", "\n1\n \n\r\n1,2,3\n", {{0, 1, 2, 3}}},
      {"a last comment needs no newline", "1,2,3\n# end", {{0, 1, 2, 3}}},
      {"a short last line needs no newline", "1,2,3\n7", {{0, 1, 2, 3}}},
      {"leading numbers", "1x,2abc,+3\n", {{0, 1, 2, 3}}},
      {"text that is no number reads as 0", "abc,2,3\n", {{0, 0, 2, 3}}},
      {"empty file", "", {}},
      {"only comments", "# nothing\n# here\n", {}},
      {"corners of the mask", "65535,2,1\n65535,17,8\n", {{0, 65535, 2, 1}, {0, 65535, 17, 8}}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PortListParse parsed = ParsePortList(c.text, PortListKind::kReservation);
    // Stops the test before the list is dereferenced, and prints the parser's own reason.
    ASSERT_TRUE(parsed.list) << parsed.refusal.reason;
    EXPECT_EQ(PortsOf(*parsed.list), c.ports);
  }
}

// Chassis 2 stays first because its line comes first; the numbers are not sorted. A port's bit is
// (slot - 2) * 8 + (port - 1): slot 3 ports 1 and 2 are bits 8 and 9, or 0x300, and slot 17 port 8
// is bit 127, the top bit of the fourth word.
TEST(PortListTest, PortsAreGatheredPerChassisInOrderOfFirstAppearance) {
  const PortListParse parsed = ParsePortList("2,3,1\n1,2,1\n2,3,2\n2,17,8\n", PortListKind::kReservation);
  ASSERT_TRUE(parsed.list);
  const auto& chassis = parsed.list->chassis;
  ASSERT_EQ(chassis.size(), 2u);
  EXPECT_EQ(chassis[0].chassis, 2);
  EXPECT_EQ(chassis[0].masks[0].words, (std::array<std::uint32_t, 4>{0x00000300, 0, 0, 0x80000000}));
  EXPECT_EQ(chassis[1].chassis, 1);
  EXPECT_EQ(chassis[1].masks[0].words, (std::array<std::uint32_t, 4>{0x00000001, 0, 0, 0}));
}

TEST(PortListTest, GroupListsGatherPerKey) {
  const PortListParse parsed = ParsePortList("5,1,2,3\n6,1,2,4\n5,1,6,1\n0,1,3,1\n253,1,3,2\n", PortListKind::kGroup);
  ASSERT_TRUE(parsed.list);
  ASSERT_EQ(parsed.list->chassis.size(), 1u);
  const auto& masks = parsed.list->chassis[0].masks;
  EXPECT_EQ(masks[5].words, (std::array<std::uint32_t, 4>{0x00000004, 0x00000001, 0, 0}));
  EXPECT_EQ(masks[6].words, (std::array<std::uint32_t, 4>{0x00000008, 0, 0, 0}));
  EXPECT_EQ(masks[0].words, (std::array<std::uint32_t, 4>{0x00000100, 0, 0, 0}));
  EXPECT_EQ(masks[253].words, (std::array<std::uint32_t, 4>{0x00000200, 0, 0, 0}));
  // A key that no line names still has a mask, and it is empty.
  EXPECT_TRUE(masks[7].Empty());
  EXPECT_EQ(PortsOf(*parsed.list)[4], (Port{253, 1, 3, 2}));
  EXPECT_EQ(parsed.list->ports[2].line, 3u);
}

struct RefusalCase {
  const char* name;
  PortListKind kind;
  std::string text;
  // Counted from 1, with comments and empty lines included, so it matches what an editor shows.
  std::size_t line;
  std::string reason;
};

TEST(PortListTest, EveryRefusalNamesItsLineAndReason) {
  constexpr auto kList = PortListKind::kReservation;
  constexpr auto kGroups = PortListKind::kGroup;
  // The value 3 is a valid port, so only the length can cause the refusal.
  const std::string longField = std::string(39, '0') + "3";  // 40 characters, value 3
  const RefusalCase cases[] = {
      {"no final newline", kList, "1,2,3\n1,2,4", 2, "no newline at the end of the line"},
      {"too few fields", kList, "1,2\n", 1, "2 fields where 3 belong"},
      {"too many fields", kList, "1,2,3\n1,2,3,4\n", 2, "4 fields where 3 belong"},
      {"a trailing comma is a field", kList, "1,2,3,\n", 1, "4 fields where 3 belong"},
      {"three fields in a group list", kGroups, "1,2,3\n", 1, "3 fields where 4 belong"},
      {"slot below 2", kList, "1,1,3\n", 1, "slot 1 outside 2-17"},
      {"slot above 17", kList, "1,18,3\n", 1, "slot 18 outside 2-17"},
      {"slot that would wrap to a byte", kList, "1,258,3\n", 1, "slot 258 outside 2-17"},
      {"port 0", kList, "1,2,0\n", 1, "port 0 outside 1-8"},
      {"port 9", kList, "# a comment\n1,2,9\n", 2, "port 9 outside 1-8"},
      {"chassis beyond 16 bits", kList, "65536,2,1\n", 1, "chassis 65536 outside 0-65535"},
      {"negative chassis", kList, "-1,2,1\n", 1, "chassis -1 outside 0-65535"},
      {"key 254", kGroups, "254,1,2,3\n", 1, "key 254 outside 0-253"},
      {"key 255", kGroups, "255,1,2,3\n", 1, "key 255 outside 0-253"},
      {"key above a byte", kGroups, "300,1,2,3\n", 1, "key 300 outside 0-253"},
      {"field over 39 characters", kList, "1,2," + longField + "\n", 1, "a field longer than 39 characters"},
      {"fifth chassis", kList, "1,2,1\n2,2,1\n3,2,1\n4,2,1\n1,2,2\n5,2,1\n", 6, "chassis 5 is a fifth chassis"},
      {"huge number", kList, "1,99999999999999999999,1\n", 1, "slot 1000000000 outside 2-17"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PortListParse parsed = ParsePortList(c.text, c.kind);
    // One bad line refuses the whole text, even when valid lines come before it. No partial list
    // is returned.
    EXPECT_FALSE(parsed.list);
    EXPECT_EQ(parsed.refusal.line, c.line);
    EXPECT_EQ(parsed.refusal.reason, c.reason);
  }
  // 39 characters are still a field.
  EXPECT_TRUE(ParsePortList("1,2," + std::string(38, '0') + "3\n", kList).list);
}

struct AuthorizeCase {
  const char* name;
  std::string text;
  std::vector<std::uint8_t> bytes;
};

// Pairs are formed within a line and never across a newline, so abc gives AB and then 0C. A
// character that is no digit ends the number: 1g gives 01, and g1 or a leading space gives 00. A
// carriage return adds no byte.
TEST(AuthorizeTest, PairsOfHexadecimalDigits) {
  const AuthorizeCase cases[] = {
      {"mixed case", "0a1B\n", {0x0A, 0x1B}},
      {"lines in order", "01\n02\n", {0x01, 0x02}},
      {"odd line ends with a lone digit", "abc\n", {0xAB, 0x0C}},
      {"pair starting with another character", "g1zz\n", {0x00, 0x00}},
      {"pair ending with another character", "1g\n", {0x01}},
      {"carriage return is not read", "ff\r\nee\r\n", {0xFF, 0xEE}},
      {"no final newline", "12", {0x12}},
      {"empty lines", "\n\n12\n\n", {0x12}},
      {"spaces are characters", " 1\n", {0x00}},
      {"empty file", "", {}},
  };
  for (const AuthorizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const AuthorizeParse parsed = ParseAuthorize(c.text);
    ASSERT_TRUE(parsed.bytes);
    EXPECT_EQ(*parsed.bytes, c.bytes);
  }
}

TEST(AuthorizeTest, MoreThan1514BytesAreRefusedAtTheirLine) {
  // 1000 digits make 500 bytes and 2028 make 1014, together exactly the limit of 1514.
  const std::string full = std::string(1000, '1') + "\n" + std::string(2028, '2') + "\n";
  const AuthorizeParse fits = ParseAuthorize(full);
  ASSERT_TRUE(fits.bytes);
  EXPECT_EQ(fits.bytes->size(), 1514u);
  // A line longer than any read buffer is read whole, pairs across the whole line.
  const AuthorizeParse longLine = ParseAuthorize(std::string(3027, 'a') + "\n");
  ASSERT_TRUE(longLine.bytes);
  EXPECT_EQ(longLine.bytes->size(), 1514u);
  EXPECT_EQ(longLine.bytes->back(), 0x0A);
  const AuthorizeParse over = ParseAuthorize(full + "\n\n3\n");
  EXPECT_FALSE(over.bytes);
  EXPECT_EQ(over.refusal.line, 5u);
  EXPECT_EQ(over.refusal.reason, "more than 1514 payload bytes");
}

}  // namespace
}  // namespace qo::api
