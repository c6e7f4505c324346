#include <cstring>

#include "qoapi_hardwarecheck.h"
#include "server_discovery.h"

extern "C" QOHC_EXPORT bool QoAPI_DiscoverServer(DiscoveryResult* result, uint32_t kinds) {
  if (result == nullptr) return false;
  std::memset(result, 0, sizeof *result);
  try {
    return qo::util::DiscoverServer(result, kinds, qo::util::DefaultDiscoveryConfig());
  } catch (...) {
    // Out of memory or threads: nothing found, the record stays zero.
    std::memset(result, 0, sizeof *result);
    return false;
  }
}
