/*
 * Sends the firmware and FPGA download commands, which differ only in their command code. Both
 * entry points pass through one body that builds a header from the family's card type, places the
 * record's name after it and returns 1 solely for an acknowledged command. The traits row decides
 * whether the command length follows the name or is fixed.
 */
#include "vz_download.h"

#include <cstring>

#include "qo/wire/module_commands.h"

namespace qo::api::vz {

namespace cmd = qo::wire::cmd;

namespace {

constexpr std::size_t kNameBytes = sizeof(Vz_DOWNLOAD_T::name);

std::uint32_t Download(const DownloadTraits& d, std::uint16_t command, std::uint16_t chassis, std::uint8_t slot,
                       std::uint8_t port, const Vz_DOWNLOAD_T& r) {
  const VzHeader header{{CardTypeCheck::kNone, d.cardType, HeaderCardType::kFamily, nullptr}, SubcommandForm::kNone};
  const Outcome outcome =
      RunCommand<24 + kNameBytes + 1>(header, command, 0, chassis, slot, port, [&](std::uint8_t* packet) {
        // The bound lets a name fill its whole array without a terminator.
        const std::size_t text = ::strnlen(r.name, kNameBytes);
        // The zero byte after a shorter name stays in the zeroed buffer.
        std::memcpy(packet + 24, r.name, text);
        // A name of 8 characters gives 32 bytes with kText and 124 with kFixed124.
        return static_cast<std::uint32_t>(24 + (d.length == DownloadLength::kFixed124 ? kNameBytes : text));
      });
  return outcome == Outcome::kAcknowledged ? 1 : 0;
}

}  // namespace

std::uint32_t DownLoadFW(const DownloadTraits& d, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                         const Vz_DOWNLOAD_T& r) {
  return Download(d, cmd::kDownloadFirmware, chassis, slot, port, r);
}

std::uint32_t DownLoadFPGA(const DownloadTraits& d, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                           const Vz_DOWNLOAD_T& r) {
  return Download(d, cmd::kDownloadFpga, chassis, slot, port, r);
}

}  // namespace qo::api::vz
