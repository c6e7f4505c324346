// Arbitrary byte streams through the stream splitter and the receive dispatcher, as a
// misbehaving server would send them. The first byte picks how the stream is cut into chunks.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core_state.h"
#include "dispatcher.h"
#include "stream_splitter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    qo::api::SetWarningStream(std::fopen("/dev/null", "w"));
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;
  const std::size_t chunk = 1 + data[0] * 67u;
  ++data;
  --size;
  // Made once; each input starts from a fresh stream and an empty table.
  static qo::api::CoreState core;
  static qo::api::StreamSplitter splitter;
  splitter.Reset();
  core.tableReceived = false;
  core.connected = (size & 1) != 0;
  for (std::size_t at = 0; at < size; at += chunk) {
    const std::size_t n = size - at < chunk ? size - at : chunk;
    splitter.Feed(data + at, n, [](qo::api::RxSlot& slot) {
      qo::api::DispatchRxPacket(core, slot);
      if (slot.length > slot.bytes.size()) __builtin_trap();
    });
  }
  return 0;
}
