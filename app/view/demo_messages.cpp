/*
 * Builds the demo mode's messages byte by byte, at the offsets the message handlers read. The port
 * table and link-status messages are fixed-size buffers, while counter and version reports are
 * vectors of their exact length. A change to an offset or byte order here must be matched in the
 * handler that reads the message.
 */
#include "view/demo_messages.h"

#include <algorithm>
#include <cstring>

#include "qo/model/card_types.h"
#include "qo/wire/byte_order.h"

namespace qo::view {
namespace {

// The subcommand must be 0 for counter reports, as HandleCounterReport drops any other value.
void WriteHeaderIds(std::uint8_t* message, std::uint16_t id, std::uint16_t cardType) {
  wire::PutU16BE(message + wire::offset::kCmd, id);
  wire::PutU16BE(message + wire::offset::kCardType, cardType);
  wire::PutU16BE(message + wire::offset::kSubcmd, 0);
}

// memcpy keeps the host's byte order and works at odd addresses, where a cast pointer might not.
void PutU16Host(std::uint8_t* at, std::uint16_t value) { std::memcpy(at, &value, sizeof value); }

}  // namespace

const std::vector<DemoPortEntry>& DemoChassisEntries() {
  static const std::vector<DemoPortEntry> entries = {
      {127, 12, 1, 53, 0}, {127, 12, 2, 53, 0}, {127, 12, 3, 53, 0}, {127, 12, 4, 53, 0},
      {127, 5, 1, 68, 0},  {127, 5, 2, 68, 0},  {127, 5, 3, 68, 0},  {127, 5, 4, 68, 0},
      {127, 18, 1, 48, 0},
  };
  return entries;
}

DemoMessage BuildDemoPortTable() {
  DemoMessage message{};
  WriteHeaderIds(message.data(), wire::msg::kQueryAck, kDemoCardType);
  const auto& entries = DemoChassisEntries();
  PutU16Host(message.data() + layout::kPortTableCount, static_cast<std::uint16_t>(entries.size()));
  // Within an entry, bytes 0 and 1 hold the chassis and bytes 2 to 5 the slot, port, card type and
  // lock state, just as ReadEntry takes them apart.
  std::size_t at = layout::kPortTableEntries;
  for (const DemoPortEntry& e : entries) {
    PutU16Host(message.data() + at, e.chassis);
    message[at + 2] = e.slot;
    message[at + 3] = e.port;
    message[at + 4] = e.cardType;
    message[at + 5] = e.lockState;
    at += layout::kPortTableEntrySize;
  }
  return message;
}

// Writes code only on success. SendDemoLinkStates ignores the result and relies on the old value
// staying in place when this returns false.
bool DemoLinkCodeForCardType(std::uint16_t cardType, std::uint8_t& code) {
  const model::CardTypeInfo* info = model::FindCardType(cardType);
  if (info == nullptr || info->demoLinkCode == 0) return false;
  code = info->demoLinkCode;
  return true;
}

void WriteDemoLinkStatus(DemoMessage& message, const PortAddress& port, std::uint8_t mediaByte,
                         std::uint8_t linkCode) {
  WriteHeaderIds(message.data(), wire::msg::kLinkStatusServer, kDemoCardType);
  wire::PutU16BE(message.data() + wire::offset::kChassis, port.chassis);
  message[wire::offset::kSlot] = port.slot;
  message[wire::offset::kPort] = port.port;
  message[layout::kMediaByte] = mediaByte;
  message[layout::kLinkCode] = linkCode;
}

std::vector<std::uint8_t> BuildDemoCounterReport(const PortAddress& port, std::uint16_t cardType,
                                                 const CounterRecord& record) {
  // Sized to hold the record to its last byte, because the handler ignores a report whose record
  // is cut short.
  std::vector<std::uint8_t> message(layout::kCounterRecord + CounterRecord::kSize, 0);
  WriteHeaderIds(message.data(), wire::msg::kCounterReport, cardType);
  wire::PutU16BE(message.data() + wire::offset::kChassis, port.chassis);
  message[wire::offset::kSlot] = port.slot;
  message[wire::offset::kPort] = port.port;
  std::copy(record.Bytes().begin(), record.Bytes().end(), message.begin() + layout::kCounterRecord);
  return message;
}

std::vector<std::vector<std::uint8_t>> DemoVersionReports() {
  // One buffer for all three: what a message does not write stays from the one before.
  // Values at byte offsets 28, 30, ..., 44 of each message.
  constexpr std::uint16_t kWords[3][9] = {
      {1, 1, 1, 1, 1, 11, 1, 2, 3},
      {1, 7, 1, 6, 4, 0, 6, 3, 1},
      {1, 7, 1, 6, 3, 1, 24, 3, 1},
  };
  // Row m of kWords, kSlots and kMacs together describes one report, so the three tables must be
  // reordered together.
  constexpr std::uint8_t kSlots[3] = {18, 12, 5};
  constexpr std::uint8_t kMacs[3][6] = {{0, 0, 0, 0, 0, 0}, {0x06, 0xD4, 0xB1, 0x00, 0x11, 0x22},
                                        {0x06, 0xD4, 0xB1, 0x00, 0x55, 0x66}};
  std::vector<std::uint8_t> buffer(kDemoVersionReportLength, 0);
  std::vector<std::vector<std::uint8_t>> reports;
  for (int m = 0; m < 3; ++m) {
    // Written for the first report only; the later ones inherit these words from the shared
    // buffer.
    if (m == 0) {
      wire::PutU16BE(buffer.data() + 0, 0x0500);
      wire::PutU16BE(buffer.data() + 26, 1);
      wire::PutU16BE(buffer.data() + 46, 1);
    }
    buffer[20] = 0x7F;
    buffer[21] = 0x00;
    buffer[22] = kSlots[m];
    buffer[23] = 1;
    for (int w = 0; w < 9; ++w) wire::PutU16BE(buffer.data() + 28 + 2 * static_cast<std::size_t>(w), kWords[m][w]);
    for (int b = 0; b < 6; ++b) buffer[70 + static_cast<std::size_t>(b)] = kMacs[m][b];
    // push_back stores a copy, so refilling the buffer for the next report leaves the earlier ones
    // as they were.
    reports.push_back(buffer);
  }
  return reports;
}

}  // namespace qo::view
