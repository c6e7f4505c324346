#pragma once
// The transmit entry of one stream (descriptor and frame template) and a port's transmit
// configuration, built from the port and pair records.
#include <cstdint>

#include "qo/model/port_info.h"
#include "qo/model/port_relation.h"
#include "qoapi.h"

namespace qo::engine {

using model::PortInfo_T;
using model::PortRelation_T;

struct TxEntryInputs {
  const PortInfo_T& transmitter;
  int transmitterIndex = 0;  // Port_Info index
  const PortInfo_T& receiver;
  int receiverIndex = 0;
  const PortRelation_T& pair;
  int pairIndex = 0;
  int pairCount = 0;
  int topology = 0;
  int meshPortCount = 0;
  std::uint8_t protocol = 0;
  std::uint16_t burstCount = 1;  // m_nLoopCnt
  bool enableUdp = false;
  std::int32_t payload = 0;  // pattern index 0 to 5
  std::int16_t frameSize = 0;
  double load = 0;
};

inline constexpr std::size_t kTxDescriptorSize = 108;
inline constexpr std::size_t kTemplateHeaderEnd = 1514;  // zeros after the headers up to here, then 0xFF

// The stream identifier a frame carries: receiver × 64 + transmitter + 1.
std::uint16_t StreamIdentifier(int receiverIndex, int transmitterIndex);

void BuildTxEntry(const TxEntryInputs& in, KdModule_TXENTRY_T& record);
void BuildTxConfig(const PortInfo_T& port, std::int16_t frameSize, std::uint8_t protocol, KdModule_TXCONFIG_T& record);

}  // namespace qo::engine
