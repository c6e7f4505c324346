#pragma once
// Identity images written by hand from the format descriptions, one per format, with the
// field values they hold. Shared by the codec and module information tests.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace qo::util::testing {

using Image = std::vector<std::uint8_t>;

// "01 02 ..": two hexadecimal digits per byte, blanks between.
inline Image Hex(std::string_view text) {
  Image bytes;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    bytes.push_back(static_cast<std::uint8_t>(std::strtoul(std::string(text.substr(i, 2)).c_str(), nullptr, 16)));
    i += 2;
  }
  return bytes;
}

inline Image HexRows(std::initializer_list<std::string_view> rows) {
  Image bytes;
  for (std::string_view row : rows) {
    const Image part = Hex(row);
    bytes.insert(bytes.end(), part.begin(), part.end());
  }
  return bytes;
}

inline void Patch(Image& image, std::size_t offset, std::string_view hex) {
  const Image bytes = Hex(hex);
  for (std::size_t i = 0; i < bytes.size(); ++i) image.at(offset + i) = bytes[i];
}

// Format 0.15. Word tables A (01020304, 11121314, 0 x5, A0B0C0D0) and B (CAFEBABE, 0 x6, 7);
// IdText1 "KD-4W7 MODULE"; Word4 1234, Word5 ABCD; MacAddress2 0022A2010203; Word6 DEADBEEF;
// Word7 0102; 0x46 holds 5A 5B (reserved, kept); Word1 00C0FFEE; serial "SN2023031500001";
// manufactured 2023-03-15 12:30; 0x6C holds 77 (reserved, kept); MAC 00:22:A2:11:22:33;
// 192.168.1.10; 2001:db8::1; Scaled 1.234, 25.0, 156.25; levels 50 80 30 20 90 75; Word3 0042;
// Date1 2023-06-15 (1CCF); stamps 2011 w10 n5 (4505), 2016 w52 n127 (FA7F), 2009 w1 n0 (0080);
// Date3 2020-02-29 (165D); no Date4; Word8 0BB8; Byte1 07; Byte2 08; sum 00048836;
// Word9 00010002; Date2 2024-12-31 (1F9F); class word 8123 (code 5, number 123);
// 0xF2 holds 11 22 33 44 (reserved, kept); Word2 89ABCDEF.
inline Image Golden015() {
  return HexRows({
      "01 02 03 04 11 12 13 14 00 00 00 00 00 00 00 00",  // 00
      "00 00 00 00 00 00 00 00 00 00 00 00 A0 B0 C0 D0",  // 10
      "4B 44 2D 34 57 37 20 4D 4F 44 55 4C 45 00 00 00",  // 20
      "12 34 AB CD 00 22 A2 01 02 03 DE AD BE EF 01 02",  // 30
      "30 2E 31 35 00 00 5A 5B 00 C0 FF EE 53 4E 32 30",  // 40
      "32 33 30 33 31 35 30 30 30 30 31 00 00 00 00 00",  // 50
      "32 30 32 33 30 33 31 35 31 32 33 30 77 00 00 00",  // 60
      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",  // 70
      "00 22 A2 11 22 33 C0 A8 01 0A 20 01 0D B8 00 00",  // 80
      "00 00 00 00 00 00 00 00 00 01 04 D2 61 A8 3D 09",  // 90
      "32 50 1E 14 5A 4B 00 42 1C CF 45 05 FA 7F 00 80",  // A0
      "16 5D 00 00 0B B8 07 08 00 00 00 00 00 04 88 36",  // B0
      "00 01 00 02 00 00 00 00 1F 9F 81 23 00 00 00 00",  // C0
      "00 00 CA FE BA BE 00 00 00 00 00 00 00 00 00 00",  // D0
      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",  // E0
      "00 07 11 22 33 44 00 00 00 00 00 00 89 AB CD EF",  // F0
  });
}

// Format 0.16: as 0.15, manufactured 2020-01-02 03:04; Date1 2030-06-15 (2ACF); stamps
// (counted from 2020) 2027 w5 n3 (E283), 2020 w1 n0 (0080), 2021 w52 n1 (3A01);
// Date3 2136-12-31 (FF9F); Date2 2100-01-01 (B621); sum 00055C78.
inline Image Golden016() {
  Image image = Golden015();
  Patch(image, 0x40, "30 2E 31 36");
  Patch(image, 0x60, "32 30 32 30 30 31 30 32 30 33 30 34");
  Patch(image, 0xA8, "2A CF E2 83 00 80 3A 01 FF 9F");
  Patch(image, 0xBC, "00 05 5C 78");
  Patch(image, 0xC8, "B6 21");
  return image;
}

// Format 0.17: as 0.16 with 0xBC..0xBF zero and the sum of the 126 words before 0xFC there.
inline Image Golden017() {
  Image image = Golden016();
  Patch(image, 0x40, "30 2E 31 37");
  Patch(image, 0xBC, "00 00 00 00");
  Patch(image, 0xFC, "00 13 C4 F6");
  return image;
}

// What encoding the golden records into zeros gives: the kept fields and the reserved bytes
// that are left as found stay zero, and the checksum follows.
inline Image FromZeros(Image image, std::string_view version) {
  Patch(image, 0x46, "00 00");
  Patch(image, 0x6C, "00");
  Patch(image, 0xB0, "00 00 00 00 00 00 00 00");
  Patch(image, 0xC0, "00 00 00 00");
  Patch(image, 0xF2, "00 00 00 00");
  if (version == "0.15") Patch(image, 0xBC, "00 04 5F 19");
  if (version == "0.16") Patch(image, 0xBC, "00 04 4A 19");
  if (version == "0.17") Patch(image, 0xFC, "00 11 9C D3");
  return image;
}

// Format 0.20: serial "QP2023000123" (fills its field); MAC 00:22:A2:AA:BB:CC; IdText1 "T2";
// IdText2 "EK"; manufactured 2023 week 9; Word4 0102; AuxYear 24, AuxWeek 30; Word5 0304;
// AuxText1 "AUX-1"; MacAddress2 0022A2000001; MacAddress3 0022A2000002; AuxText2 "LOT-7";
// 0x5C and 0x7B hold A5 (reserved, kept); Date5 2026-10-15 (5A0F); CRC DF22.
inline Image Golden020() {
  return HexRows({
      "51 50 32 30 32 33 30 30 30 31 32 33 00 00 00 00",  // 00
      "00 22 A2 AA BB CC 00 00 54 32 45 4B 17 09 01 02",  // 10
      "00 00 00 00 18 1E 03 04 41 55 58 2D 31 00 00 00",  // 20
      "00 22 A2 00 00 01 00 22 A2 00 00 02 00 00 00 00",  // 30
      "30 2E 32 30 4C 4F 54 2D 37 00 00 00 00 00 00 00",  // 40
      "00 00 00 00 00 00 00 00 00 00 00 00 A5 00 00 00",  // 50
      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",  // 60
      "00 00 00 00 00 00 00 00 00 00 00 A5 5A 0F DF 22",  // 70
  });
}

// Format 0.20 encoded into zeros: the kept fields and reserved bytes stay zero; CRC F422.
inline Image Golden020FromZeros() {
  Image image = Golden020();
  Patch(image, 0x24, "00 00");
  Patch(image, 0x36, "00 00 00 00 00 00");
  Patch(image, 0x44, "00 00 00 00 00 00 00 00 00 00 00 00");
  Patch(image, 0x5C, "00");
  Patch(image, 0x7B, "00 00 00 F4 22");
  return image;
}

// The image a default record of version 0.17 encodes into zeros on 2025-03-07:
// manufactured "202503070000"; Scaled 10000, 25000, 15625; the default levels; Date1 and
// Date2 2025-03-07 (2067); stamps 2025 w1 n0 (0080); sum 00033952.
inline Image Default017On20250307() {
  Image image(256, 0);
  Patch(image, 0x40, "30 2E 31 37");
  Patch(image, 0x60, "32 30 32 35 30 33 30 37 30 30 30 30");
  Patch(image, 0x9A, "27 10 61 A8 3D 09 32 50 1E 14 5A 4B 00 00 20 67 00 80 00 80 00 80");
  Patch(image, 0xC8, "20 67");
  Patch(image, 0xFC, "00 03 39 52");
  return image;
}

}  // namespace qo::util::testing
