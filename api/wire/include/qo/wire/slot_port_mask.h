#pragma once
// SlotPortMask: four u32 words selecting ports of one chassis. Bit i of word w selects
// slot 2 + 4w + i/8 and port i%8 + 1; slots 2..17 and ports 1..8 only.
#include <array>
#include <cstddef>
#include <cstdint>

namespace qo::wire {

inline constexpr std::uint8_t kMaskFirstSlot = 2;
inline constexpr std::uint8_t kMaskLastSlot = 17;
inline constexpr std::uint8_t kMaskPortsPerSlot = 8;

struct SlotPortMask {
  std::array<std::uint32_t, 4> words{};

  // False (and nothing changed) for a slot or port the mask cannot hold.
  bool Select(std::uint8_t slot, std::uint8_t port);
  bool IsSelected(std::uint8_t slot, std::uint8_t port) const;
  bool Empty() const { return (words[0] | words[1] | words[2] | words[3]) == 0; }

  // Visits the selected ports word 0 to 3, bit 0 to 31.
  template <typename Fn>
  void ForEach(Fn&& fn) const {
    for (unsigned w = 0; w < 4; ++w) {
      for (unsigned i = 0; i < 32; ++i) {
        if ((words[w] >> i) & 1u) {
          fn(static_cast<std::uint8_t>(kMaskFirstSlot + 4 * w + i / 8), static_cast<std::uint8_t>(i % 8 + 1));
        }
      }
    }
  }

  friend bool operator==(const SlotPortMask&, const SlotPortMask&) = default;
};

}  // namespace qo::wire

namespace qo::wire {

// Reservation and group setup both carry a u32 chassis at 24 and the four mask words
// from 28, big-endian.
inline constexpr std::size_t kSelectionChassisOffset = 24;
inline constexpr std::size_t kSelectionMaskOffset = 28;
inline constexpr std::size_t kSelectionEnd = 44;

struct PortSelection {
  std::uint32_t chassis = 0;
  SlotPortMask mask;
  friend bool operator==(const PortSelection&, const PortSelection&) = default;
};

void EncodePortSelection(const PortSelection& selection, std::uint8_t* packet);
PortSelection DecodePortSelection(const std::uint8_t* packet);

}  // namespace qo::wire
