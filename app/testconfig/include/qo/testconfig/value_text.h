#pragma once
// Number texts of the configuration file, independent of the user's locale: the program
// runs with the user's locale, where a formatted real could carry a decimal comma.
#include <cstdint>
#include <string>
#include <string_view>

namespace qo::testconfig {

std::string IntText(std::int64_t value);
std::string UInt64Text(std::uint64_t value);
// Fixed point with six decimals ("12.500000").
std::string RealText(double value);

// Leading blanks and one sign accepted; stops at the first non-digit; no digits give 0;
// values beyond the type saturate.
std::int32_t TextToInt(std::string_view text);
std::int64_t TextToInt64(std::string_view text);
// As TextToInt64, but positive texts reach the whole unsigned range; negative ones wrap.
std::uint64_t TextToUInt64(std::string_view text);
// Leading blanks and a sign accepted; stops where the number cannot continue; 0.0 when
// there is no number.
double TextToReal(std::string_view text);
// The absolute value of the integer, saturating.
std::int32_t TextToMagnitude(std::string_view text);
// 1 when the integer is not 0.
std::uint8_t TextToFlag(std::string_view text);

}  // namespace qo::testconfig
