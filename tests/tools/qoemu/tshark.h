#pragma once
// Reading a capture file back with tshark, where it is installed.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace qoemu::test {

// tshark's path on PATH; empty when it is not installed.
inline std::string FindTshark() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = dir + "/tshark";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// The lines tshark prints for `arguments` about the file.
inline std::vector<std::string> Tshark(const std::string& tshark, const std::string& file, const std::string& arguments) {
  const std::string command = "'" + tshark + "' -r '" + file + "' " + arguments + " 2>/dev/null";
  std::vector<std::string> lines;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return lines;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    lines.push_back(text);
  }
  ::pclose(pipe);
  return lines;
}

// A line of "-T fields" output cut at its tabs, with at least `count` fields.
inline std::vector<std::string> TsharkFields(const std::string& line, std::size_t count) {
  std::vector<std::string> fields;
  std::istringstream split(line);
  for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
  if (fields.size() < count) fields.resize(count);
  return fields;
}

// True when no expert message of the line's comma-separated severities is an error
// (severity 0x800000 and above).
inline bool NoExpertError(const std::string& severities) {
  std::istringstream values(severities);
  for (std::string value; std::getline(values, value, ',');) {
    if (!value.empty() && std::stoul(value, nullptr, 0) >= 0x800000ul) return false;
  }
  return true;
}

}  // namespace qoemu::test
