/*
 * Builds the port configuration by filling the record with 0xFF and then overwriting selected
 * fields; the fill must come first.
 */
#include "state/port_config_record.h"

#include <cstring>

namespace qo::view {
namespace {

constexpr std::size_t kFirstWordField = 12;  // ten 16-bit fields from here
constexpr std::size_t kLongField = 32;

struct WordSetting {
  int field;  // 1-based among the ten 16-bit fields
  std::uint16_t value;
};

constexpr WordSetting kFixedWords[] = {{1, 1}, {2, 0}, {3, 1}, {4, 0}, {6, 1}};
constexpr int kMdiXField = 10;
constexpr std::uint32_t kLongValue = 0x7FFFFFFF;

template <typename T>
void PutHost(PortConfigRecord& record, std::size_t at, T value) {
  // The size of T decides how many bytes are written, so the argument's type must have the field's
  // width. Copying bytes also avoids any alignment demand.
  std::memcpy(record.data() + at, &value, sizeof value);
}

// Field 1 is at byte 12 and field 10 at 12 + 2 * 9 = 30, ending where kLongField starts.
std::size_t WordOffset(int field) { return kFirstWordField + 2 * static_cast<std::size_t>(field - 1); }

}  // namespace

PortConfigRecord BuildReservedPortConfig(const PortAddress& port, std::uint16_t mdiX) {
  PortConfigRecord record;
  record.fill(0xFF);
  PutHost(record, 0, port.chassis);
  record[2] = port.slot;
  record[3] = port.port;
  for (const WordSetting& w : kFixedWords) PutHost(record, WordOffset(w.field), w.value);
  PutHost(record, WordOffset(kMdiXField), mdiX);
  PutHost(record, kLongField, kLongValue);
  return record;
}

}  // namespace qo::view
