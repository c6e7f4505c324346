/*
 * Builds single port records for other tests, each unlocked, valid and on chassis 1 unless the
 * caller says otherwise; the fields not set here keep the record's defaults.
 */
#pragma once
// Chassis ports for the reservation and remapping tests.
#include <cstdint>
#include <vector>

#include "qo/model/port_info.h"

namespace qo::ports::test {

inline model::PortInfo_T Port(std::uint8_t slot, std::uint8_t port, std::uint16_t cardType,
                              std::uint8_t locked = 0, std::uint8_t valid = 1, std::uint16_t chassis = 1) {
  model::PortInfo_T p;
  p.Chassis_ID = chassis;
  p.Board_ID = slot;
  p.Port_ID = port;
  p.Cardtype = cardType;
  p.PortLocked = locked;
  p.isvalidver = valid;
  return p;
}

}  // namespace qo::ports::test
