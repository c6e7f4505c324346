/*
 * Converts IPv4 addresses between a 32-bit number, four octets and dotted text, and lists the
 * host's own addresses as text. The number is the common form: text becomes bytes, and bytes
 * become text, by way of it. Cutting the text and reading its digits are left to SplitString and
 * LeadingInteger, so a malformed piece turns into some number rather than an error.
 */
#include "addresses.h"

#include "numbers.h"
#include "qo/wire/local_addresses.h"
#include "texts.h"

namespace qo::util {
namespace {

// Goes through unsigned so that a negative piece wraps in a defined way: -1 gives 255.
std::uint8_t LowByte(std::int32_t value) { return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFFu); }

}  // namespace

std::uint32_t JoinIPv4(std::uint8_t o1, std::uint8_t o2, std::uint8_t o3, std::uint8_t o4) {
  return (static_cast<std::uint32_t>(o1) << 24) | (static_cast<std::uint32_t>(o2) << 16) |
         (static_cast<std::uint32_t>(o3) << 8) | o4;
}

void SplitIPv4(std::uint32_t address, std::uint8_t* o1, std::uint8_t* o2, std::uint8_t* o3, std::uint8_t* o4) {
  // A null output is skipped, so a caller may ask for single octets.
  if (o1 != nullptr) *o1 = static_cast<std::uint8_t>(address >> 24);
  if (o2 != nullptr) *o2 = static_cast<std::uint8_t>(address >> 16);
  if (o3 != nullptr) *o3 = static_cast<std::uint8_t>(address >> 8);
  if (o4 != nullptr) *o4 = static_cast<std::uint8_t>(address);
}

std::string FormatIPv4(std::uint32_t address) { return qo::wire::FormatDottedIPv4(address); }

std::string FormatIPv4Bytes(const std::uint8_t address[4]) {
  return FormatIPv4(JoinIPv4(address[0], address[1], address[2], address[3]));
}

std::uint32_t ParseIPv4Text(std::string_view text) {
  std::vector<std::string> pieces;
  SplitString(text, pieces, '.');
  if (pieces.size() < 4) return 0;
  return JoinIPv4(LowByte(LeadingInteger(pieces[0])), LowByte(LeadingInteger(pieces[1])),
                  LowByte(LeadingInteger(pieces[2])), LowByte(LeadingInteger(pieces[3])));
}

void IPv4TextToBytes(std::string_view text, std::uint8_t address[4]) {
  SplitIPv4(ParseIPv4Text(text), &address[0], &address[1], &address[2], &address[3]);
}

bool GetLocalIPv4List(std::vector<std::string>& out) {
  out.clear();
  std::vector<qo::wire::LocalIPv4Address> all;
  if (!qo::wire::ListLocalIPv4Addresses(all)) return false;
  for (const std::uint32_t address : qo::wire::ReachableAddresses(all)) out.push_back(FormatIPv4(address));
  return true;
}

}  // namespace qo::util
