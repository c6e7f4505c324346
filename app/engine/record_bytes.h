#pragma once
// Writes a library record by byte offsets, as the records' tables give them: descriptor
// fields in host order, frame headers big-endian. Every write is checked against the record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "state/port_address.h"

namespace qo::engine {

class RecordBytes {
 public:
  template <class Record>
  explicit RecordBytes(Record& record) : bytes_(reinterpret_cast<std::uint8_t*>(&record)), size_(sizeof record) {}

  void Fill(std::size_t offset, std::size_t length, std::uint8_t value) { std::memset(At(offset, length), value, length); }
  void U8(std::size_t offset, std::uint8_t value) { *At(offset, 1) = value; }
  template <class Value>
  void Host(std::size_t offset, Value value) {
    std::memcpy(At(offset, sizeof value), &value, sizeof value);
  }
  void U16(std::size_t offset, std::uint16_t value) { Host(offset, value); }
  void U32(std::size_t offset, std::uint32_t value) { Host(offset, value); }
  void U64(std::size_t offset, std::uint64_t value) { Host(offset, value); }
  void BigEndian16(std::size_t offset, std::uint16_t value) {
    std::uint8_t* p = At(offset, 2);
    p[0] = static_cast<std::uint8_t>(value >> 8);
    p[1] = static_cast<std::uint8_t>(value);
  }
  void Copy(std::size_t offset, const void* source, std::size_t length) {
    std::memcpy(At(offset, length), source, length);
  }
  // The port address that begins every record: 16-bit chassis, slot, port.
  void Address(std::size_t offset, const view::PortAddress& port) {
    U16(offset, port.chassis);
    U8(offset + 2, port.slot);
    U8(offset + 3, port.port);
  }
  std::uint8_t* At(std::size_t offset, std::size_t length) {
    if (offset + length > size_) std::abort();  // an offset outside the record is a bug here
    return bytes_ + offset;
  }

 private:
  std::uint8_t* bytes_;
  std::size_t size_;
};

}  // namespace qo::engine
