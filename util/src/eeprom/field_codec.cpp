/*
 * Converts between a raw image and a CEEPROM_Data record by walking a table of field rows, in
 * either direction. Each row's codec picks the conversion; dates, stamps, classes and date-time
 * text go through the image_words helpers, and record members are reached by byte offset. Rows run
 * in table order, which matters when decoding: stamps may count from the record's ManufactureYear,
 * so the row that fills it has to come before the stamp rows. Spans, offsets and sizes are taken
 * from the rows as given, so the tables must match both layouts exactly.
 */
#include "field_codec.h"

#include <cstring>

#include "qo/wire/byte_order.h"

namespace qo::util {
namespace {

using qo::wire::GetU16BE;
using qo::wire::GetU32BE;
using qo::wire::PutU16BE;
using qo::wire::PutU32BE;

constexpr std::uint64_t kLow48 = (std::uint64_t{1} << 48) - 1;

std::uint8_t* RecordBytes(CEEPROM_Data& record, std::uint16_t offset) {
  return reinterpret_cast<std::uint8_t*>(&record) + offset;
}
const std::uint8_t* RecordBytes(const CEEPROM_Data& record, std::uint16_t offset) {
  return reinterpret_cast<const std::uint8_t*>(&record) + offset;
}

// Copying with memcpy allows any offset without alignment or aliasing trouble. T must have the
// same size and layout as the member at that offset.
template <typename T>
T ReadRecord(const CEEPROM_Data& record, std::uint16_t offset) {
  T value;
  std::memcpy(&value, RecordBytes(record, offset), sizeof value);
  return value;
}

// The number of bytes written follows from T, not from the row's recordSize. This is why callers
// cast to the member's exact type before the call.
template <typename T>
void WriteRecord(CEEPROM_Data& record, std::uint16_t offset, const T& value) {
  std::memcpy(RecordBytes(record, offset), &value, sizeof value);
}

std::uint64_t GetU48BE(const std::uint8_t* p) {
  return (static_cast<std::uint64_t>(GetU16BE(p)) << 32) | GetU32BE(p + 2);
}

void PutU48BE(std::uint8_t* p, std::uint64_t value) {
  PutU16BE(p, static_cast<std::uint16_t>(value >> 32));
  PutU32BE(p + 2, static_cast<std::uint32_t>(value));
}

// When encoding, the year comes from the finished record, so row order has no effect there; when
// decoding, it is whatever the record holds at that moment.
std::uint16_t StampYearBase(const WordPacking& packing, const CEEPROM_Data& record) {
  return packing.stampsFromManufactureYear ? record.ManufactureYear : kStampYearBase015;
}

bool IsKept(const FieldRow& row) { return row.clearFlag != kNotKept; }

void DecodeField(const FieldRow& row, const WordPacking& packing, const std::uint8_t* image, CEEPROM_Data& record) {
  const std::uint8_t* at = image + row.image.offset;
  switch (row.codec) {
    case FieldCodec::Text:
      // The record member may be larger than the image field, so clearing it first leaves zeros
      // after the copied text and no remains of an earlier decode.
      std::memset(RecordBytes(record, row.record), 0, row.recordSize);
      std::memcpy(RecordBytes(record, row.record), at, row.image.size);
      break;
    case FieldCodec::Bytes:
      std::memcpy(RecordBytes(record, row.record), at, row.image.size);
      break;
    case FieldCodec::U16:
      // The span's size sets the number of elements: 2 bytes are one word. In the U32 case below,
      // a 32-byte table gives eight values.
      for (std::uint16_t i = 0; i < row.image.size / 2; ++i) WriteRecord(record, row.record + 2 * i, GetU16BE(at + 2 * i));
      break;
    case FieldCodec::U32:
      for (std::uint16_t i = 0; i < row.image.size / 4; ++i) WriteRecord(record, row.record + 4 * i, GetU32BE(at + 4 * i));
      break;
    case FieldCodec::U48:
      WriteRecord(record, row.record, GetU48BE(at));
      break;
    case FieldCodec::Byte:
      WriteRecord(record, row.record, at[0]);
      break;
    case FieldCodec::ByteToU16:
      // Widened before the write so that both bytes of the record's u16 are set.
      WriteRecord(record, row.record, std::uint16_t{at[0]});
      break;
    case FieldCodec::YearSince2000:
      // Byte 21 becomes 2021; the reachable years are 2000 to 2255.
      WriteRecord(record, row.record, static_cast<std::uint16_t>(at[0] + 2000));
      break;
    case FieldCodec::Scaled:
      WriteRecord(record, row.record, static_cast<float>(GetU16BE(at) / row.factor));
      break;
    case FieldCodec::Date:
      WriteRecord(record, row.record, UnpackDate(packing.date, GetU16BE(at)));
      break;
    case FieldCodec::OptionalDate: {
      const std::uint16_t word = GetU16BE(at);
      // A zero word would otherwise unpack to the layout's base year with month 0 and day 0, which
      // a reader could take for a stored date.
      WriteRecord(record, row.record, word != 0 ? UnpackDate(packing.date, word) : EepromDate{0, 0, 0});
      break;
    }
    case FieldCodec::Stamp:
      WriteRecord(record, row.record, UnpackStamp(GetU16BE(at), StampYearBase(packing, record)));
      break;
    case FieldCodec::Class: {
      const std::uint16_t word = GetU16BE(at);
      // Saved as the fallback for class bits that have no code; ClassNumber is updated either way.
      const std::uint16_t previousCode = record.ClassCode;
      record.ClassNumber = ClassNumberOf(word);
      record.ClassCode = ClassCodeOf(word).value_or(previousCode);  // unknown class bits keep the code
      break;
    }
    case FieldCodec::DateTime: {
      const DateTimeParts parts = ReadDateTimeText(at);
      record.ManufactureYear = static_cast<std::uint16_t>(parts.year);
      record.ManufactureMonth = static_cast<std::uint8_t>(parts.month);
      record.ManufactureDay = static_cast<std::uint8_t>(parts.day);
      record.ManufactureHour = static_cast<std::uint8_t>(parts.hour);
      record.ManufactureMinute = static_cast<std::uint8_t>(parts.minute);
      break;
    }
    case FieldCodec::Absent:
      std::memset(RecordBytes(record, row.record), 0, row.recordSize);
      break;
    // Reserved bytes have no counterpart in the record, so decoding leaves the record alone.
    case FieldCodec::Zero:
      break;
  }
}

// Writes one field into an existing image. Bytes that no row writes keep their earlier contents,
// so the caller has to supply an image whose kept fields are already in place.
void EncodeField(const FieldRow& row, const WordPacking& packing, const CEEPROM_Data& record, std::uint8_t* image) {
  std::uint8_t* at = image + row.image.offset;
  if (IsKept(row)) {
    // The flag is read as four bytes, so clearFlag must name a 32-bit member. With the flag at 0
    // the image bytes stay as they are and the record's value for this field is ignored.
    if (ReadRecord<std::uint32_t>(record, row.clearFlag) != 0) std::memset(at, 0, row.image.size);
    return;
  }
  switch (row.codec) {
    case FieldCodec::Text:
    case FieldCodec::Bytes:
      // Copies exactly the image field's size, so longer record text is cut and no terminator is
      // added when the text fills the field.
      std::memcpy(at, RecordBytes(record, row.record), row.image.size);
      break;
    case FieldCodec::U16:
      for (std::uint16_t i = 0; i < row.image.size / 2; ++i) PutU16BE(at + 2 * i, ReadRecord<std::uint16_t>(record, row.record + 2 * i));
      break;
    case FieldCodec::U32:
      for (std::uint16_t i = 0; i < row.image.size / 4; ++i) PutU32BE(at + 4 * i, ReadRecord<std::uint32_t>(record, row.record + 4 * i));
      break;
    case FieldCodec::U48:
      PutU48BE(at, ReadRecord<std::uint64_t>(record, row.record) & kLow48);
      break;
    case FieldCodec::Byte:
      at[0] = ReadRecord<std::uint8_t>(record, row.record);
      break;
    case FieldCodec::ByteToU16:
      at[0] = static_cast<std::uint8_t>(ReadRecord<std::uint16_t>(record, row.record));
      break;
    case FieldCodec::YearSince2000:
      // 2021 becomes 21. Years outside 2000 to 2255 wrap modulo 256, so 1999 is stored as 255 and
      // decodes as 2255.
      at[0] = static_cast<std::uint8_t>(ReadRecord<std::uint16_t>(record, row.record) - 2000);
      break;
    case FieldCodec::Scaled:
      PutU16BE(at, static_cast<std::uint16_t>(ScaleToInteger(ReadRecord<float>(record, row.record), 0, row.factor)));
      break;
    case FieldCodec::Date:
    case FieldCodec::OptionalDate:
      PutU16BE(at, PackDate(packing.date, ReadRecord<EepromDate>(record, row.record)));
      break;
    case FieldCodec::Stamp:
      PutU16BE(at, PackStamp(ReadRecord<EepromStamp>(record, row.record), StampYearBase(packing, record)));
      break;
    case FieldCodec::Class:
      PutU16BE(at, PackClass(record.ClassNumber, record.ClassCode));
      break;
    case FieldCodec::DateTime:
      WriteDateTimeText(at, record.ManufactureYear, record.ManufactureMonth, record.ManufactureDay,
                        record.ManufactureHour, record.ManufactureMinute);
      break;
    case FieldCodec::Absent:
      // The format has no place for this field, so the image is left unchanged.
      break;
    case FieldCodec::Zero:
      std::memset(at, 0, row.image.size);
      break;
  }
}

}  // namespace

void DecodeFields(std::span<const FieldRow> rows, const WordPacking& packing, const std::uint8_t* image,
                  CEEPROM_Data& record) {
  for (const FieldRow& row : rows) DecodeField(row, packing, image, record);
}

void EncodeFields(std::span<const FieldRow> rows, const WordPacking& packing, const CEEPROM_Data& record,
                  std::uint8_t* image) {
  for (const FieldRow& row : rows) EncodeField(row, packing, record, image);
}

}  // namespace qo::util
