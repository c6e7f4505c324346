/*
 * Writes timestamped lines to log files in one directory and keeps a list of failed commands in
 * memory until it is saved or copied out. ReadLogConfig sets the two switches from an INI file in
 * directory_, so SetDirectory has to come first when the executable's own directory is not wanted.
 * The file appends test their switch and share Append, which writes under fileMutex_, while the
 * error list has its own errMutex_ and takes entries whatever the switches say.
 */
#include "api_log.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>

namespace qo::api {

namespace {

constexpr const char* kConfigFile = "QoAPILogConfig.ini";
constexpr const char* kApiLogFile = "qo_api_log.txt";
constexpr const char* kTxLogFile = "qo_api_tx_log.txt";
constexpr const char* kRxLogFile = "qo_api_rx_log.txt";
constexpr const char* kConfigSection = "LogConfig";

std::string ExecutableDirectory() {
  char path[4096];
  // readlink writes no terminating NUL, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string text(path, static_cast<std::size_t>(n));
  const std::size_t slash = text.rfind('/');
  return slash == std::string::npos ? std::string{} : text.substr(0, slash + 1);
}

std::string Trim(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// An INI integer as the profile readers take it: the leading decimal digits, else 0.
int ParseIniInt(const std::string& value) { return static_cast<int>(std::strtol(value.c_str(), nullptr, 10)); }

// Reads one integer key of one section; 0 when missing.
int ReadIniInt(std::istream& in, const std::string& section, const std::string& key) {
  // The same stream is scanned once per key, and a scan that ran to the end leaves it failed;
  // without the clear the next seek and read would do nothing.
  in.clear();
  in.seekg(0);
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (!line.empty() && line.front() == '[') {
      inSection = line == "[" + section + "]";
      continue;
    }
    const std::size_t eq = line.find('=');
    // The first match wins: under [LogConfig], "SaveTxLog = 1" splits at '=' and gives 1, while
    // the same line in another section is skipped.
    if (inSection && eq != std::string::npos && Trim(line.substr(0, eq)) == key)
      return ParseIniInt(Trim(line.substr(eq + 1)));
  }
  return 0;
}

}  // namespace

LocalTime LocalTime::Now() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  ::localtime_r(&ts.tv_sec, &tm);
  auto u16 = [](long v) { return static_cast<std::uint16_t>(v); };
  // tm counts years from 1900 and months from 0; nanoseconds are cut to whole milliseconds, so
  // 42999999 gives 42.
  return LocalTime{u16(tm.tm_year + 1900), u16(tm.tm_mon + 1), u16(tm.tm_wday), u16(tm.tm_mday), u16(tm.tm_hour),
                   u16(tm.tm_min),         u16(tm.tm_sec),     u16(ts.tv_nsec / 1000000)};
}

ApiLog& ApiLog::Instance() {
  static ApiLog log;
  return log;
}

ApiLog::ApiLog() : directory_(ExecutableDirectory()) {}

void ApiLog::SetDirectory(std::string directory) {
  // An empty directory stays empty, and file names then resolve against the working directory.
  if (!directory.empty() && directory.back() != '/') directory.push_back('/');
  directory_ = std::move(directory);
}

void ApiLog::ReadLogConfig() {
  std::ifstream in(directory_ + kConfigFile);
  if (!in) return;
  // A directory we cannot write to keeps logging off.
  const bool writable = ::access(directory_.c_str(), W_OK) == 0;
  apiLogOn_ = writable && ReadIniInt(in, kConfigSection, "SaveAllLog") != 0;
  txLogOn_ = writable && ReadIniInt(in, kConfigSection, "SaveTxLog") != 0;
}

void ApiLog::DeleteLogFiles() {
  for (const char* file : {kApiLogFile, kTxLogFile, kRxLogFile}) std::remove((directory_ + file).c_str());
}

std::string ApiLog::FormatLogLine(const LocalTime& t, const std::string& text) {
  char stamp[32];
  // Gives 15 characters for ordinary times, as in "[09:05:07:042] "; even four five-digit values
  // need only 26 plus the NUL and fit.
  std::snprintf(stamp, sizeof stamp, "[%02u:%02u:%02u:%03u] ", t.hour, t.minute, t.second, t.millisecond);
  return stamp + text + "\n";
}

void ApiLog::Append(bool on, const char* file, const std::string& text) {
  if (!on || text.empty()) return;
  const std::string line = FormatLogLine(LocalTime::Now(), text);
  std::lock_guard lock(fileMutex_);
  // The file is opened and closed for each line, so no handle stays open between calls; if it
  // cannot be opened, the line is dropped without a report.
  if (std::FILE* f = std::fopen((directory_ + file).c_str(), "ab")) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
  }
}

void ApiLog::AppendApiLog(const std::string& text) { Append(ApiLogOn(), kApiLogFile, text); }
void ApiLog::AppendTxLog(const std::string& text) { Append(TxLogOn(), kTxLogFile, text); }

void ApiLog::AppendDebugErr(std::uint16_t cardType, std::uint16_t commandId, const char* text) {
  DebugErrEntry entry{LocalTime::Now(), cardType, commandId, text != nullptr ? text : ""};
  std::lock_guard lock(errMutex_);
  errors_.push_back(std::move(entry));
}

std::vector<DebugErrEntry> ApiLog::DebugErrEntries() const {
  std::lock_guard lock(errMutex_);
  return errors_;
}

bool ApiLog::SaveDebugErrLog(const std::string& path) const {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  std::lock_guard lock(errMutex_);
  for (const DebugErrEntry& e : errors_) {
    std::fprintf(f, "[%02d:%02d:%02d.%03d], CardType = %d, CommandID = 0x%04x, %s\n", e.time.hour, e.time.minute,
                 e.time.second, e.time.millisecond, e.cardType, e.commandId, e.text.c_str());
    std::fflush(f);
  }
  std::fclose(f);
  return true;
}

}  // namespace qo::api
