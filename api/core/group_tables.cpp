// Group operations that carry whole tables: transmit-table fills, the sequence start and the
// multi-port forms with one entry per port.
#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstring>
#include <thread>

#include "bit_fields.h"
#include "group_framing.h"
#include "kd_module_encoding.h"
#include "packet_encoder.h"
#include "qo/wire/group_commands.h"
#include "qo/wire/module_commands.h"
#include "qoapi.h"
#include "timing.h"

namespace qo::api {

namespace wire = qo::wire;
namespace group = qo::wire::group;

namespace {

const std::uint8_t* BytesOf(const void* record) { return static_cast<const std::uint8_t*>(record); }

// ---- Transmit-table fills ----------------------------------------------------------------

constexpr std::size_t kSlotsOffset = 162;
// 16 slots of 82 bytes start at 162 and end at 162 + 1312 = 1474, which is the packet length. Both
// table fills depend on this arithmetic.
constexpr std::size_t kSlotSize = 82;
constexpr int kSlotsPerPacket = 16;
constexpr std::uint32_t kTxTableLength = 1474;
// The entry layout leaves this byte free: it copies entry byte 0 to slot byte 0 and entry byte 1
// to slot byte 2, so from there on a slot offset is the entry offset plus one.
constexpr std::size_t kSlotIndexByte = 1;

// A table entry into a slot; the slot's index byte is the entry's number.
constexpr FieldCopy kEntrySlotLayout[] = {Raw(0, 0, 1),      Raw(1, 2, 12),     Be16(13, 14),    Be32(15, 16, 2),
                                          Raw(23, 24, 20),   Be16(43, 44, 2),   Be32(47, 48, 4), Be16(63, 64, 4),
                                          Raw(71, 72, 7),    Fill(0xFF, 79, 3)};
// A slot image as it stands, with its multi-byte fields made big-endian.
constexpr FieldCopy kSlotImageLayout[] = {Raw(0, 0, 14),    Be16(14, 14),    Be32(16, 16, 2), Raw(24, 24, 20),
                                          Be16(44, 44, 2),  Be32(48, 48, 4), Be16(64, 64, 4), Raw(72, 72, 7),
                                          Fill(0xFF, 79, 3)};
// Slot words that a table entry sends as FF FF 00 00 when they are 0.
constexpr std::size_t kZeroMarkedWords[] = {16, 20};

void WriteDescriptor(const GROUP_TXDESCRIPTOR_T& descriptor, std::uint8_t* packet) {
  // The port command's record: the descriptor behind a port address.
  std::array<std::uint8_t, sizeof(QO_SYS_SIMPLE_TYPE_T) + sizeof descriptor> record{};
  // The shared encoder expects an address in front of the descriptor. Here that part stays zero,
  // because a group packet is addressed by its key.
  std::memcpy(record.data() + sizeof(QO_SYS_SIMPLE_TYPE_T), &descriptor, sizeof descriptor);
  EncodeTxEntryDescriptor(record.data(), descriptor.header_mode, descriptor.header_param, packet);
}

// Encodes first and then patches the slot in place. The index byte and the zero marking both work
// on the finished slot, so the encoding has to stay ahead of them.
void WriteEntrySlot(const GROUP_TXENTRY_T& entry, std::uint8_t index, std::uint8_t* slot) {
  EncodeFields(&entry, kEntrySlotLayout, slot);
  slot[kSlotIndexByte] = index;
  for (std::size_t at : kZeroMarkedWords) {
    // The words at 16 and 20 are the two 32-bit fields the layout takes from entry offset 15. Zero
    // reads the same in either byte order, so testing the encoded form is enough.
    if (wire::GetU32BE(slot + at) == 0) wire::PutU32BE(slot + at, 0xFFFF0000u);
  }
}

// Sends the selected entries in as many packets as they need. It does not go through
// RunGroupCommand, which sends a single packet; here each packet gets its own header, wait and
// pause.
std::uint32_t FillTxEntryTable(std::uint8_t key, const GROUP_TXENTRYFILL_T& record) {
  // Bit n of the mask selects entries[n]. This copy is used up as the slots are filled, and its
  // remaining bits carry over from one packet to the next.
  std::uint64_t remaining = record.entry_mask;
  // Even an empty mask sends one packet of empty slots.
  const int packets = std::max(1, (std::popcount(remaining) + kSlotsPerPacket - 1) / kSlotsPerPacket);
  // With 20 bits set, (20 + 15) / 16 gives 2 packets: the first carries 16 entries, the second 4
  // entries and 12 empty slots. A full mask of 64 bits gives 4 packets.
  for (int p = 0; p < packets; ++p) {
    GroupBuffer buffer;
    // The group is tested again for each packet. If it fails partway, the call returns 0 although
    // earlier packets have already been sent and acknowledged.
    if (!BuildGroupHeader(buffer, wire::cmd::kFillTxPacket, group::kFillTxEntryTable, key,
                          GroupHeaderRule::kHeldMember))
      return 0;
    WriteDescriptor(record.descriptor, buffer.data());
    for (int s = 0; s < kSlotsPerPacket; ++s) {
      std::uint8_t* slot = buffer.data() + kSlotsOffset + kSlotSize * static_cast<std::size_t>(s);
      if (remaining == 0) {
        // An empty slot is 0xFF throughout, its index byte included, so it cannot be taken for
        // entry 0.
        std::memset(slot, 0xFF, kSlotSize);
        continue;
      }
      // Takes the lowest set bit, then clears it, so entries go out in rising order. For the mask
      // 0b1010 the first slot gets index 1, the mask becomes 0b1000, and the next slot gets index
      // 3.
      const auto index = static_cast<std::uint8_t>(std::countr_zero(remaining));
      remaining &= remaining - 1;
      WriteEntrySlot(record.entries[index], index, slot);
    }
    if (!SendGroupAndWait(buffer, kTxTableLength, key, wire::ReplyId(wire::cmd::kFillTxPacket), GroupMembers::kHeld))
      return 0;
    // A plain pause: the caller's events wait until the table is through.
    std::this_thread::sleep_for(std::chrono::milliseconds(timing::kGroupTxTablePause.Ms()));
  }
  return 1;
}

// ---- Frames of the multi-port operations -----------------------------------------------------

// Runs a multi-port operation: the payload starts as 0xFF, `write` fills what it sends.
template <typename Write>
std::uint32_t RunMultiPort(std::uint16_t command, std::uint16_t subcommand, std::uint8_t key, std::uint32_t length,
                           Write write) {
  const GroupFrame frame{command, subcommand, GroupHeaderRule::kHeldMember, GroupMembers::kHeld};
  return RunGroupCommand(frame, key, [&](std::uint8_t* packet) -> std::optional<std::uint32_t> {
    // The length has to lie between the header size and the size of the group buffer: a smaller
    // one would wrap the unsigned subtraction, a larger one would write past the end.
    std::memset(packet + wire::kHeaderSize, 0xFF, length - wire::kHeaderSize);
    write(packet);
    return length;
  });
}

// ---- Multi-port transmit entries ---------------------------------------------------------

constexpr std::size_t kMassEntryOut = 102;
// These fields fill output bytes 0 to 35 and 38 to 101. The two bytes between them are built from
// the bit table and the header-mode code.
constexpr FieldCopy kMassEntryFields[] = {Be16(0, 0, 7), Be32(14, 14, 4), Be16(30, 30, 3), Raw(59, 38, 64)};
constexpr BitCopy kMassEntryBits[] = {Bits16(36, 36, 6, 7), Flag16(38, 36, 5), Flag16(40, 36, 4),
                                      Bits16(42, 36, 2, 3), Flag16(44, 36, 1), Flag16(46, 36, 0),
                                      Flag16(51, 37, 3),    Flag16(53, 37, 2), Flag16(55, 37, 1),
                                      Flag16(57, 37, 0)};

void WriteMassEntry(const GROUP_MASSTXENTRY_T& entry, std::uint8_t* out) {
  EncodeFields(&entry, kMassEntryFields, out);
  PackBits(BytesOf(&entry), kMassEntryBits, out);
  // The header-mode code of the transmit entry, except that mode 255 gives 0; the 16-bit
  // parameter is held to 2..8 before it is a byte.
  const std::uint16_t given = entry.header_param;  // a packed field: read it, never bind it
  // The limit is applied before the narrowing. A value of 0x0100 becomes 8 this way; cut to a byte
  // first, it would have turned into 0.
  const auto parameter = static_cast<std::uint8_t>(std::min<std::uint16_t>(given, 8));
  const std::uint16_t code = entry.header_mode == 255 ? 0 : EntryHeaderMode(entry.header_mode, parameter);
  // Bits 0 to 3 of this byte already hold the flags from the bit table, so the code is merged into
  // the upper half and the packing has to come first.
  out[37] = wire::SetBitRange(out[37], static_cast<std::uint8_t>(code), 4, 7);
}

constexpr std::size_t kMassConfigOut = 30;
constexpr std::size_t kMassConfigTwoBitField = 21;
// Byte 0 and the words from 6 to 29 come from here, bytes 1 to 5 from the bit table below, which
// makes up the 30 bytes of an entry.
constexpr FieldCopy kMassConfigFields[] = {Raw(0, 0, 1), Be16(30, 6, 4), Be16(38, 14, 8)};
constexpr BitCopy kMassConfigBits[] = {
    Flag8(1, 1, 7),  Flag8(2, 1, 6),      Flag8(3, 1, 5),  Flag8(4, 1, 4),  Bits8(5, 1, 0, 3),  Bits8(6, 2, 4, 7),
    Flag8(7, 2, 3),  Flag8(8, 2, 2),      Flag8(9, 2, 1),  Flag8(10, 2, 0), Flag8(11, 3, 7),    Flag8(12, 3, 6),
    Flag8(13, 3, 5), Flag8(14, 3, 4),     Bits8(15, 3, 2, 3), Flag8(16, 3, 1), Flag8(17, 3, 0), Flag8(18, 4, 7),
    Flag8(19, 4, 6), Flag8(20, 4, 5),     Bits8(21, 4, 3, 4), Flag8(22, 4, 2), Bits8(25, 5, 4, 7), Flag8(26, 5, 3)};

void WriteMassConfig(const GROUP_MASSTXCONFIG_ENTRY_T& entry, std::uint8_t* out) {
  // The entry is const, so the adjustment is made on a copy, and both encoders must read that
  // copy. A value of 1 stays 1, while 2 or 200 becomes 3.
  GROUP_MASSTXCONFIG_ENTRY_T sent = entry;
  // A value above 1 sets both bits.
  if (sent.fields[kMassConfigTwoBitField] > 1) sent.fields[kMassConfigTwoBitField] = 3;
  EncodeFields(&sent, kMassConfigFields, out);
  PackBits(BytesOf(&sent), kMassConfigBits, out);
}

// ---- Multi-port fill --------------------------------------------------------------------------

constexpr std::uint16_t kMultiFillCommand = 0x30;
constexpr std::uint32_t kMultiFillLength = 1276;
constexpr std::size_t kMultiFillRate = 28;
// A packet offset is the record offset plus 24 throughout. The last block runs from 72 to 72 +
// 1204 = 1276, the packet length.
constexpr FieldCopy kMultiFillLayout[] = {Raw(0, 24, 4),   Be32(4, 28, 2),  Be16(12, 36, 6), Raw(24, 48, 4),
                                          Be16(28, 52),    Raw(30, 54, 2),  Be32(32, 56, 2), Be16(40, 64, 3),
                                          Raw(48, 72, 1204)};

// Turns 1, 2, 3 and 4 into 2, 4, 8 and 16. Anything else, 0 included, gives 1.
std::uint16_t MultiFillRateCode(std::uint16_t value) {
  return value >= 1 && value <= 4 ? static_cast<std::uint16_t>(1u << value) : 1;
}

// ---- Sequence start ---------------------------------------------------------------------------

constexpr std::uint32_t kSequenceLength = 1326;
constexpr std::size_t kSequenceItemSize = 40;
constexpr std::size_t kSequenceItems = 16;
// The header fields end at 35, directly before the first table's header word at 36. The mark at
// 1320 follows the last item of the second table.
constexpr FieldCopy kSequenceHeader[] = {Be16(0, 24, 2), Be64(4, 28), Mark(1320)};
// Table t: header word, item kinds, items.
struct SequenceTablePlace {
  std::size_t packetHeader, packetItems;
};
// The first table's 16 items of 40 bytes run from 38 to 677, so the second header word sits at
// 678. The second table's items run from 680 to 1319.
constexpr SequenceTablePlace kSequenceTables[] = {{36, 38}, {678, 680}};

// Item encodings by kind; any other kind is 40 bytes of 0xFF.
constexpr FieldCopy kItemKind0[] = {Be32(0, 0, 2), Be64(8, 8), Be32(16, 16), Fill(0xFF, 20, 20)};
// Kinds 1 and 2 cover the full 40 bytes with fields, while kind 0 has fields for 20 bytes and
// fills the other 20 with 0xFF.
constexpr FieldCopy kItemKind1[] = {Be32(0, 0, 2), Be64(8, 8), Be32(16, 16, 3), Be64(28, 28), Be32(36, 36)};
constexpr FieldCopy kItemKind2[] = {Raw(0, 0, 2),   Be16(2, 2),   Be32(4, 4),   Be16(8, 8),   Raw(10, 10, 2),
                                    Be16(12, 12),   Be32(14, 14), Be16(18, 18), Raw(20, 20, 2), Be16(22, 22),
                                    Be32(24, 24),   Be16(28, 28), Raw(30, 30, 2), Be16(32, 32), Be32(34, 34),
                                    Be16(38, 38)};
constexpr FieldCopy kItemUnknown[] = {Fill(0xFF, 0, 40)};
// The position in this array is the kind, so the order must not change.
constexpr std::span<const FieldCopy> kItemLayouts[] = {kItemKind0, kItemKind1, kItemKind2};

// The kind is a byte from the caller's record, so it is checked against the array before it is
// used as an index. Kind 3, for example, gets the all-0xFF layout.
std::span<const FieldCopy> ItemLayout(std::uint8_t kind) {
  return kind < std::size(kItemLayouts) ? kItemLayouts[kind] : std::span<const FieldCopy>(kItemUnknown);
}

void WriteSequence(const GROUP_SEQUENCE_T& record, std::uint8_t* packet) {
  EncodeFields(&record, kSequenceHeader, packet);
  for (std::size_t t = 0; t < std::size(kSequenceTables); ++t) {
    const GROUP_SEQUENCE_TABLE_T& table = record.tables[t];
    // The header word is written for both tables, even when the kinds of a table are all unknown.
    wire::PutU16BE(packet + kSequenceTables[t].packetHeader, table.header);
    for (std::size_t i = 0; i < kSequenceItems; ++i)
      EncodeFields(table.items[i], ItemLayout(table.kinds[i]),
                   packet + kSequenceTables[t].packetItems + kSequenceItemSize * i);
  }
}

// ---- Multi-port start and capture ---------------------------------------------------------------

constexpr std::uint32_t kMassStartLength = 1452;
// 64 entries of 22 bytes from offset 44 end at 44 + 1408 = 1452, the length of the packet.
constexpr std::size_t kMassStartEntriesOffset = 44;
constexpr std::size_t kMassStartEntrySize = 22;
constexpr FieldCopy kMassStartHeader[] = {Be16(0, 24, 2), Be32(4, 28, 3), Be16(16, 40), Mark(42)};
// The fields cover bytes 0 to 19 of the 22. The last two bytes of an entry keep the 0xFF that
// RunMultiPort put there.
constexpr FieldCopy kMassStartEntry[] = {Raw(0, 0, 2), Be16(2, 2, 2), Be32(6, 6, 3), Be16(18, 18)};

constexpr std::uint32_t kMassCaptureLength = 1420;
constexpr std::size_t kMassCaptureEntriesOffset = 27;
constexpr std::size_t kMassCaptureEntrySize = 20;
// The entry's first byte is not sent, so the copy starts at record offset 1. Output bytes 0 to 17
// come from here, byte 18 from the bit table, and byte 19 keeps its 0xFF.
constexpr FieldCopy kMassCaptureEntry[] = {Be32(1, 0, 4), Be16(17, 16)};
constexpr BitCopy kMassCaptureBits[] = {Bits16(19, 18, 4, 7), Flag16(21, 18, 3), Flag16(23, 18, 2)};

// Entries of a multi-port record, one after another into the packet.
template <typename Entry, std::size_t N, typename WriteEntry>
void WriteEntries(const Entry (&entries)[N], std::uint8_t* first, std::size_t stride, WriteEntry writeEntry) {
  // N comes from the record's array type, so the count follows the record. Nothing here checks the
  // packet: the first offset plus stride times N must stay within the buffer.
  for (std::size_t k = 0; k < N; ++k) writeEntry(entries[k], first + stride * k);
}

}  // namespace

}  // namespace qo::api

extern "C" {

namespace api = qo::api;
namespace wire = qo::wire;

QOAPI_EXPORT uint32_t Qo_KdFillTxPkt_AddEntry(uint8_t key, GROUP_TXENTRYFILL_T record) {
  return api::FillTxEntryTable(key, record);
}

// The caller supplies finished slots, index bytes included. There is no entry mask, and zero words
// at 16 and 20 are sent as zero, unlike in the form that builds slots from entries.
QOAPI_EXPORT uint32_t Qo_KdFillTxPkt_AddEntry2(uint8_t key, GROUP_TXSLOTFILL_T record) {
  const api::GroupFrame frame{wire::cmd::kFillTxPacket, wire::group::kFillTxEntryTable,
                              api::GroupHeaderRule::kHeldMember, api::GroupMembers::kHeld};
  return api::RunGroupCommand(frame, key, [&](std::uint8_t* packet) -> std::optional<std::uint32_t> {
    api::WriteDescriptor(record.descriptor, packet);
    api::WriteEntries(record.images, packet + api::kSlotsOffset, api::kSlotSize,
                      [](const GROUP_TXSLOT_T& slot, std::uint8_t* out) {
                        api::EncodeFields(&slot, api::kSlotImageLayout, out);
                      });
    return api::kTxTableLength;
  });
}

QOAPI_EXPORT uint32_t Qo_KdMassFillTxPkt_AddEntry(uint8_t key, GROUP_MASSTXENTRIES_T record) {
  return api::RunMultiPort(wire::cmd::kFillTxPacket, wire::group::kFillTxMassEntries, key, 1454, [&](std::uint8_t* p) {
    api::PutMark(p, wire::kHeaderSize);
    // Entries of 102 bytes start behind the mark at 26; the length of 1454 leaves room for 14 of
    // them, as 26 + 14 * 102 = 1454.
    api::WriteEntries(record.entries, p + 26, api::kMassEntryOut, api::WriteMassEntry);
  });
}

QOAPI_EXPORT uint32_t Qo_KdMassFillTxPkt_TxConfig(uint8_t key, GROUP_MASSTXCONFIG_T record) {
  return api::RunMultiPort(wire::cmd::kFillTxPacket, wire::group::kFillTxMassConfig, key, 986, [&](std::uint8_t* p) {
    api::PutMark(p, wire::kHeaderSize);
    // Here the entries are 30 bytes, and the length of 986 holds 32 of them: 26 + 32 * 30 = 986.
    api::WriteEntries(record.entries, p + 26, api::kMassConfigOut, api::WriteMassConfig);
  });
}

QOAPI_EXPORT uint32_t Qo_MFillTxPkt(uint8_t key, GROUP_MFILLTX_T record) {
  // Without the abort, key and member tests: the header is written as it is.
  api::GroupBuffer buffer;
  api::WriteGroupHeader(buffer, api::kMultiFillCommand, 0, key);
  // The record was passed by value, so replacing the rate does not reach the caller's copy. It has
  // to happen before the encoding, which reads the field from the record.
  record.rate = api::MultiFillRateCode(record.rate);
  api::EncodeFields(&record, api::kMultiFillLayout, buffer.data());
  if (!api::SendGroupAndWait(buffer, api::kMultiFillLength, key, wire::ReplyId(api::kMultiFillCommand),
                             api::GroupMembers::kHeld))
    return 0;
  // The result of the pause is not used: once the group has acknowledged the packet, the call
  // reports success even if an abort cuts the pause short.
  api::SleepUnlessAborted(qo::api::timing::kGroupMultiFillPause.Ms());
  return 1;
}

QOAPI_EXPORT uint32_t Qo_KdSequenceStartTx(uint8_t key, GROUP_SEQUENCE_T record) {
  return api::RunMultiPort(wire::cmd::kStartTx, wire::group::kStartTxSequence, key, api::kSequenceLength,
                           [&](std::uint8_t* p) { api::WriteSequence(record, p); });
}

QOAPI_EXPORT uint32_t Qo_KdMassStartTxPkt(uint8_t key, GROUP_MASSSTARTTX_T record) {
  return api::RunMultiPort(wire::cmd::kStartTx, wire::group::kStartTxMass, key, api::kMassStartLength,
                           [&](std::uint8_t* p) {
                             // The header fields and the mark end where the entries begin at 44,
                             // so the order of these two steps does not matter.
                             api::EncodeFields(&record, api::kMassStartHeader, p);
                             api::WriteEntries(record.entries, p + api::kMassStartEntriesOffset, api::kMassStartEntrySize,
                                               [](const GROUP_MASSSTARTTX_ENTRY_T& e, std::uint8_t* out) {
                                                 api::EncodeFields(&e, api::kMassStartEntry, out);
                                               });
                           });
}

// The 64 entries fill P+27 to P+1306; no end marker follows them.
QOAPI_EXPORT uint32_t Qo_KdMassStartCapture(uint8_t key, GROUP_MASSCAPTURE_T record) {
  return api::RunMultiPort(0x08, wire::group::kCaptureMass, key, api::kMassCaptureLength, [&](std::uint8_t* p) {
    api::WriteEntries(record.entries, p + api::kMassCaptureEntriesOffset, api::kMassCaptureEntrySize,
                      [](const GROUP_MASSCAPTURE_ENTRY_T& e, std::uint8_t* out) {
                        api::EncodeFields(&e, api::kMassCaptureEntry, out);
                        api::PackBits(api::BytesOf(&e), api::kMassCaptureBits, out);
                      });
  });
}

}
