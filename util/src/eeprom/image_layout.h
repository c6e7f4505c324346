#pragma once
// Where each field lies in the identity images. Formats 0.15, 0.16 and 0.17 share one 256-byte
// layout; format 0.20 has a 128-byte layout of its own. All keep the version text at 64..67.
#include <cstdint>

namespace qo::util {

struct ImageSpan {
  std::uint16_t offset;
  std::uint16_t size;
};

inline constexpr ImageSpan kVersionText{0x40, 4};

namespace v015 {
inline constexpr int kImageSize = 256;
inline constexpr ImageSpan kWordTableA{0x00, 32};  // eight u32
inline constexpr ImageSpan kIdText1{0x20, 16};
inline constexpr ImageSpan kWord4{0x30, 2};
inline constexpr ImageSpan kWord5{0x32, 2};
inline constexpr ImageSpan kMacAddress2{0x34, 6};
inline constexpr ImageSpan kWord6{0x3A, 4};
inline constexpr ImageSpan kWord7{0x3E, 2};
inline constexpr ImageSpan kReservedAfterVersion{0x44, 2};
inline constexpr ImageSpan kWord1{0x48, 4};
inline constexpr ImageSpan kSerialNumber{0x4C, 20};
inline constexpr ImageSpan kManufacture{0x60, 12};
inline constexpr ImageSpan kMacAddress{0x80, 6};
inline constexpr ImageSpan kIPv4Address{0x86, 4};
inline constexpr ImageSpan kIPv6Address{0x8A, 16};
inline constexpr ImageSpan kScaled1{0x9A, 2};
inline constexpr ImageSpan kScaled2{0x9C, 2};
inline constexpr ImageSpan kScaled3{0x9E, 2};
inline constexpr ImageSpan kLevels{0xA0, 6};  // Level1 .. Level6, one byte each
inline constexpr ImageSpan kWord3{0xA6, 2};
inline constexpr ImageSpan kDate1{0xA8, 2};
inline constexpr ImageSpan kStamp1{0xAA, 2};
inline constexpr ImageSpan kStamp2{0xAC, 2};
inline constexpr ImageSpan kStamp3{0xAE, 2};
inline constexpr ImageSpan kDate3{0xB0, 2};
inline constexpr ImageSpan kDate4{0xB2, 2};
inline constexpr ImageSpan kWord8{0xB4, 2};
inline constexpr ImageSpan kByte1{0xB6, 1};
inline constexpr ImageSpan kByte2{0xB7, 1};
inline constexpr ImageSpan kHeadSum{0xBC, 4};  // sum of the 30 words at 0x80..0xBB (0.15, 0.16)
inline constexpr ImageSpan kHeadSummed{0x80, 60};
inline constexpr ImageSpan kWord9{0xC0, 4};
inline constexpr ImageSpan kDate2{0xC8, 2};
inline constexpr ImageSpan kClassWord{0xCA, 2};
inline constexpr ImageSpan kReservedAfterClass{0xCC, 6};
inline constexpr ImageSpan kWordTableB{0xD2, 32};  // eight u32
inline constexpr ImageSpan kReservedBeforeWord2{0xF6, 6};
inline constexpr ImageSpan kWord2{0xFC, 4};  // in 0.17: the sum of the 126 words before it
inline constexpr ImageSpan kWholeSummed{0x00, 0xFC};
}  // namespace v015

namespace v020 {
inline constexpr int kImageSize = 128;
inline constexpr ImageSpan kSerialNumber{0x00, 12};
inline constexpr ImageSpan kReserved1{0x0C, 4};
inline constexpr ImageSpan kMacAddress{0x10, 6};
inline constexpr ImageSpan kReserved2{0x16, 2};
inline constexpr ImageSpan kIdText1{0x18, 2};
inline constexpr ImageSpan kIdText2{0x1A, 2};
inline constexpr ImageSpan kManufactureYear{0x1C, 1};  // year - 2000
inline constexpr ImageSpan kManufactureWeek{0x1D, 1};
inline constexpr ImageSpan kWord4{0x1E, 2};
inline constexpr ImageSpan kReserved3{0x20, 4};
inline constexpr ImageSpan kAuxYear{0x24, 1};
inline constexpr ImageSpan kAuxWeek{0x25, 1};
inline constexpr ImageSpan kWord5{0x26, 2};
inline constexpr ImageSpan kAuxText1{0x28, 8};
inline constexpr ImageSpan kMacAddress2{0x30, 6};
inline constexpr ImageSpan kMacAddress3{0x36, 6};
inline constexpr ImageSpan kReserved4{0x3C, 4};
inline constexpr ImageSpan kAuxText2{0x44, 12};
inline constexpr ImageSpan kReserved5{0x50, 12};
inline constexpr ImageSpan kDate5{0x7C, 2};
inline constexpr ImageSpan kCrc{0x7E, 2};  // CRC-16/XMODEM of the bytes before it
inline constexpr ImageSpan kCrcCovered{0x00, 0x7E};
}  // namespace v020

}  // namespace qo::util
