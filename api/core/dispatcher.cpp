/*
 * DispatchRxPacket decodes the header, logs packets for known ports and stores re-query answers,
 * then sends the packet down one of three paths: the port table reply, a handler from
 * kSystemHandlers, or DispatchPortPacket. Before a table has been accepted, packets other than the
 * table reply go no further than the logging and re-query step. Results land in CoreState, the
 * port records, the EEPROM images and the exported client count. Where an event announces a
 * result, the result is stored first, so a woken thread finds it in place.
 */
#include "dispatcher.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "api_log.h"
#include "eeprom_images.h"
#include "qo/wire/reservation.h"
#include "qoapi.h"
#include "requery.h"

namespace qo::api {

namespace wire = qo::wire;
namespace msg = qo::wire::msg;

namespace {

// Null stands for standard output, so SetWarningStream(nullptr) restores the default. It is atomic
// because the stream may be changed while another thread is dispatching.
std::atomic<std::FILE*> g_warningStream{nullptr};

std::FILE* WarningStream() {
  std::FILE* f = g_warningStream.load();
  return f != nullptr ? f : stdout;
}

// Byte offsets from the start of the packet, header included. The selector, the sample count and
// each code are 32-bit big-endian values, while the client count is a single byte.
constexpr std::size_t kSampleSelectorOffset = 24;
constexpr std::size_t kSampleCountOffset = 40;
constexpr std::size_t kSampleCodesOffset = 44;
constexpr std::size_t kClientCountOffset = 24;
constexpr std::size_t kRequeryAnswerOffset = 24;

// Reports that never acknowledge a command, even one armed with their id.
constexpr std::uint16_t kNeverAckIds[] = {msg::kCounterReport, msg::kStreamCounterReport};

template <std::size_t N>
bool IsOneOf(std::uint16_t id, const std::uint16_t (&ids)[N]) {
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

void LogReceived(const PortRecord& r, const wire::PacketHeader& h) {
  ApiLog& log = ApiLog::Instance();
  // Checked first so that nothing is formatted while the log is off.
  if (!log.ApiLogOn()) return;
  char line[128];
  std::snprintf(line, sizeof line, "(%u,%u,%u) Rx cmd=0x%04X seq=%u current_ackcmdid=0x%04X", h.chassis, h.slot, h.port,
                h.cmd, h.seq, static_cast<unsigned>(r.ackcmdid.load()));
  log.AppendApiLog(line);
}

void StoreRequeryAnswer(const wire::PacketHeader& h, const RxSlot& slot) {
  RequeryRecord* record = RequeryRecordForCardType(h.card_type);
  // The command must match the last one recorded for this card type; otherwise an unrelated packet
  // from the same kind of card would overwrite the answer.
  if (record != nullptr && h.cmd == record->last_cmd.load())
    record->requery_answer = wire::GetU32BE(slot.bytes.data() + kRequeryAnswerOffset);
}

void StoreEepromReport(const wire::PacketHeader& h, const RxSlot& slot) {
  const std::uint8_t* image = slot.bytes.data() + kEepromReportImageOffset;
  // The lengths are unsigned, so without the comparison a report shorter than the image offset
  // would wrap round to a huge size; it yields 0 instead.
  const std::size_t available = slot.length > kEepromReportImageOffset ? slot.length - kEepromReportImageOffset : 0;
  // This image takes each report whatever its card type; the model's own image is updated as well
  // when the card type is known.
  CopyReportIntoImage(KdModuleImage(), image, available);
  if (const EepromImage* model = FindImageByCardType(h.card_type)) CopyReportIntoImage(*model, image, available);
}

void StoreLockReport(PortRecord& r, std::uint16_t clientId, const RxSlot& slot) {
  const bool locked = wire::GetU16BE(slot.bytes.data() + wire::kLockWordOffset) != 0;
  const std::uint16_t owner = wire::GetU16BE(slot.bytes.data() + wire::kLockOwnerOffset);
  // The owner field counts only while the lock word is non-zero; it is then compared with this
  // client's id to tell our own lock from another's.
  if (!locked) {
    r.lock_state = kLockFree;
  } else {
    r.lock_state = owner == clientId ? kLockedByMe : kLockedByOther;
  }
}

void WarnUnknownPort(const wire::PacketHeader& h) {
  const std::string where = "Please check (" + std::to_string(h.chassis) + ", " + std::to_string(h.slot) + ", " +
                            std::to_string(h.port) + ") port state!";
  std::fprintf(WarningStream(), "%s, cmdid = %d\n", where.c_str(), h.cmd);
}

// Replies and reports addressed to a port.
bool DispatchPortPacket(CoreState& core, const wire::PacketHeader& h, const RxSlot& slot) {
  const int index = core.ports.FindPortIndex(h.chassis, h.slot, h.port);
  // Stays null for a port missing from the table. Such a packet changes no record but is still
  // passed on, with a warning unless its port is 0.
  PortRecord* r = index >= 0 ? &core.ports[static_cast<std::size_t>(index)] : nullptr;
  if (r == nullptr && h.port != 0) WarnUnknownPort(h);
  if (r != nullptr && h.cmd == msg::kTxEndReport) {
    // The flag is set before the event so that a woken waiter sees it. There is no return here:
    // the same report can also acknowledge a command armed with its id.
    r->txend = 1;
    r->txend_event.Set();
  }
  // Must come before the acknowledgement below: a caller woken by this report then reads the new
  // lock state, not the old one.
  if (r != nullptr && h.cmd == msg::kPortStatusReport) StoreLockReport(*r, core.clientId.load(), slot);
  // Without this return, command 0 would match a record whose ackcmdid is zero and count as an
  // acknowledgement.
  if (h.cmd == 0) return true;
  if (r != nullptr && h.cmd == r->ackcmdid.load() && !IsOneOf(h.cmd, kNeverAckIds)) {
    r->acked = 1;
    r->ack_event.Set();
  }
  return true;
}


// Changes nothing, but listing an id with it keeps that packet away from DispatchPortPacket, so it
// neither acknowledges a port's command nor raises the unknown-port warning.
bool KeepOnly(CoreState&, const wire::PacketHeader&, RxSlot&) { return true; }

bool HandleReconnectAck(CoreState& core, const wire::PacketHeader& h, RxSlot& slot) {
  core.clientId = h.client_id;
  // In this reply the field at the chassis offset carries a port count. The kNoPortTable value
  // empties the table and drops the packet; other counts are limited to the table's capacity.
  const std::uint16_t count = wire::GetU16BE(slot.bytes.data() + wire::offset::kChassis);
  if (count == wire::kNoPortTable) {
    core.ports.SetCount(0);
    return false;
  }
  core.ports.SetCount(std::min<std::uint32_t>(count, PortTable::kCapacity));
  return true;
}

bool HandleSampleReport(CoreState&, const wire::PacketHeader&, RxSlot& slot) {
  ConvertSampleReport(slot);
  return true;
}

bool HandleEepromReport(CoreState&, const wire::PacketHeader& h, RxSlot& slot) {
  StoreEepromReport(h, slot);
  return true;
}

bool HandleClientCount(CoreState& core, const wire::PacketHeader&, RxSlot& slot) {
  // The exported count stays a plain word for the host; the library's own accesses are atomic.
  std::atomic_ref<std::uint32_t>(NUM_OF_CLIENT).store(slot.bytes[kClientCountOffset]);
  // Both events are set, so this reply also wakes a thread waiting for the connect
  // acknowledgement. The packet itself is passed on only once connected is set.
  core.connectAckEvent.Set();
  core.clientCountEvent.Set();
  return core.connected.load();
}

// Packets that are not about one port, once the table is there.
struct SystemHandler {
  std::uint16_t id;
  bool (*handle)(CoreState&, const wire::PacketHeader&, RxSlot&);
};

// Searched before the port path, so an id listed here is handled by its entry alone and does not
// reach the acknowledgement check.
const SystemHandler kSystemHandlers[] = {
    {msg::kReconnectAck, HandleReconnectAck},    {msg::kServerTerminated, KeepOnly},
    {msg::kServerVersionAck, KeepOnly},          {msg::kReport0400, KeepOnly},
    {msg::kLinkStatusServer, KeepOnly},          {msg::kPoeSampleReport, HandleSampleReport},
    {msg::kEepromReadReport, HandleEepromReport}, {msg::kQueryClientNumberAck, HandleClientCount},
};

}  // namespace

void SetWarningStream(std::FILE* stream) { g_warningStream = stream; }

// The top byte of code is ignored. With selector 0, 0x400000 is half of full scale and gives 30.0,
// while 0xC00000 is negative and gives -30.0; with a non-zero selector they give 525.0 and -525.0.
double RealFromSampleCode(std::uint32_t code, std::uint32_t selector) {
  // Sign-extend the 24-bit two's-complement value.
  const std::int32_t value = static_cast<std::int32_t>((code & 0x00FFFFFFu) << 8) >> 8;
  return static_cast<double>(value) / 8388608.0 * (selector != 0 ? 1050.0 : 60.0);
}

void ConvertSampleReport(RxSlot& slot) {
  const std::uint32_t length = slot.length;
  // A report without room for the header fields is left unchanged. The check also keeps the
  // subtraction from length below from wrapping.
  if (length < kSampleCodesOffset) return;
  std::uint8_t* p = slot.bytes.data();
  const std::uint32_t selector = wire::GetU32BE(p + kSampleSelectorOffset);
  const std::size_t capacity = slot.bytes.size();
  // Takes the smallest of the count the report states, the whole codes within its length, and the
  // doubles that fit in the slot.
  const std::size_t count = std::min<std::size_t>({wire::GetU32BE(p + kSampleCountOffset),
                                                   (length - kSampleCodesOffset) / 4,
                                                   (capacity - kSampleCodesOffset) / 8});
  // Doubles are written to a copy because they are twice as wide as the codes: the first one
  // covers bytes 44 to 51 and would overwrite the second code, at 48, before it is read.
  std::vector<std::uint8_t> copy(p, p + capacity);
  for (std::size_t i = 0; i < count; ++i) {
    const double value = RealFromSampleCode(wire::GetU32BE(p + kSampleCodesOffset + 4 * i), selector);
    wire::PutU64BE(copy.data() + kSampleCodesOffset + 8 * i, std::bit_cast<std::uint64_t>(value));
  }
  // With two samples, a 52-byte report grows to 60 bytes: 44 before the codes plus two doubles of
  // 8.
  const std::size_t grown = std::min<std::size_t>(length + 4 * count, capacity);
  std::memcpy(p, copy.data(), grown);
  slot.length = static_cast<std::uint32_t>(grown);
}

bool DispatchRxPacket(CoreState& core, RxSlot& slot) {
  const wire::PacketHeader h = wire::DecodeHeader(slot.bytes.data());
  const int index = core.ports.FindPortIndex(h.chassis, h.slot, h.port);
  if (index >= 0) LogReceived(core.ports[static_cast<std::size_t>(index)], h);
  StoreRequeryAnswer(h, slot);

  if (h.cmd == msg::kQueryAck) {
    core.clientId = h.client_id;
    // A table that Fill rejects sets neither the flag nor the event, so a thread waiting for the
    // connection is not woken by it.
    if (!core.ports.Fill(slot.bytes.data(), slot.length)) return false;
    // Set before the event, so that a thread woken by it finds the table marked as received.
    core.tableReceived = true;
    core.connectAckEvent.Set();
    return true;
  }
  // Nothing counts before the table: no command can be acknowledged without it.
  if (!core.tableReceived.load()) return false;

  for (const SystemHandler& handler : kSystemHandlers) {
    if (handler.id == h.cmd) return handler.handle(core, h, slot);
  }
  return DispatchPortPacket(core, h, slot);
}

}  // namespace qo::api
