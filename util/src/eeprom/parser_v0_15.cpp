// Formats 0.15, 0.16 and 0.17: the shared 256-byte layout and its checksums.
#include <cstring>

#include "numbers.h"
#include "parsers.h"
#include "qo/wire/byte_order.h"

namespace qo::util {
namespace {

using qo::wire::GetU32BE;
using qo::wire::PutU32BE;

// Ties each image span to a record member and the codec that converts between them; the three
// formats share the table and differ in packing and checksum. The row for the levels treats Level1
// to Level6 as six adjacent bytes, so those members must stay together and in order. Zero rows
// name no record member, and Absent rows name no image span. Scaled rows carry their factor: with
// 1000 a value of 1.234 is stored as 1234, with 100 a value of 156.25 as 15625.
constexpr FieldRow kFields[] = {
    {v015::kWordTableA, QO_RECORD_FIELD(WordTableA), FieldCodec::U32},
    {v015::kIdText1, QO_RECORD_FIELD(IdText1), FieldCodec::Text},
    {v015::kWord4, QO_RECORD_FIELD(Word4), FieldCodec::U16},
    {v015::kWord5, QO_RECORD_FIELD(Word5), FieldCodec::U16},
    {v015::kMacAddress2, QO_RECORD_FIELD(MacAddress2), FieldCodec::U48},
    {v015::kWord6, QO_RECORD_FIELD(Word6), FieldCodec::U32},
    {v015::kWord7, QO_RECORD_FIELD(Word7), FieldCodec::U16},
    {kVersionText, QO_RECORD_FIELD(FormatVersion), FieldCodec::Text},
    {v015::kReservedAfterVersion, 0, 0, FieldCodec::Zero},
    {v015::kWord1, QO_RECORD_FIELD(Word1), FieldCodec::U32},
    {v015::kSerialNumber, QO_RECORD_FIELD(SerialNumber), FieldCodec::Text},
    // Before the stamps: format 0.16 counts their years from the manufacture year.
    {v015::kManufacture, QO_RECORD_FIELD(ManufactureYear), FieldCodec::DateTime},
    {v015::kMacAddress, QO_RECORD_FIELD(MacAddress), FieldCodec::Bytes},
    {v015::kIPv4Address, QO_RECORD_FIELD(IPv4Address), FieldCodec::Bytes},
    {v015::kIPv6Address, QO_RECORD_FIELD(IPv6Address), FieldCodec::Bytes},
    {v015::kScaled1, QO_RECORD_FIELD(Scaled1), FieldCodec::Scaled, 1000},
    {v015::kScaled2, QO_RECORD_FIELD(Scaled2), FieldCodec::Scaled, 1000},
    {v015::kScaled3, QO_RECORD_FIELD(Scaled3), FieldCodec::Scaled, 100},
    {v015::kLevels, offsetof(CEEPROM_Data, Level1), 6, FieldCodec::Bytes},
    {v015::kWord3, QO_RECORD_FIELD(Word3), FieldCodec::U16},
    {v015::kDate1, QO_RECORD_FIELD(Date1), FieldCodec::Date},
    {v015::kStamp1, QO_RECORD_FIELD(Stamp1), FieldCodec::Stamp},
    {v015::kStamp2, QO_RECORD_FIELD(Stamp2), FieldCodec::Stamp},
    {v015::kStamp3, QO_RECORD_FIELD(Stamp3), FieldCodec::Stamp},
    {v015::kDate3, QO_RECORD_FIELD(Date3), FieldCodec::OptionalDate, 0, QO_CLEAR_FLAG(ClearDate3)},
    {v015::kDate4, QO_RECORD_FIELD(Date4), FieldCodec::OptionalDate, 0, QO_CLEAR_FLAG(ClearDate4)},
    {v015::kWord8, QO_RECORD_FIELD(Word8), FieldCodec::U16, 0, QO_CLEAR_FLAG(ClearWord8)},
    {v015::kByte1, QO_RECORD_FIELD(Byte1), FieldCodec::Byte, 0, QO_CLEAR_FLAG(ClearByte1)},
    {v015::kByte2, QO_RECORD_FIELD(Byte2), FieldCodec::Byte, 0, QO_CLEAR_FLAG(ClearByte2)},
    {v015::kWord9, QO_RECORD_FIELD(Word9), FieldCodec::U32, 0, QO_CLEAR_FLAG(ClearWord9)},
    {v015::kDate2, QO_RECORD_FIELD(Date2), FieldCodec::Date},
    {v015::kClassWord, QO_RECORD_FIELD(ClassNumber), FieldCodec::Class},
    {v015::kReservedAfterClass, 0, 0, FieldCodec::Zero},
    {v015::kWordTableB, QO_RECORD_FIELD(WordTableB), FieldCodec::U32},
    {v015::kReservedBeforeWord2, 0, 0, FieldCodec::Zero},
    {v015::kWord2, QO_RECORD_FIELD(Word2), FieldCodec::U32},
    // Carried by format 0.20 only.
    {{0, 0}, QO_RECORD_FIELD(IdText2), FieldCodec::Absent},
    {{0, 0}, QO_RECORD_FIELD(ManufactureWeek), FieldCodec::Absent},
    {{0, 0}, QO_RECORD_FIELD(AuxYear), FieldCodec::Absent},
    {{0, 0}, QO_RECORD_FIELD(AuxWeek), FieldCodec::Absent},
    {{0, 0}, QO_RECORD_FIELD(AuxText1), FieldCodec::Absent},
    {{0, 0}, QO_RECORD_FIELD(MacAddress3), FieldCodec::Absent},
    {{0, 0}, QO_RECORD_FIELD(AuxText2), FieldCodec::Absent},
    {{0, 0}, QO_RECORD_FIELD(Date5), FieldCodec::Absent},
};

// The second argument counts 16-bit words, hence half the span's bytes: a span of 8 bytes adds up
// 4 words.
std::uint32_t SumOf(const std::uint8_t* image, ImageSpan span) {
  return SumBigEndianWords(image + span.offset, span.size / 2);
}

}  // namespace

// Decodes from a private copy, so writing the record cannot disturb the input even if the two
// share memory. Packing and StoredChecksumOf are virtual, which lets 0.16 and 0.17 use this method
// unchanged. A wrong checksum does not stop the decoding; the stored value is just recorded, and
// VerifyChecksum is the separate test.
void CEEPROM_Parser_v0_15::Parse(const std::uint8_t* image, int length, CEEPROM_Data& record) const {
  if (image == nullptr || length < ImageSize()) return;
  WorkingImage copy;
  std::memcpy(copy.data(), image, copy.size());
  DecodeFields(kFields, Packing(), copy.data(), record);
  record.StoredChecksum = StoredChecksumOf(copy.data());
}

void CEEPROM_Parser_v0_15::Generate(std::uint8_t* image, int length, const CEEPROM_Data& record) const {
  if (image == nullptr || length < ImageSize()) return;
  WorkingImage work;
  // Starting from the caller's bytes keeps whatever the encoding does not write.
  std::memcpy(work.data(), image, work.size());
  EncodeFields(kFields, Packing(), record, work.data());
  // Must follow the encoding, since it sums the bytes just written; the virtual call gives a 0.17
  // image its own kind of sum.
  WriteChecksum(work.data(), static_cast<int>(work.size()));
  // The caller's image changes in this one step; bytes past the image size are left alone.
  std::memcpy(image, work.data(), work.size());
}

void CEEPROM_Parser_v0_15::WriteChecksum(std::uint8_t* image, int length) const {
  if (image == nullptr || length < ImageSize()) return;
  // The sum covers the head span alone, so a change outside that span does not affect it.
  PutU32BE(image + v015::kHeadSum.offset, SumOf(image, v015::kHeadSummed));
}

bool CEEPROM_Parser_v0_15::VerifyChecksum(const std::uint8_t* image, int length) const {
  if (image == nullptr || length < ImageSize()) return false;
  return GetU32BE(image + v015::kHeadSum.offset) == SumOf(image, v015::kHeadSummed);
}

// Four year bits hold 2009 to 2024. The date 2023-06-15 packs as 14 in bits 9..12, 6 in 5..8 and
// 15 in 0..4, which is 0x1CCF. The false keeps stamp years on a fixed base instead of the
// manufacture year.
WordPacking CEEPROM_Parser_v0_15::Packing() const { return WordPacking{kDateWord015, false}; }

std::uint32_t CEEPROM_Parser_v0_15::StoredChecksumOf(const std::uint8_t* image) const {
  return GetU32BE(image + v015::kHeadSum.offset);
}

WordPacking CEEPROM_Parser_v0_16::Packing() const { return WordPacking{kDateWord016, true}; }

void CEEPROM_Parser_v0_17::WriteChecksum(std::uint8_t* image, int length) const {
  if (image == nullptr || length < ImageSize()) return;
  // The head sum is unused here and is zeroed before the summing, so that a value left from
  // another format cannot end up in the total and then be cleared.
  PutU32BE(image + v015::kHeadSum.offset, 0);
  // In Generate this replaces the Word2 just encoded from the record, so a caller's Word2 does not
  // reach a 0.17 image.
  PutU32BE(image + v015::kWord2.offset, SumOf(image, v015::kWholeSummed));
}

bool CEEPROM_Parser_v0_17::VerifyChecksum(const std::uint8_t* image, int length) const {
  if (image == nullptr || length < ImageSize()) return false;
  return GetU32BE(image + v015::kWord2.offset) == SumOf(image, v015::kWholeSummed);
}

// The same four bytes are decoded as Word2, so after Parse both record fields hold this sum.
std::uint32_t CEEPROM_Parser_v0_17::StoredChecksumOf(const std::uint8_t* image) const {
  return GetU32BE(image + v015::kWord2.offset);
}

}  // namespace qo::util
