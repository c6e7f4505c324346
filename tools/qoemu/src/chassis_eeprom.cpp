// EEPROM writes: the words a client sends replace those of the port's image.
#include <algorithm>

#include "chassis_model.h"
#include "qo/wire/module_reports.h"

namespace qoemu {

namespace {

// Word-range form: first word at 24, word count at 25, the words from 26, high byte first.
constexpr std::size_t kFirstWordAt = 24;
constexpr std::size_t kWordCountAt = 25;
constexpr std::size_t kWordsAt = 26;
// Mask form of the 1 KB images: a 64-byte word mask at 24 (bit w % 8 of byte w / 8 selects
// word w) and the whole image at 280.
constexpr std::size_t kMaskAt = 24;
constexpr std::size_t kMaskedImageAt = 280;
constexpr std::size_t kMaskedWriteSize = kMaskedImageAt + qo::wire::report::kEepromLarge;

void ApplyWordRange(const Packet& packet, std::vector<std::uint8_t>& image) {
  if (packet.size() <= kWordCountAt) return;
  const std::size_t from = 2u * packet[kFirstWordAt];
  // Words that the packet does not hold or the image has no room for are left alone.
  const std::size_t sent = std::min<std::size_t>(2u * packet[kWordCountAt], packet.size() - kWordsAt);
  const std::size_t fits = from < image.size() ? std::min(sent, image.size() - from) : 0;
  std::copy_n(packet.begin() + kWordsAt, fits, image.begin() + static_cast<std::ptrdiff_t>(from));
}

void ApplyMaskedImage(const Packet& packet, std::vector<std::uint8_t>& image) {
  for (std::size_t w = 0; 2 * w + 1 < image.size(); ++w) {
    if ((packet[kMaskAt + w / 8] >> (w % 8) & 1) == 0) continue;
    image[2 * w] = packet[kMaskedImageAt + 2 * w];
    image[2 * w + 1] = packet[kMaskedImageAt + 2 * w + 1];
  }
}

}  // namespace

void ChassisModel::OnEepromWrite(std::uint16_t clientId, const qo::wire::PacketHeader& h, const Packet& packet,
                                 PortState& port, Outbox& out) {
  std::vector<std::uint8_t>& image = port.config.eeprom;
  const bool masked = image.size() == qo::wire::report::kEepromLarge && packet.size() >= kMaskedWriteSize;
  if (masked) {
    ApplyMaskedImage(packet, image);
  } else {
    ApplyWordRange(packet, image);
  }
  Acknowledge(clientId, h, port, out);
}

}  // namespace qoemu
