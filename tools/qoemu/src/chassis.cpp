/*
 * Lays out a chassis' ports in a fixed order: the controller first, then each module's ports in
 * the order given, numbered from 1. Only address and card type are set; everything else keeps the
 * defaults of PortConfig and ChassisConfig.
 */
#include "qoemu/chassis.h"

namespace qoemu {

namespace {
// The 64-port controllers sit at slot 18, every other one at slot 1.
bool SitsAtSlot18(std::uint8_t controllerCardType) {
  return controllerCardType == 48 || controllerCardType == 50 || controllerCardType == 129;
}
}  // namespace

ChassisConfig MakeChassis(std::uint16_t chassis, std::uint8_t controllerCardType, const std::vector<ModuleSpec>& modules) {
  ChassisConfig config;
  // Card type 0 means a chassis without a controller port.
  if (controllerCardType != 0) {
    PortConfig controller;
    controller.address = PortAddress{chassis, static_cast<std::uint8_t>(SitsAtSlot18(controllerCardType) ? 18 : 1), 1};
    controller.card_type = controllerCardType;
    config.ports.push_back(controller);
  }
  for (const auto& m : modules) {
    for (std::uint8_t p = 1; p <= m.port_count; ++p) {
      PortConfig port;
      port.address = PortAddress{chassis, m.slot, p};
      port.card_type = m.card_type;
      config.ports.push_back(port);
    }
  }
  return config;
}

}  // namespace qoemu
