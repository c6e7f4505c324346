#pragma once
// The hardware calls the view makes itself (the engine has its own). Each returns the
// library's result; the view logs its low 16 bits and acts on the answers that come back
// through the receive callback.
#include <cstdint>

#include "view/port_config_record.h"

namespace qo::view {

class ViewHardware {
 public:
  virtual ~ViewHardware() = default;
  virtual std::uint32_t LinkStatus(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) = 0;
  virtual std::uint32_t PortConfig(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                   const PortConfigRecord& record) = 0;
};

}  // namespace qo::view
