/*
 * Gives the connect dialog a C entry point, supplying network discovery and the language file's
 * path and turning any exception into -1.
 */
#include <cstring>

#include "connect_dialog.h"
#include "host.h"
#include "qoapi_hardwarecheck.h"
#include "server_discovery.h"

extern "C" QOHC_EXPORT int32_t QoAPI_ShowConnectDlg(DiscoveryResult* result, uint32_t kinds, int32_t language,
                                                    uint8_t showDemo) {
  auto discover = [](DiscoveryResult& found, std::uint32_t wanted) {
    try {
      // The configuration is built anew for each run, so a changed network address is picked up at
      // the next refresh.
      qo::util::DiscoverServer(&found, wanted, qo::util::DefaultDiscoveryConfig());
    } catch (...) {
      // Out of memory or threads: nothing found this time.
      std::memset(&found, 0, sizeof found);
    }
  };
  try {
    return qo::util::RunConnectDialog(result, kinds, language, showDemo != 0, discover,
                                      qo::util::GetModuleDirectory() + qo::util::kLanguageFileName);
  } catch (...) {
    return -1;
  }
}
