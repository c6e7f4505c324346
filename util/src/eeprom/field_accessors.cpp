// The typed accessors of the 0.15 family, all from one descriptor table. They act on the
// parser's working images in the 0.15 layout; dates and stamps use the parser's packing and
// its date image.
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "numbers.h"
#include "parsers.h"
#include "qo/wire/byte_order.h"
#include "texts.h"

namespace qo::util {
namespace {

using qo::wire::GetU16BE;
using qo::wire::GetU32BE;
using qo::wire::PutU16BE;
using qo::wire::PutU32BE;

// Picks the conversion for a row. Each accessor method switches on it and handles only the kinds
// that fit its value type; for other kinds setters change nothing and getters return zero or an
// empty string.
enum class Access : std::uint8_t {
  Text,         // single-byte text, zero-filled
  MacText,      // set "aa-bb-..": hexadecimal pieces; get 12 upper-case digits
  IPv4Text,     // set "a.b.c.d": decimal pieces; get four three-digit groups
  IPv6Text,     // set "a:b:..": hexadecimal 16-bit groups; get 32 upper-case digits
  RawU32,       // the bytes as stored, in host order
  RawU16,       // the bytes as stored, in host order
  HalfU16,      // big-endian in the first two bytes of four; setting zeroes the other two
  U16,          // big-endian
  U32,          // big-endian
  U48,          // six big-endian bytes
  Byte,
  Scaled,       // u16 = value * factor
  Level,        // byte = (level - base) * 100
  Date,         // date word: year, month, day
  Stamp,        // stamp word: year, week, number
  ClassNumber,  // class word bits 0..11
  ClassCode,    // class word bits 12..15 by the class table
  DateTime,     // manufacture text: year, month, day, hour, minute
};

// One row binds a field to its conversion and its place. For an indexed field, image.size is the
// size of one element and also the stride, not the size of the whole table.
struct AccessorRow {
  EepromField field;
  Access access;
  ImageSpan image;
  double factor = 0;  // Scaled
  double base = 0;    // Level
  std::size_t count = 1;  // elements of an indexed field, each image.size bytes
};

// The six levels share one span of single bytes, so Level4, with i = 3, lies at 0xA0 + 3 = 0xA3.
constexpr ImageSpan LevelByte(int i) {
  return ImageSpan{static_cast<std::uint16_t>(v015::kLevels.offset + i), 1};
}
// Narrows a 32-byte table to its first u32, so that the row's size becomes the 4-byte stride that
// FieldBytes multiplies by the index.
constexpr ImageSpan FirstWord(ImageSpan table) { return ImageSpan{table.offset, 4}; }

// Columns after the span are factor, base and count, so the word tables pass 0, 0 to reach count.
// ClassNumber and ClassCode name the same word on purpose; their setters must each preserve the
// other's bits.
constexpr std::array kAccessors{
    AccessorRow{EepromField::IdText1, Access::Text, v015::kIdText1},
    AccessorRow{EepromField::SerialNumber, Access::Text, v015::kSerialNumber},
    AccessorRow{EepromField::MacAddress, Access::MacText, v015::kMacAddress},
    AccessorRow{EepromField::IPv4Address, Access::IPv4Text, v015::kIPv4Address},
    AccessorRow{EepromField::IPv6Address, Access::IPv6Text, v015::kIPv6Address},
    AccessorRow{EepromField::Word1, Access::RawU32, v015::kWord1},
    AccessorRow{EepromField::Word2, Access::RawU32, v015::kWord2},
    AccessorRow{EepromField::WordTableA, Access::HalfU16, FirstWord(v015::kWordTableA), 0, 0, 8},
    AccessorRow{EepromField::WordTableB, Access::HalfU16, FirstWord(v015::kWordTableB), 0, 0, 8},
    AccessorRow{EepromField::Scaled1, Access::Scaled, v015::kScaled1, 1000},
    AccessorRow{EepromField::Scaled2, Access::Scaled, v015::kScaled2, 1000},
    AccessorRow{EepromField::Scaled3, Access::Scaled, v015::kScaled3, 100},
    AccessorRow{EepromField::Level1, Access::Level, LevelByte(0), 0, 2},
    AccessorRow{EepromField::Level2, Access::Level, LevelByte(1), 0, 1},
    AccessorRow{EepromField::Level3, Access::Level, LevelByte(2), 0, 3},
    AccessorRow{EepromField::Level4, Access::Level, LevelByte(3), 0, 1},
    AccessorRow{EepromField::Level5, Access::Level, LevelByte(4), 0, 0},
    AccessorRow{EepromField::Level6, Access::Level, LevelByte(5), 0, 0},
    AccessorRow{EepromField::Word3, Access::RawU16, v015::kWord3},
    AccessorRow{EepromField::Date1, Access::Date, v015::kDate1},
    AccessorRow{EepromField::ClassNumber, Access::ClassNumber, v015::kClassWord},
    AccessorRow{EepromField::ClassCode, Access::ClassCode, v015::kClassWord},
    AccessorRow{EepromField::Date2, Access::Date, v015::kDate2},
    AccessorRow{EepromField::Word4, Access::U16, v015::kWord4},
    AccessorRow{EepromField::Word5, Access::U16, v015::kWord5},
    AccessorRow{EepromField::MacAddress2, Access::U48, v015::kMacAddress2},
    AccessorRow{EepromField::Word6, Access::U32, v015::kWord6},
    AccessorRow{EepromField::Word7, Access::U16, v015::kWord7},
    AccessorRow{EepromField::Manufacture, Access::DateTime, v015::kManufacture},
    AccessorRow{EepromField::Stamp1, Access::Stamp, v015::kStamp1},
    AccessorRow{EepromField::Stamp2, Access::Stamp, v015::kStamp2},
    AccessorRow{EepromField::Stamp3, Access::Stamp, v015::kStamp3},
    AccessorRow{EepromField::Date3, Access::Date, v015::kDate3},
    AccessorRow{EepromField::Date4, Access::Date, v015::kDate4},
    AccessorRow{EepromField::Word8, Access::U16, v015::kWord8},
    AccessorRow{EepromField::Word9, Access::HalfU16, v015::kWord9},
    AccessorRow{EepromField::Byte1, Access::Byte, v015::kByte1},
    AccessorRow{EepromField::Byte2, Access::Byte, v015::kByte2},
};

// Linear search over the table. An enumerator without a row gives null, which the accessors treat
// as a field that ignores writes and reads as zero or empty, so a new field needs a row here.
const AccessorRow* FindRow(EepromField field) {
  for (const AccessorRow& row : kAccessors) {
    if (row.field == field) return &row;
  }
  return nullptr;
}

// Tells which fields live in DateImage() instead of working_. DateTime is not among them: the
// manufacture text stays in the working image even though it is a date.
bool IsDateAccess(Access access) { return access == Access::Date || access == Access::Stamp; }

// Where an accessor's bytes lie in the image, or null for an element outside the field.
template <typename Image>
auto FieldBytes(Image& image, const AccessorRow& row, std::size_t index) -> decltype(image.data()) {
  // count is at least 1 in the whole table, so index 0 always passes; this is why callers with a
  // fixed index of 0 use the pointer without a null test.
  if (index >= row.count) return nullptr;
  // WordTableB with index 3 lies at 0xD2 + 3 * 4 = 0xDE.
  return image.data() + row.image.offset + index * row.image.size;
}

// Up to `limit` pieces of the text split at the separator, each read by `read`.
template <typename Read>
std::vector<std::uint32_t> ReadPieces(std::string_view text, char separator, std::size_t limit, Read read) {
  // Pieces beyond the limit are dropped, which keeps the callers' loops inside the field. Fewer
  // pieces give a shorter result, and the callers then leave the remaining image bytes as they
  // were.
  std::vector<std::string> pieces;
  SplitString(text, pieces, separator);
  std::vector<std::uint32_t> values;
  for (std::size_t i = 0; i < pieces.size() && i < limit; ++i) values.push_back(read(pieces[i]));
  return values;
}

std::uint32_t HexPiece(const std::string& piece) { return ParseHexText(piece); }
std::uint32_t DecimalPiece(const std::string& piece) { return static_cast<std::uint32_t>(LeadingInteger(piece)); }

// Two digits per byte with leading zeros, so the length is always 2 * n; pair has room for both
// digits and the terminator.
std::string HexDigits(const std::uint8_t* bytes, std::size_t n) {
  std::string text;
  char pair[3];
  for (std::size_t i = 0; i < n; ++i) {
    std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
    text += pair;
  }
  return text;
}

// Lets SetParts accept a short list: a part that was not passed counts as 0.
std::uint32_t Part(std::span<const std::uint32_t> parts, std::size_t i) { return i < parts.size() ? parts[i] : 0; }
std::uint16_t U16(std::uint32_t value) { return static_cast<std::uint16_t>(value); }

}  // namespace

// Writes a text field into the working image only. Kinds other than the four text forms fall to
// the default and leave the image untouched.
void CEEPROM_Parser_v0_15::SetText(EepromField field, std::string_view text) {
  const AccessorRow* row = FindRow(field);
  if (row == nullptr) return;
  std::uint8_t* at = FieldBytes(working_, *row, 0);
  switch (row->access) {
    case Access::Text:
      CopyTextToOemField(text, at, row->image.size);
      break;
    case Access::MacText: {
      const auto values = ReadPieces(text, '-', row->image.size, HexPiece);
      // The cast keeps the low byte of each piece, so a piece read as 0x1FF is stored as 0xFF. The
      // decimal pieces below behave alike: 300 becomes 44.
      for (std::size_t i = 0; i < values.size(); ++i) at[i] = static_cast<std::uint8_t>(values[i]);
      break;
    }
    case Access::IPv4Text: {
      const auto values = ReadPieces(text, '.', row->image.size, DecimalPiece);
      for (std::size_t i = 0; i < values.size(); ++i) at[i] = static_cast<std::uint8_t>(values[i]);
      break;
    }
    case Access::IPv6Text: {
      // Each group takes two bytes, so the 16-byte field allows eight groups, and group i fills
      // bytes 2i and 2i + 1.
      const auto values = ReadPieces(text, ':', row->image.size / 2, HexPiece);
      for (std::size_t i = 0; i < values.size(); ++i) PutU16BE(at + 2 * i, static_cast<std::uint16_t>(values[i]));
      break;
    }
    default:
      break;
  }
}

// Address texts come back without separators, unlike the form SetText splits, so a result for
// these kinds is not meant to be fed back into it.
std::string CEEPROM_Parser_v0_15::GetText(EepromField field) const {
  const AccessorRow* row = FindRow(field);
  if (row == nullptr) return {};
  const std::uint8_t* at = FieldBytes(working_, *row, 0);
  switch (row->access) {
    case Access::Text:
      return BufferToText(at, row->image.size);
    case Access::MacText:
      return HexDigits(at, row->image.size);
    case Access::IPv4Text: {
      char text[16];
      // Four groups of three digits and the terminator need 13 of the 16 bytes. Address bytes 192,
      // 168, 1, 20 give "192168001020".
      std::snprintf(text, sizeof text, "%03u%03u%03u%03u", at[0], at[1], at[2], at[3]);
      return text;
    }
    case Access::IPv6Text:
      return HexDigits(at, row->image.size);
    default:
      return {};
  }
}

// Stores an integer, cut to the width of the field. An index past the row's count is ignored;
// fields that are not tables accept only index 0.
void CEEPROM_Parser_v0_15::SetNumber(EepromField field, std::uint64_t value, std::size_t index) {
  const AccessorRow* row = FindRow(field);
  if (row == nullptr) return;
  std::uint8_t* at = FieldBytes(working_, *row, index);
  if (at == nullptr) return;
  switch (row->access) {
    case Access::RawU32: {
      const auto raw = static_cast<std::uint32_t>(value);
      // Copied without a byte swap, so the image bytes follow the host's order; GetNumber copies
      // them back the same way, and both must change together.
      std::memcpy(at, &raw, sizeof raw);
      break;
    }
    case Access::RawU16: {
      const auto raw = static_cast<std::uint16_t>(value);
      std::memcpy(at, &raw, sizeof raw);
      break;
    }
    case Access::HalfU16:
      // The value moves to the upper half of the u32: 0x1234 is stored as 12 34 00 00. GetNumber
      // can therefore read it like a plain U16 from the first two bytes.
      PutU32BE(at, static_cast<std::uint32_t>(static_cast<std::uint16_t>(value)) << 16);
      break;
    case Access::U16:
      PutU16BE(at, static_cast<std::uint16_t>(value));
      break;
    case Access::U32:
      PutU32BE(at, static_cast<std::uint32_t>(value));
      break;
    case Access::U48:
      // Bits 32..47 go into the first two bytes and the low 32 bits into the next four; anything
      // above bit 47 is dropped.
      PutU16BE(at, static_cast<std::uint16_t>(value >> 32));
      PutU32BE(at + 2, static_cast<std::uint32_t>(value));
      break;
    case Access::Byte:
      at[0] = static_cast<std::uint8_t>(value);
      break;
    case Access::ClassNumber:
      // Starts from the stored word and replaces bits 0..11 only, so the class bits set through
      // ClassCode survive.
      PutU16BE(at, SetBits(GetU16BE(at), static_cast<std::uint16_t>(value), 0, 11));
      break;
    case Access::ClassCode:
      // The code is translated to its class bits first: code 5 is stored as 8 in bits 12..15. A
      // code that is not in the class table is stored as bits 0.
      PutU16BE(at, SetBits(GetU16BE(at), ClassBitsOfCode(static_cast<std::uint16_t>(value)), 12, 15));
      break;
    default:
      break;
  }
}

std::uint64_t CEEPROM_Parser_v0_15::GetNumber(EepromField field, std::size_t index) const {
  const AccessorRow* row = FindRow(field);
  if (row == nullptr) return 0;
  const std::uint8_t* at = FieldBytes(working_, *row, index);
  if (at == nullptr) return 0;
  switch (row->access) {
    case Access::RawU32: {
      std::uint32_t raw;
      std::memcpy(&raw, at, sizeof raw);
      return raw;
    }
    case Access::RawU16: {
      std::uint16_t raw;
      std::memcpy(&raw, at, sizeof raw);
      return raw;
    }
    case Access::HalfU16:
    case Access::U16:
      return GetU16BE(at);
    case Access::U32:
      return GetU32BE(at);
    case Access::U48:
      return (static_cast<std::uint64_t>(GetU16BE(at)) << 32) | GetU32BE(at + 2);
    case Access::Byte:
      return at[0];
    case Access::ClassNumber:
      return ClassNumberOf(GetU16BE(at));
    case Access::ClassCode:
      // Class bits without a table entry read as 0, which looks the same as a stored code 0.
      // DecodeField differs here: it keeps the record's earlier code.
      return ClassCodeOf(GetU16BE(at)).value_or(0);
    default:
      return 0;
  }
}

// Only Scaled and Level fields respond; the two tests exclude each other, so at most one write
// happens.
void CEEPROM_Parser_v0_15::SetReal(EepromField field, float value) {
  const AccessorRow* row = FindRow(field);
  if (row == nullptr) return;
  std::uint8_t* at = FieldBytes(working_, *row, 0);
  // Only the low 16 bits are kept, so with factor 1000 the largest value that fits is 65.535, and
  // 65.536 wraps to 0.
  if (row->access == Access::Scaled) PutU16BE(at, static_cast<std::uint16_t>(ScaleToInteger(value, 0, row->factor)));
  // For Level3, whose base is 3, the value 3.25 becomes (3.25 - 3) * 100 = 25. One byte covers
  // base to base + 2.55; a value below the base wraps, as 2.99 would to 255.
  if (row->access == Access::Level) at[0] = static_cast<std::uint8_t>(ScaleToInteger(value, row->base, 100));
}

// Inverts SetReal with the same factor and base: a Level3 byte of 25 gives 25 / 100 + 3 = 3.25.
// Fields of other kinds read as 0.
float CEEPROM_Parser_v0_15::GetReal(EepromField field) const {
  const AccessorRow* row = FindRow(field);
  if (row == nullptr) return 0.0F;
  const std::uint8_t* at = FieldBytes(working_, *row, 0);
  if (row->access == Access::Scaled) return static_cast<float>(GetU16BE(at) / row->factor);
  if (row->access == Access::Level) return static_cast<float>(at[0] / 100.0 + row->base);
  return 0.0F;
}

// Parts come in the order the Access kinds list them. Where Packing() bases stamps on the
// manufacture year, set Manufacture before any stamp, because the base is read at the moment the
// stamp is packed.
void CEEPROM_Parser_v0_15::SetParts(EepromField field, std::span<const std::uint32_t> parts) {
  const AccessorRow* row = FindRow(field);
  if (row == nullptr) return;
  // The image must be chosen before the offset is applied, since the same row offset is used in
  // either image.
  std::uint8_t* at = FieldBytes(IsDateAccess(row->access) ? DateImage() : working_, *row, 0);
  const WordPacking packing = Packing();
  switch (row->access) {
    case Access::Date:
      PutU16BE(at, PackDate(packing.date, EepromDate{U16(Part(parts, 0)), U16(Part(parts, 1)), U16(Part(parts, 2))}));
      break;
    case Access::Stamp: {
      // Only the offset from the base is stored, in three bits, so a stamp reaches from the base
      // year to base + 7. Changing Manufacture later shifts stamps already stored: 2017 packed
      // against 2015 reads as 2018 once the year is 2016.
      const auto base = U16(packing.stampsFromManufactureYear ? GetPart(EepromField::Manufacture, 0) : kStampYearBase015);
      PutU16BE(at, PackStamp(EepromStamp{U16(Part(parts, 0)), U16(Part(parts, 1)), U16(Part(parts, 2))}, base));
      break;
    }
    case Access::DateTime:
      WriteDateTimeText(at, Part(parts, 0), Part(parts, 1), Part(parts, 2), Part(parts, 3), Part(parts, 4));
      break;
    default:
      break;
  }
}

// Unpacks the whole word or text on each call and returns one part by position. A position past
// the last part gives 0, as does a field that has no parts.
std::uint32_t CEEPROM_Parser_v0_15::GetPart(EepromField field, std::size_t part) const {
  const AccessorRow* row = FindRow(field);
  if (row == nullptr) return 0;
  const std::uint8_t* at = FieldBytes(IsDateAccess(row->access) ? DateImage() : working_, *row, 0);
  const WordPacking packing = Packing();
  switch (row->access) {
    case Access::Date: {
      const EepromDate date = UnpackDate(packing.date, GetU16BE(at));
      const std::uint16_t values[] = {date.year, date.month, date.day};
      return part < 3 ? values[part] : 0;
    }
    case Access::Stamp: {
      // The nested call reads the manufacture text, a DateTime field, and so cannot recurse any
      // further.
      const auto base = U16(packing.stampsFromManufactureYear ? GetPart(EepromField::Manufacture, 0) : kStampYearBase015);
      const EepromStamp stamp = UnpackStamp(GetU16BE(at), base);
      const std::uint16_t values[] = {stamp.year, stamp.week, stamp.number};
      return part < 3 ? values[part] : 0;
    }
    case Access::DateTime: {
      const DateTimeParts parts = ReadDateTimeText(at);
      const std::int32_t values[] = {parts.year, parts.month, parts.day, parts.hour, parts.minute};
      return part < 5 ? static_cast<std::uint32_t>(values[part]) : 0;
    }
    default:
      return 0;
  }
}

}  // namespace qo::util
