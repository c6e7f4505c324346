#pragma once
// The module EEPROM identity record of QoAPI-HardwareCheck: every field of the four image
// formats ("0.15", "0.16", "0.17": 256 bytes; "0.20": 128 bytes) in decoded form, and the
// members that move it to and from an image. The layout (592 bytes, packed, host byte order)
// is part of the interface: callers allocate the record themselves.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "qoapi_hardwarecheck.h"

namespace qo::util {
class CEEPROM_ParserBase;
}

#pragma pack(push, 1)

// Year (four digits), month 1..12, day 1..31; three zeros: no date.
struct EepromDate {
  std::uint16_t year;
  std::uint16_t month;
  std::uint16_t day;
};

struct EepromStamp {
  std::uint16_t year;
  std::uint16_t week;
  std::uint16_t number;
};

class QOHC_EXPORT CEEPROM_Data {
 public:
  // Defaults of version "0.17".
  CEEPROM_Data();
  ~CEEPROM_Data();
  CEEPROM_Data(const CEEPROM_Data&) = default;
  // Copies all 592 bytes, clear flags and StoredChecksum included.
  CEEPROM_Data& operator=(const CEEPROM_Data& other);

  // Every field to its default; the version text (at most 8 bytes) goes into FormatVersion.
  void SetToDefault(const char* version);
  // Decodes an image by the version text at bytes 64..67. False, with the record unchanged,
  // for an unknown version or a buffer shorter than the format.
  bool SetEEPROMBuffer(const unsigned char* image, int length);
  // SetEEPROMBuffer on image and length; the first three arguments are not used.
  void SetEEPROMData(int unused1, const unsigned char* unused2, int unused3, const unsigned char* image, int length);
  // Encodes the record in the format of FormatVersion over the buffer's current contents, so
  // that kept fields and reserved bytes keep their values. False, with the buffer unchanged,
  // for an unknown version or a buffer shorter than the format.
  bool GetEEPROMBuffer(unsigned char* image, int length) const;
  // Writes the checksum of the image's own format into it.
  void SetChecksum(unsigned char* image, int length) const;
  static bool ChecksumCorrect(const unsigned char* image, int length);
  // True when bytes 64..67 hold one of the four version texts.
  static bool IsFormatRecognizable(const unsigned char* image, int length);

  char IdText1[32];
  char IdText2[32];  // format 0.20 only
  char SerialNumber[32];
  std::uint8_t MacAddress[6];    // first octet first
  std::uint8_t IPv4Address[4];   // first octet first
  std::uint8_t IPv6Address[16];  // network byte order
  char FormatVersion[8];
  std::uint32_t Word1;
  std::uint32_t Word2;
  std::uint8_t Reserved1[2];
  std::uint32_t WordTableA[8];
  std::uint32_t WordTableB[8];
  std::uint8_t Reserved2[4];
  std::uint8_t Reserved3[160];
  float Scaled1;  // thousandths in images
  float Scaled2;  // thousandths in images
  float Scaled3;  // hundredths in images
  std::uint8_t Level1;  // level = value / 100 + 2
  std::uint8_t Level2;  // level = value / 100 + 1
  std::uint8_t Level3;  // level = value / 100 + 3
  std::uint8_t Level4;  // level = value / 100 + 1
  std::uint8_t Level5;  // level = value / 100
  std::uint8_t Level6;  // level = value / 100
  std::uint16_t Word3;
  EepromDate Date1;
  std::uint16_t ClassNumber;  // 12 bits
  std::uint16_t ClassCode;    // 0..5
  EepromDate Date2;
  std::uint16_t Word4;
  std::uint16_t Word5;
  std::uint64_t MacAddress2;  // 48 bits, first octet in bits 40..47
  std::uint32_t Word6;
  std::uint16_t Word7;
  std::uint16_t ManufactureYear;
  std::uint8_t ManufactureMonth;
  std::uint8_t ManufactureDay;
  std::uint8_t ManufactureHour;
  std::uint8_t ManufactureMinute;
  std::uint8_t ManufactureWeek;  // format 0.20
  EepromStamp Stamp1;
  EepromStamp Stamp2;
  EepromStamp Stamp3;
  // Kept fields: read from images, never written from the record; their clear flags below
  // make an encode write zeros instead.
  EepromDate Date3;
  EepromDate Date4;
  std::uint16_t Word8;
  std::uint32_t Word9;
  std::uint8_t Byte1;
  std::uint8_t Byte2;
  // Format 0.20 only.
  std::uint16_t AuxYear;
  std::uint8_t AuxWeek;
  char AuxText1[32];
  std::uint64_t MacAddress3;
  char AuxText2[32];
  EepromDate Date5;
  std::uint32_t StoredChecksum;  // as found in the last decoded image
  std::uint32_t ClearAux;
  std::uint32_t ClearDate3;
  std::uint32_t ClearDate4;
  std::uint32_t ClearWord8;
  std::uint32_t ClearWord9;
  std::uint32_t ClearByte1;
  std::uint32_t ClearByte2;
  std::uint32_t ClearMacAddress3;
  std::uint32_t ClearAuxText2;
  std::uint32_t ClearDate5;

 private:
  // A new parser of the version, or null.
  static std::unique_ptr<qo::util::CEEPROM_ParserBase> GetParser(std::string version);
};

#pragma pack(pop)

static_assert(sizeof(EepromDate) == 6 && sizeof(EepromStamp) == 6, "EepromDate layout");
static_assert(offsetof(CEEPROM_Data, IdText1) == 0, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, IdText2) == 32, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, SerialNumber) == 64, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, MacAddress) == 96, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, IPv4Address) == 102, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, IPv6Address) == 106, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, FormatVersion) == 122, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Word1) == 130, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Word2) == 134, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Reserved1) == 138, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, WordTableA) == 140, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, WordTableB) == 172, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Reserved2) == 204, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Reserved3) == 208, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Scaled1) == 368, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Scaled2) == 372, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Scaled3) == 376, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Level1) == 380, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Level2) == 381, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Level3) == 382, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Level4) == 383, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Level5) == 384, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Level6) == 385, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Word3) == 386, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Date1) == 388, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, ClassNumber) == 394, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, ClassCode) == 396, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Date2) == 398, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Word4) == 404, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Word5) == 406, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, MacAddress2) == 408, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Word6) == 416, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Word7) == 420, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, ManufactureYear) == 422, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, ManufactureMonth) == 424, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, ManufactureDay) == 425, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, ManufactureHour) == 426, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, ManufactureMinute) == 427, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, ManufactureWeek) == 428, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Stamp1) == 429, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Stamp2) == 435, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Stamp3) == 441, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Date3) == 447, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Date4) == 453, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Word8) == 459, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Word9) == 461, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Byte1) == 465, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Byte2) == 466, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, AuxYear) == 467, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, AuxWeek) == 469, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, AuxText1) == 470, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, MacAddress3) == 502, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, AuxText2) == 510, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, Date5) == 542, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, StoredChecksum) == 548, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, ClearAux) == 552, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, ClearDate3) == 556, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, ClearDate4) == 560, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, ClearWord8) == 564, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, ClearWord9) == 568, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, ClearByte1) == 572, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, ClearByte2) == 576, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, ClearMacAddress3) == 580, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, ClearAuxText2) == 584, "CEEPROM_Data layout");
static_assert(offsetof(CEEPROM_Data, ClearDate5) == 588, "CEEPROM_Data layout");
static_assert(sizeof(CEEPROM_Data) == 592, "CEEPROM_Data layout");
