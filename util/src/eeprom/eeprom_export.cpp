/*
 * Exposes three C entry points, of which only QoAPI_ParseEEPROMData does work: it hands record and
 * image to ParseModuleInfo and turns an exception into 0.
 */
#include "module_info.h"
#include "qoapi_hardwarecheck.h"

extern "C" QOHC_EXPORT uint16_t QoAPI_ParseEEPROMData(ModuleInfoRecord* info, const uint8_t* image, uint8_t, uint16_t,
                                                      uint8_t, uint8_t, uint16_t, uint8_t, uint8_t) {
  try {
    return qo::util::ParseModuleInfo(info, image);
  } catch (...) {
    return 0;
  }
}

extern "C" QOHC_EXPORT uint16_t QoAPI_GenerateEEPROM(void) { return 0; }

extern "C" QOHC_EXPORT uint16_t QoAPI_ParseEEPROM(const void*, const void*) { return 0; }
