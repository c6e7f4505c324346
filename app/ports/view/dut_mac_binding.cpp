/*
 * Finds the MAC address of the device behind a port's gateway. In demo mode Find waits and hands
 * out a fixed address; otherwise it asks QoAPI_GetMAC. The constructor binds this object as the
 * look-up's port, with QueryFor supplying the asking port's own addresses, and the ArpPort methods
 * pass capture, send and wait on to the hardware and the wait callback.
 */
#include "ports/view/dut_mac_binding.h"

#include <cstring>

#include "qo/model/address_text.h"
#include "qo/model/port_helpers.h"

namespace qo::ports {

ViewDutMacLookup::ViewDutMacLookup(view::SharedTestData& data, view::ViewHardware& hardware,
                                   std::function<void(double ms)> wait)
    : data_(data), hardware_(hardware), wait_(std::move(wait)) {
  BindMacLookup({[this](std::uint16_t chassis, std::uint8_t slot, std::uint8_t port, const IPv4Address& gateway) {
                   return QueryFor(chassis, slot, port, gateway);
                 },
                 this});
}

// The bound lambda holds this object's address, so the binding has to go before the object does.
ViewDutMacLookup::~ViewDutMacLookup() { BindMacLookup({}); }

model::MacAddr ViewDutMacLookup::Find(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                      const model::IPv4Addr& gateway) {
  model::MacAddr mac;
  // Wait lets GUI events run, so a second Find can start on the same thread inside the first; it
  // returns the all-zero address.
  if (busy_) return mac;
  busy_ = true;
  if (data_.DemoMode != 0) {
    Wait(Timing::kDemoDutMacWait.Ms());
    model::MacTextToBytes(mac, kDemoDutMacText);
  } else {
    std::uint32_t stored = 0;
    // Copies the four address bytes in their stored order, with no byte swap.
    std::memcpy(&stored, gateway.bytes.data(), sizeof stored);
    QoAPI_GetMAC(chassis, slot, port, stored, mac.bytes.data());
  }
  busy_ = false;
  return mac;
}

std::optional<ArpQuery> ViewDutMacLookup::QueryFor(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                                   const IPv4Address& gateway) const {
  constexpr IPv4Address kNone{};
  if (gateway == kNone) return std::nullopt;
  ArpQuery query;
  {
    // The lock covers the search and the copying; the check after it works on the query's own
    // copy.
    auto lock = data_.Lock();
    const auto index = model::FindPortIndex(data_.Port_Info, chassis, slot, port);
    if (!index) return std::nullopt;
    const model::PortInfo_T& record = data_.Port_Info[*index];
    query.portMac = record.SMAC.bytes;
    query.portIp = record.Addr_IPv4.bytes;
  }
  if (query.portIp == kNone) return std::nullopt;
  query.chassis = chassis;
  query.slot = slot;
  query.port = port;
  query.gateway = gateway;
  return query;
}

bool ViewDutMacLookup::StartCapture(const ArpQuery& q) { return hardware_.StartRxCapture(q.chassis, q.slot, q.port) != 0; }

bool ViewDutMacLookup::SendFrame(const ArpQuery& q, std::span<const std::uint8_t> frame) {
  return hardware_.NICModeSend(q.chassis, q.slot, q.port, frame) != 0;
}

void ViewDutMacLookup::StopCapture(const ArpQuery& q) { hardware_.StopRxCapture(q.chassis, q.slot, q.port); }

void ViewDutMacLookup::Wait(double ms) {
  if (wait_) wait_(ms);
}

}  // namespace qo::ports
