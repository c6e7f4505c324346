// The sending operations of the Wq families but the EEPROM image and the downloads.
#include <optional>

#include "kd_module_encoding.h"
#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"
#include "wq_operations.h"
#include "wq_transport.h"

namespace qo::api::wq {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;

namespace {

constexpr std::uint8_t kHighestCounterMode = 2;
constexpr std::uint16_t kMediaLength = 34;

// Every mode up to the code's speed and duplex; at 1000 Mbit/s full duplex only.
std::optional<std::uint16_t> Capability(std::uint16_t code) {
  // Codes 0 to 3 and 4 to 7 run through the same four growing masks. Codes 8 to 11 share 0x002F,
  // which skips bit 4, the one for 1000 Mbit/s half duplex.
  constexpr std::uint16_t kByCode[] = {0x0001, 0x0003, 0x0007, 0x000F, 0x0001, 0x0003,
                                       0x0007, 0x000F, 0x002F, 0x002F, 0x002F, 0x002F};
  constexpr std::uint16_t kAllSpeeds = 0xFF;
  if (code < std::size(kByCode)) return kByCode[code];
  if (code == kAllSpeeds) return 0x002F;
  // Codes from 12 up, except 0xFF, have no mask, and MediaType refuses them.
  return std::nullopt;
}

// Masks that include 1000 Mbit/s half duplex lose it.
std::uint16_t AdvertisedCapability(std::uint16_t cap) {
  // The comparison is on the whole value: 0x001F and 0x003F both become 0x002F, so the first also
  // gains bit 5. A mask not listed here passes unchanged.
  if (cap == 0x001F || cap == 0x003F) return 0x002F;
  if (cap == 0x007F) return 0x006F;
  return cap;
}

// Code 0 leaves just what the kind contributes, ready to be ORed into a media word.
std::uint16_t KindBits(std::uint8_t kind) { return MediaCodeOfKind(0, kind); }

}  // namespace

// Sends a command whose body is nothing but 32-bit words, laid out big-endian from the end of the
// header; three words take 12 bytes. The length sent is the command's own and does not follow from
// the number of words, so the caller must pass as many as the command's length and mark position
// allow for.
std::uint32_t SendPlain(const WqTraits& t, const PlainCommand& c, std::uint16_t chassis, std::uint8_t slot,
                        std::uint8_t port, std::initializer_list<std::uint32_t> words) {
  return RunCommand(t, kNoRequery, c.command, c.subcommand, chassis, slot, port,
                    [&](std::uint8_t* packet, PortRecord&) -> std::uint32_t {
                      std::size_t at = wire::kHeaderSize;
                      for (std::uint32_t w : words) {
                        wire::PutU32BE(packet + at, w);
                        at += 4;
                      }
                      // A negative mark position means that the command carries no mark.
                      if (c.mark >= 0) PutMark(packet, static_cast<std::size_t>(c.mark));
                      return c.length;
                    });
}

std::uint32_t SendRecord(const WqTraits& t, const RecordCommand& c, std::uint16_t chassis, std::uint8_t slot,
                         std::uint8_t port, const void* record) {
  // ofSet points to a member of WqForms, so one command can pick a different layout for each
  // operation set; without it the command's fixed form applies. The record is untyped and must
  // have the structure that the chosen rows read.
  const WqRecordForm& form = c.ofSet != nullptr ? t.forms->*c.ofSet : c.fixed;
  return RunCommand(t, kNoRequery, c.command, c.subcommand, chassis, slot, port,
                    [&](std::uint8_t* packet, PortRecord&) -> std::uint32_t {
                      EncodeFields(record, form.layout, packet);
                      return form.length;
                    });
}

std::uint32_t MediaType(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                        std::uint16_t med, std::uint8_t kind) {
  return RunCommand(t, kNoRequery, cmd::kMediaChange, 0, chassis, slot, port,
                    [&](std::uint8_t* packet, PortRecord&) -> std::uint32_t {
                      std::uint16_t word = med;
                      std::optional<std::uint16_t> capability;
                      switch (t.forms->media) {
                        case MediaRule::kKindUnlessTopSet:
                          // With the top nibble clear, only the low nibble of med is used and the
                          // kind supplies the rest. A word such as 0x2008 already names its kind
                          // and stays as it is; its low nibble 8 gives capability 0x002F. Low
                          // nibbles 12 to 15 are refused, and the 0xFF code cannot occur under
                          // this rule.
                          if ((med & 0xF000) == 0) word = MediaCodeOfKind(med & 0x000F, kind);
                          capability = Capability(word & 0x000F);
                          break;
                        case MediaRule::kKindOverWhole:
                          // The lookup takes med before the kind's bits are added, since the
                          // combined word could fall outside the table.
                          capability = Capability(med);
                          word = static_cast<std::uint16_t>(med | KindBits(kind));
                          break;
                        case MediaRule::kNoKind:
                          capability = Capability(med);
                          break;
                      }
                      // A length of 0 refuses the command, so an unknown code never goes out with
                      // a made-up capability.
                      if (!capability) return 0;
                      wire::PutU16BE(packet + 24, word);
                      wire::PutU16BE(packet + 26, *capability);
                      PutMark(packet, 30);
                      return kMediaLength;
                    });
}

// Uses the same media rules as MediaType, but the caller supplies the capability, which is only
// adjusted and never looked up. No code is therefore refused here, and the manufacturer word goes
// in front of the mark.
std::uint32_t MediaTypeChange(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                              const MediaChange& change) {
  return RunCommand(t, kNoRequery, cmd::kMediaChange, 0, chassis, slot, port,
                    [&](std::uint8_t* packet, PortRecord&) -> std::uint32_t {
                      std::uint16_t word = change.med;
                      switch (t.forms->media) {
                        case MediaRule::kKindUnlessTopSet:
                          // The whole word is handed over, where MediaType first cuts it to the
                          // low nibble.
                          if ((word & 0xF000) == 0) word = MediaCodeOfKind(word, change.kind);
                          break;
                        case MediaRule::kKindOverWhole:
                          word = static_cast<std::uint16_t>(word | KindBits(change.kind));
                          break;
                        case MediaRule::kNoKind:
                          break;
                      }
                      wire::PutU16BE(packet + 24, word);
                      wire::PutU16BE(packet + 26, AdvertisedCapability(change.cap));
                      wire::PutU16BE(packet + 28, change.manu);
                      PutMark(packet, 30);
                      // The extra word fills bytes 32 and 33, the last two of the 34 sent. The
                      // length is the same for sets that do not send it.
                      if (t.forms->mediaChangeSendsExtra) wire::PutU16BE(packet + 32, change.extra);
                      return kMediaLength;
                    });
}

std::uint32_t AddEntry(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                       const void* record) {
  const WqForms& forms = *t.forms;
  // Whether this command may be re-queried depends on the family, so the value comes from the
  // traits row and not from the constant.
  return RunCommand(t, t.addEntryNoRequery, cmd::kFillTxPacket, cmd::kFillTxAddEntry, chassis, slot, port,
                    [&](std::uint8_t* packet, PortRecord&) -> std::uint32_t {
                      const auto* bytes = static_cast<const std::uint8_t*>(record);
                      EncodeFields(record, forms.addEntry.layout, packet);
                      // The short layout copies record word 66 to packet byte 98 and word 70 to
                      // 102, leaving 100 free for the mode word made from record bytes 68 and 69.
                      // Sets with the long entry keep the two mode bytes at 80 and 81. An offset
                      // that does not fit the layout would turn unrelated record bytes into the
                      // mode.
                      wire::PutU16BE(packet + 100,
                                     EntryHeaderMode(bytes[forms.addEntryModeAt], bytes[forms.addEntryModeAt + 1]));
                      return forms.addEntry.length;
                    });
}

std::uint32_t ModifyEntry(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                          const Wq_MODIFYENTRY_T& record) {
  return RunCommand(t, kNoRequery, cmd::kFillTxPacket, cmd::kFillTxModifyEntry, chassis, slot, port,
                    [&](std::uint8_t* packet, PortRecord&) -> std::uint32_t {
                      EncodeFields(&record, kModifyEntryLayout, packet);
                      // Mode and parameter are folded into one header word after the plain fields
                      // are in place. The record type is the same for each family, so the set's
                      // forms are not consulted.
                      wire::PutU16BE(packet + kModifyEntryModeOffset,
                                     ModifyEntryHeaderMode(record.mode, record.mode_param));
                      return kModifyEntryLength;
                    });
}

std::uint32_t TxConfig(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                       const void* record) {
  const WqForms& forms = *t.forms;
  return RunCommand(t, kNoRequery, cmd::kFillTxPacket, cmd::kFillTxConfig, chassis, slot, port,
                    [&](std::uint8_t* packet, PortRecord&) -> std::uint32_t {
                      // The flag lies at record byte 22 or 24, depending on the set. Its offset
                      // must change together with the layout, because the record is untyped.
                      const std::uint8_t flag = static_cast<const std::uint8_t*>(record)[forms.txConfigFlagAt];
                      EncodeFields(record, forms.txConfig.layout, packet);
                      packet[44] = TxConfigMode(flag);
                      return forms.txConfig.length;
                    });
}

std::uint32_t StartTxPkt(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                         const Wq_STARTTX_T& record) {
  return RunCommand(t, t.startTxNoRequery, cmd::kStartTx, 0, chassis, slot, port,
                    [&](std::uint8_t* packet, PortRecord& r) -> std::uint32_t {
                      // This run's end report sets the flag again; an earlier run's must not count.
                      r.txend = 0;
                      // Flag and event are cleared while the packet is still being built, so the
                      // end report of the new run cannot be wiped out.
                      r.txend_event.Reset();
                      EncodeFields(&record, kStartTxLayout, packet);
                      return 46;
                    });
}

std::uint32_t SetRxXTrailer(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                            const Wq_RXXTRAILER_T& record) {
  return RunCommand(t, kNoRequery, 0x1A, 0, chassis, slot, port,
                    [&](std::uint8_t* packet, PortRecord&) -> std::uint32_t {
                      EncodeFields(&record, kRxTrailerLayout, packet);
                      // This has to follow EncodeFields so that the normalised word is the one
                      // that stays: an enable of 5 goes out as 1.
                      if (t.forms->trailerEnableAsFlag) wire::PutU16BE(packet + 24, record.enable != 0 ? 1 : 0);
                      return 36;
                    });
}

std::uint32_t StartCounterStatistics(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                     std::uint16_t interval, std::uint8_t mode) {
  // A mode above 2 is refused at one of two points. Most sets' forms stop here, before a header
  // exists; those with counterModeAfterHeader go on to the callback, which returns 0 once the
  // sequence number is spent. The early exit bypasses RunCommand and therefore stores the re-query
  // setting itself.
  if (mode > kHighestCounterMode && !t.forms->counterModeAfterHeader) {
    RequeryOf(t).no_requery = kNoRequery;
    return 0;
  }
  return RunCommand(t, kNoRequery, cmd::kStartCounterStatistics, 0, chassis, slot, port,
                    [&](std::uint8_t* packet, PortRecord&) -> std::uint32_t {
                      if (mode > kHighestCounterMode) return 0;
                      // An interval of 0 is sent as 1, and the 16-bit value is widened to fill the
                      // four bytes before the mark.
                      wire::PutU32BE(packet + 24, interval == 0 ? 1u : interval);
                      PutMark(packet, 28);
                      packet[30] = mode;
                      return 31;
                    });
}

std::uint32_t ReadCounterStatistics(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                    std::uint8_t selector) {
  return RunCommand(t, kNoRequery, cmd::kReadCounterStatistics, 0, chassis, slot, port,
                    [&](std::uint8_t* packet, PortRecord&) -> std::uint32_t {
                      PutMark(packet, 24);
                      // The selector follows the two-byte mark and is the last byte sent, which
                      // makes the length 27. Its value is passed on as given.
                      packet[26] = selector;
                      return 27;
                    });
}

}  // namespace qo::api::wq
