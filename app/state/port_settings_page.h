#pragma once
// What the receive callback uses of the port settings page and its port configuration grid.
// ProtocolTabShown and DhcpClientIdle are read for every message, also from the run worker's
// demo counters, so they read atomic values; the other calls come from the GUI thread only
// (the reports they serve arrive there).
#include <cstdint>
#include <vector>

namespace qo::view {

class PortSettingsPage {
 public:
  virtual ~PortSettingsPage() = default;
  // 1 while the protocol tab is shown.
  virtual int ProtocolTabShown() const = 0;
  // 1 while the page's DHCP client is not running.
  virtual std::uint8_t DhcpClientIdle() const = 0;
  // Appends a captured-packet record to the page's list; returns its index.
  virtual int AddCapturedPacket(std::vector<std::uint8_t> record) = 0;
  // Hands the page one DHCP reply: its entry in the list and the BOOTP message's offset in
  // the captured frame (posted, so the page runs its client step later).
  virtual void PostCapturedDhcpPacket(int entry, int bootpOffset) = 0;
  // Sets the port's media-reached flag when the reported code is the media asked for.
  virtual void CheckDesiredMediaReached(int portIndex, int linkCode) = 0;
  virtual void RefreshPortRow(int portIndex, int flag) = 0;
  // The row counts of the port configuration grid and the protocol grid.
  virtual void SetPortGridRowCounts(int rows) = 0;
  // The port grid rebuilds its rows from Port_Info, hiding ports that are not reserved.
  virtual void ReloadPorts() = 0;
  // Protocol grid row `row` (Port_Info index + 1) gets `height` pixels; 0 hides it.
  virtual void SetProtocolRowHeight(int row, int height) = 0;
  virtual void RedrawProtocolGrid() = 0;
};

}  // namespace qo::view
