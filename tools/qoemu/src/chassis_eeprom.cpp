// EEPROM writes: the words a client sends replace those of the port's image.
#include <algorithm>

#include "chassis_model.h"

namespace qoemu {

namespace {

// Word-range form: first word at 24, word count at 25, the words from 26, high byte first.
constexpr std::size_t kFirstWordAt = 24;
constexpr std::size_t kWordCountAt = 25;
constexpr std::size_t kWordsAt = 26;

}  // namespace

void ChassisModel::OnEepromWrite(std::uint16_t clientId, const qo::wire::PacketHeader& h, const Packet& packet,
                                 PortState& port, Outbox& out) {
  if (packet.size() > kWordCountAt) {
    std::vector<std::uint8_t>& image = port.config.eeprom;
    const std::size_t from = 2u * packet[kFirstWordAt];
    // Words that the packet does not hold or the image has no room for are left alone.
    const std::size_t sent = std::min<std::size_t>(2u * packet[kWordCountAt], packet.size() - kWordsAt);
    const std::size_t fits = from < image.size() ? std::min(sent, image.size() - from) : 0;
    std::copy_n(packet.begin() + kWordsAt, fits, image.begin() + static_cast<std::ptrdiff_t>(from));
  }
  Acknowledge(clientId, h, port, out);
}

}  // namespace qoemu
