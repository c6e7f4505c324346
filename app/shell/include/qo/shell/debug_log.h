#pragma once
// The program's debug log. All code traces its work through LogPrintf, LogWrite and
// LogWriteTime (or writes to g_LogStream with the stream operators). While the debug console
// is closed every call costs one flag test and the text goes nowhere; once the console is
// open (the hidden key) everything written appears there. Safe to call from any thread: each
// call writes under one lock, so a call's text is never torn by another thread's.
#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string_view>

namespace qo::shell {

// Receives the console's text. Called under the log's lock, from any thread.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Append(std::string_view text) = 0;
  virtual void Flush() {}
};

// The log object: an output stream whose buffer is the console while it is open and the
// null device otherwise.
class ConStream : public std::ostream {
 public:
  // Creates the console when it is opened; the default writes to standard error.
  using ConsoleFactory = std::function<std::unique_ptr<LogSink>()>;

  // Longest text one LogPrintf writes; a longer result is cut.
  static constexpr std::size_t kMaxFormattedChars = 1023;

  ConStream();
  ~ConStream() override;
  ConStream(const ConStream&) = delete;
  ConStream& operator=(const ConStream&) = delete;

  void SetConsoleFactory(ConsoleFactory factory);
  // No effect when a console is open. Call on the GUI thread.
  void OpenConsole();
  // No effect when none is open. Call on the GUI thread.
  void CloseConsole();
  bool IsLogging() const { return logging_.load(std::memory_order_acquire); }

  int Printf(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
  int Write(const char* text, const char* prefix, bool lineEnd);
  int WriteTime(const char* text, bool lineEnd);

 private:
  // The stream's buffer: unbuffered, forwards to the console under the lock, drops otherwise.
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(ConStream& owner) : owner_(owner) {}

   protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

   private:
    ConStream& owner_;
  };

  void AppendLocked(std::string_view text);

  std::atomic<bool> logging_{false};
  std::mutex mutex_;
  std::unique_ptr<LogSink> console_;
  ConsoleFactory factory_;
  Buffer buffer_{*this};
  char formatBuffer_[kMaxFormattedChars + 1] = {};
};

// The one log stream of the program, alive for the whole run.
ConStream& LogStream();
extern ConStream& g_LogStream;

// Formats like printf (UTF-8) and writes the result, cut to 1023 characters; no line end is
// added. Returns 1 when written, 0 when the console is closed (nothing is formatted then).
int LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes prefix, text and, when lineEnd, a line end. A null text or prefix, or both empty,
// writes a line end only. Returns 1 when written, 0 when the console is closed.
int LogWrite(const char* text, const char* prefix, bool lineEnd);
// Writes the time stamp "(MMDD hhmmss)", a blank, the text (when not null) and, when lineEnd,
// a line end followed by a flush. Returns 1 when written, 0 when the console is closed.
int LogWriteTime(const char* text, bool lineEnd);

}  // namespace qo::shell
