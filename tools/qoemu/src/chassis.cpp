#include "qoemu/chassis.h"

#include <algorithm>
#include <string>

#include "qo/wire/module_reports.h"

namespace qoemu {

namespace {
// The 64-port controllers sit at slot 18, every other one at slot 1.
bool SitsAtSlot18(std::uint8_t controllerCardType) {
  return controllerCardType == 48 || controllerCardType == 50 || controllerCardType == 129;
}
}  // namespace

std::vector<std::uint8_t> DefaultEeprom(std::uint8_t cardType, PortAddress port) {
  std::vector<std::uint8_t> image(qo::wire::report::EepromImageSize(cardType), 0);
  const std::string serial = "QOEMU-" + std::to_string(port.chassis) + "-" + std::to_string(port.slot);
  const std::string date = "202601010000";
  std::copy_n(serial.begin(), std::min<std::size_t>(serial.size(), 20), image.begin() + 76);
  std::copy(date.begin(), date.end(), image.begin() + 96);
  const std::uint8_t mac[] = {0x06, 0xD4, 0xB1, static_cast<std::uint8_t>(port.chassis), port.slot, 0};
  std::copy(std::begin(mac), std::end(mac), image.begin() + 128);
  return image;
}

ChassisConfig MakeChassis(std::uint16_t chassis, std::uint8_t controllerCardType, const std::vector<ModuleSpec>& modules) {
  ChassisConfig config;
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
