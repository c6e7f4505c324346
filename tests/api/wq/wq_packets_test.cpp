// Every operation of the Wq families in each form the operation sets give it, against a
// loopback peer: the packets the server must see, written out by hand from the packet maps.
// Records carry the pattern byte i * 7 + 3 at record offset i. The coded families' ports
// hold their 16-bit family codes, set directly in the port table.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "command_peer.h"
#include "core_state.h"
#include "expected_packet.h"
#include "message_log.h"
#include "module_expectations.h"
#include "operation_row.h"
#include "qo/platform/timing.h"
#include "qoapi.h"
#include "wq_module_operations.h"

namespace qo::api {
namespace {

using qo::test::Be;
using qo::test::Bytes;
using qo::test::Expected;
using qo::test::Pat;
using qo::test::Patterned;
using Row = qo::test::OperationRow;

// A patterned record is filled byte by byte, so the number that a multi-byte field holds depends
// on the host's byte order. The expected bytes below are worked out for a little-endian host and
// would be wrong on another.
static_assert(std::endian::native == std::endian::little);

// Where each family's calls go: slot and port on chassis 1, and the card type its headers
// carry (Wq5Module: the port's).
struct Family {
  std::uint8_t slot, port;
  // Sixteen bits wide, because a family code such as 0x5227 does not fit in the one byte that
  // Wq5Module's type 49 needs.
  std::uint16_t card;
};
// Wq5Module has slot 2 to itself, and the coded families share slot 3 on ports 1 to 5. These
// places must agree with the entries the fixture gives its peer, and with the slot and port
// written out in each row's call.
constexpr Family kModule{2, 1, 49}, k5227{3, 1, 0x5227}, k5247{3, 2, 0x5247}, k5497{3, 3, 0x5497},
    k5498{3, 4, 0x5498}, k5617{3, 5, 0x5617};
// The families whose card type the fixture has to set itself. A new coded family needs an entry
// here as well as a port in the peer's list.
constexpr Family kCoded[] = {k5227, k5247, k5497, k5498, k5617};

// Starts an expected packet from its header. The header fills the first 24 bytes, so the fields
// that rows add begin at offset 24. The length is the one the packet declares and is written out
// per row, not computed from the fields added, so a wrong declared length shows up as a mismatch.
Expected Pk(const Family& f, std::uint16_t cmd, std::uint16_t sub, std::uint32_t length) {
  return Expected(cmd, sub, f.card, length, 0, f.slot, f.port);
}

// The byte patterns the images of Wq5Module and Wq5227 start from.
std::uint8_t ImageByte(std::size_t i) { return static_cast<std::uint8_t>(i + 16); }
// One higher than the other image at each index, so an operation that reads the wrong family's
// image is caught: offset 6 holds 22 in one and 23 in the other. The sum wraps at 256, which makes
// offset 240 hold 1 here.
std::uint8_t CodedImageByte(std::size_t i) { return static_cast<std::uint8_t>(i + 17); }
// Takes byte offsets, not word numbers, and covers from up to but not including from + n. Word 120
// of an image therefore starts at offset 240.
Bytes ImageBytes(std::uint8_t (*byteAt)(std::size_t), std::size_t from, std::size_t n) {
  Bytes out;
  for (std::size_t i = from; i < from + n; ++i) out.push_back(byteAt(i));
  return out;
}

// Gives each test a peer with one port per family and a library state that knows those ports. Rows
// run one after another on the same peer, so whatever a row changes outside the peer has to be put
// back by Run.
class WqPacketsTest : public ::testing::Test {
 protected:
  // The order matters: the library is initialised before the peer is created, and the port table
  // must hold the peer's ports before their card types can be replaced.
  void SetUp() override {
    qo::platform::SetTimeScale(0.1);
    Qo_SYS_Init(nullptr, 0);
    // Each entry opens with chassis, slot and port, and its fourth value is the card type. The
    // coded ports start with type 0 and get their real code in the loop that follows.
    peer_ = std::make_unique<qo::test::CommandPeer>(std::initializer_list<qo::test::PortEntry>{
        {1, 2, 1, 49, 2}, {1, 3, 1, 0, 2}, {1, 3, 2, 0, 2}, {1, 3, 3, 0, 2}, {1, 3, 4, 0, 2}, {1, 3, 5, 0, 2}});
    // Writes the 16-bit code straight into the library's port table. The index comes from a lookup
    // and is used unchecked, so each family in the list needs a matching entry in the peer's ports
    // above.
    for (const Family& f : kCoded) Core().ports[static_cast<std::size_t>(Index(f))].card_type = f.card;
  }
  // The message hook is cleared before the peer is destroyed, so anything reported during its
  // shutdown has no hook left to go to.
  void TearDown() override {
    Qo_SYS_SetMessageHook(nullptr, nullptr);
    peer_.reset();
  }
  static int Index(const Family& f) { return Core().ports.FindPortIndex(1, f.slot, f.port); }
  // Both images are global arrays that the SetData rows write to, so they are refilled before each
  // row. Without that, a row's result would depend on the rows that ran before it. The 256 bytes
  // are 128 words of two bytes.
  void Run(const Row& row) {
    for (std::size_t i = 0; i < 256; ++i) {
      Wq5Module_eeprom_93c56[i] = ImageByte(i);
      Wq5227_eeprom_93c56[i] = CodedImageByte(i);
    }
    qo::test::RunOperationRow(*peer_, row);
  }

  std::unique_ptr<qo::test::CommandPeer> peer_;
};

// ---- Port, media and PHY --------------------------------------------------------------

Wq_MEDIATYPECHANGE_T MediaChange(std::uint16_t med, std::uint16_t cap, std::uint8_t kind) {
  // Zeroes the record first so that bytes no field covers have a known value. The fixed values
  // have four different bytes, 0x12, 0x34, 0x56 and 0x78, so a swapped byte order or an exchange
  // of the two fields changes the packet.
  Wq_MEDIATYPECHANGE_T r{};
  r.med = med;
  r.cap = cap;
  r.manu = 0x1234;
  r.extra = 0x5678;
  r.kind = kind;
  return r;
}

// A row is a name, a call and the packets it must produce. Rows that expect no packet add the
// return value and then a 1 if the call is refused after the header or a 0 if it stops before it,
// so {}, 0, 1 means refused with the header done.
std::vector<Row> PortMediaAndPhy() {
  std::vector<Row> rows;
  // MediaType: media word at 24, capability at 26, zero word, marker.
  const auto media = [](const Family& f, std::uint8_t w0, std::uint8_t w1, std::uint8_t c1) {
    return Pk(f, 0x02, 0, 34).At(24, {w0, w1, 0x00, c1, 0x00, 0x00, 0xFF, 0xEE});
  };
  // The last argument picks the top of the media word when the caller leaves it clear: 1 turns
  // 0x0009 into 0x80 0x09, and 2 turns 0x0006 into 0x90 0x06. In the next row the caller passes
  // 0x9001 with 0, and the word goes out unchanged.
  rows.push_back({"MediaType", [] { return Qo_Wq5Module_MediaType(1, 2, 1, 0x0009, 1); }, {media(kModule, 0x80, 0x09, 0x2F)}});
  rows.push_back({"MediaType", [] { return Qo_Wq5Module_MediaType(1, 2, 1, 0x9001, 0); }, {media(kModule, 0x90, 0x01, 0x03)}});
  rows.push_back({"MediaType", [] { return Qo_Wq5Module_MediaType(1, 2, 1, 0x0006, 2); }, {media(kModule, 0x90, 0x06, 0x07)}});
  // 255 keeps its low nibble 15, which advertises nothing: refused after the header.
  rows.push_back({"MediaType", [] { return Qo_Wq5Module_MediaType(1, 2, 1, 255, 0); }, {}, 0, 1});
  // The same 255 that Wq5Module refuses is accepted here. It keeps its whole low byte, 0xFF, and
  // with a last argument of 0 the high byte becomes 0x40.
  rows.push_back({"MediaType", [] { return Qo_Wq5227_MediaType(1, 3, 1, 255, 0); }, {media(k5227, 0x40, 0xFF, 0x2F)}});
  // This family refuses 0x1003, yet the next row shows that 3 with the same last argument is sent,
  // as 0x90 0x03. The bits above the low byte make the difference.
  rows.push_back({"MediaType", [] { return Qo_Wq5227_MediaType(1, 3, 1, 0x1003, 2); }, {}, 0, 1});
  rows.push_back({"MediaType", [] { return Qo_Wq5227_MediaType(1, 3, 1, 3, 2); }, {media(k5227, 0x90, 0x03, 0x0F)}});
  rows.push_back({"MediaType", [] { return Qo_Wq5617_MediaType(1, 3, 5, 10, 1); }, {media(k5617, 0x80, 0x0A, 0x2F)}});
  // This family's call has no last argument, so nothing is added to the media word and its high
  // byte stays 0. The row after it pins 12 as a value the family refuses.
  rows.push_back({"MediaType", [] { return Qo_Wq5247_MediaType(1, 3, 2, 3); }, {media(k5247, 0x00, 0x03, 0x0F)}});
  rows.push_back({"MediaType", [] { return Qo_Wq5247_MediaType(1, 3, 2, 12); }, {}, 0, 1});

  // MediaTypeChange: med, cap, manu, marker, extra.
  const auto change = [](const Family& f, std::uint8_t m0, std::uint8_t m1, std::uint8_t c1, bool extra = true) {
    // The marker stands at 30, ahead of the record's last word at 32. With extra false the
    // declared length is still 34, but the record's 0x5678 is not expected in the packet.
    Expected e = Pk(f, 0x02, 0, 34).At(24, {m0, m1, 0x00, c1, 0x12, 0x34, 0xFF, 0xEE});
    if (extra) e.At(32, {0x56, 0x78});
    return e;
  };
  // The high byte 0x01 of the media word is replaced by 0x90 for kind 2. Capability bit 0x10 is
  // not sent as such but shows up as 0x20: 0x3F goes out as 0x2F here, 0x7F as 0x6F in the next
  // row, and 0x1F as 0x2F further down.
  rows.push_back({"MediaTypeChange", [] { return Qo_Wq5Module_MediaTypeChange(1, 2, 1, MediaChange(0x0105, 0x003F, 2)); },
                  {change(kModule, 0x90, 0x05, 0x2F)}});
  // A media word that already carries 0x40 in its high byte keeps it, so 0x4105 passes through
  // untouched although kind is 2.
  rows.push_back({"MediaTypeChange", [] { return Qo_Wq5Module_MediaTypeChange(1, 2, 1, MediaChange(0x4105, 0x007F, 2)); },
                  {change(kModule, 0x41, 0x05, 0x6F)}});
  // Here the high byte is merged, not replaced: 0x1105 with kind 2 becomes 0x91 0x05. Capability
  // 0x0F has no bit 0x10, so it stays as it is.
  rows.push_back({"MediaTypeChange", [] { return Qo_Wq5227_MediaTypeChange(1, 3, 1, MediaChange(0x1105, 0x000F, 2)); },
                  {change(k5227, 0x91, 0x05, 0x0F)}});
  // A kind that is neither 1 nor 2 gives 0x40, as 7 does here.
  rows.push_back({"MediaTypeChange", [] { return Qo_Wq5497_MediaTypeChange(1, 3, 3, MediaChange(0x0005, 0x001F, 7)); },
                  {change(k5497, 0x40, 0x05, 0x2F)}});
  rows.push_back({"MediaTypeChange", [] { return Qo_Wq5617_MediaTypeChange(1, 3, 5, MediaChange(0x0005, 0x0020, 1)); },
                  {change(k5617, 0x80, 0x05, 0x20, false)}});
  // This family's record is shorter and has no kind, so the media word 0x0009 goes out with a high
  // byte of 0.
  rows.push_back({"MediaTypeChange",
                  [] {
                    const Wq_MEDIATYPECHANGE_12_T r{{}, 0x0009, 0x001F, 0x1234, 0x5678};
                    return Qo_Wq5247_MediaTypeChange(1, 3, 2, r);
                  },
                  {change(k5247, 0x00, 0x09, 0x2F)}});

  // PortConfig: every byte from 24 to the marker that the record does not fill is 0xFF.
  rows.push_back({"PortConfig", [] { return Qo_Wq5Module_PortConfig(1, 2, 1, Patterned<Wq_PORTCONFIG_T>()); },
                  {Pk(kModule, 0x93, 0, 96)
                       .At(24, Pat(4, 2))
                       .At(26, {0xFF, 0xFF})
                       .At(28, Pat(8, 2))
                       .At(30, {0xFF, 0xFF})
                       .At(32, Be(12, 2, 10))
                       .At(52, Be(32, 4))
                       .At(56, {0xFF, 0xFF})
                       .At(58, Be(36, 2, 8))
                       .Fill(74, 20, 0xFF)
                       .Mark(94)}});
  // Eight record bytes fill 24 to 31 without the two filler gaps of the Wq5Module packet. Two
  // words follow at 58 instead of eight, so the filler starts at 62 and runs 32 bytes up to the
  // marker at 94.
  rows.push_back({"PortConfig", [] { return Qo_Wq5227_PortConfig(1, 3, 1, Patterned<Wq_PORTCONFIG_40_T>()); },
                  {Pk(k5227, 0x93, 0, 96)
                       .At(24, Pat(4, 8))
                       .At(32, Be(12, 2, 10))
                       .At(52, Be(32, 4))
                       .At(56, {0xFF, 0xFF})
                       .At(58, Be(36, 2, 2))
                       .Fill(62, 32, 0xFF)
                       .Mark(94)}});
  // The packet has the same gaps at 26 and 30 as Wq5Module's, but the record has no bytes for
  // them: record offset 6 follows directly on 4 and 5. Later fields are therefore read four bytes
  // earlier, the ten words from 8 instead of 12.
  rows.push_back({"PortConfig", [] { return Qo_Wq5497_PortConfig(1, 3, 3, Patterned<Wq_PORTCONFIG_36_T>()); },
                  {Pk(k5497, 0x93, 0, 96)
                       .At(24, Pat(4, 2))
                       .At(26, {0xFF, 0xFF})
                       .At(28, Pat(6, 2))
                       .At(30, {0xFF, 0xFF})
                       .At(32, Be(8, 2, 10))
                       .At(52, Be(28, 4))
                       .At(56, {0xFF, 0xFF})
                       .At(58, Be(32, 2, 2))
                       .Fill(62, 32, 0xFF)
                       .Mark(94)}});
  // This packet is two bytes shorter. Seven words end at 46, so six filler bytes are needed to
  // keep the next field at 52, and a single word at 58 leaves 32 filler bytes before the marker at
  // 92.
  rows.push_back({"PortConfig", [] { return Qo_Wq5617_PortConfig(1, 3, 5, Patterned<Wq_PORTCONFIG_32_T>()); },
                  {Pk(k5617, 0x93, 0, 94)
                       .At(24, Pat(4, 8))
                       .At(32, Be(12, 2, 7))
                       .Fill(46, 6, 0xFF)
                       .At(52, Be(26, 4))
                       .At(56, {0xFF, 0xFF})
                       .At(58, Be(30, 2))
                       .Fill(60, 32, 0xFF)
                       .Mark(92)}});

  rows.push_back({"LinkStatus", [] { return Qo_Wq5Module_LinkStatus(1, 2, 1); }, {Pk(kModule, 0x0F, 0, 24)}});
  rows.push_back({"BoardStatus", [] { return Qo_Wq5Module_BoardStatus(1, 2, 1); }, {Pk(kModule, 0x10, 0, 24)}});
  // The record's first four bytes are not sent; its four words start at record offset 4. A read,
  // in the next row, sends three of those words, which makes its length 30 instead of 32.
  rows.push_back({"WritePhy", [] { return Qo_Wq5Module_WritePhy(1, 2, 1, Patterned<Wq_PHY_T>()); },
                  {Pk(kModule, 0x11, 0, 32).At(24, Be(4, 2, 4))}});
  rows.push_back({"ReadPhy", [] { return Qo_Wq5Module_ReadPhy(1, 2, 1, Patterned<Wq_PHY_T>()); },
                  {Pk(kModule, 0x12, 0, 30).At(24, Be(4, 2, 3))}});
  // Both values go out high byte first, giving 1 to 8 in sequence. DBGRead differs: its value is
  // expected low byte first, 0x12345678 as 78 56 34 12, so the two must not share one conversion.
  rows.push_back({"DBGWrite", [] { return Qo_Wq5Module_DBGWrite(1, 2, 1, Wq_DBGWRITE_T{{}, {0x01020304, 0x05060708}}); },
                  {Pk(kModule, 0x15, 0, 34).At(24, {1, 2, 3, 4, 5, 6, 7, 8})}});
  rows.push_back({"DBGRead", [] { return Qo_Wq5Module_DBGRead(1, 2, 1, Wq_DBGREAD_T{{}, 0x12345678}); },
                  {Pk(kModule, 0x16, 0, 28).At(24, {0x78, 0x56, 0x34, 0x12})}});
  rows.push_back({"SetLoopBack", [] { return Qo_Wq5Module_SetLoopBack(1, 2, 1, Patterned<Wq_LOOPBACK_T>()); },
                  {Pk(kModule, 0x1F, 0, 28).At(24, Be(4, 2)).Mark(26)}});
  return rows;
}

// ---- EEPROM image and downloads -------------------------------------------------------

Wq_DOWNLOAD_T Name(const std::string& text) {
  // The whole record is zeroed, so a short name is followed by NULs. The copy stops at the size of
  // the field, and a text of 100 characters fills it and leaves no NUL, which is the case that
  // tests how the library finds the name's end.
  Wq_DOWNLOAD_T d;
  std::memset(&d, 0, sizeof d);
  std::memcpy(d.name, text.data(), std::min(text.size(), sizeof d.name));
  return d;
}
// Gives the characters without a closing NUL, since the declared length of a download does not
// count one.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::vector<Row> EepromAndDownloads() {
  std::vector<Row> rows;
  // The read carries no address: 16 filler bytes and the marker follow the header, 24 + 16 + 2 =
  // 42.
  rows.push_back({"93C56_Read", [] { return Qo_Wq5Module_93C56_Read(1, 2, 1); },
                  {Pk(kModule, 0xE0, 0, 42).Fill(24, 16, 0xFF).Mark(40)}});
  // Words 120 to 127 of the family's own image.
  rows.push_back({"93C56_Write", [] { return Qo_Wq5Module_93C56_Write(1, 2, 1, 120, 20); },
                  {Pk(kModule, 0xE1, 0, 42).At(24, {120, 8}).At(26, ImageBytes(ImageByte, 240, 16))}});
  // Start and count are words, so word 3 means byte offset 6 and two words mean four bytes: 24 + 2
  // + 4 = 30. The Wq5227 image has to be the source, with 23 as its first byte.
  rows.push_back({"93C56_Write", [] { return Qo_Wq5227_93C56_Write(1, 3, 1, 3, 2); },
                  {Pk(k5227, 0xE1, 0, 30).At(24, {3, 2}).At(26, ImageBytes(CodedImageByte, 6, 4))}});
  // A count of 0 is not an error. The packet still goes out with the start and count bytes and no
  // data, which gives 26.
  rows.push_back({"93C56_Write", [] { return Qo_Wq5Module_93C56_Write(1, 2, 1, 0, 0); },
                  {Pk(kModule, 0xE1, 0, 26).At(24, {0, 0})}});
  // Word 128 is one past the end of the image, so the call returns 0 before any header is made.
  // Compare the write from word 120 with count 20, which is cut to the 8 words that remain.
  rows.push_back({"93C56_Write", [] { return Qo_Wq5Module_93C56_Write(1, 2, 1, 128, 1); }, {}, 0, 0});
  // SetData changes the image in memory and sends nothing, so it succeeds even for 9, 9, 9, a port
  // the table does not have. Word 127 lands in bytes 254 and 255, high byte first. The checks on
  // byte 253 and on the other family's image catch a write that goes too far or to the wrong
  // array.
  rows.push_back({"93C56_SetData", [] { return Qo_Wq5Module_93C56_SetData(9, 9, 9, 127, 0xABCD); }, {}, 1, 0, [] {
                    EXPECT_EQ(Wq5Module_eeprom_93c56[253], ImageByte(253));
                    EXPECT_EQ(Wq5Module_eeprom_93c56[254], 0xAB);
                    EXPECT_EQ(Wq5Module_eeprom_93c56[255], 0xCD);
                    EXPECT_EQ(Wq5227_eeprom_93c56[254], CodedImageByte(254));
                  }});
  // An out-of-range word must leave the image alone, so all 256 bytes are compared. The assertion
  // stops at the first difference instead of reporting each one.
  rows.push_back({"93C56_SetData", [] { return Qo_Wq5227_93C56_SetData(1, 3, 1, 128, 0xABCD); }, {}, 0, 0, [] {
                    for (std::size_t i = 0; i < 256; ++i) ASSERT_EQ(Wq5227_eeprom_93c56[i], CodedImageByte(i)) << i;
                  }});
  rows.push_back({"93C56_ShowData", [] {
                    // The log has to exist before the call so that it receives the message the
                    // call produces.
                    qo::test::MessageLog log;
                    const std::uint32_t shown = Qo_Wq5227_93C56_ShowData();
                    // Sixteen lines of the family's image, each opened by a line break.
                    EXPECT_EQ(log.lines.size(), 1u);
                    // If nothing was logged, an empty string stands in, so the count check fails
                    // without the test reading a line that is not there.
                    const std::string text = log.lines.empty() ? std::string() : log.lines[0];
                    // Seven characters of "Wq5227|", then 16 lines of one line break and 16 values
                    // of three characters each: 7 + 16 * 49 = 791.
                    EXPECT_EQ(text.size(), 7u + 16u * (1 + 16 * 3));
                    EXPECT_EQ(text.substr(0, 56), "Wq5227|\n11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f 20 ");
                    // The last line starts after the prefix and 15 lines of 49 characters. It
                    // shows bytes 240 to 255, whose pattern has wrapped past 255 and runs from 01
                    // to 10 in hex.
                    EXPECT_EQ(text.substr(7 + 15 * 49), "\n01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10 ");
                    return shown;
                  },
                  {}, 1, 0});

  // Wq5Module declares 124 bytes and the name's length, with the port's card type.
  rows.push_back({"DownLoadFW", [] { return Qo_Wq5Module_DownLoadFW(1, 2, 1, Name("")); }, {Pk(kModule, 0x0E, 0, 124)}});
  // Eight characters give 124 + 8 = 132, while the name itself still starts at 24 and ends at 32.
  rows.push_back({"DownLoadFPGA", [] { return Qo_Wq5Module_DownLoadFPGA(1, 2, 1, Name("fpga.bin")); },
                  {Pk(kModule, 0x24, 0, 132).At(24, Text("fpga.bin"))}});
  // The coded families declare 24 and the name's length, with the family code.
  rows.push_back({"DownLoadFW", [] { return Qo_Wq5227_DownLoadFW(1, 3, 1, Name("")); }, {Pk(k5227, 0x0E, 0, 24)}});
  rows.push_back({"DownLoadFW", [] { return Qo_Wq5227_DownLoadFW(1, 3, 1, Name("abc")); },
                  {Pk(k5227, 0x0E, 0, 27).At(24, Text("abc"))}});
  // 40 characters: the declared length ends before the name's NUL.
  rows.push_back({"DownLoadFPGA", [] { return Qo_Wq5617_DownLoadFPGA(1, 3, 5, Name(std::string(40, 'n'))); },
                  {Pk(k5617, 0x24, 0, 64).At(24, Text(std::string(40, 'n')))}});
  // A name filling the field without a NUL is sent up to the field's end and no further.
  rows.push_back({"DownLoadFW", [] { return Qo_Wq5Module_DownLoadFW(1, 2, 1, Name(std::string(100, 'q'))); },
                  {Pk(kModule, 0x0E, 0, 224).At(24, Text(std::string(100, 'q')))}});
  // The longest name in a coded family declares 24 + 100 = 124, against 224 for the same name in
  // Wq5Module. The difference is the fixed 100 bytes that Wq5Module adds.
  rows.push_back({"DownLoadFW", [] { return Qo_Wq5498_DownLoadFW(1, 3, 4, Name(std::string(100, 'q'))); },
                  {Pk(k5498, 0x0E, 0, 124).At(24, Text(std::string(100, 'q')))}});
  // The coded family's download goes to a port of any card type, with the family code.
  rows.push_back({"DownLoadFPGA", [] { return Qo_Wq5227_DownLoadFPGA(1, 2, 1, Name("x")); },
                  {Pk(Family{2, 1, 0x5227}, 0x24, 0, 25).At(24, Text("x"))}});
  return rows;
}

// ---- Transmit entries, configuration and control --------------------------------------------

// The descriptor of the long entry; the mode word is given.
Expected LongEntry(const Bytes& mode) {
  // Up to the frame, a record field sits 20 bytes further on in the packet: record 4 at 24, record
  // 24 at 44, record 100 at 120. Record bytes 84 to 99 are not sent, and filler takes their place
  // at 104. The 1514 frame bytes start at 162 and bring the length to 1676.
  return Pk(kModule, 0x03, 1, 1676)
      .At(24, Be(4, 4, 5))
      .At(44, Be(24, 2, 27))
      .At(98, Be(78, 2))
      .At(100, mode)
      .At(102, Be(82, 2))
      .Fill(104, 16, 0xFF)
      .At(120, Be(100, 2, 4))
      .Fill(128, 32, 0xFF)
      .Mark(160)
      .At(162, Pat(108, 1514));
}

// The packet has the same layout as the long entry's, but the record lacks three four-byte pieces,
// which go out as filler at 68, 78 and 88. That moves the later fields up to 12 bytes forward in
// the record, so the frame is read from 96 instead of 108.
Expected ShortEntry(const Family& f, const Bytes& mode) {
  return Pk(f, 0x03, 1, 1676)
      .At(24, Be(4, 4, 5))
      .At(44, Be(24, 2, 12))
      .Fill(68, 4, 0xFF)
      .At(72, Be(48, 2, 3))
      .Fill(78, 4, 0xFF)
      .At(82, Be(54, 2, 3))
      .Fill(88, 4, 0xFF)
      .At(92, Be(60, 2, 3))
      .At(98, Be(66, 2))
      .At(100, mode)
      .At(102, Be(70, 2))
      .Fill(104, 16, 0xFF)
      .At(120, Be(88, 2, 4))
      .Fill(128, 32, 0xFF)
      .Mark(160)
      .At(162, Pat(96, 1514));
}

// Unlike the other records here, this one is sent from its very first byte, so its offset 0 lands
// at 24. The 1024 filler bytes at 250 stand where a packet of this form carries no record data,
// and the marker closes it at 1274.
Expected ModifyEntry(const Bytes& mode) {
  return Pk(kModule, 0x03, 5, 1276)
      .At(24, Pat(0, 64))
      .At(88, Be(64, 4, 4))
      .At(104, Be(80, 2, 28))
      .At(160, mode)
      .At(162, Be(138, 2))
      .At(164, Be(140, 2, 8))
      .At(180, Be(156, 2, 4))
      .Fill(188, 32, 0xFF)
      .At(220, Be(164, 4, 2))
      .At(228, Pat(172, 12))
      .At(240, Pat(184, 8))
      .At(248, Be(192, 2))
      .Fill(250, 1024, 0xFF)
      .Mark(1274);
}

// Runs the mode cases through both AddEntry and ModifyEntry, then adds one short entry for each of
// two coded families.
std::vector<Row> TransmitEntries() {
  std::vector<Row> rows;
  // One pair of inputs with the two-byte mode word that each operation must make of it. The words
  // differ where the operations treat a mode differently: mode 4 with parameter 4 gives 0x03 in
  // AddEntry and 0x0A in ModifyEntry.
  struct ModeCase {
    std::uint8_t mode, param;
    Bytes add, modify;
  };
  // AddEntry passes 80 as it is; ModifyEntry takes its parameter, clamped to 8.
  const ModeCase cases[] = {{80, 81, {0x00, 0x50}, {0x00, 0x0E}}, {3, 0, {0x00, 0x08}, {0x00, 0x08}},
                            {3, 5, {0x00, 0x0B}, {0x00, 0x0B}},   {3, 200, {0x00, 0x0E}, {0x00, 0x0E}},
                            {4, 4, {0x00, 0x03}, {0x00, 0x0A}},   {0xFF, 9, {0xFF, 0xFF}, {0xFF, 0xFF}},
                            {2, 9, {0x00, 0x02}, {0x00, 0x02}},   {5, 5, {0x00, 0x05}, {0x00, 0x0B}}};
  // For mode 3 the word is 6 plus the parameter: 5 gives 0x0B, and 200 is capped at 8 and gives
  // 0x0E. Parameter 0 gives 0x08. Mode 0xFF fills both bytes with 0xFF whatever the parameter, and
  // mode 2 is sent as 2.
  for (const ModeCase& c : cases) {
    auto entry = Patterned<Wq_TXENTRY_T>();
    entry.mode = c.mode;
    entry.mode_param = c.param;
    // The record is captured by value, because the row runs long after this loop's variables are
    // gone.
    rows.push_back({"FillTxPkt_AddEntry", [entry] { return Qo_Wq5Module_FillTxPkt_AddEntry(1, 2, 1, entry); },
                    {LongEntry(c.add)}});
    auto modify = Patterned<Wq_MODIFYENTRY_T>();
    modify.mode = c.mode;
    modify.mode_param = c.param;
    rows.push_back({"FillTxPkt_ModifyEntry", [modify] { return Qo_Wq5Module_FillTxPkt_ModifyEntry(1, 2, 1, modify); },
                    {ModifyEntry(c.modify)}});
  }
  {
    // Mode 3 follows the same rule in the coded family: 6 + 7 = 13, sent as 0x0D.
    auto entry = Patterned<Wq_TXENTRY_1610_T>();
    entry.mode = 3;
    entry.mode_param = 7;
    rows.push_back({"FillTxPkt_AddEntry", [entry] { return Qo_Wq5227_FillTxPkt_AddEntry(1, 3, 1, entry); },
                    {ShortEntry(k5227, {0x00, 0x0D})}});
  }
  {
    // The parameter keeps its pattern byte on purpose; mode 4 must give 0x03 here without regard
    // to it.
    auto entry = Patterned<Wq_TXENTRY_1610_T>();
    entry.mode = 4;
    rows.push_back({"FillTxPkt_AddEntry", [entry] { return Qo_Wq5247_FillTxPkt_AddEntry(1, 3, 2, entry); },
                    {ShortEntry(k5247, {0x00, 0x03})}});
  }
  return rows;
}

std::vector<Row> TransmitConfigurationAndControl() {
  std::vector<Row> rows;
  // Flags 0 and 1 go out as they are, anything else as 0xFF.
  for (const auto& [flag, sent] : {std::pair<std::uint8_t, std::uint8_t>{0, 0}, {1, 1}, {2, 0xFF}, {0x80, 0xFF}}) {
    // The flag is set after the pattern is laid down. It sits at record offset 24 and packet
    // offset 44, between two runs of plain bytes.
    auto r = Patterned<Wq_TXCONFIG_T>();
    r.flag = flag;
    rows.push_back({"FillTxPkt_TxConfig", [r] { return Qo_Wq5Module_FillTxPkt_TxConfig(1, 2, 1, r); },
                    {Pk(kModule, 0x03, 2, 114)
                         .At(24, Pat(4, 20))
                         .At(44, {sent})
                         .At(45, Pat(25, 3))
                         .At(48, Be(28, 4, 4))
                         .At(64, Be(44, 2, 8))
                         .Fill(80, 32, 0xFF)
                         .Mark(112)}});
  }
  // This record has two bytes after the flag where Wq5Module's has three, so 47 is filler and the
  // four-byte fields start at the odd record offset 27. The flag is left at its pattern value, 24
  // * 7 + 3 = 171, which is neither 0 nor 1 and so goes out as 0xFF.
  const auto config59 = [](const Family& f, std::uint32_t length) {
    return Pk(f, 0x03, 2, length)
        .At(24, Pat(4, 20))
        .At(44, {0xFF})
        .At(45, Pat(25, 2))
        .At(47, {0xFF})
        .At(48, Be(27, 4, 4))
        .At(64, Be(43, 2, 8));
  };
  rows.push_back({"FillTxPkt_TxConfig", [] { return Qo_Wq5497_FillTxPkt_TxConfig(1, 3, 3, Patterned<Wq_TXCONFIG_59_T>()); },
                  {config59(k5497, 114).Fill(80, 32, 0xFF).Mark(112)}});
  // The fields are the same as in the row above, but the 32 filler bytes are left out. The marker
  // follows at 80 and the length drops from 114 to 82.
  rows.push_back({"FillTxPkt_TxConfig", [] { return Qo_Wq5617_FillTxPkt_TxConfig(1, 3, 5, Patterned<Wq_TXCONFIG_59_T>()); },
                  {config59(k5617, 82).Mark(80)}});
  {
    // The smallest of these records lacks two more bytes, filled at 39 and 40, which puts the flag
    // at record offset 22. It is set to 1 because its pattern value would go out as 0xFF, the same
    // as the filler around it.
    auto r = Patterned<Wq_TXCONFIG_57_T>();
    r.flag = 1;
    rows.push_back({"FillTxPkt_TxConfig", [r] { return Qo_Wq5227_FillTxPkt_TxConfig(1, 3, 1, r); },
                    {Pk(k5227, 0x03, 2, 114)
                         .At(24, Pat(4, 15))
                         .At(39, {0xFF, 0xFF})
                         .At(41, Pat(19, 3))
                         .At(44, {0x01})
                         .At(45, Pat(23, 2))
                         .At(47, {0xFF})
                         .At(48, Be(25, 4, 4))
                         .At(64, Be(41, 2, 8))
                         .Fill(80, 32, 0xFF)
                         .Mark(112)}});
  }
  rows.push_back({"FillTxPkt_CreditControl",
                  [] { return Qo_Wq5Module_FillTxPkt_CreditControl(1, 2, 1, Patterned<Wq_CREDITCONTROL_T>()); },
                  {Pk(kModule, 0x03, 3, 34).At(24, Be(4, 2, 2)).At(28, Be(8, 4)).Mark(32)}});
  {
    // The two halves of the 64-bit count are different and not zero. Cutting it to 32 bits would
    // lose the 1, and swapping each half separately would put the 2 first.
    Wq_STARTTX_T r = Patterned<Wq_STARTTX_T>();
    r.pktcnt = 0x0000000100000002ull;
    rows.push_back({"StartTxPkt", [r] { return Qo_Wq5Module_StartTxPkt(1, 2, 1, r); },
                    {Pk(kModule, 0x04, 0, 46)
                         .At(24, Be(4, 2, 2))
                         .At(28, {0, 0, 0, 1, 0, 0, 0, 2})
                         .At(36, Be(16, 4))
                         .At(40, Be(20, 2, 2))
                         .Mark(44)}});
  }
  // The marker is expected at 24 although the declared length is 24 as well, so it lies just past
  // the declared end. The same holds for pause and resume, while GetGroup counts its marker and
  // declares 26.
  rows.push_back({"StopTxPkt", [] { return Qo_Wq5Module_StopTxPkt(1, 2, 1); }, {Pk(kModule, 0x05, 0, 24).Mark(24)}});
  rows.push_back({"PauseTxPkt", [] { return Qo_Wq5Module_PauseTxPkt(1, 2, 1); }, {Pk(kModule, 0x06, 0, 24).Mark(24)}});
  rows.push_back({"ResumeTxPkt", [] { return Qo_Wq5Module_ResumeTxPkt(1, 2, 1); }, {Pk(kModule, 0x07, 0, 24).Mark(24)}});
  rows.push_back({"ClearTimeStampID", [] { return Qo_Wq5Module_ClearTimeStampID(1, 2, 1); }, {Pk(kModule, 0x19, 0, 24)}});
  rows.push_back({"GetGroup", [] { return Qo_Wq5Module_GetGroup(1, 2, 1); }, {Pk(kModule, 0x18, 0, 26).Mark(24)}});
  // An odd length: 4 + 16 + 1 record bytes after the header make 45, with no marker.
  rows.push_back({"SetGroup", [] { return Qo_Wq5Module_SetGroup(1, 2, 1, Patterned<Wq_SETGROUP_T>()); },
                  {Pk(kModule, 0x17, 0, 45).At(24, Be(4, 4)).At(28, Pat(8, 16)).At(44, Pat(24, 1))}});
  // Wq5Module reduces the trailer switch to 1 or 0; the other families send it as it is.
  for (const auto& [enable, sentByModule] : {std::pair<std::uint16_t, std::uint8_t>{5, 1}, {0, 0}}) {
    // The value 5 tells the two behaviours apart: Wq5Module sends 1 and Wq5227 sends 5. With 0
    // both send 0.
    auto r = Patterned<Wq_RXXTRAILER_T>();
    r.enable = enable;
    rows.push_back({"SetRxXTrailer", [r] { return Qo_Wq5Module_SetRxXTrailer(1, 2, 1, r); },
                    {Pk(kModule, 0x1A, 0, 36).At(24, {0, sentByModule}).At(28, Pat(8, 8))}});
    rows.push_back({"SetRxXTrailer", [r] { return Qo_Wq5227_SetRxXTrailer(1, 3, 1, r); },
                    {Pk(k5227, 0x1A, 0, 36).At(24, {0, static_cast<std::uint8_t>(enable)}).At(28, Pat(8, 8))}});
  }
  return rows;
}

// ---- Counters and stream counters -------------------------------------------------------------

std::vector<Row> Counters() {
  std::vector<Row> rows;
  // A first argument of 0 goes out as 1, while 0x1234 in the next row is sent unchanged. The
  // marker comes before the mode byte, so the mode is the last byte of the 31.
  rows.push_back({"StartCounterStatistics", [] { return Qo_Wq5Module_StartCounterStatistics(1, 2, 1, 0, 1); },
                  {Pk(kModule, 0x0A, 0, 31).At(24, {0, 0, 0, 1, 0xFF, 0xEE, 1})}});
  rows.push_back({"StartCounterStatistics", [] { return Qo_Wq5227_StartCounterStatistics(1, 3, 1, 0x1234, 2); },
                  {Pk(k5227, 0x0A, 0, 31).At(24, {0, 0, 0x12, 0x34, 0xFF, 0xEE, 2})}});
  // Mode 3: the newer sets refuse it after the header, the older ones before.
  rows.push_back({"StartCounterStatistics", [] { return Qo_Wq5Module_StartCounterStatistics(1, 2, 1, 1, 3); }, {}, 0, 1});
  // The mode 255 is refused at the same point as 3, so the check covers more than the next value
  // up.
  rows.push_back({"StartCounterStatistics", [] { return Qo_Wq5497_StartCounterStatistics(1, 3, 3, 1, 255); }, {}, 0, 1});
  rows.push_back({"StartCounterStatistics", [] { return Qo_Wq5227_StartCounterStatistics(1, 3, 1, 1, 3); }, {}, 0, 0});
  rows.push_back({"StartCounterStatistics", [] { return Qo_Wq5247_StartCounterStatistics(1, 3, 2, 1, 3); }, {}, 0, 0});
  rows.push_back({"StopCounterStatistics", [] { return Qo_Wq5Module_StopCounterStatistics(1, 2, 1); },
                  {Pk(kModule, 0x0B, 0, 26).Mark(24)}});
  // The marker comes first here and the argument after it, the reverse of most packets in this
  // group.
  rows.push_back({"ReadCounterStatistics", [] { return Qo_Wq5Module_ReadCounterStatistics(1, 2, 1, 5); },
                  {Pk(kModule, 0x0C, 0, 27).At(24, {0xFF, 0xEE, 5})}});
  rows.push_back({"ClearCounterStatistics", [] { return Qo_Wq5Module_ClearCounterStatistics(1, 2, 1); },
                  {Pk(kModule, 0x0D, 0, 26).Mark(24)}});

  // Holds what the families have in common: two four-byte values, two blocks of 64 bytes and the
  // marker at 678. The 512 bytes at 160 and the bytes from 672 on differ, so each row adds its
  // own.
  const auto streamCounter = [](const Family& f) {
    return Pk(f, 0x2B, 0, 680).At(24, Be(4, 4, 2)).At(32, Pat(12, 64)).At(96, Pat(76, 64)).Mark(678);
  };
  // The 512-byte block from record offset 140 is not expected from this family, though the same
  // record type supplies it to the two families below.
  rows.push_back({"SetStreamCounter", [] { return Qo_Wq5Module_SetStreamCounter(1, 2, 1, Patterned<Wq_STREAMCOUNTER_T>()); },
                  {streamCounter(kModule).At(672, Pat(652, 5))}});
  rows.push_back({"SetStreamCounter", [] { return Qo_Wq5497_SetStreamCounter(1, 3, 3, Patterned<Wq_STREAMCOUNTER_T>()); },
                  {streamCounter(k5497).At(160, Pat(140, 512)).At(672, Pat(652, 5))}});
  // Of the five bytes at 672, this family sends the first from the record and fills the other four
  // with 0xFF.
  rows.push_back({"SetStreamCounter", [] { return Qo_Wq5227_SetStreamCounter(1, 3, 1, Patterned<Wq_STREAMCOUNTER_T>()); },
                  {streamCounter(k5227).At(160, Pat(140, 512)).At(672, Pat(652, 1)).Fill(673, 4, 0xFF)}});
  // The high half of the argument is dropped: 0x00010002 goes out as 2.
  rows.push_back({"StartStreamCounter", [] { return Qo_Wq5Module_StartStreamCounter(1, 2, 1, 0x00010002); },
                  {Pk(kModule, 0x2C, 0, 30).At(24, {0, 0, 0, 2, 0xFF, 0xEE})}});
  // Operations without further arguments differ in command and sub-command alone. Sub-commands 2
  // and 3 of 0x2F appear twice because Wq5Module and Wq5227 give them to differently named calls.
  const struct {
    const char* name;
    std::uint32_t (*call)(std::uint16_t, std::uint8_t, std::uint8_t);
    const Family* family;
    std::uint16_t cmd, sub;
  } plain[] = {
      {"StopStreamCounter", Qo_Wq5Module_StopStreamCounter, &kModule, 0x2D, 0},
      {"ReadStreamCounter", Qo_Wq5Module_ReadStreamCounter, &kModule, 0x2E, 0},
      {"ClearAllStreamCounter", Qo_Wq5Module_ClearAllStreamCounter, &kModule, 0x2F, 0},
      {"ClearTxStreamCounter", Qo_Wq5Module_ClearTxStreamCounter, &kModule, 0x2F, 1},
      {"ClearRx0StreamCounter", Qo_Wq5Module_ClearRx0StreamCounter, &kModule, 0x2F, 2},
      {"ClearRx1StreamCounter", Qo_Wq5Module_ClearRx1StreamCounter, &kModule, 0x2F, 3},
      {"ClearLatencyStreamCounter", Qo_Wq5Module_ClearLatencyStreamCounter, &kModule, 0x2F, 4},
      {"ClearXTAGStreamCounter", Qo_Wq5227_ClearXTAGStreamCounter, &k5227, 0x2F, 2},
      {"ClearVIDStreamCounter", Qo_Wq5227_ClearVIDStreamCounter, &k5227, 0x2F, 3},
  };
  // The entry and its family are copied into the lambda, since the table is local and the row
  // outlives this function.
  for (const auto& p : plain) {
    const Family f = *p.family;
    rows.push_back({p.name, [p, f] { return p.call(1, f.slot, f.port); }, {Pk(f, p.cmd, p.sub, 26).Mark(24)}});
  }
  return rows;
}

// ---- Capture, filters, LLDP -------------------------------------------------------------------

std::vector<Row> CaptureFiltersAndLldp() {
  std::vector<Row> rows;
  // The filter prefix of Wq5Module's capture record, the same in both commands.
  const auto filter140 = [](std::uint16_t cmd, std::uint16_t sub, std::uint32_t length) {
    // Each field keeps a distance of 20 between record and packet, ending at record offset 140 and
    // packet offset 160. The caller continues from 160 with its own fields or with the marker.
    return Pk(kModule, cmd, sub, length)
        .At(24, Pat(4, 48))
        .At(72, Be(52, 2, 6))
        .At(84, Be(64, 4, 2))
        .At(92, Pat(72, 32))
        .At(124, Be(104, 2, 4))
        .At(132, Be(112, 4, 4))
        .At(148, Be(128, 4, 3));
  };
  // The capture command continues after the filter with four values of four bytes and four words,
  // up to the marker at 184. SetSDFR, in the next row, has nothing more to send and places its
  // marker at 160.
  rows.push_back({"StartRxCapture", [] { return Qo_Wq5Module_StartRxCapture(1, 2, 1, Patterned<Wq_RXCAPTURE_T>()); },
                  {filter140(0x08, 0, 186).At(160, Be(140, 4, 4)).At(176, Be(156, 2, 4)).Mark(184)}});
  rows.push_back({"RxConfiguration_SetSDFR",
                  [] { return Qo_Wq5Module_RxConfiguration_SetSDFR(1, 2, 1, Patterned<Wq_SDFR_T>()); },
                  {filter140(0x50, 2, 162).Mark(160)}});
  // The shorter filter of the coded families: same order of fields, fewer bytes, ending at record
  // offset 92 and packet offset 112.
  const auto filter92 = [](const Family& f, std::uint16_t cmd, std::uint16_t sub, std::uint32_t length) {
    return Pk(f, cmd, sub, length)
        .At(24, Pat(4, 24))
        .At(48, Be(28, 2, 4))
        .At(56, Be(36, 4, 2))
        .At(64, Pat(44, 16))
        .At(80, Be(60, 2, 4))
        .At(88, Be(68, 4, 4))
        .At(104, Be(84, 4, 2));
  };
  rows.push_back({"StartRxCapture", [] { return Qo_Wq5498_StartRxCapture(1, 3, 4, Patterned<Wq_RXCAPTURE_116_T>()); },
                  {filter92(k5498, 0x08, 0, 138).At(112, Be(92, 4, 4)).At(128, Be(108, 2, 4)).Mark(136)}});
  // The record type is the same as in the row above, but its fourth word at the end is not sent;
  // 134 and 135 hold 0xFF instead, and the length stays 138.
  rows.push_back({"StartRxCapture", [] { return Qo_Wq5617_StartRxCapture(1, 3, 5, Patterned<Wq_RXCAPTURE_116_T>()); },
                  {filter92(k5617, 0x08, 0, 138).At(112, Be(92, 4, 4)).At(128, Be(108, 2, 3)).At(134, {0xFF, 0xFF}).Mark(136)}});
  rows.push_back({"RxConfiguration_SetSDFR",
                  [] { return Qo_Wq5227_RxConfiguration_SetSDFR(1, 3, 1, Patterned<Wq_SDFR_92_T>()); },
                  {filter92(k5227, 0x50, 2, 114).Mark(112)}});
  rows.push_back({"StopRxCapture", [] { return Qo_Wq5Module_StopRxCapture(1, 2, 1); }, {Pk(kModule, 0x09, 0, 26).Mark(24)}});
  // Shares command 0x09 with the plain stop. Sub-command 1 and a four-byte argument ahead of the
  // marker set it apart.
  rows.push_back({"StopRxCaptureNext", [] { return Qo_Wq5Module_StopRxCaptureNext(1, 2, 1, 1); },
                  {Pk(kModule, 0x09, 1, 30).At(24, {0, 0, 0, 1, 0xFF, 0xEE})}});
  // Uses the command of SetSDFR with sub-command 1 instead of 2. Each of the three values takes
  // two bytes.
  rows.push_back({"SetBERTReceivedCheck",
                  [] { return Qo_Wq5Module_SetBERTReceivedCheck(1, 2, 1, Wq_BERTCHECK_T{{}, {1, 2, 3}}); },
                  {Pk(kModule, 0x50, 1, 32).At(24, {0, 1, 0, 2, 0, 3, 0xFF, 0xEE})}});

  // The record's fields are filled in by a helper, and the marker is added at 1146 when the row is
  // made.
  Expected lldp = Pk(kModule, 0x94, 0, 1148);
  qo::test::WithLldpConfigFields(lldp);
  rows.push_back({"LLDP_Config", [] { return Qo_Wq5Module_LLDP_Config(1, 2, 1, Patterned<Wq_LLDPCONFIG_T>()); },
                  {lldp.Mark(1146)}});
  rows.push_back({"LLDP_Send", [] { return Qo_Wq5Module_LLDP_Send(1, 2, 1, 1, 2); },
                  {Pk(kModule, 0x94, 1, 34).At(24, {0, 0, 0, 1, 0, 0, 0, 2, 0xFF, 0xEE})}});
  rows.push_back({"LLDP_Stop", [] { return Qo_Wq5Module_LLDP_Stop(1, 2, 1); }, {Pk(kModule, 0x94, 2, 26).Mark(24)}});
  return rows;
}

// ---- Ping, address-resolution replies, NIC mode --------------------------------------------------

std::vector<Row> PingArpAndNicMode() {
  std::vector<Row> rows;
  // The IPv6 form in the next row has 48 leading bytes where this has 12, so each later field sits
  // 36 bytes further on: 36 becomes 72, and the marker moves from 62 to 98.
  rows.push_back({"Ping", [] { return Qo_Wq5Module_Ping(1, 2, 1, Patterned<Wq_PING_T>()); },
                  {Pk(kModule, 0x14, 0, 64)
                       .At(24, Pat(4, 12))
                       .At(36, Be(16, 2, 2))
                       .At(40, Be(20, 4, 3))
                       .At(52, Be(32, 2, 2))
                       .At(56, Pat(36, 6))
                       .Mark(62)}});
  rows.push_back({"Pingv6", [] { return Qo_Wq5Module_Pingv6(1, 2, 1, Patterned<Wq_PINGV6_T>()); },
                  {Pk(kModule, 0x14, 3, 100)
                       .At(24, Pat(4, 48))
                       .At(72, Be(52, 2, 2))
                       .At(76, Be(56, 4, 3))
                       .At(88, Be(68, 2, 2))
                       .At(92, Pat(72, 6))
                       .Mark(98)}});
  // The coded families use a smaller record whose four-byte values start at record offset 14, not
  // on a multiple of four. The IPv6 form below has 24 more leading bytes and shifts the rest by
  // the same amount.
  rows.push_back({"Ping", [] { return Qo_Wq5227_Ping(1, 3, 1, Patterned<Wq_PING_24_T>()); },
                  {Pk(k5227, 0x14, 0, 46).At(24, Pat(4, 8)).At(32, Be(12, 2)).At(34, Be(14, 4, 2)).At(42, Be(22, 2)).Mark(44)}});
  rows.push_back({"Pingv6", [] { return Qo_Wq5617_Pingv6(1, 3, 5, Patterned<Wq_PINGV6_48_T>()); },
                  {Pk(k5617, 0x14, 3, 70).At(24, Pat(4, 32)).At(56, Be(36, 2)).At(58, Be(38, 4, 2)).At(66, Be(46, 2)).Mark(68)}});
  // Each of these sends a header, its sub-command and the marker. Slot and port need no column
  // because the calls all belong to Wq5Module.
  const struct {
    const char* name;
    std::uint32_t (*call)(std::uint16_t, std::uint8_t, std::uint8_t);
    std::uint16_t cmd, sub;
  } plain[] = {{"Ping_Send", Qo_Wq5Module_Ping_Send, 0x14, 1},         {"Ping_Stop", Qo_Wq5Module_Ping_Stop, 0x14, 2},
               {"Pingv6_Send", Qo_Wq5Module_Pingv6_Send, 0x14, 4},     {"Pingv6_Stop", Qo_Wq5Module_Pingv6_Stop, 0x14, 5},
               {"StopAutoARPReply", Qo_Wq5Module_StopAutoARPReply, 0x22, 0},
               {"ClearARPTable", Qo_Wq5Module_ClearARPTable, 0x22, 1}, {"ClearNDPTable", Qo_Wq5Module_ClearNDPTable, 0x22, 2},
               {"NICModeStopSend", Qo_Wq5Module_NICModeStopSend, 0x28, 5},
               {"NICModeGetTimestampCap", Qo_Wq5Module_NICModeGetTimestampCap, 0x28, 7}};
  for (const auto& p : plain)
    rows.push_back({p.name, [p] { return p.call(1, 2, 1); }, {Pk(kModule, p.cmd, p.sub, 26).Mark(24)}});

  rows.push_back({"MultiPing", [] { return Qo_Wq5Module_MultiPing(1, 2, 1, Patterned<Wq_MULTIPING_T>()); },
                  {Pk(kModule, 0x14, 6, 1326)
                       .At(24, Be(4, 2, 2))
                       .At(28, Be(8, 4, 3))
                       .At(40, Be(20, 2, 2))
                       .At(44, Pat(24, 1280))
                       .Mark(1324)}});
  // Differs from MultiPing by 64 more bytes in the block at 44, which moves the marker from 1324
  // to 1388.
  rows.push_back({"MultiPingv6", [] { return Qo_Wq5Module_MultiPingv6(1, 2, 1, Patterned<Wq_MULTIPINGV6_T>()); },
                  {Pk(kModule, 0x14, 7, 1390)
                       .At(24, Be(4, 2, 2))
                       .At(28, Be(8, 4, 3))
                       .At(40, Be(20, 2, 2))
                       .At(44, Pat(24, 1344))
                       .Mark(1388)}});
  // The four calls take the same control record and send its 256 bytes in record order, so the
  // sub-command alone tells them apart.
  const struct {
    const char* name;
    std::uint32_t (*call)(std::uint16_t, std::uint8_t, std::uint8_t, Wq_MULTIPINGCTRL_T);
    std::uint16_t sub;
  } lists[] = {{"MultiPing_Send", Qo_Wq5Module_MultiPing_Send, 8},
               {"MultiPing_Stop", Qo_Wq5Module_MultiPing_Stop, 9},
               {"MultiPingv6_Send", Qo_Wq5Module_MultiPingv6_Send, 10},
               {"MultiPingv6_Stop", Qo_Wq5Module_MultiPingv6_Stop, 11}};
  for (const auto& l : lists)
    rows.push_back({l.name, [l] { return l.call(1, 2, 1, Patterned<Wq_MULTIPINGCTRL_T>()); },
                    {Pk(kModule, 0x14, l.sub, 282).At(24, Pat(4, 256)).Mark(280)}});

  {
    // The packet holds 24 entries of 58 bytes, each made of 56 plain bytes and one word sent high
    // byte first. The last entry starts at 32 + 58 * 23 = 1366 and ends at 1424, where the marker
    // stands.
    Expected arp = Pk(kModule, 0x21, 0, 1426);
    arp.At(24, Pat(4, 4)).At(28, Be(8, 2)).At(30, Be(10, 2)).Mark(1424);
    for (std::size_t k = 0; k < 24; ++k) arp.At(32 + 58 * k, Pat(12 + 58 * k, 56)).At(88 + 58 * k, Be(68 + 58 * k, 2));
    rows.push_back({"StartAutoARPReply", [] { return Qo_Wq5Module_StartAutoARPReply(1, 2, 1, Patterned<Wq_AUTOARP_T>()); },
                    {arp}});
  }
  // The marker sits in the middle at 42, and 64 record bytes follow it, so it does not show where
  // this packet ends.
  rows.push_back({"StartAutoARPReply_old",
                  [] { return Qo_Wq5Module_StartAutoARPReply_old(1, 2, 1, Patterned<Wq_AUTOARP_86_T>()); },
                  {Pk(kModule, 0x21, 0, 108).At(24, Pat(4, 18)).Mark(42).At(44, Pat(22, 64))}});
  // The coded families declare 44 bytes; the padding to 60 carries the record as placed.
  rows.push_back({"StartAutoARPReply", [] { return Qo_Wq5227_StartAutoARPReply(1, 3, 1, Patterned<Wq_AUTOARP_86_T>()); },
                  {Pk(k5227, 0x21, 0, 44).At(24, Pat(4, 18)).Mark(42).At(44, Pat(22, 16))}});

  // The six bytes at 32 are followed by two that no record field supplies, so the next six start
  // at 40. The last value begins at the odd offset 47 and ends the packet at 51 without a marker.
  rows.push_back({"NICModeSet", [] { return Qo_Wq5Module_NICModeSet(1, 2, 1, Patterned<Wq_NICSET_T>()); },
                  {Pk(kModule, 0x28, 1, 51)
                       .At(24, Pat(4, 2))
                       .At(26, Be(6, 2))
                       .At(28, Be(8, 4))
                       .At(32, Pat(12, 6))
                       .At(40, Pat(18, 6))
                       .At(46, Pat(24, 1))
                       .At(47, Be(25, 4))}});
  // The whole frame field, whatever the length says, in Wq5Module as in the others.
  for (const Family* f : {&kModule, &k5497}) {
    // A length of 60 is far below the 1514 bytes of the frame field, so a library that sent just
    // the stated length would fail here. The packet is 28 + 1514 = 1542 bytes long.
    auto r = Patterned<Wq_NICSEND_T>();
    r.length = 60;
    // Copied out of the family so that the lambda can choose the call when it runs: port 1 is
    // Wq5Module's and port 3 is Wq5497's.
    const std::uint8_t port = f->port;
    rows.push_back({"NICModeSend",
                    [r, port] { return port == 1 ? Qo_Wq5Module_NICModeSend(1, 2, 1, r) : Qo_Wq5497_NICModeSend(1, 3, port, r); },
                    {Pk(*f, 0x28, 2, 1542).At(24, {0, 60}).At(28, Pat(8, 1514))}});
  }
  {
    // The record holds ten frames of 1514 bytes. The row keeps it behind a shared pointer, so
    // copying the row does not copy the record.
    const auto r = std::make_shared<Wq_NICMODIFY_T>(Patterned<Wq_NICMODIFY_T>());
    Expected e = Pk(kModule, 0x28, 3, 15208);
    e.At(24, Be(4, 2)).At(26, Be(6, 2));
    // The record keeps two lists of ten words and then the ten frames; the packet interleaves
    // them, one word from each list before its frame. An entry is 2 + 2 + 1514 = 1518 bytes, and
    // ten of them from 28 end at the declared 15208.
    for (std::size_t j = 0; j < 10; ++j)
      e.At(28 + 1518 * j, Be(8 + 2 * j, 2)).At(30 + 1518 * j, Be(28 + 2 * j, 2)).At(32 + 1518 * j, Pat(48 + 1514 * j, 1514));
    rows.push_back({"NICModifySend", [r] { return Qo_Wq5Module_NICModifySend(1, 2, 1, *r); }, {e}});
  }
  // Six words and 504 plain bytes follow the header, 24 + 12 + 504 = 540, with no marker.
  rows.push_back({"NICModePGSend", [] { return Qo_Wq5Module_NICModePGSend(1, 2, 1, Patterned<Wq_NICPGSEND_T>()); },
                  {Pk(kModule, 0x28, 4, 540).At(24, Be(4, 2, 6)).At(36, Pat(16, 504))}});
  rows.push_back({"NICModeSetTimestampCaptureNo", [] { return Qo_Wq5Module_NICModeSetTimestampCaptureNo(1, 2, 1, 0xA1B2C3D4); },
                  {Pk(kModule, 0x28, 6, 26).At(24, {0xA1, 0xB2, 0xC3, 0xD4})}});
  return rows;
}

// Collects the rows of all the groups, runs them in order on one peer, and then checks the names
// that ran against the shared table of Wq5Module operations.
TEST_F(WqPacketsTest, EveryOperationSendsItsSetsPackets) {
  std::vector<Row> rows;
  // A new group of rows has to be listed here, or its rows are never run.
  for (auto part : {PortMediaAndPhy, EepromAndDownloads, TransmitEntries, TransmitConfigurationAndControl, Counters,
                    CaptureFiltersAndLldp, PingArpAndNicMode}) {
    for (Row& r : part()) rows.push_back(std::move(r));
  }
  // Names repeat across families and cases, so a set is enough; what counts is that a name ran at
  // least once.
  std::set<std::string> covered;
  for (const Row& row : rows) {
    Run(row);
    covered.insert(row.name);
  }
  // The comparison is by exact name, so a row's name must be spelled as in the table. It works in
  // one direction: names that appear just in the rows, such as ClearXTAGStreamCounter, are fine,
  // while an operation added to the table without a row here fails.
  for (const auto& op : qo::test::AllWqModuleOperations()) EXPECT_TRUE(covered.count(op.name)) << op.name;
}

}  // namespace
}  // namespace qo::api
