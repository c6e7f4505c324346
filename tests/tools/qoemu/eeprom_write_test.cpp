// EEPROM writes replace words of the port's image: only those the packet carries and the
// image holds, and only for the client that holds the port.
#include "emulator_fixture.h"
#include "qo/wire/module_commands.h"

namespace qoemu::test {
namespace {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;

using EepromWriteTest = EmulatorTest;

// The word-range write: first word, word count, then the given bytes.
Packet Write(PortAddress port, std::uint8_t first, std::uint8_t count, const Packet& words) {
  // The words start at byte 26, after the first word and the count. Short writes are padded to the
  // smallest size a command may have.
  Packet p = ModuleCommand(cmd::kEepromWrite, 0, port.chassis, port.slot, port.port,
                           std::max<std::size_t>(26 + words.size(), wire::kMinSendSize));
  p[24] = first;
  // The count is passed on as given and not derived from the bytes, so a case can claim more words
  // than the packet or the image holds.
  p[25] = count;
  std::copy(words.begin(), words.end(), p.begin() + 26);
  return p;
}

std::vector<std::uint8_t> ImageOf(const Emulator& emulator, PortAddress port) {
  // Reads the image from a snapshot of the port's configuration, so the result does not depend on
  // the EEPROM read command.
  PortSnapshot snap;
  EXPECT_TRUE(emulator.Snapshot(port, &snap));
  return snap.config.eeprom;
}

TEST_F(EepromWriteTest, WordsReplaceTheImageWhereTheyBelong) {
  struct Case {
    const char* name;
    std::uint8_t first, count;
    Packet words;
    std::size_t from;       // first image byte changed
    std::size_t changed;    // bytes changed
  };
  // Byte offsets are twice the word index in a 256-byte image: word 127 covers bytes 254 and 255.
  // From word 126, at byte 252, only 4 bytes are left, so of the 6 sent the last two must be
  // dropped.
  const Case cases[] = {
      {"two words from word 2", 2, 2, {0xA1, 0xA2, 0xA3, 0xA4}, 4, 4},
      {"the last word", 127, 1, {0xB1, 0xB2}, 254, 2},
      // The count claims more than the image holds past word 126.
      {"a count past the image's end", 126, 9, {0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6}, 252, 4},
      {"no word", 5, 0, {}, 10, 0},
  };
  auto client = NewClient();
  Lock(*client, {1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The image is refilled for every case, and 0x5A occurs in none of the written words, so a
    // byte changed by mistake shows up.
    const std::vector<std::uint8_t> before(256, 0x5A);
    emulator_->SetEeprom(kPortA, before);
    ASSERT_TRUE(client->SendCommand(Write(kPortA, c.first, c.count, c.words)));
    // The acknowledgement is awaited first, so the image is compared after the write has been
    // handled.
    ASSERT_TRUE(client->command.WaitForCommand(wire::ReplyId(cmd::kEepromWrite)));
    std::vector<std::uint8_t> expected = before;
    std::copy_n(c.words.begin(), c.changed, expected.begin() + static_cast<std::ptrdiff_t>(c.from));
    EXPECT_EQ(ImageOf(*emulator_, kPortA), expected);
  }
}

// The 1 KB image's form: a word mask at 24, the whole image at 280, the mark at 1304.
Packet MaskedWrite(PortAddress port, const std::vector<std::uint8_t>& mask, const std::vector<std::uint8_t>& image) {
  // The 1024 image bytes from 280 end just before the two-byte mark at 1304, which gives the
  // length of 1306. The mask needs 64 bytes, one bit for each of 512 words.
  Packet p = ModuleCommand(cmd::kEepromWrite, 0, port.chassis, port.slot, port.port, 1306);
  std::copy(mask.begin(), mask.end(), p.begin() + 24);
  std::copy(image.begin(), image.end(), p.begin() + 280);
  p[1304] = 0xFF;
  p[1305] = 0xEE;
  return p;
}

TEST_F(EepromWriteTest, MaskSelectsTheWordsOfAKilobyteImage) {
  std::vector<std::uint8_t> image(1024);
  // Neighbouring bytes differ by 5, so a word copied from a nearby wrong offset does not match.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 5 + 1);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> mask;
    std::vector<std::size_t> words;  // replaced
  };
  std::vector<std::uint8_t> allOnes(64, 0xFF), none(64, 0), some(64, 0);
  some[0] = 0x81;   // words 0 and 7
  // The lowest bit of a mask byte stands for its first word, so 0x80 in byte 63 is 63 * 8 + 7 =
  // 511. The 0x81 above reads the same in either bit order, so this byte is the one that pins the
  // order down.
  some[63] = 0x80;  // word 511
  std::vector<std::size_t> every(512);
  for (std::size_t w = 0; w < every.size(); ++w) every[w] = w;
  const Case cases[] = {{"every word", allOnes, every}, {"no word", none, {}}, {"three words", some, {0, 7, 511}}};
  auto client = NewClient();
  // Reserved by hand because the fixture's Lock only takes ports of slot 2, and this port is in
  // slot 3.
  ASSERT_TRUE(client->SendCommand(Reservation(kChassis, kTenGig.slot, {kTenGig.port}, 1, false)));
  ASSERT_TRUE(client->receive.WaitForCommand(qo::wire::msg::kPortStatusReport));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> before(1024, 0x5A);
    emulator_->SetEeprom(kTenGig, before);
    // The full image is sent in every case, so the mask alone decides which words may change.
    ASSERT_TRUE(client->SendCommand(MaskedWrite(kTenGig, c.mask, image)));
    ASSERT_TRUE(client->command.WaitForCommand(wire::ReplyId(cmd::kEepromWrite)));
    std::vector<std::uint8_t> expected = before;
    // Word w occupies bytes 2w and 2w + 1, so word 511 is the last pair, 1022 and 1023.
    for (const std::size_t w : c.words) std::copy_n(image.begin() + 2 * w, 2, expected.begin() + 2 * w);
    EXPECT_EQ(ImageOf(*emulator_, kTenGig), expected);
  }
}

TEST_F(EepromWriteTest, PortNotHeldKeepsItsImage) {
  const std::vector<std::uint8_t> before(256, 0x5A);
  emulator_->SetEeprom(kPortA, before);
  auto client = NewClient();
  ASSERT_TRUE(client->SendCommand(Write(kPortA, 0, 1, {1, 2})));
  // Sent right after the write on the same connection. If its reply is the first packet to arrive,
  // the write was not answered, and no timeout has to pass to show it.
  ASSERT_TRUE(client->SendCommand(ModuleCommand(cmd::kLinkStatus, 0, kChassis, 2, 1)));
  const auto reply = client->command.Next();
  ASSERT_TRUE(reply);
  EXPECT_EQ(wire::GetU16BE(reply->data()), wire::ReplyId(cmd::kLinkStatus));  // the write got none
  EXPECT_EQ(ImageOf(*emulator_, kPortA), before);
}

}  // namespace
}  // namespace qoemu::test
