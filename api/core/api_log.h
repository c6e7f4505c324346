#pragma once
// The optional API and tx logs beside the host program, switched by "QoAPILogConfig.ini",
// and the in-memory error list of failed commands.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace qo::api {

inline constexpr const char* kCardTypeError = "CardType Error";
inline constexpr const char* kNoLockError = "No Lock Error";
inline constexpr const char* kNoAckError = "No ACK Error";
inline constexpr const char* kSendPacketError = "Send Packet Error";

struct LocalTime {
  std::uint16_t year, month, dayOfWeek, day, hour, minute, second, millisecond;
  static LocalTime Now();
};

struct DebugErrEntry {
  LocalTime time;
  std::uint16_t cardType;
  std::uint16_t commandId;
  std::string text;
};

class ApiLog {
 public:
  static ApiLog& Instance();

  // The directory of the host program's executable, with a trailing slash.
  const std::string& Directory() const { return directory_; }
  void SetDirectory(std::string directory);

  // Reads the switches when the INI file exists; otherwise they keep their values.
  void ReadLogConfig();
  void DeleteLogFiles();
  bool ApiLogOn() const { return apiLogOn_.load(std::memory_order_relaxed); }
  bool TxLogOn() const { return txLogOn_.load(std::memory_order_relaxed); }
  void AppendApiLog(const std::string& text);
  void AppendTxLog(const std::string& text);

  void AppendDebugErr(std::uint16_t cardType, std::uint16_t commandId, const char* text);
  std::vector<DebugErrEntry> DebugErrEntries() const;
  // Writes the error list to `path`, emptying the file first; false when it cannot be opened.
  bool SaveDebugErrLog(const std::string& path) const;

  // "[hh:mm:ss:mmm] text\n"
  static std::string FormatLogLine(const LocalTime& t, const std::string& text);

 private:
  ApiLog();
  void Append(bool on, const char* file, const std::string& text);

  std::string directory_;
  std::atomic<bool> apiLogOn_{false};
  std::atomic<bool> txLogOn_{false};
  std::mutex fileMutex_;
  mutable std::mutex errMutex_;
  std::vector<DebugErrEntry> errors_;
};

}  // namespace qo::api
