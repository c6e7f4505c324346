// Untrusted inputs of the utility library: discovery answers from the network and texts
// from files and device fields.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addresses.h"
#include "numbers.h"
#include "qo/wire/discovery.h"
#include "texts.h"

// Runs each parser and formatter once on the same bytes with results discarded, so only a crash or
// a sanitizer report fails an input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)qo::wire::IsQoServerReply(data, size);
  (void)qo::wire::IsTolvikReply(data, size);
  (void)qo::wire::IsDeviceReply(data, size);

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)qo::util::ParseIPv4Text(text);
  (void)qo::util::ParseHexText(text);
  std::vector<std::string> pieces;
  qo::util::SplitString(text, pieces, '.');

  std::uint8_t field[16];
  qo::util::CopyTextToOemField(text, field, sizeof field);
  qo::util::ToOemText(field, sizeof field, text);
  // The length parameter has 16 bits, so longer inputs are clamped: a bare cast would turn 65536
  // into 0.
  const auto length = static_cast<std::uint16_t>(size > 0xFFFF ? 0xFFFF : size);
  // Both bounds come from the input, so they can be reversed or lie past the end: bytes {9, 2}
  // give first 9, last 2, length 2.
  const std::uint16_t first = size > 0 ? data[0] : 0;
  const std::uint16_t last = size > 1 ? data[1] : 0;
  (void)qo::util::BytesToText(data, length, first, last);
  (void)qo::util::BufferToText(data, static_cast<std::int32_t>(length));
  return 0;
}
