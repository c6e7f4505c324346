/*
 * Builds one shared table that lets a test loop over a whole family of calls whose argument lists
 * differ. Each row wraps its library call in a function of chassis, slot and port, with the other
 * arguments fixed inside it, and pairs that with the operation's name and command word. A test
 * fetches the table, picks rows by command if it wants fewer, and invokes them on a port of its
 * choice. The name also serves as a key for checking that another list of cases covers the same
 * operations.
 */
#pragma once
// Every sending operation of the Wq5Module family, called on one port with plain arguments
// (zeroed records), for tests that run the whole family.
#include <cstdint>
#include <vector>

#include "qoapi.h"

namespace qo::test {

// One row of the table. It holds plain pointers and a number, so rows copy cheaply; the name
// points at a string literal and stays valid for the whole program.
struct WqModuleOperation {
  const char* name;
  // A plain function pointer is enough because the wrapping lambdas capture nothing; a row that
  // needed a captured value would not convert to it.
  std::uint32_t (*call)(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port);
  std::uint16_t command;  // 0: sends nothing
};

// The name is used twice: as text for the row and pasted onto the prefix to form the function
// called. Names such as 93C56_Read, which cannot stand alone as identifiers, work because the
// pasted result is one. __VA_OPT__ drops the comma when a row gives no further arguments, so
// LinkStatus expands to a call with c, s and p alone.
#define QO_WQ_TEST_OP(name, command, ...)                                                       \
  WqModuleOperation {                                                                           \
    #name, [](std::uint16_t c, std::uint8_t s, std::uint8_t p) -> std::uint32_t {               \
      return Qo_Wq5Module_##name(c, s, p __VA_OPT__(, ) __VA_ARGS__);                          \
    },                                                                                          \
        command                                                                                 \
  }

// Callers get a reference to a single vector, so they may keep pointers or references into it for
// the rest of the run.
inline const std::vector<WqModuleOperation>& AllWqModuleOperations() {
  // Built on the first call. The fixed arguments have to be ones the library accepts, since the
  // end-to-end test expects 1 from each row: MediaType gets 9 and 1, for example, and the EEPROM
  // write gets start 0 and count 2.
  static const std::vector<WqModuleOperation> ops = {
      QO_WQ_TEST_OP(MediaType, 0x02, 9, 1),
      QO_WQ_TEST_OP(MediaTypeChange, 0x02, Wq_MEDIATYPECHANGE_T{}),
      QO_WQ_TEST_OP(PortConfig, 0x93, Wq_PORTCONFIG_T{}),
      QO_WQ_TEST_OP(LinkStatus, 0x0F),
      QO_WQ_TEST_OP(BoardStatus, 0x10),
      QO_WQ_TEST_OP(WritePhy, 0x11, Wq_PHY_T{}),
      QO_WQ_TEST_OP(ReadPhy, 0x12, Wq_PHY_T{}),
      QO_WQ_TEST_OP(DBGWrite, 0x15, Wq_DBGWRITE_T{}),
      QO_WQ_TEST_OP(DBGRead, 0x16, Wq_DBGREAD_T{}),
      QO_WQ_TEST_OP(SetLoopBack, 0x1F, Wq_LOOPBACK_T{}),
      QO_WQ_TEST_OP(93C56_Read, 0xE0),
      QO_WQ_TEST_OP(93C56_Write, 0xE1, 0, 2),
      QO_WQ_TEST_OP(93C56_SetData, 0, 1, 0x0102),
      QO_WQ_TEST_OP(DownLoadFW, 0x0E, Wq_DOWNLOAD_T{}),
      QO_WQ_TEST_OP(DownLoadFPGA, 0x24, Wq_DOWNLOAD_T{}),
      QO_WQ_TEST_OP(FillTxPkt_AddEntry, 0x03, Wq_TXENTRY_T{}),
      QO_WQ_TEST_OP(FillTxPkt_ModifyEntry, 0x03, Wq_MODIFYENTRY_T{}),
      QO_WQ_TEST_OP(FillTxPkt_TxConfig, 0x03, Wq_TXCONFIG_T{}),
      QO_WQ_TEST_OP(FillTxPkt_CreditControl, 0x03, Wq_CREDITCONTROL_T{}),
      QO_WQ_TEST_OP(StartTxPkt, 0x04, Wq_STARTTX_T{}),
      QO_WQ_TEST_OP(StopTxPkt, 0x05),
      QO_WQ_TEST_OP(PauseTxPkt, 0x06),
      QO_WQ_TEST_OP(ResumeTxPkt, 0x07),
      QO_WQ_TEST_OP(SetGroup, 0x17, Wq_SETGROUP_T{}),
      QO_WQ_TEST_OP(GetGroup, 0x18),
      QO_WQ_TEST_OP(ClearTimeStampID, 0x19),
      QO_WQ_TEST_OP(SetRxXTrailer, 0x1A, Wq_RXXTRAILER_T{}),
      QO_WQ_TEST_OP(StartCounterStatistics, 0x0A, 1, 0),
      QO_WQ_TEST_OP(StopCounterStatistics, 0x0B),
      QO_WQ_TEST_OP(ReadCounterStatistics, 0x0C, 0),
      QO_WQ_TEST_OP(ClearCounterStatistics, 0x0D),
      QO_WQ_TEST_OP(SetStreamCounter, 0x2B, Wq_STREAMCOUNTER_T{}),
      QO_WQ_TEST_OP(StartStreamCounter, 0x2C, 0),
      QO_WQ_TEST_OP(StopStreamCounter, 0x2D),
      QO_WQ_TEST_OP(ReadStreamCounter, 0x2E),
      QO_WQ_TEST_OP(ClearAllStreamCounter, 0x2F),
      QO_WQ_TEST_OP(ClearTxStreamCounter, 0x2F),
      QO_WQ_TEST_OP(ClearRx0StreamCounter, 0x2F),
      QO_WQ_TEST_OP(ClearRx1StreamCounter, 0x2F),
      QO_WQ_TEST_OP(ClearLatencyStreamCounter, 0x2F),
      QO_WQ_TEST_OP(StartRxCapture, 0x08, Wq_RXCAPTURE_T{}),
      QO_WQ_TEST_OP(StopRxCapture, 0x09),
      QO_WQ_TEST_OP(StopRxCaptureNext, 0x09, 1),
      QO_WQ_TEST_OP(RxConfiguration_SetSDFR, 0x50, Wq_SDFR_T{}),
      QO_WQ_TEST_OP(SetBERTReceivedCheck, 0x50, Wq_BERTCHECK_T{}),
      QO_WQ_TEST_OP(LLDP_Config, 0x94, Wq_LLDPCONFIG_T{}),
      QO_WQ_TEST_OP(LLDP_Send, 0x94, 1, 2),
      QO_WQ_TEST_OP(LLDP_Stop, 0x94),
      QO_WQ_TEST_OP(Ping, 0x14, Wq_PING_T{}),
      QO_WQ_TEST_OP(Ping_Send, 0x14),
      QO_WQ_TEST_OP(Ping_Stop, 0x14),
      QO_WQ_TEST_OP(Pingv6, 0x14, Wq_PINGV6_T{}),
      QO_WQ_TEST_OP(Pingv6_Send, 0x14),
      QO_WQ_TEST_OP(Pingv6_Stop, 0x14),
      QO_WQ_TEST_OP(MultiPing, 0x14, Wq_MULTIPING_T{}),
      QO_WQ_TEST_OP(MultiPingv6, 0x14, Wq_MULTIPINGV6_T{}),
      QO_WQ_TEST_OP(MultiPing_Send, 0x14, Wq_MULTIPINGCTRL_T{}),
      QO_WQ_TEST_OP(MultiPing_Stop, 0x14, Wq_MULTIPINGCTRL_T{}),
      QO_WQ_TEST_OP(MultiPingv6_Send, 0x14, Wq_MULTIPINGCTRL_T{}),
      QO_WQ_TEST_OP(MultiPingv6_Stop, 0x14, Wq_MULTIPINGCTRL_T{}),
      QO_WQ_TEST_OP(StartAutoARPReply, 0x21, Wq_AUTOARP_T{}),
      QO_WQ_TEST_OP(StartAutoARPReply_old, 0x21, Wq_AUTOARP_86_T{}),
      QO_WQ_TEST_OP(StopAutoARPReply, 0x22),
      QO_WQ_TEST_OP(ClearARPTable, 0x22),
      QO_WQ_TEST_OP(ClearNDPTable, 0x22),
      QO_WQ_TEST_OP(NICModeSet, 0x28, Wq_NICSET_T{}),
      QO_WQ_TEST_OP(NICModeSend, 0x28, Wq_NICSEND_T{}),
      QO_WQ_TEST_OP(NICModifySend, 0x28, Wq_NICMODIFY_T{}),
      QO_WQ_TEST_OP(NICModePGSend, 0x28, Wq_NICPGSEND_T{}),
      QO_WQ_TEST_OP(NICModeStopSend, 0x28),
      QO_WQ_TEST_OP(NICModeSetTimestampCaptureNo, 0x28, 1),
      QO_WQ_TEST_OP(NICModeGetTimestampCap, 0x28),
  };
  return ops;
}

#undef QO_WQ_TEST_OP

}  // namespace qo::test
