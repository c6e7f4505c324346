// The five transmit-stream formats. Each format's whole packet is checked once for a record
// whose every byte differs (the descriptor written out from the record offsets of the format's
// table), then the selector, limit and length cases one by one.
#include <cstring>

#include "vz_test_support.h"

namespace qo::test::vz {
namespace {

// Descriptor field: packet offset, record offset, width, and whether it is swapped to
// big-endian (else copied as stored).
struct Field {
  // Offsets count bytes: `packet` from the start of the whole packet, whose descriptor begins at
  // 24 behind the header, and `record` from the start of the caller's record. A field moved in the
  // record changes the second number, never the first.
  std::size_t packet, record, width;
  bool swapped;
};
// One-letter flags keep a table row short. {36, 29, 4, S} expects the four record bytes from 29 in
// reverse order at packet offset 36; {24, 19, 4, C} expects the four from 19 in their stored order
// at 24.
constexpr bool S = true, C = false;

// Turns table rows into pairs of packet offset and expected bytes. The bytes come from the pattern
// helpers at the row's record offset, so a field read from a neighbouring offset shows up as wrong
// bytes. Fields that are computed, limited or chosen can't be written as a row and are appended
// with Add.
std::vector<std::pair<std::size_t, Bytes>> FromPattern(std::initializer_list<Field> fields) {
  std::vector<std::pair<std::size_t, Bytes>> out;
  for (const Field& f : fields)
    out.emplace_back(f.packet, f.swapped ? PatternSwapped(f.record, f.width) : PatternCopied(f.record, f.width));
  return out;
}
void Add(std::vector<std::pair<std::size_t, Bytes>>& to, std::initializer_list<std::pair<std::size_t, Bytes>> more) {
  to.insert(to.end(), more.begin(), more.end());
}
// Gives an empty result when the range runs past the end, so a packet that is too short fails the
// comparison instead of being read out of bounds.
Bytes Slice(const Bytes& b, std::size_t from, std::size_t n) {
  if (from + n > b.size()) return {};
  return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(from + n));
}

// Adds nothing to the base fixture; the separate class gives these tests their own suite name.
class VzFillTest : public VzPeerTest {};

// Checks the 172 descriptor bytes at 24 to 195 and the frame behind them. The last row is the
// frame: 1514 record bytes from 105 land at 196, at the very start of the frame area, because a
// raw frame has no template header put in front of it.
TEST_F(VzFillTest, BasicFormatWholePacket) {
  // The pattern selects the raw frame, whose length (0x5D564F48) is cut to 1514.
  auto at = FromPattern({{24, 19, 4, C},    {36, 29, 4, S},     {40, 35, 4, C},    {52, 45, 4, S},    {56, 91, 4, C},
                         {60, 95, 4, S},    {68, 99, 4, S},     {72, 79, 4, C},    {76, 83, 4, S},    {84, 87, 4, S},
                         {104, 1661, 4, C}, {108, 1665, 4, S},  {112, 1669, 4, S}, {120, 1675, 4, S}, {124, 1657, 4, S},
                         {132, 1629, 4, S}, {140, 1684, 4, S},  {144, 1701, 2, S}, {146, 1703, 2, S}, {150, 1655, 2, S},
                         {152, 1653, 1, C}, {153, 1654, 1, C},  {156, 1682, 2, S}, {158, 1681, 1, C}, {159, 1625, 1, C},
                         {162, 1637, 2, S}, {164, 1639, 2, S},  {166, 1647, 2, S}, {168, 1649, 2, S}, {170, 1627, 2, S},
                         {172, 1680, 1, C}, {173, 1679, 1, C},  {175, 1626, 1, C}, {176, 33, 2, S},   {178, 49, 2, S},
                         {180, 1688, 4, S}, {184, 1693, 2, S},  {186, 1695, 2, S}, {188, 1697, 2, S}, {190, 1699, 2, S},
                         {192, 1692, 1, C}, {196, 105, 1514, C}});
  // Group codes above 3 send 0, set switches 1; option bits 0x64 give 0x0B0; code for 136
  // 0xE9E2 sends 100; frame-size code 0xB1AA sends 60; an IPv4 header is present; shift
  // code 31 sends 0.
  Add(at, {{28, {0, 0, 0, 0, 0, 0, 0, 1}},
           {44, {0, 0, 0, 0, 0, 0, 0, 1}},
           {88, {0xFF, 0xFF, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0, 0, 1, 0, 0, 0}},
           {116, {0, 0, 0, 1}},
           {128, {0, 0, 0, 0xB0}},
           {136, {0, 0, 0, 100}},
           {148, {0, 60}},
           {154, {0, 64}},
           {160, {0, 0}},
           {174, {0}}});
  ExpectPacket([] { return Qo_Vz5535_FillTxPkt(1, 2, 1, Patterned<Vz_FILLTXPKT_T>()); },
               {0x03, 0, kVz5535, 196 + 1514, at});
}

// Works through the frame templates on one record that starts zeroed and is changed step by step.
// Later steps rely on what earlier ones left, such as the addresses and the type 08 00, so the
// blocks can't be reordered or run alone.
TEST_F(VzFillTest, BasicFormatSelectorsAndTemplates) {
  Vz_FILLTXPKT_T r{};
  // Code 7 is sent as 60, the same value the pattern's 0xB1AA gives, while code 2 further down is
  // sent as 0xFFFE.
  r.frame_size_code = 7;
  // Result 0x11 at 131. This value and the 0x64 of the whole-packet test have just bit 2 in
  // common, and their results 0x11 and 0xB0 have just bit 4 in common.
  r.option_bits = 0x85;
  r.shift_code = 5;
  const std::uint8_t dst[6] = {1, 2, 3, 4, 5, 6}, src[6] = {7, 8, 9, 10, 11, 12};
  std::memcpy(r.destination, dst, 6);
  std::memcpy(r.source, src, 6);
  r.ether_type[0] = 0x08;
  r.vlan_present = 1;
  const std::uint8_t tag[4] = {0x81, 0x00, 0x00, 0x05};
  std::memcpy(r.vlan_tag, tag, 4);
  r.ipv4_present = 1;
  r.ipv4_version_ihl = 0x45;
  r.ipv4_total_length = 0x002E;
  r.ipv4_ttl = 64;
  r.ipv4_protocol = 17;
  // Sent as given: 12 34 appears in the expected header below, so the fill call does not work out
  // a checksum from the other header fields. The total length 0x002E likewise goes out as 00 2E.
  r.ipv4_checksum = 0x1234;
  const std::uint8_t ipSource[4] = {192, 168, 1, 1}, ipDestination[4] = {192, 168, 1, 2};
  std::memcpy(r.ipv4_source, ipSource, 4);
  std::memcpy(r.ipv4_destination, ipDestination, 4);
  ASSERT_EQ(Qo_Vz5535_FillTxPkt(1, 2, 1, r), 1u);
  Bytes p = Last();
  // The 38 bytes are 14 of Ethernet header, 4 of VLAN tag and 20 of IPv4 header. frame_length is
  // still 0 here, so the templates alone set the size.
  ASSERT_EQ(p.size(), 234u);  // 24 + 172 + 38
  EXPECT_EQ(Slice(p, 148, 2), (Bytes{0, 60}));
  // The second four bytes are the field at 132. It is zero in this record and goes out as FF FF FF
  // FF, whereas the non-zero pattern value went out unchanged.
  EXPECT_EQ(Slice(p, 128, 8), (Bytes{0, 0, 0, 0x11, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Slice(p, 140, 4), (Bytes{0, 0, 0, 1}));  // 0 is sent as 1
  EXPECT_EQ(p[160], 0);
  EXPECT_EQ(p[174], 0);
  EXPECT_EQ(Slice(p, 196, 38),
            (Bytes{1, 2, 3,    4, 5, 6, 7, 8,  9,  10,   11,   12,  0x81, 0x00, 0x00, 0x05, 0x08, 0, 0x45,
                   0, 0, 0x2E, 0, 0, 0, 0, 64, 17, 0x12, 0x34, 192, 168,  1,    1,    192,  168,  1, 2}));

  // From here both optional headers are off, which leaves addresses and type, 14 bytes, in front
  // of the frame bytes.
  r.frame_size_code = 2;
  r.vlan_present = 0;
  r.ipv4_present = 0;
  // 16 counts the header too: 14 header bytes leave room for two frame bytes, so D0 and D1 are
  // sent and D2 is not.
  r.frame_length = 16;
  r.frame[0] = 0xD0;
  r.frame[1] = 0xD1;
  r.frame[2] = 0xD2;
  ASSERT_EQ(Qo_Vz5535_FillTxPkt(1, 2, 1, r), 1u);
  p = Last();
  ASSERT_EQ(p.size(), 196u + 16);  // plain Ethernet: the frame length
  EXPECT_EQ(Slice(p, 148, 2), (Bytes{0xFF, 0xFE}));
  EXPECT_EQ(p[160], 1);  // no IPv4 header
  EXPECT_EQ(Slice(p, 196, 16), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0x08, 0, 0xD0, 0xD1}));

  // 18 is the 14-byte header plus the 4-byte tag. The frame length is still 16, so a length
  // shorter than the headers does not cut them off.
  r.vlan_present = 1;
  ASSERT_EQ(Qo_Vz5535_FillTxPkt(1, 2, 1, r), 1u);
  EXPECT_EQ(Last().size(), 196u + 18);

  // Frames longer than the 1514-byte area are cut to it, raw or plain.
  r.vlan_present = 0;
  r.frame_length = 2000;
  ASSERT_EQ(Qo_Vz5535_FillTxPkt(1, 2, 1, r), 1u);
  EXPECT_EQ(Last().size(), 196u + 1514);
  EXPECT_EQ(Slice(Last(), 196 + 14, 3), (Bytes{0xD0, 0xD1, 0xD2}));
  // With the raw flag the frame bytes start at 196 itself, where the plain form had the
  // destination address; D0 D1 D2 move forward by 14.
  r.raw_frame = 1;
  ASSERT_EQ(Qo_Vz5535_FillTxPkt(1, 2, 1, r), 1u);
  p = Last();
  ASSERT_EQ(p.size(), 196u + 1514);
  EXPECT_EQ(Slice(p, 12, 2), (Bytes{0x06, 0xAE}));  // 1710 in the length field
  EXPECT_EQ(Slice(p, 196, 3), (Bytes{0xD0, 0xD1, 0xD2}));
  // A raw frame of length 0 is accepted and sends the 196 bytes of header and descriptor with
  // nothing behind them.
  r.frame_length = 0;
  ASSERT_EQ(Qo_Vz5535_FillTxPkt(1, 2, 1, r), 1u);
  EXPECT_EQ(Last().size(), 196u);
}

// The descriptor runs from 24 to 315 and the frame follows at 316. In the record the frame area
// lies in the middle, from 254 to 1767, so rows with record offsets of 1772 and up read fields
// stored behind it; a change to the size of that area would move them all.
TEST_F(VzFillTest, ExtendedFormatWholePacket) {
  auto at = FromPattern({
      {60, 5, 4, C},     {116, 9, 2, C},    {120, 11, 4, C},   {118, 15, 2, C},   {124, 17, 4, C},
      {194, 21, 2, C},   {92, 23, 2, S},    {94, 25, 2, S},    {96, 27, 2, S},    {98, 29, 2, S},
      {100, 31, 2, S},   {102, 33, 2, S},   {64, 35, 2, S},    {72, 37, 4, S},    {68, 41, 2, S},
      {84, 45, 4, S},    {80, 49, 2, S},    {104, 53, 2, S},   {106, 55, 2, S},   {108, 57, 2, S},
      {110, 59, 2, S},   {112, 61, 2, S},   {114, 63, 2, S},   {66, 65, 2, S},    {76, 67, 4, S},
      {70, 71, 2, S},    {88, 75, 4, S},    {82, 79, 2, S},    {136, 85, 8, C},   {128, 93, 2, S},
      {130, 95, 2, S},   {132, 97, 2, S},   {134, 99, 2, S},   {216, 103, 2, C},  {218, 105, 2, S},
      {220, 107, 2, S},  {222, 109, 2, S},  {224, 111, 2, C},  {226, 113, 2, S},  {228, 115, 8, C},
      {200, 123, 4, C},  {196, 127, 2, S},  {208, 129, 4, S},  {204, 133, 4, C},  {198, 137, 2, S},
      {212, 139, 4, S},  {266, 143, 4, C},  {271, 147, 8, C},  {144, 157, 8, C},  {152, 165, 2, S},
      {154, 167, 2, S},  {156, 169, 4, S},  {160, 173, 4, S},  {164, 177, 2, S},  {166, 179, 2, S},
      {168, 183, 8, C},  {176, 191, 2, S},  {178, 193, 2, S},  {180, 195, 4, S},  {184, 199, 4, S},
      {188, 203, 2, S},  {190, 205, 2, S},  {270, 209, 1, C},  {42, 210, 2, S},   {236, 212, 8, S},
      {48, 220, 2, S},   {54, 222, 2, S},   {50, 224, 2, S},   {52, 226, 2, S},   {56, 228, 4, C},
      {40, 232, 2, S},   {24, 234, 4, S},   {28, 238, 4, S},   {32, 242, 4, S},   {36, 246, 4, C},
      {248, 252, 2, S},  {279, 1772, 1, C}, {312, 1773, 2, S}, {260, 1775, 2, C}, {262, 1777, 2, S},
      {246, 1779, 2, S}, {296, 1781, 4, S}, {300, 1785, 2, S}, {280, 1787, 4, S}, {284, 1791, 4, S},
      {288, 1795, 4, S}, {292, 1799, 4, C}, {310, 1803, 2, S}, {302, 1805, 2, S}, {304, 1807, 2, S},
      {306, 1809, 2, S}, {308, 1811, 2, S}, {254, 1813, 2, S}, {256, 1815, 4, S}, {316, 254, 1514, C},
  });
  // Option bits 0xB3AC give 0x0C66; shift code 31 counts as 0 and all four switches are set:
  // 0x03E1; 0xE0D9 is limited to 15; the frame length 0x70696254 sends 1514.
  Add(at, {{44, {0x0C, 0x66, 0x03, 0xE1}}, {250, {0, 15}}, {264, {0x05, 0xEA}}});
  ExpectPacket([] { return Qo_Vz5937_FillTxPkt(1, 3, 1, Patterned<Vz_FILLTXPKTEXT_T>()); },
               {0x03, 0, kVz5937, 316 + 1514, at});
}

// Follows the control word at 46, the limited value at 250 and the length at 264 through three
// fills of one record. The first goes to the Vz5937G and the others to the Vz5937, which share the
// record type and the layout.
TEST_F(VzFillTest, ExtendedFormatControlOptionAndLength) {
  Vz_FILLTXPKTEXT_T r{};
  // Gives the low bits of the word at 46 as 1 shifted left by the code: 3 gives 0x08. With 0x0200,
  // present even when no switch is set, and 0x0100 for switch_b, the sum is 0x0308.
  r.shift_code = 3;
  r.switch_b = 1;
  // Bits 0, 8 and 9 are set here and three bits come out, 0x002A at 44.
  r.option_bits = 0x0301;
  // The value at 250 is not a plain copy: 2 is sent as 4 here, and 200 is sent as 15 below.
  r.value_250 = 2;
  std::memcpy(r.bytes_60, "\x01\x02\x03\x04", 4);
  std::memcpy(r.bytes_116, "\x05\x06", 2);
  ASSERT_EQ(Qo_Vz5937G_FillTxPkt(1, 4, 1, r), 1u);
  Bytes p = Last();
  ASSERT_EQ(p.size(), 316u);  // frame length 0: no frame, 1514 in the descriptor
  EXPECT_EQ(Slice(p, 8, 2), (Bytes{0, 3}));
  EXPECT_EQ(Slice(p, 44, 4), (Bytes{0x00, 0x2A, 0x03, 0x08}));
  EXPECT_EQ(Slice(p, 250, 2), (Bytes{0, 4}));
  EXPECT_EQ(Slice(p, 264, 2), (Bytes{0x05, 0xEA}));
  EXPECT_EQ(Slice(p, 60, 4), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(Slice(p, 116, 2), (Bytes{5, 6}));

  // Code 9 is outside the usable shifts and counts as 0, so the low bits are 1; with switch_b off
  // the word is 0x0200 + 1 = 0x0201.
  r.shift_code = 9;
  r.switch_b = 0;
  r.value_250 = 200;
  // Now the descriptor carries the true length, 60, and the packet is 316 + 60 = 376 bytes. The
  // marker in frame[59] must therefore be the last byte, at 375.
  r.frame_length = 60;
  r.frame[59] = 0x5A;
  ASSERT_EQ(Qo_Vz5937_FillTxPkt(1, 3, 1, r), 1u);
  p = Last();
  ASSERT_EQ(p.size(), 376u);
  EXPECT_EQ(Slice(p, 46, 2), (Bytes{0x02, 0x01}));
  EXPECT_EQ(Slice(p, 250, 2), (Bytes{0, 15}));
  EXPECT_EQ(Slice(p, 264, 2), (Bytes{0, 60}));
  EXPECT_EQ(p[375], 0x5A);

  r.frame_length = 2000;  // cut to the frame area
  ASSERT_EQ(Qo_Vz5937_FillTxPkt(1, 3, 1, r), 1u);
  EXPECT_EQ(Last().size(), 316u + 1514);
  EXPECT_EQ(Slice(Last(), 264, 2), (Bytes{0x05, 0xEA}));
}

// Both group formats end in a fixed area of 512 frame bytes, which makes their sizes constant: 144
// + 512 = 656 for the first and 172 + 512 = 684 for the second.
TEST_F(VzFillTest, GroupFormatWholePackets) {
  // Fields missing from this table are the computed ones added below. For example, the word at 32
  // is 0x645D from record 86 plus 0x13, the low byte of 112, times 256: 0x645D + 0x1300 = 0x775D.
  auto first = FromPattern({{28, 88, 4, S},  {36, 96, 2, S},  {40, 102, 2, S},  {44, 16, 2, S},   {46, 24, 2, S},
                            {48, 4, 12, C},  {68, 22, 2, S},  {70, 30, 2, S},   {80, 36, 4, C},   {84, 40, 2, S},
                            {86, 42, 2, S},  {90, 32, 2, C},  {92, 48, 1, C},   {93, 50, 1, C},   {96, 52, 2, S},
                            {98, 54, 2, S},  {100, 56, 1, C}, {101, 58, 1, C},  {104, 64, 4, C},  {108, 60, 4, C},
                            {112, 80, 2, S}, {114, 82, 2, S}, {120, 68, 2, S},  {122, 70, 2, S},  {128, 74, 2, S},
                            {130, 76, 2, S}, {136, 92, 4, S}, {140, 114, 2, S}, {142, 116, 2, S}, {144, 118, 512, C}});
  // Computed from the pattern: 106 with bit 0 cleared, (low byte of 112) x 256 + 86, both
  // switches set, selector E non-zero (record 100), and the five products.
  Add(first, {{24, {0xFE, 0xF7, 0xF0, 0xE8}},
              {32, {0x77, 0x5D, 0x00, 0x0F}},
              {38, {0xC6, 0xBF}},
              {60, {0x49, 0x79, 0x5B, 0x1D, 0xB5, 0xD2, 0x55, 0xED}},
              {88, {0x46, 0xCF}},
              {116, {0x22, 0x0F}},
              {124, {0xFE, 0x5F}},
              {132, {0x4D, 0x53}}});
  ExpectPacket([] { return Qo_Vz55L6_FillTxPkt(1, 5, 1, Patterned<Vz_FILLTXPKTGRP_T>()); },
               {0x03, 0, kVz55L6, 656, first});

  // The computed values again come after the table. The three words from 24 show the cleared bits:
  // the pattern at 132 is 0xB4ADA69F, and without its low three bits it is sent as 0xB4ADA698.
  auto second = FromPattern(
      {{36, 144, 4, C},  {40, 130, 2, S},  {42, 112, 2, S},  {45, 110, 1, C},   {48, 118, 2, S},  {50, 122, 2, S},
       {52, 124, 2, S},  {54, 120, 2, S},  {56, 126, 4, C},  {60, 24, 2, S},    {62, 42, 2, S},   {64, 4, 12, C},
       {84, 30, 4, S},   {88, 48, 4, S},   {92, 16, 8, C},   {100, 34, 8, C},   {108, 64, 2, S},  {110, 66, 2, S},
       {112, 68, 2, S},  {114, 70, 2, S},  {116, 56, 8, C},  {124, 52, 2, C},   {126, 76, 2, S},  {128, 78, 2, S},
       {130, 80, 1, C},  {131, 82, 1, C},  {132, 104, 2, S}, {134, 74, 1, C},   {136, 108, 1, C}, {138, 92, 2, S},
       {140, 88, 4, C},  {146, 94, 2, S},  {150, 98, 2, S},  {152, 84, 4, C},   {158, 100, 2, S}, {162, 114, 4, S},
       {168, 152, 1, C}, {169, 154, 1, C}, {170, 156, 2, S}, {172, 158, 512, C}});
  // 132, 136, 140 with the low 3 bits cleared; bit 8 of 110 x 16 + low byte of 150; both
  // switches; the two products; selectors F, G, H out of 0 to 3 send 0; 148 limited to 15.
  Add(second, {{24, {0xB4, 0xAD, 0xA6, 0x98, 0xD0, 0xC9, 0xC2, 0xB8, 0xEC, 0xE5, 0xDE, 0xD0}},
               {44, {0x1D}},
               {46, {0x00, 0x0F}},
               {76, {0xB3, 0xDD, 0x55, 0xED, 0xFD, 0x29, 0x81, 0xD5}},
               {166, {0, 15}}});
  ExpectPacket([] { return Qo_Vz59L0G_FillTxPkt(1, 7, 1, Patterned<Vz_FILLTXPKTGRP2_T>()); },
               {0x03, 0, kVz59L0G, 684, second});
}

// Uses small numbers where the pattern test has large ones, so each choice made by a selector or
// switch can be read off the bytes. Both records are reused for a second fill with changed
// selectors.
TEST_F(VzFillTest, GroupFormatSelectorsAndControlWord) {
  Vz_FILLTXPKTGRP_T g{};
  // Bit 0 is cleared on the way out, so 7 becomes 6.
  g.value_24 = 7;
  // switch_b alone gives 0x0D at 34. Setting switch_a as well, further down, adds 0x02 and gives
  // 0x0F.
  g.switch_b = 1;
  g.value_38_e0 = 0x0102;
  g.value_38_e1 = 0x0304;
  ASSERT_EQ(Qo_Vz55L6_FillTxPkt(1, 5, 1, g), 1u);
  Bytes p = Last();
  ASSERT_EQ(p.size(), 656u);
  EXPECT_EQ(Slice(p, 24, 4), (Bytes{0, 0, 0, 6}));
  EXPECT_EQ(Slice(p, 34, 2), (Bytes{0, 0x0D}));
  EXPECT_EQ(Slice(p, 38, 2), (Bytes{1, 2}));
  // The selector decides which of two record fields fills 38: zero took value_38_e0 (1, 2) above,
  // and 1 takes value_38_e1 (3, 4).
  g.selector_e = 1;
  g.switch_a = 1;
  ASSERT_EQ(Qo_Vz55L6_FillTxPkt(1, 5, 1, g), 1u);
  EXPECT_EQ(Slice(Last(), 34, 6), (Bytes{0, 0x0F, 0, 1, 3, 4}));

  Vz_FILLTXPKTGRP2_T h{};
  // This layout clears three low bits, not one: 15 becomes 8.
  h.value_24 = 15;
  // Selector 2 sends the product of operand and value, 5 x 3 = 15, at 144, with the plain value 3
  // behind it at 146.
  h.selector_f = 2;
  h.value_146 = 3;
  h.operand_144 = 5;
  // Selector 3 sends the operand itself, so 156 holds 5 and not 15.
  h.selector_g = 3;
  h.value_158 = 3;
  h.operand_156 = 5;
  // Selector 1 multiplies too, but in one byte: the low bytes 0x20 and 0x08 give 256, of which
  // nothing is left in 8 bits. The value 0x08 still follows at 136.
  h.selector_h = 1;
  h.operand_135 = 0x0120;  // low byte used
  h.value_136 = 0x0108;
  h.value_166 = 2;
  ASSERT_EQ(Qo_Vz59L0_FillTxPkt(1, 6, 1, h), 1u);
  p = Last();
  ASSERT_EQ(p.size(), 684u);
  EXPECT_EQ(Slice(p, 24, 4), (Bytes{0, 0, 0, 8}));
  EXPECT_EQ(Slice(p, 46, 2), (Bytes{0, 9}));
  EXPECT_EQ(Slice(p, 132, 6), (Bytes{0, 1, 0, 0x00, 0x08, 0}));  // 0x20 x 8 = 256 wraps to 0
  EXPECT_EQ(Slice(p, 144, 4), (Bytes{0, 15, 0, 3}));
  EXPECT_EQ(Slice(p, 156, 4), (Bytes{0, 5, 0, 3}));
  EXPECT_EQ(Slice(p, 166, 2), (Bytes{0, 4}));
  // The same operands under other selectors: 4 sends 0 at 144 although operand and value are set,
  // and 3 sends the bare operand byte 0x20 at 135.
  h.selector_f = 4;
  h.selector_h = 3;
  h.value_166 = 100;
  ASSERT_EQ(Qo_Vz59L0_FillTxPkt(1, 6, 1, h), 1u);
  p = Last();
  EXPECT_EQ(Slice(p, 144, 2), (Bytes{0, 0}));
  EXPECT_EQ(p[135], 0x20);
  EXPECT_EQ(Slice(p, 166, 2), (Bytes{0, 15}));
}

// Gives the pattern record with its range-checked fields set to legal values. The stream format
// refuses a record that breaks a range, so plain pattern bytes would never produce a packet.
// Several values sit on their limits: 0x1FFF, 10, frame sizes 48 and 2047, and frame length 1514.
Vz_FILLTXPKTSTR_T StreamRecord() {
  auto r = Patterned<Vz_FILLTXPKTSTR_T>();
  r.value_29 = 0x1FFF;
  r.value_34 = 10;
  const std::uint16_t sizes[4] = {48, 2047, 100, 0x0102};
  std::memcpy(r.frame_size, sizes, sizeof sizes);
  // Rows are top, middle and low of one block, sent as one word with top from bit 28, middle from
  // bit 16 and low from bit 0. {3, 0xAB, 2047} becomes 0x30AB07FF, and {2, 255, 1024} becomes
  // 0x20FF0400.
  const std::uint32_t fields[4][3] = {{3, 0xAB, 2047}, {0, 0, 0}, {1, 2, 3}, {2, 255, 1024}};
  for (std::size_t n = 0; n < 4; ++n) {
    r.blocks[n].top = fields[n][0];
    r.blocks[n].middle = fields[n][1];
    r.blocks[n].low = fields[n][2];
  }
  r.frame_length = 1514;
  return r;
}

TEST_F(VzFillTest, StreamFormatWholePacket) {
  // The gaps at 132, 148, 164 and 180 are the block words, 16 bytes apart, which are added by hand
  // below. The frame starts at 220, so the full packet is 220 + 1514 = 1734 bytes.
  auto at = FromPattern({{24, 4, 2, C},    {31, 11, 3, C},   {36, 16, 4, C},   {40, 20, 4, S},   {44, 24, 4, S},
                         {48, 28, 4, S},   {52, 32, 4, S},   {56, 36, 2, S},   {58, 38, 2, C},   {62, 42, 2, S},
                         {64, 44, 2, S},   {66, 46, 2, C},   {77, 60, 1, C},   {82, 64, 6, C},   {90, 70, 6, C},
                         {98, 76, 6, C},   {105, 86, 1, C},  {110, 90, 6, C},  {118, 96, 6, C},  {126, 102, 6, C},
                         {136, 112, 4, C}, {140, 120, 4, S}, {144, 128, 4, C}, {152, 136, 4, C}, {156, 144, 4, S},
                         {160, 152, 4, C}, {168, 160, 4, C}, {172, 168, 4, S}, {176, 176, 4, C}, {184, 184, 4, C},
                         {188, 192, 4, S}, {192, 200, 4, C}, {196, 204, 2, S}, {200, 208, 4, S}, {204, 212, 4, S},
                         {208, 216, 4, S}, {212, 220, 4, S}, {216, 224, 1, C}, {218, 226, 2, C}, {220, 228, 1514, C}});
  // The ranged fields as set; 56 (0x8B) and 82 (0x41) shifted left by 4; 207 (0xAC) limited
  // to 16; the packed block words.
  Add(at, {{29, {0x1F, 0xFF}},
           {34, {0, 10}},
           {68, {0, 48, 0x07, 0xFF, 0, 100, 1, 2, 0xB0}},
           {104, {0x10}},
           {132, {0x30, 0xAB, 0x07, 0xFF}},
           {148, {0, 0, 0, 0}},
           {164, {0x10, 0x02, 0x00, 0x03}},
           {180, {0x20, 0xFF, 0x04, 0x00}},
           {199, {16}}});
  // Pairs the slot of one model with the card type of another, to describe the header expected
  // when this family's call is aimed at slot 2.
  const Model vz59R5OnVz5535Slot{"Vz59R5 on a Vz5535 port", kVz5535.slot, kVz59R5.cardType};
  ExpectPacket([] { return Qo_Vz59R5_FillTxPkt(1, 10, 1, StreamRecord()); }, {0x03, 2, kVz59R5, 1734, at});
  // No card-type test: the family's own card type goes to a port of another model.
  ExpectPacket([] { return Qo_Vz59R5_FillTxPkt(1, 2, 1, StreamRecord()); }, {0x03, 2, vz59R5OnVz5535Slot, 1734, at});
}

// A refused record sends nothing but still uses up one sequence number, since the header is built
// before the ranges are checked. The last argument of ExpectNothingSent is that count.
TEST_F(VzFillTest, StreamFormatRefusesOutOfRangeRecordsAfterTheHeader) {
  struct Case {
    const char* name;
    void (*spoil)(Vz_FILLTXPKTSTR_T&);
  };
  // Each entry puts one field a single step past its limit, such as 0x2000 after 0x1FFF or 47
  // below 48, and spreads the damage over different array elements so that a check of the first
  // element alone would not pass.
  const Case refused[] = {
      {"field at 9", [](Vz_FILLTXPKTSTR_T& r) { r.value_29 = 0x2000; }},
      {"field at 14", [](Vz_FILLTXPKTSTR_T& r) { r.value_34 = 11; }},
      {"frame size 47", [](Vz_FILLTXPKTSTR_T& r) { r.frame_size[2] = 47; }},
      {"frame size 2048", [](Vz_FILLTXPKTSTR_T& r) { r.frame_size[3] = 2048; }},
      {"block low field", [](Vz_FILLTXPKTSTR_T& r) { r.blocks[3].low = 2048; }},
      {"block middle field", [](Vz_FILLTXPKTSTR_T& r) { r.blocks[1].middle = 256; }},
      {"block top field", [](Vz_FILLTXPKTSTR_T& r) { r.blocks[2].top = 4; }},
      {"frame length 1515", [](Vz_FILLTXPKTSTR_T& r) { r.frame_length = 1515; }},
  };
  // A fresh StreamRecord is taken for each case, so one spoiled field can't hide whether the next
  // is refused for its own sake.
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    Vz_FILLTXPKTSTR_T r = StreamRecord();
    c.spoil(r);
    ExpectNothingSent([&] { return Qo_Vz55R0F_FillTxPkt(1, 9, 1, r); }, 1);
  }
  // The accepted low end: no frame gives the bare 220 bytes, 1 at value_199 is sent as 2, and 1 at
  // value_76 is shifted left by 4 to 0x10.
  Vz_FILLTXPKTSTR_T r = StreamRecord();
  r.value_199 = 1;
  r.value_76 = 1;
  r.frame_length = 0;
  ASSERT_EQ(Qo_Vz55R0_FillTxPkt(1, 8, 1, r), 1u);
  const Bytes p = Last();
  EXPECT_EQ(p.size(), 220u);
  EXPECT_EQ(p[199], 2);
  EXPECT_EQ(p[76], 0x10);
}

// Two forms share one descriptor table. The plain record puts its frame at 312; the extended one
// puts four more bytes there and its frame at 316.
TEST_F(VzFillTest, TenGigabitFormatWholePackets) {
  auto at = FromPattern({
      {68, 6, 4, C},     {120, 10, 2, C},   {124, 12, 4, C},   {122, 16, 2, C},   {128, 18, 4, C},   {198, 22, 2, C},
      {96, 24, 2, S},    {98, 26, 2, S},    {100, 28, 2, S},   {102, 30, 2, S},   {104, 32, 2, S},   {106, 34, 2, S},
      {72, 36, 2, S},    {76, 38, 4, S},    {88, 46, 4, S},    {84, 50, 2, S},    {108, 54, 2, S},   {110, 56, 2, S},
      {112, 58, 2, S},   {114, 60, 2, S},   {116, 62, 2, S},   {118, 64, 2, S},   {74, 66, 2, S},    {80, 68, 4, S},
      {92, 76, 4, S},    {86, 80, 2, S},    {140, 86, 8, C},   {132, 94, 2, S},   {134, 96, 2, S},   {136, 98, 2, S},
      {138, 100, 2, S},  {228, 104, 1, C},  {229, 106, 1, C},  {230, 108, 2, S},  {232, 110, 2, S},  {234, 112, 2, S},
      {236, 114, 1, C},  {237, 116, 1, C},  {238, 118, 2, S},  {240, 120, 8, C},  {204, 128, 4, C},  {200, 132, 2, S},
      {212, 134, 4, S},  {220, 138, 4, S},  {208, 142, 4, C},  {202, 146, 2, S},  {216, 148, 4, S},  {224, 152, 4, S},
      {258, 156, 1, C},  {259, 158, 1, C},  {260, 160, 1, C},  {261, 162, 1, C},  {263, 164, 1, C},  {264, 166, 1, C},
      {265, 168, 1, C},  {266, 170, 1, C},  {267, 172, 1, C},  {268, 174, 1, C},  {148, 178, 8, C},  {156, 186, 2, S},
      {158, 188, 2, S},  {160, 190, 4, S},  {164, 194, 4, S},  {168, 198, 2, S},  {170, 200, 2, S},  {172, 204, 8, C},
      {180, 212, 2, S},  {182, 214, 2, S},  {184, 216, 4, S},  {188, 220, 4, S},  {192, 224, 2, S},  {194, 226, 2, S},
      {262, 230, 1, C},  {50, 232, 2, S},   {248, 234, 4, S},  {56, 242, 2, S},   {62, 244, 2, S},   {58, 246, 2, S},
      {60, 248, 2, S},   {64, 250, 4, C},   {48, 254, 2, S},   {32, 256, 4, S},   {26, 260, 2, S},   {36, 264, 4, S},
      {28, 268, 2, S},   {40, 272, 4, S},   {30, 276, 2, S},   {24, 280, 2, C},   {44, 282, 4, C},   {252, 288, 2, S},
      {256, 1808, 2, S}, {296, 1810, 4, S}, {300, 1814, 2, S}, {280, 1816, 4, S}, {274, 1820, 2, S}, {284, 1824, 4, S},
      {276, 1828, 2, S}, {288, 1832, 4, S}, {278, 1836, 2, S}, {272, 1840, 2, C}, {292, 1842, 4, C}, {311, 1846, 1, C},
      {310, 1848, 1, C}, {302, 1850, 2, S}, {304, 1852, 2, S}, {306, 1854, 2, S}, {308, 1856, 2, S}, {269, 1858, 1, C},
      {270, 1860, 1, C},
  });
  // Option bits 0x3F give 0x3E; shift code 9759 counts as 0 and all switches are set; 8 at
  // 254 whatever the record holds; the frame length 0x6C655E57 sends 1514 bytes.
  Add(at, {{52, {0x00, 0x3E, 0x03, 0xE1}}, {254, {0, 8}}});
  // The copy must be taken before the extra rows are added, because the two forms expect different
  // bytes at 312: the frame's first bytes here, record bytes 1862 to 1865 in the extended form.
  auto withFrame = at;
  Add(withFrame, {{312, PatternCopied(290, 1514)}});
  ExpectPacket([] { return Qo_Vz56L7CX0_FillTxPkt(1, 14, 1, Patterned<Vz_FILLTXPKT10G_T>()); },
               {0x03, 0, kVz56L7CX0, 312 + 1514, withFrame});
  Add(at, {{312, PatternCopied(1862, 2)}, {314, PatternSwapped(1864, 2)}, {316, PatternCopied(290, 1514)}});
  ExpectPacket([] { return Qo_Vz56L7_FillTxPkt(1, 12, 1, Patterned<Vz_FILLTXPKT10GX_T>()); },
               {0x03, 0, kVz56L7, 316 + 1514, at});
}

// Covers the control words and packet sizes of both forms with records that are zero apart from
// the fields named.
TEST_F(VzFillTest, TenGigabitOptionControlAndLengths) {
  Vz_FILLTXPKT10G_T r{};
  // 0xFF gives the same 0x3E as the pattern's 0x3F, so bits 6 and 7 add nothing.
  r.option_bits = 0xFF;
  // The word at 54 is 0x0200 + 0x01E0 for the four switches + 0x10 for 1 shifted left by 4,
  // together 0x03F0.
  r.shift_code = 4;
  r.switch_a = r.switch_b = r.switch_c = r.switch_d = 1;
  // Has no effect: the packet still carries 8 at 254.
  r.unused_286 = 15;
  ASSERT_EQ(Qo_Vz56L7A_FillTxPkt(1, 13, 1, r), 1u);
  Bytes p = Last();
  ASSERT_EQ(p.size(), 312u);
  EXPECT_EQ(Slice(p, 52, 4), (Bytes{0x00, 0x3E, 0x03, 0xF0}));
  EXPECT_EQ(Slice(p, 254, 2), (Bytes{0, 8}));
  r.frame_length = 64;
  ASSERT_EQ(Qo_Vz56L7A_FillTxPkt(1, 13, 1, r), 1u);
  EXPECT_EQ(Last().size(), 376u);
  // The extended record holds the plain one as `base`, and its four extra bytes are sent even when
  // the frame is empty, hence 316 and not 312.
  Vz_FILLTXPKT10GX_T x{};
  ASSERT_EQ(Qo_Vz56L7_FillTxPkt(1, 12, 1, x), 1u);
  EXPECT_EQ(Last().size(), 316u);
  x.base.frame_length = 64;
  ASSERT_EQ(Qo_Vz56L7_FillTxPkt(1, 12, 1, x), 1u);
  EXPECT_EQ(Last().size(), 380u);
  x.base.frame_length = 5000;  // cut to the frame area
  ASSERT_EQ(Qo_Vz56L7_FillTxPkt(1, 12, 1, x), 1u);
  EXPECT_EQ(Last().size(), 316u + 1514);
}

}  // namespace
}  // namespace qo::test::vz
