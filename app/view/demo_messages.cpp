#include "view/demo_messages.h"

#include <algorithm>
#include <cstring>

#include "qo/model/card_types.h"
#include "qo/wire/byte_order.h"

namespace qo::view {
namespace {

void WriteHeaderIds(std::uint8_t* message, std::uint16_t id, std::uint16_t cardType) {
  wire::PutU16BE(message + wire::offset::kCmd, id);
  wire::PutU16BE(message + wire::offset::kCardType, cardType);
  wire::PutU16BE(message + wire::offset::kSubcmd, 0);
}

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
  std::vector<std::uint8_t> message(layout::kCounterRecord + CounterRecord::kSize, 0);
  WriteHeaderIds(message.data(), wire::msg::kCounterReport, cardType);
  wire::PutU16BE(message.data() + wire::offset::kChassis, port.chassis);
  message[wire::offset::kSlot] = port.slot;
  message[wire::offset::kPort] = port.port;
  std::copy(record.Bytes().begin(), record.Bytes().end(), message.begin() + layout::kCounterRecord);
  return message;
}

}  // namespace qo::view
