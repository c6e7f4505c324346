// The family's EEPROM image (kept by the core, filled by EEPROM reports) and the downloads.
#include <algorithm>
#include <cstring>
#include <string>

#include "controller_command.h"
#include "eeprom_images.h"
#include "kd_operations.h"
#include "message_hook.h"
#include "qo/wire/module_commands.h"
#include "sends_and_waits.h"

namespace qo::api::kd {

namespace wire = qo::wire;

namespace {

constexpr u8 kLastWord = 127;
constexpr std::size_t kReadMaskBytes = 16;
constexpr std::size_t kDownloadTextBytes = sizeof(KdSeries_DOWNLOAD_T::text);

const EepromImage& ImageOf(const KdTraits& row) { return *FindImageByCardType(row.cardType); }

u32 Download(const KdTraits& row, u16 command, u16 chassis, u8 slot, u8 port, const KdSeries_DOWNLOAD_T& record) {
  KdCommand k(row, command, 0, chassis, slot, port, PortRule::kDownload);
  if (!k.Ready()) return 0;
  // The text ends at its NUL or with the field; the zeroed buffer ends it in the packet.
  const void* nul = std::memchr(record.text, '\0', kDownloadTextBytes);
  const std::size_t length = nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - record.text)
                                            : kDownloadTextBytes;
  std::memcpy(k.Packet() + 24, record.text, length);
  return k.Send(static_cast<u32>(24 + length));
}

}  // namespace

u32 EepromSetData(const KdTraits& row, u8 index, u16 value) {
  if (index > kLastWord) return 0;
  WithImage(ImageOf(row), [&](std::uint8_t* image, std::size_t) {
    image[2 * index] = static_cast<std::uint8_t>(value >> 8);
    image[2 * index + 1] = static_cast<std::uint8_t>(value);
  });
  return 1;
}

u32 EepromShowData(const KdTraits& row) {
  std::string text;
  WithImage(ImageOf(row), [&](std::uint8_t* image, std::size_t) { text = controller::EepromText(image); });
  ShowMessage(text.c_str(), "QoAPI");
  return 1;
}

u32 EepromRead(const KdTraits& row, u16 chassis, u8 slot, u8 port) {
  KdCommand k(row, wire::cmd::kEepromRead, 0, chassis, slot, port);
  if (!k.Ready()) return 0;
  std::memset(k.Packet() + 24, 0xFF, kReadMaskBytes);  // every word
  PutMark(k.Packet(), 40);
  if (k.Send(42) == 0) return 0;
  // The image comes as a report; give it time to arrive.
  SleepUnlessAborted(row.eepromReadPause->Ms());
  return 1;
}

u32 EepromWrite(const KdTraits& row, u16 chassis, u8 slot, u8 port, u8 first, u8 count) {
  KdCommand k(row, wire::cmd::kEepromWrite, 0, chassis, slot, port);
  if (!k.Ready() || first > kLastWord) return 0;
  const u8 words = std::min<u8>(count, static_cast<u8>(kLastWord + 1 - first));
  std::uint8_t* p = k.Packet();
  p[24] = first;
  p[25] = words;
  WithImage(ImageOf(row), [&](std::uint8_t* image, std::size_t) { std::memcpy(p + 26, image + 2 * first, 2u * words); });
  return k.Send(26u + 2u * words);
}

u32 DownloadFirmware(const KdTraits& row, u16 chassis, u8 slot, u8 port, const KdSeries_DOWNLOAD_T* record) {
  return Download(row, wire::cmd::kDownloadFirmware, chassis, slot, port, *record);
}

u32 DownloadFpga(const KdTraits& row, u16 chassis, u8 slot, u8 port, const KdSeries_DOWNLOAD_T* record) {
  return Download(row, wire::cmd::kDownloadFpga, chassis, slot, port, *record);
}

}  // namespace qo::api::kd
