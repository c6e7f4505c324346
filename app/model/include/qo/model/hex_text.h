#pragma once
// Hexadecimal texts used for MAC address arithmetic and address parsing.
#include <cstdint>
#include <string>
#include <string_view>

namespace qo::model {

// '0'-'9', 'A'-'F', 'a'-'f' give their value; any other character gives 0.
int HexDigitValue(char c);
// As HexDigitValue, but any other character gives its code with the low 8 bits cleared.
int HexCharValueOrHigh(char32_t c);
// base to the power, as a 64-bit absolute value; saturates instead of overflowing.
std::uint64_t IntPow(std::int64_t base, int power);
// The text read as hexadecimal from its last character backwards; characters that are not
// digits count as 0, and characters beyond the 16th from the right contribute nothing.
std::uint64_t HexStrToUInt64(std::string_view text);
// Exactly 12 upper-case digits of the value's low 48 bits.
std::string UInt64ToHexStr(std::uint64_t value);
std::string CharToString(char c);

}  // namespace qo::model
