/*
 * Pairs the name of each library operation in the table with a function pointer callable as
 * chassis, slot and port, and with the command id it belongs to. A macro builds the entries, so
 * the library function, the printed name and the table entry cannot drift apart. The table is
 * created on the first call of its accessor and shared by reference afterwards. The end-to-end
 * test calls the entries in table order and picks some by command id, while the packet test uses
 * the names alone, to check that its own rows cover the set.
 */
#pragma once
// Every operation of the generic module command set, called on one port with plain
// arguments (zeroed records), for tests that run the whole set.
#include <cstdint>
#include <vector>

#include "qoapi.h"

namespace qo::test {

// A plain function pointer is enough for the call because the remaining arguments are fixed inside
// the lambda that the macro writes.
struct KdModuleOperation {
  // Must equal the part of the packet test's row name before the first space, because that test
  // looks the name up among the names its rows have covered.
  const char* name;
  std::uint32_t (*call)(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port);
  // The end-to-end test selects its refused calls by 0x28, 0x0E and 0x24 and expects nine of them,
  // so a new entry with one of these ids changes that count. The id does not promise a packet:
  // StartAutoARPReply with a count of 0 returns 1 and sends none.
  std::uint16_t command;  // 0: sends nothing
};

// The name is pasted behind Qo_KdModule_, which also works for names that start with a digit:
// 93C56_Read is a single preprocessing token and gives Qo_KdModule_93C56_Read. __VA_OPT__ adds the
// comma only when further arguments follow, so StopTxPkt becomes a call with c, s, p and MediaType
// one with c, s, p, 0, 0. The lambda has no capture and so converts to the function pointer;
// arguments must therefore be constants or objects with static storage.
#define QO_TEST_OP(name, command, ...)                                                          \
  KdModuleOperation {                                                                           \
    #name, [](std::uint16_t c, std::uint8_t s, std::uint8_t p) -> std::uint32_t {               \
      return Qo_KdModule_##name(c, s, p __VA_OPT__(, ) __VA_ARGS__);                           \
    },                                                                                          \
        command                                                                                 \
  }

inline const std::vector<KdModuleOperation>& AllKdModuleOperations() {
  // Static storage lets the captureless lambda take its address, and keeps the pointer valid for
  // calls made long after this function has returned.
  static const KdModule_TXENTRYEX_T extendedEntry{};
  // Scalar arguments have to be values the library accepts, since the end-to-end test expects the
  // result 1 from each call on a held port: StartCounterStatistics takes 0 as its last argument
  // here, while the packet test shows 3 being refused.
  static const std::vector<KdModuleOperation> ops = {
      QO_TEST_OP(MediaTypeChange, 0x02, KdModule_MEDIACHANGE_T{}),
      QO_TEST_OP(MediaType, 0x02, 0, 0),
      QO_TEST_OP(PortConfig, 0x93, KdModule_PORTCONFIG_T{}),
      QO_TEST_OP(FillTxPkt_AddEntry, 0x03, KdModule_TXENTRY_T{}),
      QO_TEST_OP(FillTxPkt_AddEntryEx, 0x03, &extendedEntry),
      QO_TEST_OP(FillTxPkt_TxConfig, 0x03, KdModule_TXCONFIG_T{}),
      QO_TEST_OP(FillTxPkt_CreditControl, 0x03, KdModule_CREDITCONTROL_T{}),
      QO_TEST_OP(FillTxPkt_ModifyEntry, 0x03, KdModule_MODIFYENTRY_T{}),
      QO_TEST_OP(StartTxPkt, 0x04, KdModule_STARTTX_T{}),
      QO_TEST_OP(StartIMIXTxPkt, 0x04, KdModule_IMIX_T{}),
      QO_TEST_OP(StopTxPkt, 0x05),
      QO_TEST_OP(PauseTxPkt, 0x06),
      QO_TEST_OP(ResumeTxPkt, 0x07),
      QO_TEST_OP(StartRxCapture, 0x08, KdModule_RXCAPTURE_T{}),
      QO_TEST_OP(StopRxCapture, 0x09),
      QO_TEST_OP(StopRxCaptureNext, 0x09, 0),
      QO_TEST_OP(StopRxCaptureLatest, 0x09),
      QO_TEST_OP(StartCounterStatistics, 0x0A, 1, 0),
      QO_TEST_OP(StopCounterStatistics, 0x0B),
      QO_TEST_OP(ReadCounterStatistics, 0x0C, 0),
      QO_TEST_OP(ClearCounterStatistics, 0x0D),
      QO_TEST_OP(DownLoadFW, 0x0E, KdModule_DOWNLOAD_T{}),
      QO_TEST_OP(LinkStatus, 0x0F),
      QO_TEST_OP(BoardStatus, 0x10),
      QO_TEST_OP(WritePhy, 0x11, KdModule_PHY_T{}),
      QO_TEST_OP(ReadPhy, 0x12, KdModule_PHY_T{}),
      QO_TEST_OP(MultiReadPhy, 0x12, KdModule_MULTIPHYREAD_T{}),
      QO_TEST_OP(Ping, 0x14, KdModule_PING_T{}),
      QO_TEST_OP(Ping_Send, 0x14),
      QO_TEST_OP(Ping_Stop, 0x14),
      QO_TEST_OP(Pingv6, 0x14, KdModule_PINGV6_T{}),
      QO_TEST_OP(Pingv6_Send, 0x14),
      QO_TEST_OP(Pingv6_Stop, 0x14),
      QO_TEST_OP(MultiPing, 0x14, KdModule_MULTIPING_T{}),
      QO_TEST_OP(MultiPingv6, 0x14, KdModule_MULTIPINGV6_T{}),
      QO_TEST_OP(MultiPing_Send, 0x14, KdModule_MULTIPINGCTRL_T{}),
      QO_TEST_OP(MultiPing_Stop, 0x14, KdModule_MULTIPINGCTRL_T{}),
      QO_TEST_OP(MultiPingv6_Send, 0x14, KdModule_MULTIPINGCTRL_T{}),
      QO_TEST_OP(MultiPingv6_Stop, 0x14, KdModule_MULTIPINGCTRL_T{}),
      QO_TEST_OP(DBGWrite, 0x15, KdModule_DBGWRITE_T{}),
      QO_TEST_OP(MultiDBGWrite, 0x15, KdModule_MULTIDBGWRITE_T{}),
      QO_TEST_OP(DBGRead, 0x16, KdModule_DBGREAD_T{}),
      QO_TEST_OP(DBGRead2, 0x16),
      QO_TEST_OP(MultiDBGRead, 0x16, KdModule_MULTIDBGREAD_T{}),
      QO_TEST_OP(SetGroup, 0x17, KdModule_SETGROUP_T{}),
      QO_TEST_OP(GetGroup, 0x18),
      QO_TEST_OP(ClearTimeStampID, 0x19),
      QO_TEST_OP(SetRxXTrailer, 0x1A, KdModule_RXXTRAILER_T{}),
      QO_TEST_OP(SetLoopBack, 0x1F, KdModule_LOOPBACK_T{}),
      QO_TEST_OP(StartAutoARPReply, 0x21, KdModule_AUTOARP_T{}),
      QO_TEST_OP(StartAutoARPReply_old, 0x21, KdModule_AUTOARP_OLD_T{}),
      QO_TEST_OP(StopAutoARPReply, 0x22),
      QO_TEST_OP(ClearARPTable, 0x22),
      QO_TEST_OP(ClearNDPTable, 0x22),
      QO_TEST_OP(DownLoadFPGA, 0x24, KdModule_DOWNLOAD_T{}),
      QO_TEST_OP(NICModeSet, 0x28, KdModule_NICMODESET_T{}),
      QO_TEST_OP(NICModeSend, 0x28, KdModule_NICSEND_T{}),
      QO_TEST_OP(NICModifySend, 0x28, KdModule_NICMODIFYSEND_T{}),
      QO_TEST_OP(NICModePGSend, 0x28, KdModule_NICPGSEND_T{}),
      QO_TEST_OP(NICModeStopSend, 0x28),
      QO_TEST_OP(NICModeSetTimestampCaptureNo, 0x28, 0),
      QO_TEST_OP(NICModeGetTimestampCap, 0x28),
      QO_TEST_OP(SetStreamCounter, 0x2B, KdModule_STREAMCOUNTER_T{}),
      QO_TEST_OP(StartStreamCounter, 0x2C, 0),
      QO_TEST_OP(StopStreamCounter, 0x2D),
      QO_TEST_OP(ReadStreamCounter, 0x2E),
      QO_TEST_OP(ClearAllStreamCounter, 0x2F),
      QO_TEST_OP(ClearTxStreamCounter, 0x2F),
      QO_TEST_OP(ClearRx0StreamCounter, 0x2F),
      QO_TEST_OP(ClearRx1StreamCounter, 0x2F),
      QO_TEST_OP(ClearLatencyStreamCounter, 0x2F),
      QO_TEST_OP(SetBERTReceivedCheck, 0x50, KdModule_BERTCHECK_T{}),
      QO_TEST_OP(RxConfiguration_SetSDFR, 0x50, KdModule_SDFR_T{}),
      QO_TEST_OP(93C56_Read, 0xE0),
      QO_TEST_OP(93C56_Write, 0xE1, 0, 4),
      QO_TEST_OP(STM32_EEPROM_Read, 0xE0),
      QO_TEST_OP(STM32_EEPROM_Write, 0xE1, KdModule_STM32EEPROM_T{}),
      QO_TEST_OP(LLDP_Config, 0x94, KdModule_LLDP_T{}),
      QO_TEST_OP(LLDP_Send, 0x94, 0, 0),
      QO_TEST_OP(LLDP_Stop, 0x94),
      QO_TEST_OP(IGMP_Send, 0x95, KdModule_IGMP_T{}),
      QO_TEST_OP(IGMP_Stop, 0x95),
      QO_TEST_OP(UDP_Send, 0x96, KdModule_UDP_T{}),
      QO_TEST_OP(UDP_Stop, 0x96),
      QO_TEST_OP(DHCP_Config, 0x97, KdModule_DHCPCONFIG_T{}),
      QO_TEST_OP(DHCP_Discover, 0x97, KdModule_DHCPDISCOVER_T{}),
      QO_TEST_OP(DHCP_Release, 0x97, KdModule_DHCPREQUEST_T{}),
      QO_TEST_OP(DHCP_Renew, 0x97, KdModule_DHCPREQUEST_T{}),
      QO_TEST_OP(DHCP_Inform, 0x97, KdModule_DHCPREQUEST_T{}),
      QO_TEST_OP(DHCP_Stop, 0x97),
      QO_TEST_OP(93C56_SetData, 0, 0, 0),
      QO_TEST_OP(93C56_ShowData, 0),
  };
  // The reference stays valid until the program ends, so callers may loop over it directly without
  // a copy.
  return ops;
}

#undef QO_TEST_OP

}  // namespace qo::test
