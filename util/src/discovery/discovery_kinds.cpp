/*
 * Holds the table of probes, ports and reply checks that a discovery run walks through, and the
 * test that selects its rows.
 */
#include "discovery_kinds.h"

#include "qo/wire/discovery.h"

namespace qo::util {

// Where probePortCount is 1, the two zero ports are filler and get no probe.
const std::array<DiscoveryKindRow, kDiscoveryKindCount> kDiscoveryKinds = {{
    {1, qo::wire::BuildQoServerProbe, qo::wire::IsQoServerReply, qo::wire::kQoServerUdpPorts, 3, 8787},
    {2, qo::wire::BuildDeviceProbe, qo::wire::IsDeviceReply, {8000, 0, 0}, 1, 8000},
    {4, qo::wire::BuildDeviceProbe, qo::wire::IsDeviceReply, {9000, 0, 0}, 1, 9000},
    {8, qo::wire::BuildTolvikProbe, qo::wire::IsTolvikReply, {8972, 0, 0}, 1, 8972},
}};

// Mask 5 enables kinds 1 and 4.
bool KindEnabled(std::uint32_t kinds, std::uint32_t kind) { return (kinds & kind & 0xFu) != 0; }

}  // namespace qo::util
