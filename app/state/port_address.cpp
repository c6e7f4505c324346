/*
 * Formats port addresses into the text that Rotate rows are matched by.
 */
#include "state/port_address.h"

#include "state/view_log.h"

namespace qo::view {

std::string MonitorPortText(const PortAddress& a) { return FormatText("(%d,%d,%d)", a.chassis, a.slot, a.port); }

}  // namespace qo::view
