/*
 * Turns the view's port requests into library calls. A method takes the chassis, slot and port,
 * packs further arguments into the record its library function expects, and hands back the
 * library's result unchanged. The class adds no state of its own and its methods don't call each
 * other, so what order the requests come in is up to the caller.
 */
#include "view/qt/qoapi_view_hardware.h"

#include <algorithm>
#include <cstring>

#include "qoapi.h"

namespace qo::view {

// PortConfig copies the view's record byte for byte, so both sizes must agree. A library struct
// that grows or shrinks stops the build here; fields reordered within the same size would not.
static_assert(sizeof(KdModule_PORTCONFIG_T) == kPortConfigRecordSize);

std::uint32_t QoApiViewHardware::LinkStatus(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  return Qo_KdModule_LinkStatus(chassis, slot, port);
}

std::uint32_t QoApiViewHardware::PortConfig(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                            const PortConfigRecord& record) {
  KdModule_PORTCONFIG_T config;
  // The copy fills the whole struct, which is why it needs no initial value. Copying, rather than
  // casting the byte pointer, also avoids alignment and aliasing trouble.
  std::memcpy(&config, record.data(), sizeof config);
  return Qo_KdModule_PortConfig(chassis, slot, port, config);
}

std::uint32_t QoApiViewHardware::MediaTypeChange(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                                 std::uint16_t media, std::uint16_t capability,
                                                 std::uint16_t masterSlave) {
  // Zero-filled first, so a field not set below reaches the library as 0.
  KdModule_MEDIACHANGE_T record{};
  record.addr = {chassis, slot, port};
  record.med = media;
  record.cap = capability;
  record.manu = masterSlave;
  return Qo_KdModule_MediaTypeChange(chassis, slot, port, record);
}

std::uint32_t QoApiViewHardware::StartRxCapture(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  // Every frame the port receives: the address fields alternate zero value and all-ones
  // mask, the other fields the values the capture of the DHCP client always sends.
  KdModule_RXCAPTURE_T r{};
  r.addr = {chassis, slot, port};
  // A pair takes 12 bytes, six of value and six of mask. Pair 1 starts at byte 12, so its mask is
  // bytes 18 to 23.
  for (std::size_t pair = 0; pair < 4; ++pair) std::fill_n(r.mac_filters + pair * 12 + 6, 6, std::uint8_t{0xFF});
  const std::uint16_t words[] = {0, 0x0FFF, 0, 0x0FFF, 0, 0x0FFF};
  std::copy(std::begin(words), std::end(words), r.word_filters);
  r.long_filter[1] = 0x0005FFFF;
  // Here a pair is 8 bytes: pair 3 starts at 24 and its mask is bytes 28 to 31.
  for (std::size_t pair = 0; pair < 4; ++pair) std::fill_n(r.ip_filters + pair * 8 + 4, 4, std::uint8_t{0xFF});
  const std::uint16_t ports[] = {0, 0xFFFF, 0, 0xFFFF};
  std::copy(std::begin(ports), std::end(ports), r.port_filters);
  const std::uint32_t values[] = {0, 0x0000FFFF, 0, 0xFFFFFFFF};
  std::copy(std::begin(values), std::end(values), r.value_filters);
  r.trigger[0] = 0x40000000;
  const std::uint16_t settings[] = {52, 4, 1, 0};
  std::copy(std::begin(settings), std::end(settings), r.settings);
  return Qo_KdModule_StartRxCapture(chassis, slot, port, r);
}

std::uint32_t QoApiViewHardware::StopRxCapture(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  return Qo_KdModule_StopRxCapture(chassis, slot, port);
}

std::uint32_t QoApiViewHardware::NICModeSend(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                             std::span<const std::uint8_t> frame) {
  KdModule_NICSEND_T record{};
  record.addr = {chassis, slot, port};
  // A frame longer than the record's buffer is cut to fit, and frame_len carries the cut length,
  // so the copy stays inside the buffer.
  const std::size_t length = std::min(frame.size(), sizeof record.frame);
  record.frame_len = static_cast<std::uint16_t>(length);
  std::copy_n(frame.begin(), length, record.frame);
  return Qo_KdModule_NICModeSend(chassis, slot, port, record);
}

}  // namespace qo::view
