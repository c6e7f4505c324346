// The generic module command set: the protocol engines of a module (LLDP, IGMP, UDP, DHCP)
// and its receive filter. The records are packed; the packets put fields on even offsets
// and fill the gaps with 0xFF.
#include <array>
#include <cstddef>

#include "kd_module_encoding.h"
#include "kd_module_run.h"
#include "packet_encoder.h"
#include "qoapi.h"

namespace qo::api {

namespace {

constexpr FieldCopy kDhcpConfigLayout[] = {Be32(4, 24, 4), Raw(20, 40, 6), Be16(26, 48, 4), Raw(34, 56, 256),
                                           Mark(312)};

// Groups of 12 raw bytes and two long words; the last group lacks its second long word.
template <std::size_t Fixed, std::size_t Groups>
constexpr std::array<FieldCopy, Fixed + 2 * Groups + 5> SenderLayout(const FieldCopy (&fixed)[Fixed],
                                                                   std::uint16_t source, std::uint16_t dest,
                                                                   std::uint16_t fillAt, std::uint16_t markAt) {
  std::array<FieldCopy, Fixed + 2 * Groups + 5> rows{};
  std::size_t n = 0;
  for (const FieldCopy& f : fixed) rows[n++] = f;
  for (std::uint16_t k = 0; k <= Groups; ++k) {
    const auto s = static_cast<std::uint16_t>(source + 20 * k), d = static_cast<std::uint16_t>(dest + 20 * k);
    rows[n++] = Raw(s, d, 12);
    rows[n++] = Be32(static_cast<std::uint16_t>(s + 12), static_cast<std::uint16_t>(d + 12), k < Groups ? 2 : 1);
  }
  rows[n++] = Fill(0xFF, fillAt, 512);
  rows[n++] = Mark(markAt);
  return rows;
}

constexpr FieldCopy kIgmpHead[] = {Be32(4, 24, 2), Raw(12, 32, 8), Be32(20, 40, 2), Raw(28, 48, 3), Fill(0xFF, 51, 1),
                                   Be32(31, 52)};
constexpr auto kIgmpLayout = SenderLayout<6, 4>(kIgmpHead, 35, 56, 152, 664);
constexpr FieldCopy kUdpHead[] = {Be32(4, 24, 2), Raw(12, 32, 10), Fill(0xFF, 42, 1), Be32(22, 44),
                                  Be16(102, 124, 3)};
constexpr auto kUdpLayout = SenderLayout<5, 3>(kUdpHead, 26, 48, 130, 642);

// (operation, record, command, sub-command, length, layout).
#define QO_PROTOCOL_RECORD_COMMANDS(X)                                                     \
  X(RxConfiguration_SetSDFR, KdModule_SDFR_T, 0x50, 2, 162, kReceiveFilterLayout)          \
  X(DHCP_Config, KdModule_DHCPCONFIG_T, 0x97, 1, 314, kDhcpConfigLayout)                   \
  X(IGMP_Send, KdModule_IGMP_T, 0x95, 1, 666, kIgmpLayout)                                 \
  X(UDP_Send, KdModule_UDP_T, 0x96, 1, 644, kUdpLayout)                                    \
  X(LLDP_Config, KdModule_LLDP_T, 0x94, 0, 1148, kLldpLayout)

}  // namespace

QO_PROTOCOL_RECORD_COMMANDS(QO_DEFINE_KD_RECORD_COMMAND)

}  // namespace qo::api
