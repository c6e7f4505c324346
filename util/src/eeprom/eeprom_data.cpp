// The members of the exported record class.
#include <cstring>

#include "parser_registry.h"
#include "qoapi_eeprom_data.h"
#include "record_defaults.h"

using qo::util::CEEPROM_ParserBase;

CEEPROM_Data::CEEPROM_Data() { SetToDefault("0.17"); }

CEEPROM_Data::~CEEPROM_Data() = default;

// Copies the object as raw bytes, so its members must stay plain data: one that owned memory would
// end up shared by two records.
CEEPROM_Data& CEEPROM_Data::operator=(const CEEPROM_Data& other) {
  if (this != &other) std::memcpy(static_cast<void*>(this), &other, sizeof *this);
  return *this;
}

void CEEPROM_Data::SetToDefault(const char* version) { qo::util::SetRecordDefaults(*this, version); }

// The image's own version text selects the parser. An unknown version or a length below that
// parser's image size returns false before the record is changed.
bool CEEPROM_Data::SetEEPROMBuffer(const unsigned char* image, int length) {
  const std::unique_ptr<CEEPROM_ParserBase> parser = GetParser(qo::util::ImageVersionText(image, length));
  if (!parser || length < parser->ImageSize()) return false;
  parser->Parse(image, length, *this);
  return true;
}

// Only the last two arguments are used, and the caller is not told when the image is refused.
void CEEPROM_Data::SetEEPROMData(int, const unsigned char*, int, const unsigned char* image, int length) {
  (void)SetEEPROMBuffer(image, length);
}

// Here the version comes from the record, because the image is the output and need not hold
// anything yet.
bool CEEPROM_Data::GetEEPROMBuffer(unsigned char* image, int length) const {
  if (image == nullptr) return false;
  const std::unique_ptr<CEEPROM_ParserBase> parser = GetParser(qo::util::RecordVersionText(*this));
  if (!parser || length < parser->ImageSize()) return false;
  parser->Generate(image, length, *this);
  return true;
}

// An image of unknown version is left unchanged.
void CEEPROM_Data::SetChecksum(unsigned char* image, int length) const {
  const std::unique_ptr<CEEPROM_ParserBase> parser = GetParser(qo::util::ImageVersionText(image, length));
  if (parser) parser->WriteChecksum(image, length);
}

// An unknown version counts as an incorrect checksum.
bool CEEPROM_Data::ChecksumCorrect(const unsigned char* image, int length) {
  const std::unique_ptr<CEEPROM_ParserBase> parser = GetParser(qo::util::ImageVersionText(image, length));
  return parser && parser->VerifyChecksum(image, length);
}

bool CEEPROM_Data::IsFormatRecognizable(const unsigned char* image, int length) {
  return qo::util::IsKnownVersion(qo::util::ImageVersionText(image, length));
}

// The result may be null, so callers test it before use.
std::unique_ptr<CEEPROM_ParserBase> CEEPROM_Data::GetParser(std::string version) {
  return qo::util::CreateParser(version);
}
