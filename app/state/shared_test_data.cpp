/*
 * Fills and reads the port lists, chassis list and status text that threads share. Detected ports
 * are collected first, BuildPortInfo then picks from them into Port_Info, and the free-port count
 * and latency lookup work on that result, so they need this order. The methods lock for
 * themselves; the mutex is recursive, so a caller may already hold it.
 */
#include "state/shared_test_data.h"

#include <algorithm>

#include "state/latency_offset.h"

namespace qo::view {
namespace {

constexpr std::uint8_t kFirstTestSlot = 2;
constexpr std::uint8_t kLastTestSlot = 17;
constexpr std::uint8_t kFirstTestPort = 1;
constexpr std::uint8_t kLastTestPort = 4;

}  // namespace

SharedTestData::SharedTestData() { ChassisIdList.fill(kNoChassis); }

void SharedTestData::RFC2544PortConfig(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                       const PortInfo_T* record, ViewLog& log) {
  if (record == nullptr) {
    LogPrintf(log, "(RFC2544PortConfig)  (%u, %d, %d) Failed!!\n", chassis, slot, port);
    return;
  }
  PortInfo_T p = *record;
  p.Chassis_ID = chassis;
  p.Board_ID = slot;
  p.Port_ID = port;
  // What the server reports later starts empty.
  p.Alias.clear();
  p.Alias2.clear();
  p.TX = 0;
  p.RX = 0;
  p.LinkMode = 0;
  p.isvalidver = 0;
  p.TxEnd = 1;
  p.MediaReached = 0;
  p.LinkDown = 0;
  auto lock = Lock();
  DetectedPorts.push_back(std::move(p));
}

// Appends, so Port_Info has to be empty beforehand. One pass per slot gives slot order, while
// ports within a slot keep their detection order: slots 3, 2, 3 come out as 2, 3, 3.
void SharedTestData::BuildPortInfo() {
  auto lock = Lock();
  for (std::uint8_t slot = kFirstTestSlot; slot <= kLastTestSlot; ++slot) {
    for (const PortInfo_T& p : DetectedPorts) {
      if (p.Board_ID == slot && p.Port_ID >= kFirstTestPort && p.Port_ID <= kLastTestPort) Port_Info.push_back(p);
    }
  }
}

void SharedTestData::CountFreePorts() {
  auto lock = Lock();
  FreePortCounts = model::CountFreePorts(Port_Info);
}

void SharedTestData::NoteChassis(std::uint16_t chassis) {
  auto lock = Lock();
  const int id = chassis;
  if (std::find(ChassisIdList.begin(), ChassisIdList.end(), id) != ChassisIdList.end()) return;
  // Filling from the front puts the first chassis noted after a reset into entry 0.
  auto empty = std::find(ChassisIdList.begin(), ChassisIdList.end(), kNoChassis);
  if (empty != ChassisIdList.end()) *empty = id;
}

void SharedTestData::ResetChassisIdList() {
  auto lock = Lock();
  ChassisIdList.fill(kNoChassis);
}

double SharedTestData::GetPortLatencyOffset(std::uint8_t portIndex) const {
  auto lock = Lock();
  if (portIndex >= Port_Info.size()) return kNoLatencyOffset;
  const PortInfo_T& p = Port_Info[portIndex];
  return LatencyOffsetFor({p.Cardtype, p.Port_ID, p.Rate, p.IsFiber != 0});
}

void SharedTestData::SetStatusPoster(StatusPoster poster) {
  auto lock = Lock();
  statusPoster_ = std::move(poster);
}

bool SharedTestData::SetStatusText(const std::string& text, int pane) {
  // Copied under the lock and called after this scope releases it, so a slow poster does not hold
  // up other threads.
  StatusPoster poster;
  {
    auto lock = Lock();
    StatusText = text;
    poster = statusPoster_;
  }
  return poster ? poster(pane, text) : false;
}

std::string SharedTestData::StatusTextCopy() const {
  auto lock = Lock();
  return StatusText;
}

}  // namespace qo::view
