/*
 * Gives the parser interface its neutral behaviour, so that a format overrides just what it
 * supports; the one working routine patches bytes into an image and then has the format's own
 * WriteChecksum bring the checksum up to date.
 */
#include "parser_base.h"

#include <algorithm>
#include <cstring>

namespace qo::util {

void CEEPROM_ParserBase::Parse(const std::uint8_t*, int, CEEPROM_Data&) const {}
void CEEPROM_ParserBase::Generate(std::uint8_t*, int, const CEEPROM_Data&) const {}
void CEEPROM_ParserBase::WriteChecksum(std::uint8_t*, int) const {}
// False, so that a format without its own check never reports an image as verified.
bool CEEPROM_ParserBase::VerifyChecksum(const std::uint8_t*, int) const { return false; }

void CEEPROM_ParserBase::WriteImageField(int position, const std::uint8_t* bytes, int count, std::uint8_t* image,
                                         int length) const {
  if (image == nullptr || position < 0 || position > length - 1) return;
  // The count is clipped at the buffer's end: position 126 in a 128-byte buffer takes 2 of 4
  // bytes.
  const int n = std::min(count, length - position);
  if (bytes != nullptr && n > 0) std::memcpy(image + position, bytes, static_cast<std::size_t>(n));
  // Runs even when nothing was copied, as with null bytes or a count of 0.
  WriteChecksum(image, length);
}

void CEEPROM_ParserBase::SetText(EepromField, std::string_view) {}
std::string CEEPROM_ParserBase::GetText(EepromField) const { return {}; }
void CEEPROM_ParserBase::SetNumber(EepromField, std::uint64_t, std::size_t) {}
std::uint64_t CEEPROM_ParserBase::GetNumber(EepromField, std::size_t) const { return 0; }
void CEEPROM_ParserBase::SetReal(EepromField, float) {}
float CEEPROM_ParserBase::GetReal(EepromField) const { return 0.0F; }
void CEEPROM_ParserBase::SetParts(EepromField, std::span<const std::uint32_t>) {}
std::uint32_t CEEPROM_ParserBase::GetPart(EepromField, std::size_t) const { return 0; }

}  // namespace qo::util
