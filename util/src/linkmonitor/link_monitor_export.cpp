#include "link_monitor.h"
#include "qoapi_hardwarecheck.h"
#include "texts.h"

extern "C" QOHC_EXPORT void QoAPI_InvokeLumtrak(const char* text, int32_t value) {
  try {
    qo::util::NotifyLumtrak(qo::util::AnsiToText(text), value, qo::util::DefaultLinkMonitorConfig());
  } catch (...) {
    // Out of memory: the monitor is not told, as when it cannot be reached.
  }
}
