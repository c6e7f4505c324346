#pragma once
// Forgiving parsers of IPv6 and MAC address texts: characters outside the address form
// become the digit 0, groups are padded or cut, missing groups become zero.
#include <string>

#include "qo/model/address.h"

namespace qo::model {

// Replaces every character that is not a hex digit or ':' with '0', one for one.
void FilterIPv6Chars(std::string& text);
// Exactly 32 hex digits in the normal case, never fewer; null gives 32 zeros.
std::string NormalizeIPv6Text(const char* text);
// 0 for a null text (destination untouched), else 1 after writing all eight groups.
int IPv6TextToGroups(IPv6Addr& destination, const char* text);
inline int IPv6TextToGroups(IPv6Addr& destination, const std::string& text) {
  return IPv6TextToGroups(destination, text.c_str());
}

// Replaces every character that is not a hex digit or '-' with '0', one for one.
void FilterMacTextChars(std::string& text);
// Exactly 12 hex digits; null gives "000000000000".
std::string NormalizeMacText(const char* text);
// 0 for a null text (destination untouched), else 1 after storing the six bytes.
int MacTextToBytes(MacAddr& destination, const char* text);
inline int MacTextToBytes(MacAddr& destination, const std::string& text) {
  return MacTextToBytes(destination, text.c_str());
}

}  // namespace qo::model
