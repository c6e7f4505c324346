/*
 * Converts between port records and the texts the fill dialogs show, and picks each value kind's
 * defaults. PortIndexOfItemText parses what PortItemText prints, so the two must agree on brackets
 * and commas. ListedPorts returns indices into the vector it was given, good only while that
 * vector keeps its order.
 */
#include "view/cell_fill.h"

#include <charconv>
#include <cstdio>

namespace qo::view {
namespace {

// Indexed directly by FillKind, so the rows must keep the order of the enum. The length of 39 is
// eight groups of four digits plus seven colons.
constexpr FillDefaults kDefaults[] = {
    {"06D4B1000101", "06D4B1000F0F", "000000000001", 12},
    {"192.168.1.1", "192.168.1.254", "0.0.0.1", 15},
    {"FE80:0000:0000:0000:0000:0000:C0A8:0101", "FE80:0000:0000:0000:0000:0000:C0A8:FFFF",
     "0000:0000:0000:0000:0000:0000:0000:0001", 39},
};

// A decimal number with leading blanks; false when none is there.
bool ReadNumber(std::string_view& text, long& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // from_chars skips no blanks itself, hence the loop above; a number too big for long is also an
  // error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

}  // namespace

FillDefaults FillDefaultsFor(int kind) {
  return kind >= kFillMac && kind <= kFillIPv6 ? kDefaults[kind] : kDefaults[kFillMac];
}

std::string PortItemText(const model::PortInfo_T& port) {
  char text[48];
  std::snprintf(text, sizeof text, "(%d, %d, %d)", port.Chassis_ID, port.Board_ID, port.Port_ID);
  return text;
}

std::vector<int> ListedPorts(const std::vector<model::PortInfo_T>& ports, bool demo) {
  std::vector<int> listed;
  for (std::size_t i = 0; i < ports.size(); ++i) {
    if (demo || ports[i].RemapTarget == 1 || ports[i].SelectedForTest == 1) listed.push_back(static_cast<int>(i));
  }
  return listed;
}

int PortIndexOfItemText(const std::vector<model::PortInfo_T>& ports, std::string_view text) {
  // Without its brackets "(127, 12, 3)" becomes "127, 12, 3": three numbers with a comma after the
  // first two. Whatever follows the third number is ignored.
  std::string stripped;
  for (char c : text) {
    if (c != '(' && c != ')') stripped += c;
  }
  std::string_view rest = stripped;
  long numbers[3] = {};
  for (int n = 0; n < 3; ++n) {
    if (!ReadNumber(rest, numbers[n])) return 0;
    if (n < 2) {
      if (rest.empty() || rest.front() != ',') return 0;
      rest.remove_prefix(1);
    }
  }
  for (std::size_t i = 0; i < ports.size(); ++i) {
    if (ports[i].Chassis_ID == numbers[0] && ports[i].Board_ID == numbers[1] && ports[i].Port_ID == numbers[2]) {
      return static_cast<int>(i);
    }
  }
  return 0;
}

}  // namespace qo::view
