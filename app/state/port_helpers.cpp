/*
 * Applies the port selection to the settings page and the hardware, and writes the related log
 * lines. Port data is copied out of SharedTestData under its lock, and the lock is released before
 * page rows are changed or hardware is called, so a slow call does not hold up other users of the
 * data.
 */
#include "state/port_helpers.h"

#include <pthread.h>
#include <unistd.h>

#include <vector>

namespace qo::view {
namespace {

struct SelectedPort {
  PortAddress address;
  std::uint16_t mdiX;
};

std::vector<SelectedPort> SelectedPorts(const SharedTestData& data) {
  auto lock = data.Lock();
  std::vector<SelectedPort> ports;
  for (const PortInfo_T& p : data.Port_Info) {
    if (p.SelectedForTest != 0) ports.push_back({{p.Chassis_ID, p.Board_ID, p.Port_ID}, p.MDI_X});
  }
  return ports;
}

void LogCall(ViewLog& log, const char* name, const PortAddress& a, std::uint32_t result) {
  // Only the low 16 bits of the result are logged.
  LogPrintfStamped(log, "%s(%u, %u, %u) = %u", name, a.chassis, a.slot, a.port, result & 0xFFFFu);
}

}  // namespace

void ShowReservedPortRows(const SharedTestData& data, PortSettingsPage& page) {
  page.ReloadPorts();
  std::vector<bool> selected;
  {
    auto lock = data.Lock();
    for (const PortInfo_T& p : data.Port_Info) selected.push_back(p.SelectedForTest != 0);
  }
  for (std::size_t r = 0; r < selected.size(); ++r) {
    // Port_Info record r is grid row r + 1. Height 0 hides a row without removing it, so this
    // numbering stays valid.
    page.SetProtocolRowHeight(static_cast<int>(r) + 1, selected[r] ? kShownProtocolRowHeight : 0);
  }
  page.RedrawProtocolGrid();
}

void ConfigureReservedPorts(const SharedTestData& data, ViewHardware& hardware, ViewLog& log) {
  const std::vector<SelectedPort> ports = SelectedPorts(data);
  for (const SelectedPort& p : ports) {
    LogCall(log, "Qo_KdModule_LinkStatus", p.address,
            hardware.LinkStatus(p.address.chassis, p.address.slot, p.address.port));
  }
  // A separate loop, so that all link queries are finished before the first configuration is sent.
  for (const SelectedPort& p : ports) {
    const PortConfigRecord record = BuildReservedPortConfig(p.address, p.mdiX);
    LogCall(log, "Qo_KdModule_PortConfig", p.address,
            hardware.PortConfig(p.address.chassis, p.address.slot, p.address.port, record));
  }
}

void LogThreadInfo(ViewLog& log, const char* name, std::uint32_t threadId, std::uint32_t handle) {
  LogPrintf(log, "(%s)m_nThreadID: 0x%03X(%d)m_hThread: 0x%X(%d)\n", name, threadId, static_cast<int>(threadId),
            handle, static_cast<int>(handle));
}

void LogCurrentThreadInfo(ViewLog& log, const char* name) {
  // The cast keeps the low 32 bits of the handle, enough for a log line but not for use as a
  // thread handle.
  const auto handle = static_cast<std::uint32_t>(pthread_self());
  LogThreadInfo(log, name, static_cast<std::uint32_t>(gettid()), handle);
}

}  // namespace qo::view
