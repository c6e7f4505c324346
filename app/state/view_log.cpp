/*
 * Formats printf-style text for a ViewLog and renders bytes as hex. Both log functions ask Enabled
 * first, then pass through Emit, which builds the whole string before choosing the plain or
 * stamped write.
 */
#include "state/view_log.h"

#include <cstdio>

namespace qo::view {

std::string FormatTextV(const char* format, va_list args) {
  // Measuring uses up an argument list, so it runs on a copy and leaves args for the real pass.
  va_list copy;
  va_copy(copy, args);
  const int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (needed <= 0) return {};
  std::string text(static_cast<std::size_t>(needed), '\0');
  // The extra byte is the terminator, which lands on the string's own closing null.
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatTextV(format, args);
  va_end(args);
  return text;
}

namespace {

void Emit(ViewLog& log, bool stamped, const char* format, va_list args) __attribute__((format(printf, 3, 0)));
void Emit(ViewLog& log, bool stamped, const char* format, va_list args) {
  const std::string text = FormatTextV(format, args);
  if (stamped) {
    log.WriteStamped(text);
  } else {
    log.Write(text);
  }
}

}  // namespace

void LogPrintf(ViewLog& log, const char* format, ...) {
  if (!log.Enabled()) return;
  va_list args;
  va_start(args, format);
  Emit(log, false, format, args);
  va_end(args);
}

void LogPrintfStamped(ViewLog& log, const char* format, ...) {
  if (!log.Enabled()) return;
  va_list args;
  va_start(args, format);
  Emit(log, true, format, args);
  va_end(args);
}

std::string HexDump(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3 + bytes.size() / 8 + 1);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Byte 8 gets an extra space, byte 16 only a newline, byte 24 a space again.
    if (i != 0 && i % 16 == 0) {
      out += '\n';
    } else if (i != 0 && i % 8 == 0) {
      out += ' ';
    }
    // Plain char may be signed; a negative value would index outside kDigits.
    const auto b = static_cast<unsigned char>(bytes[i]);
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
    out += ' ';
  }
  return out;
}

}  // namespace qo::view
