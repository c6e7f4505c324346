// Module EEPROM images from outside: every member of the record class, the module
// information parse and the parsers' typed accessors (one field, picked by the input's last
// byte), on images of any size and content.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "dates.h"
#include "eeprom_fields.h"
#include "module_info.h"
#include "parsers.h"
#include "qoapi_eeprom_data.h"

namespace {

using qo::util::EepromField;

qo::util::LocalDate FixedToday() { return qo::util::LocalDate{2024, 2, 29}; }

constexpr const char* kVersions[] = {"0.15", "0.16", "0.17", "0.20", "0.18"};

// One field per input, picked by the input, so that a run stays short; the fuzzer varies the pick.
void ExerciseAccessors(qo::util::CEEPROM_ParserBase& parser, EepromField field, std::string_view text,
                       std::uint64_t number, float real) {
  const std::array<std::uint32_t, 5> parts{static_cast<std::uint32_t>(number), static_cast<std::uint32_t>(number >> 8),
                                           static_cast<std::uint32_t>(number >> 16),
                                           static_cast<std::uint32_t>(number >> 24),
                                           static_cast<std::uint32_t>(number >> 32)};
  parser.SetText(field, text);
  (void)parser.GetText(field);
  parser.SetNumber(field, number, number % 9);
  (void)parser.GetNumber(field, number % 9);
  parser.SetReal(field, real);
  (void)parser.GetReal(field);
  parser.SetParts(field, parts);
  for (std::size_t part = 0; part < 6; ++part) (void)parser.GetPart(field, part);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qo::util::SetTodaySource(&FixedToday);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A heap block of exactly the input's size, so that a read past its end is caught.
  const std::vector<std::uint8_t> image(data, data + size);
  const int length = static_cast<int>(size);

  CEEPROM_Data record;
  (void)CEEPROM_Data::IsFormatRecognizable(image.data(), length);
  (void)CEEPROM_Data::ChecksumCorrect(image.data(), length);
  (void)record.SetEEPROMBuffer(image.data(), length);
  record.SetEEPROMData(length, data, 0, image.data(), length);
  std::vector<std::uint8_t> edited = image;
  record.SetChecksum(edited.data(), length);
  (void)record.GetEEPROMBuffer(edited.data(), length);

  // A record whose every byte comes from the input, encoded in each format.
  CEEPROM_Data raw;
  std::memcpy(static_cast<void*>(&raw), data, std::min(size, sizeof raw));
  for (const char* version : kVersions) {
    std::memcpy(raw.FormatVersion, version, 4);
    std::vector<std::uint8_t> target(256, 0);
    (void)raw.GetEEPROMBuffer(target.data(), static_cast<int>(target.size()));
    (void)raw.GetEEPROMBuffer(edited.data(), length);
  }
  CEEPROM_Data copy;
  copy = raw;
  const std::string text(reinterpret_cast<const char*>(data), size);
  copy.SetToDefault(text.c_str());

  // The module information parse reads 256 bytes.
  std::vector<std::uint8_t> padded(qo::util::kModuleImageSize, 0);
  std::memcpy(padded.data(), data, std::min<std::size_t>(size, padded.size()));
  ModuleInfoRecord info;
  (void)qo::util::ParseModuleInfo(&info, padded.data());

  std::uint64_t number = 0;
  float real = 0;
  std::memcpy(&number, data, std::min(size, sizeof number));
  if (size >= 12) std::memcpy(&real, data + 8, sizeof real);
  constexpr int kFields = static_cast<int>(EepromField::Byte2) + 1;
  const auto field = static_cast<EepromField>(size > 0 ? data[size - 1] % kFields : 0);
  qo::util::CEEPROM_Parser_v0_17 parser;
  ExerciseAccessors(parser, field, text, number, real);
  qo::util::CEEPROM_Parser_v0_20 compact;
  ExerciseAccessors(compact, field, text, number, real);
  return 0;
}
