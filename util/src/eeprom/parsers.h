#pragma once
// The parsers of the four image formats. 0.16 keeps the 0.15 layout with another packing of
// dates and stamps; 0.17 is 0.16 with a sum over the whole image at its end; 0.20 is a compact
// layout of its own with a CRC and no typed accessors.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "field_codec.h"
#include "image_layout.h"
#include "parser_base.h"

namespace qo::util {

class CEEPROM_Parser_v0_15 : public CEEPROM_ParserBase {
 public:
  using WorkingImage = std::array<std::uint8_t, v015::kImageSize>;

  int ImageSize() const override { return v015::kImageSize; }
  std::string GetFormatVersion() const override { return "0.15"; }
  void Parse(const std::uint8_t* image, int length, CEEPROM_Data& record) const override;
  void Generate(std::uint8_t* image, int length, const CEEPROM_Data& record) const override;
  void WriteChecksum(std::uint8_t* image, int length) const override;
  bool VerifyChecksum(const std::uint8_t* image, int length) const override;

  void SetText(EepromField field, std::string_view text) override;
  std::string GetText(EepromField field) const override;
  void SetNumber(EepromField field, std::uint64_t value, std::size_t index = 0) override;
  std::uint64_t GetNumber(EepromField field, std::size_t index = 0) const override;
  void SetReal(EepromField field, float value) override;
  float GetReal(EepromField field) const override;
  void SetParts(EepromField field, std::span<const std::uint32_t> parts) override;
  std::uint32_t GetPart(EepromField field, std::size_t part) const override;

  // What the typed accessors act on; nothing moves an image in or out.
  const WorkingImage& Working() const { return working_; }

 protected:
  virtual WordPacking Packing() const;
  virtual std::uint32_t StoredChecksumOf(const std::uint8_t* image) const;
  // The working image of the date and stamp accessors.
  virtual WorkingImage& DateImage() { return working_; }
  virtual const WorkingImage& DateImage() const { return working_; }

 private:
  WorkingImage working_{};
};

class CEEPROM_Parser_v0_16 : public CEEPROM_Parser_v0_15 {
 public:
  std::string GetFormatVersion() const override { return "0.16"; }
  const WorkingImage& SecondWorking() const { return second_; }

 protected:
  WordPacking Packing() const override;
  WorkingImage& DateImage() override { return second_; }
  const WorkingImage& DateImage() const override { return second_; }

 private:
  WorkingImage second_{};
};

class CEEPROM_Parser_v0_17 : public CEEPROM_Parser_v0_16 {
 public:
  std::string GetFormatVersion() const override { return "0.17"; }
  void WriteChecksum(std::uint8_t* image, int length) const override;
  bool VerifyChecksum(const std::uint8_t* image, int length) const override;

 protected:
  std::uint32_t StoredChecksumOf(const std::uint8_t* image) const override;
};

class CEEPROM_Parser_v0_20 : public CEEPROM_ParserBase {
 public:
  int ImageSize() const override { return v020::kImageSize; }
  std::string GetFormatVersion() const override { return "0.20"; }
  void Parse(const std::uint8_t* image, int length, CEEPROM_Data& record) const override;
  void Generate(std::uint8_t* image, int length, const CEEPROM_Data& record) const override;
  void WriteChecksum(std::uint8_t* image, int length) const override;
  bool VerifyChecksum(const std::uint8_t* image, int length) const override;
};

}  // namespace qo::util
