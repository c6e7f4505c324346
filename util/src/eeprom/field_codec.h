#pragma once
// Table-driven conversion between an image and a CEEPROM_Data record: one row per field says
// where it lies in the image, where in the record, and how it is converted. The parsers of the
// four formats are these tables plus their checksums.
#include <cstddef>
#include <cstdint>
#include <span>

#include "image_layout.h"
#include "image_words.h"
#include "qoapi_eeprom_data.h"

namespace qo::util {

enum class FieldCodec : std::uint8_t {
  Text,           // decode: record field zeroed, image bytes copied; encode: the record's first bytes
  Bytes,          // copied as they stand
  U16,            // big-endian words in the image (an array when the span holds several)
  U32,            // big-endian u32s in the image (an array when the span holds several)
  U48,            // six big-endian bytes <-> a u64 below 2^48
  Byte,           // one byte
  ByteToU16,      // one image byte <-> a record u16
  YearSince2000,  // one image byte = year - 2000
  Scaled,         // u16 = value * factor
  Date,           // date word
  OptionalDate,   // date word, 0 for no date
  Stamp,          // stamp word
  Class,          // class word <-> ClassNumber and ClassCode
  DateTime,       // manufacture date-time text <-> the five manufacture fields
  Absent,         // not carried by the format: decoding zeroes the record field
  Zero,           // reserved: encoding writes zeros
};

inline constexpr std::uint16_t kNotKept = 0xFFFF;

struct FieldRow {
  ImageSpan image;
  std::uint16_t record;      // offset in CEEPROM_Data
  std::uint16_t recordSize;  // bytes in CEEPROM_Data
  FieldCodec codec;
  double factor = 0;                 // Scaled
  std::uint16_t clearFlag = kNotKept;  // kept field: offset of its clear flag in CEEPROM_Data
};

// How a format packs its date and stamp words.
struct WordPacking {
  DateWordLayout date;
  bool stampsFromManufactureYear;  // else stamp years count from 2009
};

// image must hold every row's span.
void DecodeFields(std::span<const FieldRow> rows, const WordPacking& packing, const std::uint8_t* image,
                  CEEPROM_Data& record);
// Kept fields are written only as zeros, when their clear flag is set.
void EncodeFields(std::span<const FieldRow> rows, const WordPacking& packing, const CEEPROM_Data& record,
                  std::uint8_t* image);

}  // namespace qo::util

// Offset and size of a record member, for the field tables.
#define QO_RECORD_FIELD(member) offsetof(CEEPROM_Data, member), sizeof(CEEPROM_Data::member)
#define QO_CLEAR_FLAG(member) offsetof(CEEPROM_Data, member)
