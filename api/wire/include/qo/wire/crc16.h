#pragma once
// CRC-16/XMODEM: polynomial 0x1021, initial value 0, no reflection, no final XOR.
// The device discovery datagram and the module EEPROM images carry it.
#include <cstddef>
#include <cstdint>

namespace qo::wire {

std::uint16_t CalcCRC16(const std::uint8_t* data, std::size_t length);

}  // namespace qo::wire
