#pragma once
// A classic pcap file of Ethernet frames, readable by the usual capture tools.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

namespace qoemu {

class PcapWriter {
 public:
  // Creates (or empties) the file and writes its header; nothing when it cannot be written.
  // Frame times are `modelNowMs` of the caller's clock, told apart from the wall clock's now.
  static std::unique_ptr<PcapWriter> Open(const std::string& path, std::uint64_t modelNowMs, std::string* error);
  ~PcapWriter();
  PcapWriter(const PcapWriter&) = delete;
  PcapWriter& operator=(const PcapWriter&) = delete;

  // One frame seen at `modelMs`; flushed at once, so that a running capture can be read.
  void Write(std::uint64_t modelMs, std::span<const std::uint8_t> frame);

 private:
  PcapWriter(std::FILE* file, std::uint64_t wallStartUs, std::uint64_t modelStartMs)
      : file_(file), wall_start_us_(wallStartUs), model_start_ms_(modelStartMs) {}

  std::FILE* file_;
  std::uint64_t wall_start_us_;
  std::uint64_t model_start_ms_;
};

}  // namespace qoemu
