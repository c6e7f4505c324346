/*
 * Turns the connect dialog's inputs into a checked choice, and discovered addresses into display
 * text. ChoiceForConnect ignores the typed text when the local option is set; otherwise
 * CheckRemoteAddress trims, parses and rewrites it, and the rewritten form is what gets compared
 * with the loopback text.
 */
#include "view/startup/connect_choice.h"

#include <cctype>
#include <cstdio>

namespace qo::view {
namespace {

std::string Trim(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

std::optional<std::string> CheckRemoteAddress(const std::string& text) {
  const std::string t = Trim(text);
  unsigned parts[4] = {};
  int part = 0;
  int digits = 0;
  for (char c : t) {
    if (c == '.') {
      // A dot needs a digit before it, so "1..2" is refused. Counting the part here, before it
      // indexes parts, stops a fourth dot from reaching parts[4].
      if (digits == 0 || ++part > 3) return std::nullopt;
      digits = 0;
    } else if (c >= '0' && c <= '9') {
      if (++digits > 3) return std::nullopt;
      parts[part] = parts[part] * 10 + static_cast<unsigned>(c - '0');
      if (parts[part] > 255) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (part != 3 || digits == 0) return std::nullopt;
  const bool zero = (parts[0] | parts[1] | parts[2] | parts[3]) == 0;
  const bool broadcast = (parts[0] & parts[1] & parts[2] & parts[3]) == 255;
  if (zero || broadcast) return std::nullopt;
  char dotted[16];
  std::snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", parts[0], parts[1], parts[2], parts[3]);
  return std::string(dotted);
}

std::optional<ConnectChoice> ChoiceForConnect(bool localChecked, const std::string& remoteText) {
  if (localChecked) return ConnectChoice{ConnectChoice::Kind::Local, kLoopbackText};
  const auto address = CheckRemoteAddress(remoteText);
  if (!address) return std::nullopt;
  if (*address == kLoopbackText) return ConnectChoice{ConnectChoice::Kind::Local, *address};
  return ConnectChoice{ConnectChoice::Kind::Remote, *address};
}

std::vector<std::string> ServerListTexts(const std::vector<DiscoveredServer>& servers) {
  std::vector<std::string> texts;
  for (const DiscoveredServer& s : servers) {
    char dotted[16];
    std::snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", s.address[0], s.address[1], s.address[2], s.address[3]);
    texts.emplace_back(dotted);
  }
  return texts;
}

}  // namespace qo::view
