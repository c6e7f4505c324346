#include "view/port_address.h"

#include "view/view_log.h"

namespace qo::view {

std::string MonitorPortText(const PortAddress& a) { return FormatText("(%d,%d,%d)", a.chassis, a.slot, a.port); }

}  // namespace qo::view
