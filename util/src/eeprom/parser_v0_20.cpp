// Format 0.20: the compact 128-byte layout with its CRC.
#include <cstring>

#include "dates.h"
#include "numbers.h"
#include "parsers.h"
#include "qo/wire/byte_order.h"
#include "record_defaults.h"

namespace qo::util {
namespace {

using qo::wire::GetU16BE;
using qo::wire::PutU16BE;

// Four year bits count from 2021 and so hold 2021 to 2036. The date 2023-06-15 packs as 2 in bits
// 12..15, 6 in 8..11 and 15 in 0..7, which is 0x260F.
constexpr WordPacking kPacking{kDateWord020, false};

// Lists what the compact layout carries and, as Absent rows, much of what it does not. The scaled
// values, levels, Date1, Date2, Date4 and the stamps have no row at all; Parse fills them after
// the decoding, and Generate does not store them. The two Aux rows share one clear flag, so year
// and week go together. The Absent row at ManufactureMonth spans four bytes and relies on month,
// day, hour and minute being adjacent single bytes in the record.
constexpr FieldRow kFields[] = {
    {v020::kSerialNumber, QO_RECORD_FIELD(SerialNumber), FieldCodec::Text},
    {v020::kReserved1, 0, 0, FieldCodec::Zero},
    {v020::kMacAddress, QO_RECORD_FIELD(MacAddress), FieldCodec::Bytes},
    {v020::kReserved2, 0, 0, FieldCodec::Zero},
    {v020::kIdText1, QO_RECORD_FIELD(IdText1), FieldCodec::Text},
    {v020::kIdText2, QO_RECORD_FIELD(IdText2), FieldCodec::Text},
    {v020::kManufactureYear, QO_RECORD_FIELD(ManufactureYear), FieldCodec::YearSince2000},
    {v020::kManufactureWeek, QO_RECORD_FIELD(ManufactureWeek), FieldCodec::Byte},
    {v020::kWord4, QO_RECORD_FIELD(Word4), FieldCodec::U16},
    {v020::kReserved3, 0, 0, FieldCodec::Zero},
    {v020::kAuxYear, QO_RECORD_FIELD(AuxYear), FieldCodec::ByteToU16, 0, QO_CLEAR_FLAG(ClearAux)},
    {v020::kAuxWeek, QO_RECORD_FIELD(AuxWeek), FieldCodec::Byte, 0, QO_CLEAR_FLAG(ClearAux)},
    {v020::kWord5, QO_RECORD_FIELD(Word5), FieldCodec::U16},
    {v020::kAuxText1, QO_RECORD_FIELD(AuxText1), FieldCodec::Text},
    {v020::kMacAddress2, QO_RECORD_FIELD(MacAddress2), FieldCodec::U48},
    {v020::kMacAddress3, QO_RECORD_FIELD(MacAddress3), FieldCodec::U48, 0, QO_CLEAR_FLAG(ClearMacAddress3)},
    {v020::kReserved4, 0, 0, FieldCodec::Zero},
    {kVersionText, QO_RECORD_FIELD(FormatVersion), FieldCodec::Text},
    {v020::kAuxText2, QO_RECORD_FIELD(AuxText2), FieldCodec::Text, 0, QO_CLEAR_FLAG(ClearAuxText2)},
    {v020::kReserved5, 0, 0, FieldCodec::Zero},
    {v020::kDate5, QO_RECORD_FIELD(Date5), FieldCodec::OptionalDate, 0, QO_CLEAR_FLAG(ClearDate5)},
    // Not carried by this format.
    {{0, 0}, offsetof(CEEPROM_Data, ManufactureMonth), 4, FieldCodec::Absent},  // month, day, hour, minute
    {{0, 0}, QO_RECORD_FIELD(IPv4Address), FieldCodec::Absent},
    {{0, 0}, QO_RECORD_FIELD(IPv6Address), FieldCodec::Absent},
    {{0, 0}, QO_RECORD_FIELD(Word1), FieldCodec::Absent},
    {{0, 0}, QO_RECORD_FIELD(Word2), FieldCodec::Absent},
    {{0, 0}, QO_RECORD_FIELD(WordTableA), FieldCodec::Absent},
    {{0, 0}, QO_RECORD_FIELD(WordTableB), FieldCodec::Absent},
    {{0, 0}, QO_RECORD_FIELD(Word3), FieldCodec::Absent},
    {{0, 0}, QO_RECORD_FIELD(ClassNumber), FieldCodec::Absent},
    {{0, 0}, QO_RECORD_FIELD(ClassCode), FieldCodec::Absent},
    {{0, 0}, QO_RECORD_FIELD(Word6), FieldCodec::Absent},
    {{0, 0}, QO_RECORD_FIELD(Word7), FieldCodec::Absent},
    {{0, 0}, QO_RECORD_FIELD(Date3), FieldCodec::Absent},
    {{0, 0}, QO_RECORD_FIELD(Word8), FieldCodec::Absent},
    {{0, 0}, QO_RECORD_FIELD(Word9), FieldCodec::Absent},
    {{0, 0}, QO_RECORD_FIELD(Byte1), FieldCodec::Absent},
    {{0, 0}, QO_RECORD_FIELD(Byte2), FieldCodec::Absent},
};

// Used for both writing and checking, so the two cannot disagree about the covered bytes.
std::uint16_t CrcOf(const std::uint8_t* image) {
  return CalcCRC16(image + v020::kCrcCovered.offset, v020::kCrcCovered.size);
}

}  // namespace

// Decodes the first 128 bytes from a private copy, then completes the record with values the image
// does not hold. Those include today's date, so the same image parsed on two days gives different
// records.
void CEEPROM_Parser_v0_20::Parse(const std::uint8_t* image, int length, CEEPROM_Data& record) const {
  if (image == nullptr || length < ImageSize()) return;
  std::uint8_t copy[v020::kImageSize];
  std::memcpy(copy, image, sizeof copy);
  DecodeFields(kFields, kPacking, copy, record);
  // Lets readers of Date4, such as ParseModuleInfo, find this format's date where the other
  // formats keep theirs. It must follow the decoding that sets Date5. Nothing goes the other way:
  // Generate encodes Date5, so a change to Date4 alone is not written.
  record.Date4 = record.Date5;
  // Fixed values of the fields this format does not carry.
  SetScaledDefaultsAndLevels(record, LevelBytes{2, 1, 3, 1, 0, 0});
  // Sets Date1, Date2 and the three stamps, none of which has a row in the table.
  SetDatesOfToday(record, Today());
  // The CRC is 16 bits wide and is kept as read, without being compared.
  record.StoredChecksum = GetU16BE(copy + v020::kCrc.offset);
}

// Encodes over a copy of the caller's bytes, adds the CRC last and then writes the result back in
// one step. Unlike the 256-byte formats, it also clears the rest of a longer buffer: with 256
// bytes given, bytes 128 to 255 become zero.
void CEEPROM_Parser_v0_20::Generate(std::uint8_t* image, int length, const CEEPROM_Data& record) const {
  if (image == nullptr || length < ImageSize()) return;
  std::uint8_t work[v020::kImageSize];
  std::memcpy(work, image, sizeof work);
  EncodeFields(kFields, kPacking, record, work);
  // Given the exact image size, this call has no tail to clear, so the memset below does that for
  // the caller's buffer.
  WriteChecksum(work, ImageSize());
  std::memcpy(image, work, sizeof work);
  if (length > ImageSize()) std::memset(image + ImageSize(), 0, static_cast<std::size_t>(length - ImageSize()));
}

void CEEPROM_Parser_v0_20::WriteChecksum(std::uint8_t* image, int length) const {
  if (image == nullptr || length < ImageSize()) return;
  PutU16BE(image + v020::kCrc.offset, CrcOf(image));
  // WriteImageField passes the full buffer length, so bytes it puts past the image, say at
  // position 200 of 256, are zeroed again here.
  if (length > ImageSize()) std::memset(image + ImageSize(), 0, static_cast<std::size_t>(length - ImageSize()));
}

// Bytes past the image size are not examined, so a tail that is not zero does not fail the check.
bool CEEPROM_Parser_v0_20::VerifyChecksum(const std::uint8_t* image, int length) const {
  if (image == nullptr || length < ImageSize()) return false;
  return GetU16BE(image + v020::kCrc.offset) == CrcOf(image);
}

}  // namespace qo::util
