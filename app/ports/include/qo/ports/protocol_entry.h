#pragma once
// The protocol grid's entry rules: the keys each column takes, how an ended edit is checked,
// corrected and stored, the values that row 0 gives to chosen ports, and the Increase and
// Decrease fills of MAC, IPv4 and IPv6 addresses.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qo/model/port_info.h"

namespace qo::ports {

// Protocol grid columns.
enum ProtocolColumn : int {
  kPColProtocol = 0,
  kPColMac = 1,
  kPColVlan = 3,
  kPColVid = 4,
  kPColCfi = 5,
  kPColPriority = 6,
  kPColTypeLength = 7,
  kPColTtl = 8,
  kPColIPv4Address = 9,
  kPColIPv4Gateway = 10,
  kPColIPv4Mask = 14,
  kPColIPv6Address = 15,
  kPColIPv6Gateway = 16,
  kPColIPv6Mask = 17,
  kPColUdp = 18,
  kPColDutMac = 19,
  kPColDhcp = 20,
  kProtocolColumnCount = 21,
};

// The system's own MAC prefix.
inline constexpr std::string_view kOwnMacPrefix = "06D4B1";

// Checks one typed character for the column; may turn "a".."f" into upper case.
bool FilterProtocolKey(int column, char& key);
// A pasted text is taken only when every character passes the column's key check; the text
// is rewritten as the keys would be.
bool PasteFitsColumn(int column, std::string& text);

// Result of an ended edit in a port row.
struct EntryResult {
  bool endEdit = true;          // false: `editorText` goes back into the open editor
  std::string editorText;       // the corrected text for an open editor
  std::string message;          // a message box text (English; the page translates it)
  std::string messageArgument;  // appended to the translated message (a port label)
  std::optional<std::string> cellText;  // the text the cell shows after an ended edit
};
EntryResult FinishPortRowEntry(int column, const std::string& text, std::size_t portIndex,
                               std::vector<model::PortInfo_T>& ports);

// A row-0 entry that passed its checks, ready for the chosen ports.
struct AllPortsValue {
  int column = 0;
  std::string cellText;
  std::uint16_t u16 = 0;
  model::IPv4Addr ipv4;
  model::IPv6Addr ipv6;
};
std::optional<AllPortsValue> ParseAllPortsEntry(int column, const std::string& text);
void ApplyAllPortsValue(const AllPortsValue& value, model::PortInfo_T& port);

enum class FillKind : std::uint8_t { Mac = 0, IPv4 = 1, IPv6 = 2 };
struct FillResult {
  int failures = 0;                    // "Wrong setting!" once per failing group or value
  std::vector<std::string> cellTexts;  // per chosen port, when no failure
};
FillResult FillAddresses(FillKind kind, bool increase, const std::string& start, const std::string& step,
                         const std::vector<int>& chosen, std::vector<model::PortInfo_T>& ports);

// The twelve digits a MAC entry becomes on a port of `chassis`.
std::string CompleteMacEntry(const std::string& text, std::uint16_t chassis);

// Texts to numbers. Decimal and hexadecimal reads saturate in 64 bits.
std::int64_t DecimalValue(std::string_view text);
std::int64_t HexTextToInt(std::string_view text);
std::int64_t PowInt(std::int64_t base, int exponent);
std::uint16_t TextToU16(std::string_view text);

// "(c,s,p)" of a port.
std::string PortRowLabel(const model::PortInfo_T& port);
std::string IPv6GroupsText(const model::IPv6Addr& address);

}  // namespace qo::ports
