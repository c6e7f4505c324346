#pragma once
// One queued media request of the port media grid: the media a port should run with.
#include <cstdint>

namespace qo::model {

class CTempMediatype {
 public:
  CTempMediatype() = default;
  // A copy starts unchanged and belongs to no port; the desired link mode is not taken.
  CTempMediatype(const CTempMediatype& other) { CopyMedia(other); }
  // Marks the entry changed when the media differ (never clears the mark), then takes the
  // port index and the media; the desired link mode stays.
  CTempMediatype& operator=(const CTempMediatype& other) {
    if (!(*this == other)) changed = 1;
    portIndex = other.portIndex;
    CopyMedia(other);
    return *this;
  }
  // Equal when the seven media fields are equal.
  bool operator==(const CTempMediatype& other) const {
    return speed == other.speed && duplex == other.duplex && flowControl == other.flowControl &&
           autoNegotiation == other.autoNegotiation && master == other.master && mdix == other.mdix &&
           sfpMode == other.sfpMode;
  }

  std::uint8_t changed = 0;
  std::int32_t portIndex = -1;
  std::uint8_t desiredLinkMode = 255;  // 255: none
  std::int16_t speed = 255;
  std::int16_t duplex = 0;
  std::uint8_t flowControl = 0;
  std::uint8_t autoNegotiation = 1;
  std::uint8_t master = 1;
  std::uint16_t mdix = 1;
  std::uint8_t sfpMode = 0;

 private:
  void CopyMedia(const CTempMediatype& other) {
    speed = other.speed;
    duplex = other.duplex;
    flowControl = other.flowControl;
    autoNegotiation = other.autoNegotiation;
    master = other.master;
    mdix = other.mdix;
    sfpMode = other.sfpMode;
  }
};

}  // namespace qo::model
