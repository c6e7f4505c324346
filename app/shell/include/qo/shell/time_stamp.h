#pragma once
// Time stamps of the debug log.
#include <ctime>
#include <string>

namespace qo::shell {

// Mode non-zero: "hh:mm:ss.mmm" of the local time (callers bracket it in their own lines).
// Mode 0: "(MMDD hhmmss)" of the local time.
std::string GetTimeStampText(int mode);

// The same formats for a given local time, so that they can be checked.
std::string FormatTimeStamp(int mode, const std::tm& localTime, unsigned milliseconds);

}  // namespace qo::shell
