/*
 * Writes a capture file: Open creates it with a 24-byte file header, and each Write appends a
 * 16-byte record header and the frame's bytes. Open notes the wall clock to go with the caller's
 * clock, and Write turns the caller's times into wall-clock stamps from that pair. There is no
 * lock here, so callers must keep calls to Write from overlapping.
 */
#include "pcap_writer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "qo/wire/byte_order.h"

namespace qoemu {

namespace {

constexpr std::uint32_t kMagic = 0xA1B2C3D4;  // microsecond time stamps
constexpr std::uint16_t kVersionMajor = 2;
constexpr std::uint16_t kVersionMinor = 4;
constexpr std::uint32_t kSnapLength = 65535;
constexpr std::uint32_t kLinkTypeEthernet = 1;

}  // namespace

std::unique_ptr<PcapWriter> PcapWriter::Open(const std::string& path, std::uint64_t modelNowMs, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    if (error) *error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  // Every field little-endian, which the magic number tells readers.
  std::uint8_t header[24];
  qo::wire::PutU32LE(header, kMagic);
  qo::wire::PutU16LE(header + 4, kVersionMajor);
  qo::wire::PutU16LE(header + 6, kVersionMinor);
  qo::wire::PutU32LE(header + 8, 0);   // time zone
  qo::wire::PutU32LE(header + 12, 0);  // accuracy
  qo::wire::PutU32LE(header + 16, kSnapLength);
  qo::wire::PutU32LE(header + 20, kLinkTypeEthernet);
  // The flush brings out a write error now, while Open can still report it.
  if (std::fwrite(header, sizeof header, 1, file) != 1 || std::fflush(file) != 0) {
    if (error) *error = path + ": cannot write";
    std::fclose(file);
    return nullptr;
  }
  const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  // The constructor is private, which rules out make_unique. From here the writer owns the file
  // and closes it.
  return std::unique_ptr<PcapWriter>(new PcapWriter(file, static_cast<std::uint64_t>(wall.count()), modelNowMs));
}

PcapWriter::~PcapWriter() { std::fclose(file_); }

void PcapWriter::Write(std::uint64_t modelMs, std::span<const std::uint8_t> frame) {
  // With a start of 5000, model time 5250 gives 250000 us after the opening. The min keeps an
  // earlier time from wrapping below zero: 4000 gives the opening time itself.
  const std::uint64_t us = wall_start_us_ + (modelMs - std::min(modelMs, model_start_ms_)) * 1000;
  const auto stored = static_cast<std::uint32_t>(std::min<std::size_t>(frame.size(), kSnapLength));
  std::uint8_t record[16];
  qo::wire::PutU32LE(record, static_cast<std::uint32_t>(us / 1000000));
  qo::wire::PutU32LE(record + 4, static_cast<std::uint32_t>(us % 1000000));
  qo::wire::PutU32LE(record + 8, stored);
  // The length before the cut, by which readers can tell that a frame above 65535 bytes is
  // incomplete.
  qo::wire::PutU32LE(record + 12, static_cast<std::uint32_t>(frame.size()));
  std::fwrite(record, sizeof record, 1, file_);
  std::fwrite(frame.data(), 1, stored, file_);
  std::fflush(file_);
}

}  // namespace qoemu
