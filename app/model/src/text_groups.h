#pragma once
// Shared steps of the forgiving address-text repairs.
#include <string>
#include <string_view>
#include <vector>

namespace qo::model::detail {

enum class Keep { First, Last };

// Brings a group to exactly width characters: a longer one keeps its first or last
// characters, a shorter one gets '0' in front.
inline std::string FitGroup(std::string_view group, std::size_t width, Keep keep) {
  if (group.size() > width) {
    return std::string(keep == Keep::First ? group.substr(0, width) : group.substr(group.size() - width));
  }
  return std::string(width - group.size(), '0') + std::string(group);
}

inline std::vector<std::string> SplitGroups(const std::string& text, char separator) {
  std::vector<std::string> groups;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string::npos) {
      groups.push_back(text.substr(start));
      return groups;
    }
    groups.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// Every character outside allowed becomes '0', one for one.
inline void ReplaceOutside(std::string& text, std::string_view allowed) {
  for (char& c : text) {
    if (allowed.find(c) == std::string_view::npos) c = '0';
  }
}

// Repair shared by the dotted IPv4 and dashed MAC texts: the last group is fitted keeping
// its first characters; leading groups are dropped or empty ones added until there are
// separators; each leading group is fitted keeping its last characters; separators go.
inline std::string RepairSeparatedText(const std::string& text, char separator, std::size_t separators,
                                       std::size_t width) {
  std::vector<std::string> groups = SplitGroups(text, separator);
  groups.back() = FitGroup(groups.back(), width, Keep::First);
  while (groups.size() > separators + 1) groups.erase(groups.begin());
  while (groups.size() < separators + 1) groups.insert(groups.begin(), std::string());
  std::string result;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    result += i + 1 < groups.size() ? FitGroup(groups[i], width, Keep::Last) : groups[i];
  }
  return result;
}

// Text without separators: padded in front with '0' or cut to its last width characters.
inline std::string FitDigits(const std::string& text, std::size_t width) {
  return FitGroup(text, width, Keep::Last);
}

}  // namespace qo::model::detail
