// The Wq families' EEPROM image operations and the firmware and FPGA downloads.
#include <algorithm>
#include <cstring>
#include <string>

#include "controller_command.h"
#include "eeprom_images.h"
#include "message_hook.h"
#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"
#include "wq_operations.h"
#include "wq_transport.h"

namespace qo::api::wq {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;

namespace {

// The image is addressed in 16-bit words, 0 to 127, so byte offsets are twice the index.
constexpr std::uint8_t kLastWord = 127;
constexpr std::size_t kNameOffset = 24;

// The lookup result is dereferenced at once, so each family that gets here needs an image
// registered under its name.
const EepromImage& ImageOf(const WqTraits& t) { return *FindImageByModel(t.family); }

std::uint32_t Download(const WqTraits& t, std::uint16_t command, std::uint16_t chassis, std::uint8_t slot,
                       std::uint8_t port, const Wq_DOWNLOAD_T& record) {
  // Stored before the abort check, so the setting holds even when nothing is sent.
  RequeryOf(t).no_requery = kNoRequery;
  if (IsAborted()) return 0;
  // Any card type, but this client's lock; the family's last command stays as it was.
  FamilyHeaderRules rules = t.header;
  rules.cardCheck = CardTypeCheck::kNone;
  rules.requery = nullptr;
  PacketBuffer packet;
  const FamilyHeader h = BuildFamilyHeader(packet, rules, command, 0, chassis, slot, port);
  if (!h) return 0;
  // The name up to its NUL, never past the field.
  const std::size_t nameLength = ::strnlen(record.name, sizeof record.name);
  // The NUL is copied along if there is one; a name that fills the whole field is copied without
  // it.
  std::memcpy(packet.data() + kNameOffset, record.name, std::min(nameLength + 1, sizeof record.name));
  // The NUL is not counted: with a base of 24, a 10-character name declares 34 bytes.
  const auto length = static_cast<std::uint32_t>(t.forms->downloadBaseLength + nameLength);
  return WqSendCommand(t, packet.data(), length, h.index, wire::ReplyId(command));
}

}  // namespace

// Requests the image and returns 1 once the command is acknowledged and the pause is over. No data
// is stored here, so the result says nothing about the image's contents.
std::uint32_t EepromRead(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  const std::uint32_t acknowledged =
      RunCommand(t, kNoRequery, cmd::kEepromRead, 0, chassis, slot, port, [](std::uint8_t* packet, PortRecord&) {
        std::memset(packet + 24, 0xFF, 16);
        PutMark(packet, 40);
        return std::uint32_t{42};
      });
  if (acknowledged == 0) return 0;
  SleepUnlessAborted(timing::kWqEepromReadPause.Ms());
  return 1;
}

std::uint32_t EepromWrite(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                          std::uint8_t start, std::uint8_t count) {
  RequeryOf(t).no_requery = kNoRequery;
  if (start > kLastWord && !t.eepromStartAfterHeader) return 0;
  // Cuts the count at the end of the image: start 120 with count 20 gives 8 words. A start beyond
  // 127 gets 0, because the subtraction would wrap in eight bits.
  const std::uint8_t words =
      start > kLastWord ? 0 : std::min<std::uint8_t>(count, static_cast<std::uint8_t>(kLastWord + 1 - start));
  return RunCommand(t, kNoRequery, cmd::kEepromWrite, 0, chassis, slot, port,
                    [&](std::uint8_t* packet, PortRecord&) -> std::uint32_t {
                      // Families with eepromStartAfterHeader refuse a bad start only here, after
                      // the header is built.
                      if (start > kLastWord) return 0;
                      packet[24] = start;
                      packet[25] = words;
                      WithImage(ImageOf(t), [&](std::uint8_t* image, std::size_t) {
                        // The image already holds its words in big-endian order, as EepromSetData
                        // writes them, so the bytes go out unswapped.
                        std::memcpy(packet + 26, image + 2 * start, 2u * words);
                      });
                      return 26u + 2u * words;
                    });
}

std::uint32_t EepromSetData(const WqTraits& t, std::uint16_t, std::uint8_t, std::uint8_t, std::uint8_t index,
                            std::uint16_t value) {
  // Changes only the local image, which belongs to the family and not to one port, hence the
  // unused address. EepromWrite is what sends it to a module.
  if (index > kLastWord) return 0;
  WithImage(ImageOf(t), [&](std::uint8_t* image, std::size_t) { wire::PutU16BE(image + 2 * index, value); });
  return 1;
}

std::uint32_t EepromShowData(const WqTraits& t) {
  if (t.showDataForbidsRequery) RequeryOf(t).no_requery = kNoRequery;
  std::string text;
  // The text is made inside the callback but shown after it, so the image is not in use while the
  // message is up.
  WithImage(ImageOf(t), [&](std::uint8_t* image, std::size_t size) { text = controller::EepromText(image, size); });
  ShowMessage(text.c_str(), t.family);
  return 1;
}

std::uint32_t DownloadFirmware(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                               const Wq_DOWNLOAD_T& record) {
  return Download(t, cmd::kDownloadFirmware, chassis, slot, port, record);
}

std::uint32_t DownloadFpga(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                           const Wq_DOWNLOAD_T& record) {
  // Only the command differs from the firmware download, and with it the reply that is awaited.
  return Download(t, cmd::kDownloadFpga, chassis, slot, port, record);
}

}  // namespace qo::api::wq
