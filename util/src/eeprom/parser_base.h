#pragma once
// The common interface of the image parsers, one class per format version. A parser converts
// between a caller's image and a CEEPROM_Data record; its typed accessors act on the parser's
// own working image only. Every operation of this base class does nothing.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "eeprom_fields.h"

class CEEPROM_Data;

namespace qo::util {

class CEEPROM_ParserBase {
 public:
  CEEPROM_ParserBase() = default;
  virtual ~CEEPROM_ParserBase() = default;
  CEEPROM_ParserBase(const CEEPROM_ParserBase&) = delete;
  CEEPROM_ParserBase& operator=(const CEEPROM_ParserBase&) = delete;

  // Bytes of an image of this format; 0 for the base.
  virtual int ImageSize() const { return 0; }
  virtual std::string GetFormatVersion() const { return {}; }

  // Buffers shorter than ImageSize are refused: nothing is read or written.
  virtual void Parse(const std::uint8_t* image, int length, CEEPROM_Data& record) const;
  virtual void Generate(std::uint8_t* image, int length, const CEEPROM_Data& record) const;
  virtual void WriteChecksum(std::uint8_t* image, int length) const;
  virtual bool VerifyChecksum(const std::uint8_t* image, int length) const;

  // Copies min(count, length - position) bytes to image + position and writes the checksum,
  // when position lies inside the buffer.
  void WriteImageField(int position, const std::uint8_t* bytes, int count, std::uint8_t* image, int length) const;

  // Typed accessors. Setters of a field of another type, and every accessor of a format
  // without them, do nothing; such getters give 0, 0.0 or "".
  virtual void SetText(EepromField field, std::string_view text);
  virtual std::string GetText(EepromField field) const;
  virtual void SetNumber(EepromField field, std::uint64_t value, std::size_t index = 0);
  virtual std::uint64_t GetNumber(EepromField field, std::size_t index = 0) const;
  virtual void SetReal(EepromField field, float value);
  virtual float GetReal(EepromField field) const;
  // Dates (year, month, day), stamps (year, week, number), the manufacture date-time
  // (year, month, day, hour, minute).
  virtual void SetParts(EepromField field, std::span<const std::uint32_t> parts);
  virtual std::uint32_t GetPart(EepromField field, std::size_t part) const;
};

}  // namespace qo::util
