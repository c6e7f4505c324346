// Header encoding against a plain 24-byte copy, the baseline of the same work.
#include <benchmark/benchmark.h>

#include <cstring>

#include "qo/wire/protocol.h"

namespace {

void BM_CopyBaseline(benchmark::State& state) {
  std::uint8_t source[qo::wire::kHeaderSize] = {1, 2, 3};
  std::uint8_t out[qo::wire::kHeaderSize];
  for (auto _ : state) {
    std::memcpy(out, source, sizeof out);
    // Together with the clobber below, this makes the compiler treat the buffer as read, so the
    // copy can't be dropped.
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyBaseline);

void BM_EncodeHeader(benchmark::State& state) {
  qo::wire::PacketHeader h;
  h.cmd = 0x0004;
  h.chassis = 1;
  h.slot = 2;
  h.port = 3;
  std::uint8_t out[qo::wire::kHeaderSize];
  for (auto _ : state) {
    // Changes the input on every pass, so that the encoding can't be computed once and reused.
    h.seq++;
    qo::wire::EncodeHeader(h, out);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EncodeHeader);

}  // namespace
