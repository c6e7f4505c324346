// The family's EEPROM image (kept by the core, filled by EEPROM reports) and the downloads.
#include <cstring>
#include <string>

#include "controller_command.h"
#include "eeprom_images.h"
#include "kd_operations.h"
#include "message_hook.h"
#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"
#include "sends_and_waits.h"

namespace qo::api::kd {

namespace wire = qo::wire;

namespace {

constexpr std::size_t kDownloadTextBytes = sizeof(KdSeries_DOWNLOAD_T::text);
// The PROM download's sub-command: the value 1 in host order, which the header carries as 0x0100.
constexpr u16 kPromSubcommand = 0x0100;

const EepromImage& ImageOf(const KdTraits& row) { return *FindImageByCardType(row.cardType); }

u32 Download(const KdTraits& row, u16 command, u16 subcommand, u16 chassis, u8 slot, u8 port,
             const KdSeries_DOWNLOAD_T& record) {
  KdCommand k(row, command, subcommand, chassis, slot, port, PortRule::kDownload);
  if (!k.Ready()) return 0;
  // The text ends at its NUL or with the field; the zeroed buffer ends it in the packet.
  const void* nul = std::memchr(record.text, '\0', kDownloadTextBytes);
  const std::size_t length =
      nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - record.text) : kDownloadTextBytes;
  std::memcpy(k.Packet() + 24, record.text, length);
  return k.Send(static_cast<u32>(24 + length));
}

}  // namespace

u32 EepromSetData(const KdTraits& row, u8 index, u16 value) {
  // Words 0 to 127 only, also in a 1 KB image.
  if (index >= kEepromWords) return 0;
  WithImage(ImageOf(row), [&](std::uint8_t* image, std::size_t) { wire::PutU16BE(image + 2 * index, value); });
  return 1;
}

u32 EepromShowData(const KdTraits& row) {
  std::string text;
  WithImage(ImageOf(row), [&](std::uint8_t* image, std::size_t bytes) { text = controller::EepromText(image, bytes); });
  ShowMessage(text.c_str(), "QoAPI");
  return 1;
}

u32 EepromRead(const KdTraits& row, u16 chassis, u8 slot, u8 port) {
  KdCommand k(row, wire::cmd::kEepromRead, 0, chassis, slot, port);
  if (!k.Ready()) return 0;
  if (k.Send(PutEepromReadRequest(k.Packet(), row.eepromForm == EepromForm::kWordMask)) == 0) return 0;
  // The image comes as a report; give it time to arrive.
  SleepUnlessAborted(row.eepromReadPause->Ms());
  return 1;
}

u32 EepromWrite(const KdTraits& row, u16 chassis, u8 slot, u8 port, u8 first, u8 count) {
  KdCommand k(row, wire::cmd::kEepromWrite, 0, chassis, slot, port);
  if (!k.Ready() || first >= kEepromWords) return 0;
  u32 length = 0;
  WithImage(ImageOf(row),
            [&](std::uint8_t* image, std::size_t) { length = PutEepromWordRange(k.Packet(), image, first, count); });
  return k.Send(length);
}

u32 EepromWriteMasked(const KdTraits& row, u16 chassis, u8 slot, u8 port, const KdFamily_EEPROMMASK_T* record) {
  KdCommand k(row, wire::cmd::kEepromWrite, 0, chassis, slot, port);
  if (!k.Ready()) return 0;
  // The mask goes out as given, with the whole image.
  std::memcpy(k.Packet() + kEepromMaskOffset, record->mask, kEepromMaskBytes);
  u32 length = 0;
  WithImage(ImageOf(row),
            [&](std::uint8_t* image, std::size_t bytes) { length = PutEepromMaskedImage(k.Packet(), image, bytes); });
  return k.Send(length);
}

u32 DownloadFirmware(const KdTraits& row, u16 chassis, u8 slot, u8 port, const KdSeries_DOWNLOAD_T* record) {
  return Download(row, wire::cmd::kDownloadFirmware, 0, chassis, slot, port, *record);
}

u32 DownloadFpga(const KdTraits& row, u16 chassis, u8 slot, u8 port, const KdSeries_DOWNLOAD_T* record) {
  return Download(row, wire::cmd::kDownloadFpga, 0, chassis, slot, port, *record);
}

u32 DownloadProm(const KdTraits& row, u16 chassis, u8 slot, u8 port, const KdFamily_DOWNLOAD_T* record) {
  return Download(row, wire::cmd::kDownloadFirmware, kPromSubcommand, chassis, slot, port, *record);
}

}  // namespace qo::api::kd
