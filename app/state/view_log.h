#pragma once
// The debug log as the view writes to it. The program's log plugs in through ViewLog; tests
// capture the lines. Messages are written exactly as formatted (no line is added).
#include <cstdarg>
#include <string>
#include <string_view>

namespace qo::view {

class ViewLog {
 public:
  virtual ~ViewLog() = default;
  virtual void Write(std::string_view text) = 0;
  // A line that starts with the log's time stamp.
  virtual void WriteStamped(std::string_view text) { Write(text); }
  // False while nobody reads the log: LogPrintf then formats nothing.
  virtual bool Enabled() const { return true; }
};

// A log that drops everything.
class NullViewLog final : public ViewLog {
 public:
  void Write(std::string_view) override {}
};

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatTextV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
void LogPrintf(ViewLog& log, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogPrintfStamped(ViewLog& log, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Bytes as "%02X " with "\n" before every 16th and " " before every other 8th byte,
// counted from the first byte given.
std::string HexDump(std::string_view bytes);

}  // namespace qo::view
