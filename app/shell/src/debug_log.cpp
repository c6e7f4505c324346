/*
 * Sends log text from the stream operators and the Log functions to a single console sink, which a
 * replaceable factory builds on demand. Writers first test the logging flag, so that a closed
 * console costs no lock, then take the mutex and look at the console again, because it may have
 * been closed in between. The same mutex guards the format buffer and keeps the parts of one
 * message together.
 */
#include "qo/shell/debug_log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "qo/shell/time_stamp.h"

namespace qo::shell {
namespace {

class StandardErrorSink : public LogSink {
 public:
  void Append(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), stderr); }
  void Flush() override { std::fflush(stderr); }
};

// A cut can fall inside a multi-byte UTF-8 character; drop the partial character so that the
// console never shows a broken one.
std::size_t WholeCharacterLength(const char* text, std::size_t length) {
  // Steps back over UTF-8 continuation bytes to the lead byte and compares the bytes present with
  // the bytes it calls for. With length 5 and a two-byte lead in the last place, 1 of 2 bytes is
  // there, so the result is 4.
  std::size_t start = length;
  while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0U) == 0x80U) --start;
  if (start == 0) return length;
  const auto lead = static_cast<unsigned char>(text[start - 1]);
  std::size_t need = 1;
  if ((lead & 0xE0U) == 0xC0U) need = 2;
  else if ((lead & 0xF0U) == 0xE0U) need = 3;
  else if ((lead & 0xF8U) == 0xF0U) need = 4;
  return length - (start - 1) >= need ? length : start - 1;
}

}  // namespace

ConStream::ConStream() : std::ostream(nullptr) {
  // The stream base is constructed before buffer_, so the buffer can only be attached here;
  // rdbuf() also clears the error state left by the null buffer.
  rdbuf(&buffer_);
  factory_ = [] { return std::make_unique<StandardErrorSink>(); };
}

ConStream::~ConStream() {
  std::lock_guard lock(mutex_);
  logging_.store(false, std::memory_order_release);
  console_.reset();
}

void ConStream::SetConsoleFactory(ConsoleFactory factory) {
  std::lock_guard lock(mutex_);
  factory_ = std::move(factory);
}

void ConStream::OpenConsole() {
  ConsoleFactory factory;
  {
    std::lock_guard lock(mutex_);
    if (console_ || !factory_) return;
    factory = factory_;
  }
  // The console (a window) is built outside the lock, so that a worker that logs meanwhile
  // is not held up by its construction.
  std::unique_ptr<LogSink> console = factory();
  std::lock_guard lock(mutex_);
  // Another thread may have opened a console while the factory ran. The first one wins, and the
  // surplus one is destroyed after the lock is released.
  if (console_ || !console) return;
  console_ = std::move(console);
  logging_.store(true, std::memory_order_release);
}

void ConStream::CloseConsole() {
  // Declared outside the locked block so that the sink is destroyed after the mutex is free; a
  // sink that logs while it closes would otherwise wait for its own thread.
  std::unique_ptr<LogSink> closed;
  {
    std::lock_guard lock(mutex_);
    logging_.store(false, std::memory_order_release);
    closed = std::move(console_);
  }
}

void ConStream::AppendLocked(std::string_view text) {
  if (console_ && !text.empty()) console_->Append(text);
}

int ConStream::Printf(const char* format, va_list args) {
  if (!IsLogging()) return 0;
  std::lock_guard lock(mutex_);
  if (!console_) return 0;
  formatBuffer_[0] = '\0';
  const int wanted = std::vsnprintf(formatBuffer_, sizeof formatBuffer_, format, args);
  if (wanted < 0) return 0;
  std::size_t length = static_cast<std::size_t>(wanted);
  // vsnprintf returns the length the whole text would have had, not what fitted, so a long message
  // is cut here.
  if (length > kMaxFormattedChars) length = WholeCharacterLength(formatBuffer_, kMaxFormattedChars);
  AppendLocked(std::string_view(formatBuffer_, length));
  return 1;
}

int ConStream::Write(const char* text, const char* prefix, bool lineEnd) {
  if (!IsLogging()) return 0;
  std::lock_guard lock(mutex_);
  if (!console_) return 0;
  // A null text or prefix, or two empty strings, gives a bare line break even when lineEnd is
  // false.
  if (text == nullptr || prefix == nullptr || (*text == '\0' && *prefix == '\0')) {
    AppendLocked("\n");
    return 1;
  }
  AppendLocked(prefix);
  AppendLocked(text);
  if (lineEnd) AppendLocked("\n");
  return 1;
}

int ConStream::WriteTime(const char* text, bool lineEnd) {
  if (!IsLogging()) return 0;
  // The stamp is taken before the lock, so time spent waiting for another writer does not alter
  // it.
  const std::string stamp = GetTimeStampText(0) + " ";
  std::lock_guard lock(mutex_);
  if (!console_) return 0;
  AppendLocked(stamp);
  if (text != nullptr) AppendLocked(text);
  if (lineEnd) {
    AppendLocked("\n");
    console_->Flush();
  }
  return 1;
}

ConStream::Buffer::int_type ConStream::Buffer::overflow(int_type ch) {
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  const char c = traits_type::to_char_type(ch);
  xsputn(&c, 1);
  return ch;
}

std::streamsize ConStream::Buffer::xsputn(const char* text, std::streamsize count) {
  // Reporting all characters as written keeps the stream free of error bits, so it works as soon
  // as a console opens.
  if (!owner_.IsLogging()) return count;
  std::lock_guard lock(owner_.mutex_);
  owner_.AppendLocked(std::string_view(text, static_cast<std::size_t>(count)));
  return count;
}

int ConStream::Buffer::sync() {
  if (!owner_.IsLogging()) return 0;
  std::lock_guard lock(owner_.mutex_);
  if (owner_.console_) owner_.console_->Flush();
  return 0;
}

ConStream& LogStream() {
  // Built on first use, so static initialisers elsewhere can log through LogStream() before
  // g_LogStream is bound.
  static ConStream stream;
  return stream;
}

ConStream& g_LogStream = LogStream();

int LogPrintf(const char* format, ...) {
  ConStream& stream = LogStream();
  if (!stream.IsLogging()) return 0;
  va_list args;
  va_start(args, format);
  const int written = stream.Printf(format, args);
  va_end(args);
  return written;
}

int LogWrite(const char* text, const char* prefix, bool lineEnd) { return LogStream().Write(text, prefix, lineEnd); }

int LogWriteTime(const char* text, bool lineEnd) { return LogStream().WriteTime(text, lineEnd); }

}  // namespace qo::shell
