#include "view/qt/qoapi_view_hardware.h"

#include <cstring>

#include "qoapi.h"

namespace qo::view {

static_assert(sizeof(KdModule_PORTCONFIG_T) == kPortConfigRecordSize);

std::uint32_t QoApiViewHardware::LinkStatus(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  return Qo_KdModule_LinkStatus(chassis, slot, port);
}

std::uint32_t QoApiViewHardware::PortConfig(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                            const PortConfigRecord& record) {
  KdModule_PORTCONFIG_T config;
  std::memcpy(&config, record.data(), sizeof config);
  return Qo_KdModule_PortConfig(chassis, slot, port, config);
}

}  // namespace qo::view
