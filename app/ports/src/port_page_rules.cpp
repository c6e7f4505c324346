/*
 * Holds the value rules of a port page: limits for the three wait edits, frame sizes per protocol
 * and the default protocol fields of a port. ClampOnLeave repairs a typed value after the fact,
 * while SpinStep refuses a step that would break the same limits. Both keep MWT below MCT by
 * changing only the value being edited.
 */
#include "qo/ports/port_page_rules.h"

#include <algorithm>

namespace qo::ports {
namespace {

constexpr std::uint16_t kDefaultFrameStart = 64;
constexpr std::uint16_t kDefaultFrameStop = 128;
constexpr std::uint16_t kIPv6SmallestFrame = 80;

}  // namespace

bool ClampOnLeave(int edit, MediaWaits& w) {
  // The copy lets each case report whether the clamp changed the value. With MCT 8, an MWT of 10
  // becomes 7 and the result is true; an MWT of 5 stays and the result is false.
  const MediaWaits before = w;
  switch (edit) {
    case kEditMWT:
      if (w.MWT > w.MCT - 1) {
        w.MWT = static_cast<std::int16_t>(w.MCT - 1);
      } else if (w.MWT < 1) {
        w.MWT = 1;
      }
      return w.MWT != before.MWT;
    case kEditMCT:
      if (w.MCT > kMaxMediaChangeTimeout) {
        w.MCT = kMaxMediaChangeTimeout;
      } else if (w.MCT < w.MWT + 1) {
        w.MCT = static_cast<std::int16_t>(w.MWT + 1);
      }
      return w.MCT != before.MCT;
    case kEditLoopCount:
      w.LoopCount = std::clamp<std::int16_t>(w.LoopCount, 1, kMaxBurstCount);
      return w.LoopCount != before.LoopCount;
    default:
      return false;
  }
}

// These are the outer limits only. They do not depend on the current values, so the tie between
// MWT and MCT is left to ClampOnLeave and SpinStep.
WaitRange WaitEditRange(int edit) {
  switch (edit) {
    case kEditMWT: return {1, kMaxMediaChangeTimeout - 1};
    case kEditMCT: return {2, kMaxMediaChangeTimeout};
    case kEditLoopCount: return {1, kMaxBurstCount};
    default: return {};
  }
}

bool SpinStep(int edit, int direction, MediaWaits& w) {
  // Zero counts as down, like a negative direction.
  const bool up = direction > 0;
  std::int16_t* value = nullptr;
  bool allowed = false;
  switch (edit) {
    case kEditMWT:
      value = &w.MWT;
      allowed = up ? w.MWT < w.MCT - 1 : w.MWT > 1;
      break;
    case kEditMCT:
      value = &w.MCT;
      allowed = up ? w.MCT < kMaxMediaChangeTimeout : w.MCT > w.MWT + 1;
      break;
    case kEditLoopCount:
      value = &w.LoopCount;
      allowed = up ? w.LoopCount < kMaxBurstCount : w.LoopCount > 1;
      break;
    default:
      return false;
  }
  if (!allowed) return false;
  *value = static_cast<std::int16_t>(*value + (up ? 1 : -1));
  return true;
}

ProtocolFrameSizes AdjustFrameSizesForProtocol(std::uint8_t protocol,
                                                std::array<model::TestConfig, model::kBenchmarkCount>& configs) {
  ProtocolFrameSizes sizes;
  for (model::TestConfig& c : configs) {
    if (protocol == model::kLayer3IPv6) {
      // A start of 64 with a stop of 64 becomes 80 and 80; with a stop of 128 only the start
      // moves. Other protocols discard the old sizes and go back to 64 and 128.
      if (c.FrameSize_Start < kIPv6SmallestFrame) {
        c.FrameSize_Start = kIPv6SmallestFrame;
        if (c.FrameSize_Stop < kIPv6SmallestFrame) c.FrameSize_Stop = kIPv6SmallestFrame;
      }
    } else {
      c.FrameSize_Start = kDefaultFrameStart;
      c.FrameSize_Stop = kDefaultFrameStop;
    }
  }
  if (protocol == model::kLayer3IPv6) sizes.FrameSizeMin = kIPv6SmallestFrame;
  return sizes;
}

void SetProtocolDefaults(model::PortInfo_T& p) {
  p.Protocol = model::kLayer2;
  p.SMAC.bytes = {0x06, 0xD4, 0xB1, static_cast<std::uint8_t>(p.Chassis_ID & 0xFF), p.Board_ID, p.Port_ID};
  p.Enable_VLAN = 0;
  p.Vlan_ID = 0;
  p.CFI = 0;
  p.vlanpriority = 0;
  p.TypeLen = {0xFF, 0xFF};
  p.TTL = 128;
  p.Addr_IPv4.bytes = {192, 168, p.Board_ID, p.Port_ID};
  p.Gateway_IPv4.bytes = {192, 168, 1, 254};
  p.MASK_v4.bytes = {255, 255, 255, 0};
  const std::uint16_t ipv6[8] = {0xFE80, 0, 0, 0, 0, 0, 0xC0A8, static_cast<std::uint16_t>(p.Board_ID * 256 + p.Port_ID)};
  p.Addr_IPv6.SetGroups(ipv6);
  const std::uint16_t gateway6[8] = {0xFE80, 0, 0, 0, 0, 0, 0xC0A8, 0x01FE};
  p.Gateway_IPv6.SetGroups(gateway6);
  p.MASK_v6 = 120;
  p.DHCP = 0;
}

}  // namespace qo::ports
