#pragma once
// Helpers over the reserved ports, for the view, the pages and the engine: their grid rows,
// their link query and default configuration, and the worker-thread log line.
#include <cstdint>

#include "state/port_settings_page.h"
#include "state/shared_test_data.h"
#include "state/view_hardware.h"
#include "state/view_log.h"

namespace qo::view {

inline constexpr int kShownProtocolRowHeight = 20;

// The port grid reloads its rows; the protocol grid shows the rows of selected ports only.
void ShowReservedPortRows(const SharedTestData& data, PortSettingsPage& page);

// Asks every selected port for its link state, then sends each the fixed port configuration.
// GUI thread; the lock is not held across the calls.
void ConfigureReservedPorts(const SharedTestData& data, ViewHardware& hardware, ViewLog& log);

// "(name)m_nThreadID: 0x%03X(%d)m_hThread: 0x%X(%d)\n".
void LogThreadInfo(ViewLog& log, const char* name, std::uint32_t threadId, std::uint32_t handle);
// The same for the calling thread: its kernel id and the low bits of its handle.
void LogCurrentThreadInfo(ViewLog& log, const char* name);

}  // namespace qo::view
