/*
 * Reads the text files that list ports or hold an authorization payload, and checks them without
 * sending or logging anything. ReadListFile fetches the whole text, and ParsePortList or
 * ParseAuthorize then goes through it line by line. The first bad line ends the parse and gives a
 * refusal with its number and reason instead of a partial result. A port list keeps its ports
 * twice: in file order with their line numbers, and gathered into masks per chassis and key.
 */
#include "port_lists.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace qo::api {

namespace {

// Field values beyond this are kept at it: far outside every accepted range.
constexpr std::int64_t kNumberCeiling = 1'000'000'000;

struct TextLine {
  std::size_t number = 0;
  std::string_view content;  // without its newline
  bool newline = false;
};

// Calls visit(line) for every line; stops when it returns false.
template <typename Visit>
bool ForEachLine(std::string_view text, Visit visit) {
  // Lines count from 1, as the refusals report them. Text ending in a newline has no empty extra
  // line after it.
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    TextLine line{++number, text.substr(0, end), end != std::string_view::npos};
    if (!visit(line)) return false;
    text.remove_prefix(line.newline ? end + 1 : text.size());
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The leading decimal number of a field, as the C library reads one: optional sign, digits,
// anything else ends it; text without a number reads as 0.
std::int64_t LeadingNumber(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && IsBlank(field[i])) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  std::int64_t value = 0;
  // Capping at every digit keeps the product far from overflow however long the field is, and a
  // capped value still fails every range check. "12a" reads as 12 and "-3" as -3.
  for (; i < field.size() && IsDigit(field[i]); ++i) value = std::min(value * 10 + (field[i] - '0'), kNumberCeiling);
  return negative ? -value : value;
}

std::string OutsideRange(const char* what, std::int64_t value, const char* range) {
  return std::string(what) + " " + std::to_string(value) + " outside " + range;
}

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One or two characters read as a hexadecimal number up to the first non-digit.
std::uint8_t HexPair(std::string_view pair) {
  unsigned value = 0;
  for (char c : pair) {
    const int digit = HexDigit(c);
    if (digit < 0) break;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return static_cast<std::uint8_t>(value);
}

struct Range {
  const char* what;
  std::int64_t low, high;
  const char* text;
};
constexpr Range kKeyRange{"key", 0, static_cast<std::int64_t>(kGroupListKeys) - 1, "0-253"};
constexpr Range kChassisRange{"chassis", 0, std::numeric_limits<std::uint16_t>::max(), "0-65535"};
constexpr Range kSlotRange{"slot", qo::wire::kMaskFirstSlot, qo::wire::kMaskLastSlot, "2-17"};
constexpr Range kPortRange{"port", 1, qo::wire::kMaskPortsPerSlot, "1-8"};

}  // namespace

PortListParse ParsePortList(std::string_view text, PortListKind kind) {
  const std::size_t expected = kind == PortListKind::kGroup ? 4 : 3;
  PortList list;
  ListRefusal refusal;
  const bool accepted = ForEachLine(text, [&](const TextLine& line) {
    auto refuse = [&](std::string reason) {
      refusal = {line.number, std::move(reason)};
      return false;
    };
    // A # anywhere drops the whole line, including fields that stand before it.
    if (line.content.find('#') != std::string_view::npos) return true;
    std::string cleaned;
    for (char c : line.content)
      if (c != ' ' && c != '\t' && c != '\r') cleaned += c;
    // Two characters or fewer, the newline counted, say nothing.
    if (cleaned.size() + (line.newline ? 1 : 0) <= 2) return true;
    // Reached only by lines with content, so a comment or a blank last line may end without a
    // newline.
    if (!line.newline) return refuse("no newline at the end of the line");
    std::vector<std::string_view> fields;
    // Empty fields are kept: "1,,3" has three fields, and "1,2,3," has four and fails the count.
    // The views point into `cleaned`, which must not change while they are in use.
    for (std::string_view rest = cleaned;;) {
      const std::size_t comma = rest.find(',');
      fields.push_back(rest.substr(0, comma));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    for (std::string_view f : fields)
      if (f.size() > kMaxListField) return refuse("a field longer than 39 characters");
    if (fields.size() != expected)
      return refuse(std::to_string(fields.size()) + " fields where " + std::to_string(expected) + " belong");

    // Values in the order key, chassis, slot, port; a reservation list has no key.
    const Range ranges[] = {kKeyRange, kChassisRange, kSlotRange, kPortRange};
    std::int64_t values[4] = {0, 0, 0, 0};
    // With three fields this is 1, so "1,5,3" fills chassis 1, slot 5 and port 3 and the key stays
    // 0. With four fields it is 0 and the key is read first.
    const std::size_t first = 4 - expected;
    for (std::size_t i = 0; i < expected; ++i) {
      const std::size_t v = first + i;
      values[v] = LeadingNumber(fields[i]);
      // Checked while the values are still 64 bits wide; the casts below would otherwise wrap a
      // large number into an accepted one.
      if (values[v] < ranges[v].low || values[v] > ranges[v].high)
        return refuse(OutsideRange(ranges[v].what, values[v], ranges[v].text));
    }
    const ListedPort port{line.number, static_cast<std::uint8_t>(values[0]), static_cast<std::uint16_t>(values[1]),
                          static_cast<std::uint8_t>(values[2]), static_cast<std::uint8_t>(values[3])};
    auto entry = std::find_if(list.chassis.begin(), list.chassis.end(),
                              [&](const ListChassis& c) { return c.chassis == port.chassis; });
    if (entry == list.chassis.end()) {
      // Only a chassis not seen before counts against the limit, so further ports on a known
      // chassis still pass.
      if (list.chassis.size() == kMaxListChassis)
        return refuse("chassis " + std::to_string(port.chassis) + " is a fifth chassis");
      list.chassis.push_back(ListChassis{port.chassis, {}});
      entry = list.chassis.end() - 1;
    }
    // The range check on the key keeps this index inside the masks. A port listed twice is entered
    // twice in `ports`.
    entry->masks[port.key].Select(port.slot, port.port);
    list.ports.push_back(port);
    return true;
  });
  if (!accepted) return {std::nullopt, refusal};
  return {std::move(list), {}};
}

// Reads each line as pairs of hexadecimal characters, starting afresh on every line: "ABC" gives
// 0xAB and 0x0C, and the next line does not complete the odd character. Blanks are not skipped, so
// they take up places in the pairs.
AuthorizeParse ParseAuthorize(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  ListRefusal refusal;
  const bool accepted = ForEachLine(text, [&](const TextLine& line) {
    std::string_view content = line.content;
    // A text-mode read would have taken the carriage return with the newline.
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    for (std::size_t at = 0; at < content.size(); at += 2) {
      // Tested before a byte is added, so a payload of exactly the maximum passes and only the
      // next byte refuses the file.
      if (bytes.size() == kMaxAuthorizeBytes) {
        refusal = {line.number, "more than 1514 payload bytes"};
        return false;
      }
      bytes.push_back(HexPair(content.substr(at, 2)));
    }
    return true;
  });
  if (!accepted) return {std::nullopt, refusal};
  return {std::move(bytes), {}};
}

// Gives the text, or nothing on a null path, a failed open, a read error or too large a file;
// `tooLarge` is set only for the last and may be null.
std::optional<std::string> ReadListFile(const char* path, bool* tooLarge) {
  if (tooLarge != nullptr) *tooLarge = false;
  if (path == nullptr) return std::nullopt;
  // Binary mode keeps carriage returns in the text, and the parsers take them out themselves.
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return std::nullopt;
  std::string text;
  char chunk[4096];
  bool failed = false;
  for (;;) {
    const std::size_t n = std::fread(chunk, 1, sizeof chunk, f);
    text.append(chunk, n);
    // Checked after each chunk, so an oversized file is dropped early and not read to its end. A
    // file of exactly the limit is accepted.
    if (text.size() > kMaxListFileBytes) {
      if (tooLarge != nullptr) *tooLarge = true;
      failed = true;
      break;
    }
    // A short read means either the end of the file or an error, and ferror tells which; a partly
    // read file is not returned.
    if (n < sizeof chunk) {
      failed = std::ferror(f) != 0;
      break;
    }
  }
  std::fclose(f);
  if (failed) return std::nullopt;
  return text;
}

}  // namespace qo::api
