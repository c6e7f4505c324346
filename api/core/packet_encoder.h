#pragma once
// A small table-driven encoder from by-value command records to packet bytes. Each row
// copies one run of fields from a record offset to a packet offset: big-endian words of
// 16, 32 or 64 bits (read from the record in host order), a little-endian word of 32 bits,
// raw bytes, a fill byte, or the end marker 0xEEFF (wire bytes FF EE).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qo::api {

enum class FieldKind : std::uint8_t { kBe16, kBe32, kBe64, kLe32, kRaw, kFill, kMark };

struct FieldCopy {
  std::uint16_t source;  // record offset (fill: the fill byte)
  std::uint16_t dest;    // packet offset
  FieldKind kind;
  std::uint16_t count;   // words, bytes or fill bytes; 1 for a mark
};

constexpr FieldCopy Be16(std::uint16_t s, std::uint16_t d, std::uint16_t n = 1) { return {s, d, FieldKind::kBe16, n}; }
constexpr FieldCopy Be32(std::uint16_t s, std::uint16_t d, std::uint16_t n = 1) { return {s, d, FieldKind::kBe32, n}; }
constexpr FieldCopy Be64(std::uint16_t s, std::uint16_t d) { return {s, d, FieldKind::kBe64, 1}; }
constexpr FieldCopy Le32(std::uint16_t s, std::uint16_t d) { return {s, d, FieldKind::kLe32, 1}; }
constexpr FieldCopy Raw(std::uint16_t s, std::uint16_t d, std::uint16_t n) { return {s, d, FieldKind::kRaw, n}; }
constexpr FieldCopy Fill(std::uint8_t value, std::uint16_t d, std::uint16_t n) { return {value, d, FieldKind::kFill, n}; }
constexpr FieldCopy Mark(std::uint16_t d) { return {0, d, FieldKind::kMark, 1}; }

// One layout after another, as one.
template <std::size_t A, std::size_t B>
constexpr std::array<FieldCopy, A + B> Join(const std::array<FieldCopy, A>& a, const std::array<FieldCopy, B>& b) {
  std::array<FieldCopy, A + B> all{};
  for (std::size_t i = 0; i < A; ++i) all[i] = a[i];
  for (std::size_t i = 0; i < B; ++i) all[A + i] = b[i];
  return all;
}

// Zeroes the buffer and writes a command header with the next sequence number; length, tag,
// reserved word and group key stay 0 (the sender writes the first three).
void WriteCommandHeader(std::span<std::uint8_t> buffer, std::uint16_t command, std::uint16_t subcommand,
                        std::uint16_t cardType, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port);

// Writes the rows into the packet; the record is read as raw bytes.
void EncodeFields(const void* record, std::span<const FieldCopy> layout, std::uint8_t* packet);
void PutMark(std::uint8_t* packet, std::size_t offset);

}  // namespace qo::api
