/*
 * Turns text typed, pasted or generated for the protocol columns into fields of PortInfo_T. Keys
 * and pastes pass one character filter; a finished cell then goes to FinishPortRowEntry, which
 * either stores the value or hands back corrected text and keeps the editor open. An entry meant
 * for many ports is parsed once by ParseAllPortsEntry and written to each port by
 * ApplyAllPortsValue. FillAddresses writes a rising or falling series and checks its end before it
 * changes a port. DecimalValue, PowInt and HexTextToInt saturate instead of wrapping, so the range
 * checks of their callers still see an oversized entry as too large.
 */
#include "qo/ports/protocol_entry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

#include "qo/model/address_text.h"
#include "qo/model/hex_text.h"
#include "qo/model/translatable.h"

namespace qo::ports {
namespace {

using model::PortInfo_T;

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

// ASCII codes of Ctrl+A, Ctrl+C, Backspace, Ctrl+V and Delete. FilterProtocolKey lets them through
// so that editing keys work in the restricted columns.
bool IsControlKey(char key) { return key == 1 || key == 3 || key == 8 || key == 22 || key == 127; }
bool IsDigit(char key) { return key >= '0' && key <= '9'; }
bool IsUpperHex(char key) { return IsDigit(key) || (key >= 'A' && key <= 'F'); }

std::string DecimalText(long long value) { return std::to_string(value); }

std::int64_t Clamp(std::int64_t v, std::int64_t low, std::int64_t high) { return std::min(std::max(v, low), high); }

// The text split at its first three dots; where a dot is missing, that group is empty and the
// rest of the text stays for the last group.
std::array<std::string, 4> DottedGroups(const std::string& text) {
  std::array<std::string, 4> groups;
  std::string rest = text;
  for (int g = 0; g < 3; ++g) {
    const std::size_t dot = rest.find('.');
    // Later groups stay empty too, since the rest has no dot either: "1.2" gives "1", "", "" and
    // "2".
    if (dot == std::string::npos) continue;
    groups[static_cast<std::size_t>(g)] = rest.substr(0, dot);
    rest.erase(0, dot + 1);
  }
  groups[3] = rest;
  return groups;
}

// An empty group reads as 0, so "1.2" becomes 1, 0, 0, 2. A fifth group is dropped, because
// DecimalValue stops at the dot left in "4.5".
std::array<std::int64_t, 4> DottedValues(const std::string& text) {
  const auto groups = DottedGroups(text);
  std::array<std::int64_t, 4> values{};
  for (std::size_t g = 0; g < 4; ++g) values[g] = DecimalValue(groups[g]);
  return values;
}

std::string DottedText(const std::array<std::int64_t, 4>& v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%lld.%lld.%lld.%lld", static_cast<long long>(v[0]),
                static_cast<long long>(v[1]), static_cast<long long>(v[2]), static_cast<long long>(v[3]));
  return buffer;
}

// Keeps the last characters of a long part and fills a short one with zeros on the left: at width
// 4, "12345" becomes "2345" and "A" becomes "000A".
std::string Fit(std::string part, std::size_t width) {
  if (part.size() > width) return part.substr(part.size() - width);
  return std::string(width - part.size(), '0') + part;
}

// Eight groups of a port-row IPv6 entry; "::" is not expanded.
model::IPv6Addr ReadPortRowIPv6(std::string text) {
  model::IPv6Addr address;
  for (std::size_t g = 0; g < 7; ++g) {
    const std::size_t colon = text.find(':');
    // Stands for a group whose colon is missing; the unsplit rest goes to the last group.
    // "FE80::1:2" therefore reads as FE80:0:1:0:0:0:0:2, the empty text between the two colons
    // giving one zero group.
    std::string part = "0000";
    if (colon != std::string::npos) {
      part = Fit(text.substr(0, colon), 4);
      text.erase(0, colon + 1);
    }
    address.groups[g] = static_cast<std::uint16_t>(HexTextToInt(part));
  }
  address.groups[7] = static_cast<std::uint16_t>(HexTextToInt(Fit(text, 4)));
  return address;
}

// Inclusive limits of a plain number column. A new column needs an entry in the table and a case
// in StoreNumber; without the case the entry would be reported as stored while the port stays
// unchanged.
struct NumberRange {
  int column;
  std::int64_t low;
  std::int64_t high;
};
constexpr NumberRange kNumberColumns[] = {
    {kPColVid, 0, 4095}, {kPColTtl, 0, 255}, {kPColIPv6Mask, 0, 128}, {kPColUdp, 0, 65535}};

// The casts lose nothing as long as the caller has checked the value against kNumberColumns first.
void StoreNumber(int column, std::int64_t value, PortInfo_T& port) {
  switch (column) {
    case kPColVid:
      port.Vlan_ID = static_cast<std::uint16_t>(value);
      break;
    case kPColTtl:
      port.TTL = static_cast<std::uint8_t>(value);
      break;
    case kPColIPv6Mask:
      port.MASK_v6 = static_cast<std::uint16_t>(value);
      break;
    case kPColUdp:
      port.UDP_Port = static_cast<std::uint16_t>(value);
      break;
    default:
      break;
  }
}

const char* IPv4Message(int column) {
  switch (column) {
    case kPColIPv4Address:
      return QT_TRANSLATE_NOOP("PortSettings", "Wrong format of Source IP");
    case kPColIPv4Gateway:
      return QT_TRANSLATE_NOOP("PortSettings", "Wrong format of Gateway IP");
    default:
      return QT_TRANSLATE_NOOP("PortSettings", "Wrong format of IP Mask");
  }
}

// The mask is the default here and in IPv4Message, so both may be called only for the three IPv4
// columns.
model::IPv4Addr& IPv4Field(int column, PortInfo_T& port) {
  switch (column) {
    case kPColIPv4Address:
      return port.Addr_IPv4;
    case kPColIPv4Gateway:
      return port.Gateway_IPv4;
    default:
      return port.MASK_v4;
  }
}

// Keeps the editor open with replacement text. The port is not written; the corrected text is
// stored only when the entry is finished again.
EntryResult Correct(std::string editorText) {
  EntryResult r;
  r.endEdit = false;
  r.editorText = std::move(editorText);
  return r;
}

EntryResult Stored(std::string cellText) {
  EntryResult r;
  r.cellText = std::move(cellText);
  return r;
}

// A refused MAC does not keep the editor open for correction: the cell goes back to the port's
// current MAC and the result carries a message.
EntryResult FinishMac(const std::string& text, std::size_t index, std::vector<PortInfo_T>& ports) {
  PortInfo_T& port = ports[index];
  const std::string mac = CompleteMacEntry(text, port.Chassis_ID);
  EntryResult r;
  // Seven or more zeros lead here, because CompleteMacEntry pads them with zeros rather than with
  // the prefix.
  if (mac == "000000000000") {
    r.message = QT_TRANSLATE_NOOP("PortSettings", "Invalid port MAC.");
    r.cellText = port.SMAC.ToString(0);
    return r;
  }
  for (std::size_t i = 0; i < ports.size(); ++i) {
    // The port's own row is skipped, so entering its present MAC again is no duplicate. The
    // comparison is by text and needs the completed twelve digits on both sides.
    if (i != index && ports[i].SMAC.ToString(0) == mac) {
      r.message = QT_TRANSLATE_NOOP("PortSettings", "Same MAC with port %1.");
      r.messageArgument = PortRowLabel(ports[i]);
      r.cellText = port.SMAC.ToString(0);
      return r;
    }
  }
  model::MacTextToBytes(port.SMAC, mac);
  r.cellText = mac;
  return r;
}

EntryResult FinishTypeLength(const std::string& text, PortInfo_T& port) {
  const std::int64_t value = HexTextToInt(text);
  if (value < 0) return Correct("0");
  if (value > 0xFFFF) return Correct("FFFF");
  // Comes after the range check, so the digits cut off can only be leading zeros: "00800" goes
  // back to the editor as "0800".
  if (text.size() > 4) return Correct(text.substr(text.size() - 4));
  // High byte first: 0x0800 is stored as 08, 00.
  port.TypeLen = {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
  return Stored(text);
}

EntryResult FinishIPv4(int column, const std::string& text, PortInfo_T& port) {
  const auto values = DottedValues(text);
  for (const std::int64_t v : values) {
    if (v < 0 || v > 255) {
      EntryResult r = Correct(text);
      r.message = IPv4Message(column);
      return r;
    }
  }
  // The field is set from rebuilt text in which missing groups are zeros, while the cell keeps
  // what was typed: "10.1" stores 10.0.0.1.
  const std::string dotted = DottedText(values);
  IPv4Field(column, port).FromString(dotted);
  return Stored(text);
}

// Saturating arithmetic of the fills, which must never wrap.
std::int64_t SaturatingMulAdd(std::int64_t start, std::int64_t count, std::int64_t step, bool increase) {
  std::int64_t product = 0;
  // The sign has to be worked out from the factors, because an overflowed product no longer shows
  // it.
  const bool negativeProduct = (count < 0) != (step < 0);
  // Adding a hugely negative product or subtracting a hugely positive one ends at the minimum; the
  // other two cases end at the maximum.
  if (__builtin_mul_overflow(count, step, &product)) return (negativeProduct == increase) ? kInt64Min : kInt64Max;
  std::int64_t v = 0;
  const bool overflow = increase ? __builtin_add_overflow(start, product, &v) : __builtin_sub_overflow(start, product, &v);
  if (overflow) return (increase ? product > 0 : product < 0) ? kInt64Max : kInt64Min;
  return v;
}

}  // namespace

// The key is passed by reference because the hex columns turn it to upper case, so the caller must
// go on with the changed key. Columns without a case accept every key.
bool FilterProtocolKey(int column, char& key) {
  switch (column) {
    case kPColMac:
    case kPColTypeLength:
      if (IsControlKey(key)) return true;
      key = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
      return IsUpperHex(key);
    case kPColVid:
    case kPColTtl:
    case kPColIPv6Mask:
    case kPColUdp:
      return IsControlKey(key) || IsDigit(key);
    case kPColIPv4Address:
    case kPColIPv4Gateway:
    case kPColIPv4Mask:
      return IsControlKey(key) || IsDigit(key) || key == '.';
    case kPColIPv6Address:
    case kPColIPv6Gateway:
      if (IsControlKey(key)) return true;
      key = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
      return IsUpperHex(key) || key == ':';
    default:
      return true;
  }
}

bool PasteFitsColumn(int column, std::string& text) {
  std::string rewritten = text;
  for (char& c : rewritten) {
    // Control codes are fine as keystrokes but not as cell content, so they are refused before the
    // filter would accept them. One bad character refuses the whole paste, and the text stays
    // unchanged because the work is done on a copy.
    if (IsControlKey(c) || !FilterProtocolKey(column, c)) return false;
  }
  text = std::move(rewritten);
  return true;
}

// Number columns are handled by the table before the switch. A Vlan_ID of 5000 is not stored: the
// editor gets "4095" and stays open. An index past the last port returns a default result and
// changes nothing.
EntryResult FinishPortRowEntry(int column, const std::string& text, std::size_t portIndex,
                               std::vector<PortInfo_T>& ports) {
  if (portIndex >= ports.size()) return {};
  PortInfo_T& port = ports[portIndex];
  for (const NumberRange& range : kNumberColumns) {
    if (range.column != column) continue;
    const std::int64_t value = DecimalValue(text);
    if (value < range.low || value > range.high) {
      return Correct(DecimalText(Clamp(value, range.low, range.high)));
    }
    StoreNumber(column, value, port);
    return Stored(text);
  }
  switch (column) {
    case kPColMac:
      return FinishMac(text, portIndex, ports);
    case kPColTypeLength:
      return FinishTypeLength(text, port);
    case kPColIPv4Address:
    case kPColIPv4Gateway:
    case kPColIPv4Mask:
      return FinishIPv4(column, text, port);
    case kPColIPv6Address:
    case kPColIPv6Gateway: {
      // There is no refusal here: any text yields an address, and the cell shows it in the full
      // eight-group form.
      const model::IPv6Addr address = ReadPortRowIPv6(text);
      (column == kPColIPv6Address ? port.Addr_IPv6 : port.Gateway_IPv6) = address;
      return Stored(IPv6GroupsText(address));
    }
    default:
      return Stored(text);
  }
}

// An empty result means there is nothing to apply. The column travels inside the value, so
// ApplyAllPortsValue knows which member was filled.
std::optional<AllPortsValue> ParseAllPortsEntry(int column, const std::string& text) {
  if (text.empty()) return std::nullopt;
  AllPortsValue v;
  v.column = column;
  switch (column) {
    case kPColTypeLength:
      // The prefix selects the hex branch of TextToU16. That branch keeps the low 16 bits, so
      // "12345" gives 0x2345, whereas FinishTypeLength would correct the same entry to "FFFF".
      v.u16 = TextToU16("0x" + text);
      v.cellText = text;
      return v;
    case kPColIPv4Gateway:
    case kPColIPv4Mask: {
      if (!model::IsValidIPv4Text(text, 1)) return std::nullopt;
      const auto values = DottedValues(text);
      for (std::size_t g = 0; g < 4; ++g) {
        // Must come before the cast below, which would turn 256 into 0.
        if (values[g] < 0 || values[g] > 255) return std::nullopt;
        v.ipv4.bytes[g] = static_cast<std::uint8_t>(values[g]);
      }
      v.cellText = DottedText(values);
      return v;
    }
    case kPColIPv6Gateway: {
      if (!model::IsValidIPv6Text(text, 1)) return std::nullopt;
      std::string rest = text;
      for (std::size_t g = 0; g < 8; ++g) {
        // The eighth group takes all that is left, so no colon is looked for.
        const std::size_t colon = g < 7 ? rest.find(':') : std::string::npos;
        const std::string part = colon == std::string::npos ? rest : rest.substr(0, colon);
        const std::int64_t value = HexTextToInt(part);
        if (value < 0 || value > 0xFFFF) return std::nullopt;
        v.ipv6.groups[g] = static_cast<std::uint16_t>(value);
        if (colon != std::string::npos) rest.erase(0, colon + 1);
      }
      v.cellText = IPv6GroupsText(v.ipv6);
      return v;
    }
    case kPColIPv6Mask: {
      if (!model::IsValidIPv4Text(text, 0)) return std::nullopt;
      // Clamped and accepted at once, so "200" becomes 128; a single row would instead send the
      // corrected text back to its editor.
      v.u16 = static_cast<std::uint16_t>(Clamp(DecimalValue(text), 0, 128));
      v.cellText = DecimalText(v.u16);
      return v;
    }
    default:
      return std::nullopt;
  }
}

// Only the columns that ParseAllPortsEntry accepts have a case. Another column leaves the port
// unchanged.
void ApplyAllPortsValue(const AllPortsValue& v, PortInfo_T& port) {
  switch (v.column) {
    case kPColTypeLength:
      port.TypeLen = {static_cast<std::uint8_t>(v.u16 >> 8), static_cast<std::uint8_t>(v.u16)};
      break;
    case kPColIPv4Gateway:
      port.Gateway_IPv4 = v.ipv4;
      break;
    case kPColIPv4Mask:
      port.MASK_v4 = v.ipv4;
      break;
    case kPColIPv6Gateway:
      port.Gateway_IPv6 = v.ipv6;
      break;
    case kPColIPv6Mask:
      port.MASK_v6 = v.u16;
      break;
    default:
      break;
  }
}

FillResult FillAddresses(FillKind kind, bool increase, const std::string& start, const std::string& step,
                         const std::vector<int>& chosen, std::vector<PortInfo_T>& ports) {
  FillResult result;
  // Converted to signed before the subtraction, so an empty choice gives -1 rather than a huge
  // number.
  const std::int64_t last = static_cast<std::int64_t>(chosen.size()) - 1;
  if (last < 0) return result;
  // All indexes are checked before the first write, so one bad index leaves every port unchanged.
  for (const int index : chosen) {
    if (index < 0 || static_cast<std::size_t>(index) >= ports.size()) return result;
  }
  switch (kind) {
    case FillKind::Mac: {
      // The parsed number is unsigned; capping it first keeps a large one from turning negative in
      // the cast.
      const auto s = static_cast<std::int64_t>(std::min<std::uint64_t>(model::HexStrToUInt64(start), kInt64Max));
      const auto d = static_cast<std::int64_t>(std::min<std::uint64_t>(model::HexStrToUInt64(step), kInt64Max));
      const std::int64_t end = SaturatingMulAdd(s, last, d, increase);
      // Checking the last value is enough for a series that moves one way. The end may be neither
      // all zeros nor all ones: from FFFFFFFFFFF0 with step 5, three ports end at FFFFFFFFFFFA,
      // but four would reach FFFFFFFFFFFF and fail.
      if (increase ? end > 0xFFFFFFFFFFFE : end < 1) {
        result.failures = 1;
        return result;
      }
      for (std::size_t i = 0; i < chosen.size(); ++i) {
        PortInfo_T& port = ports[static_cast<std::size_t>(chosen[i])];
        // Values follow the order of the chosen list, not the order of the ports, and each is
        // computed from the start.
        const std::int64_t value = SaturatingMulAdd(s, static_cast<std::int64_t>(i), d, increase);
        model::MacTextToBytes(port.SMAC, model::UInt64ToHexStr(static_cast<std::uint64_t>(value)));
        result.cellTexts.push_back(port.SMAC.ToString(0));
      }
      return result;
    }
    case FillKind::IPv4: {
      const auto s = DottedValues(start);
      const auto d = DottedValues(step);
      for (std::size_t g = 0; g < 4; ++g) {
        const std::int64_t end = SaturatingMulAdd(s[g], last, d[g], increase);
        if (increase ? end > 255 : end < 0) ++result.failures;
      }
      if (result.failures != 0) return result;
      for (std::size_t i = 0; i < chosen.size(); ++i) {
        PortInfo_T& port = ports[static_cast<std::size_t>(chosen[i])];
        std::array<std::int64_t, 4> v{};
        for (std::size_t g = 0; g < 4; ++g) {
          v[g] = SaturatingMulAdd(s[g], static_cast<std::int64_t>(i), d[g], increase);
          port.Addr_IPv4.bytes[g] = static_cast<std::uint8_t>(v[g]);
        }
        result.cellTexts.push_back(DottedText(v));
      }
      return result;
    }
    case FillKind::IPv6: {
      std::array<std::int64_t, 8> s{};
      std::array<std::int64_t, 8> d{};
      for (std::size_t g = 0; g < 8; ++g) {
        const auto group = [g](const std::string& text) {
          // Reads at fixed places, four digits and a colon per group, so the text must have the
          // form IPv6GroupsText writes; a shortened address would be cut wrongly. Groups beyond
          // the end of the text are 0, and the test also keeps substr from throwing.
          return 5 * g < text.size() ? HexTextToInt(text.substr(5 * g, 4)) : 0;
        };
        s[g] = group(start);
        d[g] = group(step);
        const std::int64_t end = SaturatingMulAdd(s[g], last, d[g], increase);
        if (increase ? end > 0xFFFF : end < 0) ++result.failures;
      }
      if (result.failures != 0) return result;
      for (std::size_t i = 0; i < chosen.size(); ++i) {
        PortInfo_T& port = ports[static_cast<std::size_t>(chosen[i])];
        std::uint16_t groups[8];
        for (std::size_t g = 0; g < 8; ++g) {
          groups[g] = static_cast<std::uint16_t>(SaturatingMulAdd(s[g], static_cast<std::int64_t>(i), d[g], increase));
        }
        port.Addr_IPv6.SetGroups(groups);
        result.cellTexts.push_back(IPv6GroupsText(port.Addr_IPv6));
      }
      return result;
    }
  }
  return result;
}

// The length decides what is added. Up to four digits are taken as the last two bytes, and the
// chassis supplies the byte before them: "203" on chassis 1 gives the prefix, then 01, then 0203.
// Five or six digits fill the three bytes after the prefix, and seven to twelve are a whole MAC
// without its leading zeros. The result has twelve digits only if kOwnMacPrefix has six.
std::string CompleteMacEntry(const std::string& text, std::uint16_t chassis) {
  const std::size_t n = text.size();
  if (n > 12) return text.substr(0, 12);
  if (n >= 7) return std::string(12 - n, '0') + text;
  if (n == 6) return std::string(kOwnMacPrefix) + text;
  if (n == 5) return std::string(kOwnMacPrefix) + "0" + text;
  char chassisDigits[8];
  std::snprintf(chassisDigits, sizeof chassisDigits, "%02X", static_cast<unsigned>(chassis & 0xFF));
  return std::string(kOwnMacPrefix) + chassisDigits + Fit(text, 4);
}

// Reads optional spaces, a sign and the digits up to the first other character. Text without
// digits gives 0, so a caller cannot tell it from a typed zero.
std::int64_t DecimalValue(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  std::int64_t value = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    const int digit = text[at] - '0';
    // Tested before the multiplication, because signed overflow would be undefined.
    if (value > (kInt64Max - digit) / 10) return negative ? kInt64Min : kInt64Max;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

std::int64_t PowInt(std::int64_t base, int exponent) {
  std::int64_t result = 1;
  for (int i = 0; i < exponent; ++i) {
    std::int64_t next = 0;
    // The result takes the sign the true product would have. For base 16, exponent 15 still fits
    // and 16 saturates.
    if (__builtin_mul_overflow(result, base, &next)) return (result < 0) != (base < 0) ? kInt64Min : kInt64Max;
    result = next;
  }
  return result;
}

std::int64_t HexTextToInt(std::string_view text) {
  std::int64_t value = 0;
  const std::size_t length = text.size();
  for (std::size_t i = 0; i < length; ++i) {
    const char c = text[i];
    const bool digit = IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    // A skipped character still holds its place, because weights count from the end of the text:
    // "1:2" is 1 * 256 + 2 = 258.
    if (!digit) continue;
    const std::int64_t d = model::HexDigitValue(c);
    if (d == 0) continue;
    // The cap keeps the cast to int in range; 16 to the power of 64 is saturated anyway.
    const std::int64_t weight = PowInt(16, static_cast<int>(std::min<std::size_t>(length - 1 - i, 64)));
    std::int64_t term = 0;
    if (__builtin_mul_overflow(d, weight, &term) || __builtin_add_overflow(value, term, &value)) return kInt64Max;
  }
  return value;
}

// Wraps modulo 65536, unlike the other readers here. Only a lower-case "0x" selects hex; in
// decimal text a character that is no digit counts as 0, so "12a" gives 120, and "-1" gives 65535.
std::uint16_t TextToU16(std::string_view text) {
  std::uint16_t value = 0;
  if (text.starts_with("0x")) {
    for (const char c : text.substr(2)) value = static_cast<std::uint16_t>(value * 16 + model::HexDigitValue(c));
    return value;
  }
  const bool negative = text.starts_with("-");
  for (const char c : negative ? text.substr(1) : text) {
    value = static_cast<std::uint16_t>(value * 10 + (IsDigit(c) ? c - '0' : 0));
  }
  return negative ? static_cast<std::uint16_t>(-value) : value;
}

std::string PortRowLabel(const PortInfo_T& port) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "(%d,%d,%d)", port.Chassis_ID, port.Board_ID, port.Port_ID);
  return buffer;
}

// Writes all eight groups with four digits and never shortens zeros. The 39 characters and the
// terminator fit the buffer.
std::string IPv6GroupsText(const model::IPv6Addr& a) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04X:%04X:%04X:%04X:%04X:%04X:%04X:%04X", a.groups[0], a.groups[1],
                a.groups[2], a.groups[3], a.groups[4], a.groups[5], a.groups[6], a.groups[7]);
  return buffer;
}

}  // namespace qo::ports
