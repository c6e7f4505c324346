// Exported calls of the error log.
#include "api_log.h"
#include "qoapi.h"

extern "C" {

QOAPI_EXPORT int Qo_SYS_SaveDebugErrLog(void) {
  return qo::api::ApiLog::Instance().SaveDebugErrLog("DebugLog.txt") ? 1 : 0;
}

QOAPI_EXPORT int Qo_SYS_SaveAndClearDebugLog(void) { return 1; }

}
