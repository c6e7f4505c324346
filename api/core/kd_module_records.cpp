// The generic module command set: the small records, the EEPROM image commands and the
// downloads.
#include <algorithm>
#include <cstring>
#include <optional>

#include "controller_command.h"
#include "core_state.h"
#include "eeprom_images.h"
#include "kd_module_encoding.h"
#include "kd_module_run.h"
#include "message_hook.h"
#include "module_command.h"
#include "packet_encoder.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/module_reports.h"
#include "qo/wire/protocol.h"
#include "qoapi.h"
#include "sends_and_waits.h"

namespace qo::api {

namespace wire = qo::wire;

namespace {

// The layout leaves packet bytes 36..39 and 46..47 unwritten, though the command's length of 48
// covers them.
constexpr FieldCopy kStm32WriteLayout[] = {Raw(4, 24, 12), Raw(16, 40, 6)};
constexpr FieldCopy kDhcpDiscoverLayout[] = {Be32(4, 24, 2), Mark(32)};
// Release, Renew and Inform share this layout and differ only in their sub-command, 3, 4 or 5. The
// mark at 42 ends the packet at 44.
constexpr FieldCopy kDhcpRequestLayout[] = {Be32(4, 24, 3), Raw(16, 36, 6), Mark(42)};

// (operation, record, command, sub-command, length, layout).
#define QO_SMALL_RECORD_COMMANDS(X)                                                                      \
  X(FillTxPkt_CreditControl, KdModule_CREDITCONTROL_T, wire::cmd::kFillTxPacket, wire::cmd::kFillTxCreditControl, \
    34, kCreditControlLayout)                                                                            \
  X(WritePhy, KdModule_PHY_T, 0x11, 0, 32, kWritePhyLayout)                                              \
  X(ReadPhy, KdModule_PHY_T, 0x12, 0, 30, kReadPhyLayout)                                                \
  X(DBGWrite, KdModule_DBGWRITE_T, 0x15, 0, 34, kDebugWriteLayout)                                       \
  X(DBGRead, KdModule_DBGREAD_T, 0x16, 0, 28, kDebugReadLayout)                                          \
  X(SetGroup, KdModule_SETGROUP_T, 0x17, 0, 45, kSetGroupLayout)                                         \
  X(SetRxXTrailer, KdModule_RXXTRAILER_T, 0x1A, 0, 36, kRxTrailerLayout)                                 \
  X(SetLoopBack, KdModule_LOOPBACK_T, 0x1F, 0, 28, kLoopBackLayout)                                      \
  X(SetBERTReceivedCheck, KdModule_BERTCHECK_T, 0x50, 1, 32, kBertCheckLayout)                           \
  X(STM32_EEPROM_Write, KdModule_STM32EEPROM_T, wire::cmd::kEepromWrite, 1, 48, kStm32WriteLayout)       \
  X(DHCP_Discover, KdModule_DHCPDISCOVER_T, 0x97, 2, 34, kDhcpDiscoverLayout)                            \
  X(DHCP_Release, KdModule_DHCPREQUEST_T, 0x97, 3, 44, kDhcpRequestLayout)                               \
  X(DHCP_Renew, KdModule_DHCPREQUEST_T, 0x97, 4, 44, kDhcpRequestLayout)                                 \
  X(DHCP_Inform, KdModule_DHCPREQUEST_T, 0x97, 5, 44, kDhcpRequestLayout)

constexpr std::size_t kDownloadTextOffset = 24;
// The length sent is this plus the text length without its NUL: a text of 10 characters gives 134.
constexpr std::uint32_t kDownloadBaseLength = 124;

// Sends one download command carrying the record's text and returns 1 when SendModuleCommand
// succeeds. It returns 0 when the text has no NUL, the abort flag is set, the header cannot be
// built or the send fails; the first three leave before anything is sent.
std::uint32_t Download(std::uint16_t command, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                       const KdModule_DOWNLOAD_T& record) {
  // A text without its NUL inside the field is refused rather than read past.
  const void* nul = std::memchr(record.text, '\0', sizeof record.text);
  if (nul == nullptr || IsAborted()) return 0;
  const auto textLength = static_cast<std::size_t>(static_cast<const char*>(nul) - record.text);
  ModuleCommandBuffer buffer;
  const int index = BuildDownloadHeader(buffer, command, 0, chassis, slot, port);
  if (index < 0) return 0;
  // Copies the NUL too, but nothing of the record's field behind it.
  std::memcpy(buffer.data() + kDownloadTextOffset, record.text, textLength + 1);
  const auto length = static_cast<std::uint32_t>(kDownloadBaseLength + textLength);
  return SendModuleCommand(buffer, length, index, wire::ReplyId(command)) ? 1 : 0;
}

// Builds the write payload from the shared module image in the form the card type calls for, and
// returns the packet length. A start of 128 or more yields no length at all, which also keeps the
// precondition of PutEepromWordRange. Both forms cut the range at word 128.
std::optional<std::uint32_t> FillEepromWrite(std::uint8_t* packet, std::uint16_t cardType, std::uint8_t start,
                                             std::uint8_t count) {
  if (start >= kEepromWords) return std::nullopt;
  std::uint32_t length = 0;
  // The image pointer is used only inside the callback; just the length is carried out.
  WithImage(KdModuleImage(), [&](std::uint8_t* image, std::size_t size) {
    if (!wire::report::HasLargeEeprom(cardType)) {
      length = PutEepromWordRange(packet, image, start, count);
      return;
    }
    // A word mask of 512 words and the whole image, of which the generic image fills 256 bytes.
    const unsigned end = std::min<unsigned>(static_cast<unsigned>(start) + count, kEepromWords);
    // Sets one bit per word, lowest bit first: start 6 and count 4 select words 6..9, so byte 24
    // becomes 0xC0 and byte 25 becomes 0x03. The bits are ORed in, so the mask bytes have to be
    // zero beforehand. As end is at most 128, only the first 16 of the 64 mask bytes can change.
    for (unsigned w = start; w < end; ++w)
      packet[kEepromMaskOffset + w / 8] |= static_cast<std::uint8_t>(1u << (w % 8));
    // The length is 1306 whatever the range, since the mask alone tells which words are meant.
    length = PutEepromMaskedImage(packet, image, size);
  });
  return length;
}

}  // namespace

// Expands once per row, so a new command of this kind needs a row and a layout whose fields and
// mark fit the row's length.
QO_SMALL_RECORD_COMMANDS(QO_DEFINE_KD_RECORD_COMMAND)

}  // namespace qo::api

extern "C" {

QOAPI_EXPORT uint32_t Qo_KdModule_DownLoadFW(uint16_t chassis, uint8_t slot, uint8_t port, KdModule_DOWNLOAD_T record) {
  return qo::api::Download(qo::wire::cmd::kDownloadFirmware, chassis, slot, port, record);
}

QOAPI_EXPORT uint32_t Qo_KdModule_DownLoadFPGA(uint16_t chassis, uint8_t slot, uint8_t port,
                                               KdModule_DOWNLOAD_T record) {
  return qo::api::Download(qo::wire::cmd::kDownloadFpga, chassis, slot, port, record);
}

// Sends words from the shared image, so changes made through Qo_KdModule_93C56_SetData have to
// come first. The card type for choosing the payload form comes from the port's record, not from
// the caller.
QOAPI_EXPORT uint32_t Qo_KdModule_93C56_Write(uint16_t chassis, uint8_t slot, uint8_t port, uint8_t start,
                                              uint8_t count) {
  return qo::api::RunModuleCommand(
      qo::wire::cmd::kEepromWrite, 0, chassis, slot, port,
      [&](std::uint8_t* packet, const qo::api::PortRecord& r) {
        return qo::api::FillEepromWrite(packet, r.card_type, start, count);
      });
}

// Changes one word of the shared image and sends nothing; chassis, slot and port are ignored, so
// the change is seen by later writes to other ports as well. Index 5 with value 0x1234 stores 0x12
// at byte 10 and 0x34 at byte 11, the order in which the write commands copy it out. An index of
// 128 or more returns 0 and leaves the image alone.
QOAPI_EXPORT uint32_t Qo_KdModule_93C56_SetData(uint16_t, uint8_t, uint8_t, uint8_t index, uint16_t value) {
  if (index >= qo::api::kEepromWords) return 0;
  qo::api::WithImage(qo::api::KdModuleImage(), [&](std::uint8_t* image, std::size_t) {
    qo::wire::PutU16BE(image + 2 * index, value);
  });
  return 1;
}

QOAPI_EXPORT uint32_t Qo_KdModule_93C56_ShowData(uint16_t, uint8_t, uint8_t) {
  std::string text;
  qo::api::WithImage(qo::api::KdModuleImage(), [&](std::uint8_t* image, std::size_t bytes) {
    text = qo::api::controller::EepromText(image, bytes);
  });
  // Shown after the callback has returned, from the copied text, so the image is not held while
  // the message is up.
  qo::api::ShowMessage(text.c_str(), "KdModule");
  return 1;
}
}
