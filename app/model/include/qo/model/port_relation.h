#pragma once
// One source-to-destination pair of test ports with its search state and latency samples.
#include <array>
#include <cstdint>

#include "qo/model/address.h"
#include "qo/model/linked_list.h"

namespace qo::model {

struct PortRelation_T {
  PortRelation_T() = default;
  PortRelation_T(const PortRelation_T&) = default;  // the sample lists copy their samples
  // Assigning a pair to itself keeps its samples.
  PortRelation_T& operator=(const PortRelation_T&) = default;

  std::uint16_t S_Chassis = 0;
  std::uint8_t S_Slot = 0;
  std::uint8_t S_Port = 0;
  MacAddr S_MAC;  // where D->S frames go
  std::uint16_t D_Chassis = 0;
  std::uint8_t D_Slot = 0;
  std::uint8_t D_Port = 0;
  MacAddr D_MAC;  // where S->D frames go
  IPv4Addr S_IPv4;
  IPv4Addr D_IPv4;
  IPv6Addr S_IPv6;
  IPv6Addr D_IPv6;

  double frame_time = 0;  // microseconds of one frame plus preamble at the source's speed
  std::uint32_t expect_result_StoD = 0;
  std::uint32_t expect_result_DtoS = 0;
  double cur_rate_StoD = 0;
  double cur_rate_DtoS = 0;
  double upper_rate_StoD = 0;
  double lower_rate_StoD = 0;
  double upper_rate_DtoS = 0;
  double lower_rate_DtoS = 0;
  double passed_rate_StoD = 0;
  double passed_rate_DtoS = 0;
  std::uint64_t passed_tx_StoD = 0;
  std::uint64_t passed_rx_StoD = 0;
  std::uint64_t passed_tx_DtoS = 0;
  std::uint64_t passed_rx_DtoS = 0;
  double loss_rate_StoD = 0;
  double loss_rate_DtoS = 0;
  std::uint8_t D_mac_resolved = 0;
  std::uint8_t S_mac_resolved = 0;
  std::uint8_t fail_StoD = 0;
  std::uint8_t fail_DtoS = 0;
  std::uint8_t continue_StoD = 0;
  std::uint8_t continue_DtoS = 0;
  std::uint64_t upper_burst_StoD = 0;
  std::uint64_t lower_burst_StoD = 0;
  std::uint64_t upper_burst_DtoS = 0;
  std::uint64_t lower_burst_DtoS = 0;
  std::uint64_t cur_burst_StoD = 0;
  std::uint64_t cur_burst_DtoS = 0;
  std::uint64_t passed_burst_StoD = 0;
  std::uint64_t passed_burst_DtoS = 0;
  std::array<std::uint8_t, 2> Infoid{};  // Port_Info index of the source, then of the destination
  std::uint64_t S_cur_rxxtag_pkts = 0;
  std::uint64_t D_cur_rxxtag_pkts = 0;
  CDoubleList S_latencyy;
  CDoubleList D_latency;
  std::uint8_t Group_ID = 0;
};

inline constexpr int kInfoidSource = 0;
inline constexpr int kInfoidDestination = 1;

}  // namespace qo::model
