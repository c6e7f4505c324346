/*
 * Maps version texts to parser classes and reads such a text out of an image or a decoded record.
 * Matching is by the whole text, so what either reader returns can go straight to the lookup, and
 * a text outside the table finds no parser.
 */
#include "parser_registry.h"

#include <array>
#include <cstring>
#include <new>

#include "parsers.h"
#include "texts.h"

namespace qo::util {
namespace {

template <typename Parser>
CEEPROM_ParserBase* Create() {
  // Gives null instead of throwing when memory runs out, and CreateParser passes that null on.
  return new (std::nothrow) Parser();
}

struct RegistryRow {
  std::string_view version;
  CEEPROM_ParserBase* (*create)();
};

constexpr std::array<RegistryRow, 4> kParserRegistry{{
    {"0.15", &Create<CEEPROM_Parser_v0_15>},
    {"0.16", &Create<CEEPROM_Parser_v0_16>},
    {"0.17", &Create<CEEPROM_Parser_v0_17>},
    {"0.20", &Create<CEEPROM_Parser_v0_20>},
}};

}  // namespace

std::unique_ptr<CEEPROM_ParserBase> CreateParser(std::string_view version) {
  for (const RegistryRow& row : kParserRegistry) {
    if (row.version == version) return std::unique_ptr<CEEPROM_ParserBase>(row.create());
  }
  return nullptr;
}

bool IsKnownVersion(std::string_view version) {
  for (const RegistryRow& row : kParserRegistry) {
    if (row.version == version) return true;
  }
  return false;
}

std::string ImageVersionText(const std::uint8_t* image, int length) {
  const int end = kVersionText.offset + kVersionText.size;
  if (image == nullptr || length < end) return {};
  // The last argument is the index of the last byte, not a length: offset 64 and size 4 give 67.
  return BytesToText(image, static_cast<std::uint16_t>(end), kVersionText.offset, static_cast<std::uint16_t>(end - 1));
}

std::string RecordVersionText(const CEEPROM_Data& record) {
  // Bounded because a version text that fills the whole array has no zero byte after it.
  return std::string(record.FormatVersion, strnlen(record.FormatVersion, sizeof record.FormatVersion));
}

}  // namespace qo::util
