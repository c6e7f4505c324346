/*
 * Offers the calls that configure and drive one port of a traffic module, from transmit streams to
 * counters, capture and ping. A call typically hands a command code and a lambda to Run, which
 * supplies the packet; the lambda writes the fields from offset 24 on and returns the length to
 * send, or nothing to refuse the input. The traits row supplies what differs between families,
 * such as markers, pauses and media tables, so the same body can send different bytes for two
 * families. A result of 0 means the command did not succeed.
 */
#pragma once
// The operation bodies of the Vz traffic-module families, compiled once: each takes the
// family's row first. qoapi_vz.h lists which family exports which of them.
#include <cstdint>

#include "qoapi.h"
#include "vz_traits.h"

namespace qo::api::vz {

using Chassis = std::uint16_t;
using U8 = std::uint8_t;
using U16 = std::uint16_t;
using U32 = std::uint32_t;

// Transmit stream, one body per format.
U32 FillTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_FILLTXPKT_T& r);
// The record type alone picks the overload, at compile time. Nothing ties it to the traits row, so
// the caller has to pair a family with the record of its own format.
U32 FillTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_FILLTXPKTEXT_T& r);
U32 FillTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_FILLTXPKTGRP_T& r);
U32 FillTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_FILLTXPKTGRP2_T& r);
// Sends the frame right behind a 220-byte head, so a 64-byte frame makes a packet of 284. Returns
// 0 for a record out of its ranges, and may show a message when the module does not acknowledge.
U32 FillTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_FILLTXPKTSTR_T& r);
U32 FillTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_FILLTXPKT10G_T& r);
U32 FillTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_FILLTXPKT10GX_T& r);

// Transmit control and trailers.
U32 StartTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p, U32 mode);
U32 StopTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p);
U32 PauseTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p);
U32 ResumeTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p);
U32 PauseControl(const VzTraits& t, Chassis c, U8 s, U8 p, U32 on);
U32 SetTimeStamp(const VzTraits& t, Chassis c, U8 s, U8 p, U32 value);
U32 SetRxXTrailer(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_SETRXXTRAILER_T& r);
U32 SetRxXTrailer(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_SETRXXTRAILER3_T& r);
U32 GetRxXTrailer(const VzTraits& t, Chassis c, U8 s, U8 p);

// Groups and NIC mode.
U32 SetupGroup(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_SETUPGROUP_T& r);
// Gives 24 as the length, so the FF FF it writes at 24 lies beyond the length handed over.
U32 GetGroupId(const VzTraits& t, Chassis c, U8 s, U8 p);
// The id goes out low byte first, unlike most words here: 0x01020304 is sent as 04 03 02 01. The
// unnamed type argument is ignored.
U32 SetTimeStampId(const VzTraits& t, Chassis c, U8 s, U8 p, QO_SYS_SIMPLE_TYPE_T, U32 id);
// Only the low byte of mode is sent, so 0x101 acts as 1.
U32 NicModeSet(const VzTraits& t, Chassis c, U8 s, U8 p, QO_SYS_SIMPLE_TYPE_T, U32 mode);
// Returns 1 only when each packet of the frame was acknowledged. A 1500-byte frame goes as 1024
// and 476 bytes; if the second packet fails the result is 0 although the first part has already
// been accepted.
U32 NicModeSend(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_NICMODESEND_T& r);

// Rapid and smart matrix.
U32 SetMatrixMode(const VzTraits& t, Chassis c, U8 s, U8 p, U32 mode);
U32 SetupRapidMatrix(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_SETUPRAPIDMATRIX_T& r);
U32 SetupSmartMatrix(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_SETUPSMARTMATRIX_T& r);
U32 SetupRapidMatrixCtrl(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_SETUPRAPIDMATRIXCTRL_T& r);
U32 RmStartTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p);
U32 RmStopTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p);
U32 RmPauseTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p);
U32 RmResumeTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p);
U32 RmStartCounterStatistics(const VzTraits& t, Chassis c, U8 s, U8 p, U32 value);
U32 RmStopCounterStatistics(const VzTraits& t, Chassis c, U8 s, U8 p);
U32 RmClearCounterStatistics(const VzTraits& t, Chassis c, U8 s, U8 p);
// Sends map_value together with the first 62 bytes of counter_map.
U32 RmSetCounterStatisticsMap(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_MATRIXCOUNTERMAP_T& r);

// Media, link and PHY.
U32 MediaType(const VzTraits& t, Chassis c, U8 s, U8 p, U32 type);
// Sends the type and mask as the caller gives them, cut to 16 bits, without the media table
// MediaType uses; some families fold two mask values into one.
U32 DuvMediaType(const VzTraits& t, Chassis c, U8 s, U8 p, U32 type, U32 advertMask);
// Sends the same command as MediaType, then blocks for the caller's delay instead of the family's
// pause.
U32 LedTest(const VzTraits& t, Chassis c, U8 s, U8 p, U32 type, U32 delayMs);
U32 LinkStatus(const VzTraits& t, Chassis c, U8 s, U8 p);
U32 BoardStatus(const VzTraits& t, Chassis c, U8 s, U8 p);
U32 WritePhy(const VzTraits& t, Chassis c, U8 s, U8 p, U16 reg, U16 value);
// The record carries every word itself, the one at 24 included, where the reg and value form works
// out the address from the port.
U32 WritePhy(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_PHY_T& r);
U32 ReadPhy(const VzTraits& t, Chassis c, U8 s, U8 p, U16 reg);
U32 ReadPhy(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_PHY_T& r);
U32 DbgRead(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_DBGREAD_T& r);
U32 DbgWrite(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_DBGWRITE_T& r);
U32 SetLoopBack(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_LOOPBACK_T& r);
U32 SetAutoMdix(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_AUTOMDIX_T& r);
U32 SetUdfRandomSeed(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_UDFSEED_T& r);
U32 SetAlarm(const VzTraits& t, Chassis c, U8 s, U8 p);
U32 Disconnect(const VzTraits& t, Chassis c, U8 s, U8 p);

// Counter statistics and trigger counters.
U32 StartCounterStatistics(const VzTraits& t, Chassis c, U8 s, U8 p, U32 interval);
U32 StopCounterStatistics(const VzTraits& t, Chassis c, U8 s, U8 p);
U32 ReadCounterStatistics(const VzTraits& t, Chassis c, U8 s, U8 p);
U32 ClearCounterStatistics(const VzTraits& t, Chassis c, U8 s, U8 p);
U32 StartTriggerCounter(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_TRIGGERCOUNTER_56_T& r);
U32 StartTriggerCounter(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_TRIGGERCOUNTER_32_T& r);
U32 StartTriggerCounter(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_TRIGGERCOUNTER_96_T& r);
U32 StartTriggerCounter(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_TRIGGERCOUNTER_136_T& r);
U32 StartTriggerCounter(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_TRIGGERCOUNTER_112_T& r);
U32 StopTriggerCounter(const VzTraits& t, Chassis c, U8 s, U8 p);

// Stream counters.
U32 SetStreamCounter(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_STREAMCOUNTER_T& r);
U32 StartStreamCounter(const VzTraits& t, Chassis c, U8 s, U8 p, U32 startValue);
U32 StopStreamCounter(const VzTraits& t, Chassis c, U8 s, U8 p);
U32 ReadStreamCounter(const VzTraits& t, Chassis c, U8 s, U8 p);
U32 ClearAllStreamCounter(const VzTraits& t, Chassis c, U8 s, U8 p);

// Receive capture, receive filter and BERT check.
U32 StartRxCapture(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_RXCAPTURE_54_T& r);
U32 StartRxCapture(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_RXCAPTURE_61_T& r);
U32 StartRxCapture(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_RXCAPTURE_140_T& r);
U32 StartRxCapture(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_RXCAPTURE_116_T& r);
U32 StopRxCapture(const VzTraits& t, Chassis c, U8 s, U8 p);
U32 StopRxCaptureNext(const VzTraits& t, Chassis c, U8 s, U8 p, U32 stopParam);
U32 StartRxFilter(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_RXFILTER_34_T& r);
U32 StartRxFilter(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_RXFILTER_104_T& r);
U32 SetBertReceivedCheck(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_BERTCHECK_T& r);
U32 SetBertReceivedCheck(const VzTraits& t, Chassis c, U8 s, U8 p, U32 checkByte);

// Ping and ARP replies.
U32 Ping(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_PING_T& r);
// Adds two words after the common head, which moves the FF EE marker from 34 to 42; both forms are
// 58 bytes long.
U32 Ping(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_PING_22_T& r);
// The marker and the length both come from the traits row, so the packet length can differ between
// families.
U32 StartAutoARPReply(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_AUTOARP_T& r);
U32 StopAutoARPReply(const VzTraits& t, Chassis c, U8 s, U8 p);

}  // namespace qo::api::vz
