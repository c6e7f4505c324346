/*
 * Turns a local time into text in one of two forms: mode 0 gives month, day and time, as in "(0309
 * 142530)" for 9 March, and another mode gives the time with milliseconds, as in "14:25:30.007".
 */
#include "qo/shell/time_stamp.h"

#include <chrono>
#include <cstdio>

namespace qo::shell {

std::string FormatTimeStamp(int mode, const std::tm& localTime, unsigned milliseconds) {
  char text[32];
  if (mode != 0) {
    std::snprintf(text, sizeof text, "%02u:%02u:%02u.%03u", static_cast<unsigned>(localTime.tm_hour),
                  static_cast<unsigned>(localTime.tm_min), static_cast<unsigned>(localTime.tm_sec),
                  milliseconds % 1000U);
  } else {
    std::strftime(text, sizeof text, "(%m%d %H%M%S)", &localTime);
  }
  return text;
}

std::string GetTimeStampText(int mode) {
  // One clock reading supplies both the seconds and the milliseconds, so the two parts belong to
  // the same moment.
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  // Fills the caller's own struct, where localtime would share one buffer between threads.
  localtime_r(&seconds, &local);
  return FormatTimeStamp(mode, local, static_cast<unsigned>(ms));
}

}  // namespace qo::shell
