/*
 * Declares the layer between the exported entry points and the packet sender. An exported function
 * passes its row and arguments to a body, and a typical body sends one command and returns 1 when
 * it was acknowledged, 0 when it was refused or failed. Simple bodies are generated by the two
 * macros and go straight to SendBare or SendRecord; others build a KdCommand and fill it by hand.
 * Records passed as const void* are read purely by the byte offsets of a layout, so the compiler
 * cannot notice a record of the wrong type.
 */
#pragma once
// The operation bodies of the Kd families, each compiled once and taking the family's row.
// The exported names bind them to rows (kd_exports.cpp); records arrive as pointers to the
// caller's by-value copy.
#include <cstdint>

#include "kd_frame.h"
#include "kd_module_encoding.h"
#include "kd_traits.h"
#include "qoapi.h"

namespace qo::api::kd {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;

// Commands whose payload is at most the end marker: those of the generic set, and the
// accessory's status request. Each body is named by its operation.
#define QO_KD_FAMILY_BARE_COMMANDS(X) QO_MODULE_PLAIN_COMMANDS(X) X(GetStatus, 0xA6, 1, 26, 24)

// Inline because the header is included by several source files; a plain definition would be
// defined more than once at link time.
#define QO_KD_DEFINE_BARE(body, command, subcommand, length, mark)                       \
  inline u32 body(const KdTraits& row, u16 chassis, u8 slot, u8 port) {                  \
    return SendBare(row, command, subcommand, chassis, slot, port, length, mark);        \
  }
// For GetStatus the list gives a two-byte mark at P+24 and 26 bytes in all, so the mark directly
// follows the header.
QO_KD_FAMILY_BARE_COMMANDS(QO_KD_DEFINE_BARE)
#undef QO_KD_DEFINE_BARE

// A body that sends one layout over the caller's record.
#define QO_KD_DEFINE_RECORD_BODY(body, command, subcommand, layout, length)          \
  u32 body(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) { \
    return SendRecord(row, command, subcommand, chassis, slot, port, record, layout, length); \
  }

// Status, registers and groups.
u32 DebugWrite(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
// Like its neighbours down to SetGroup, this is a plain layout send: the return value reports only
// the acknowledgement, and any data read must be fetched elsewhere.
u32 DebugRead(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
u32 WritePhy(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
u32 ReadPhy(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
u32 SetGroup(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);

// EEPROM image and downloads.
u32 EepromSetData(const KdTraits& row, u8 index, u16 value);
u32 EepromShowData(const KdTraits& row);
u32 EepromRead(const KdTraits& row, u16 chassis, u8 slot, u8 port);
u32 EepromWrite(const KdTraits& row, u16 chassis, u8 slot, u8 port, u8 first, u8 count);
u32 EepromWriteMasked(const KdTraits& row, u16 chassis, u8 slot, u8 port, const KdFamily_EEPROMMASK_T* record);
u32 DownloadFirmware(const KdTraits& row, u16 chassis, u8 slot, u8 port, const KdSeries_DOWNLOAD_T* record);
u32 DownloadFpga(const KdTraits& row, u16 chassis, u8 slot, u8 port, const KdSeries_DOWNLOAD_T* record);
u32 DownloadProm(const KdTraits& row, u16 chassis, u8 slot, u8 port, const KdFamily_DOWNLOAD_T* record);

// Media, port configuration, receive configuration, accessory.
u32 MediaType(const KdTraits& row, u16 chassis, u8 slot, u8 port, u16 media, u8 kind);
// Every row sends med, cap and manu, but ext goes out only where the row's mediaLength is 34. On a
// 32-byte row it is ignored without an error.
u32 MediaTypeChange(const KdTraits& row, u16 chassis, u8 slot, u8 port, u16 med, u16 cap, u16 manu, u16 ext,
                    u8 kind);
// The layout comes from the row, so the record must be the one that family's layout was written
// for. The newer families read a shorter record with different offsets.
u32 PortConfig(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
// The value goes out as one word at P+24 with the mark at P+26, in 28 bytes.
u32 SetLoopBack(const KdTraits& row, u16 chassis, u8 slot, u8 port, u16 loopback);
// Takes the typed record because value4 is read by name and may be reduced to 0 or 1 before it is
// sent.
u32 SetRxTrailer(const KdTraits& row, u16 chassis, u8 slot, u8 port, const KdSeries_RXXTRAILER_T* record);
// Shares command 0x50 with SetBertCheck; sub-command 2 selects this one and 1 the other.
u32 SetSdfr(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
u32 SetBertCheck(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
// The caller's port serves for the header checks only; the packet itself names port 1, whose
// record is awaited when it is found.
u32 Hxe71Config(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);

// Transmit.
u32 FillTxAddEntry(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
u32 FillTxConfig(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
u32 FillTxCreditControl(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
u32 FillTxModifyEntry(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
u32 StartTx(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
u32 StartImixTx(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);

// Capture and counters.
u32 StartRxCapture(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
u32 StopRxCaptureNext(const KdTraits& row, u16 chassis, u8 slot, u8 port, u32 value);
u32 StartCounters(const KdTraits& row, u16 chassis, u8 slot, u8 port, u16 interval, u8 mode);
u32 ReadCounters(const KdTraits& row, u16 chassis, u8 slot, u8 port, u8 selector);
u32 SetStreamCounter(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
u32 StartStreamCounter(const KdTraits& row, u16 chassis, u8 slot, u8 port, u32 value);

// Ping.
u32 Ping(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
// Each ping body has its own sub-command under one command number; records for the v6 forms have
// their own layouts except in the send and stop operations.
u32 Pingv6(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
u32 MultiPing(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
u32 MultiPingv6(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
// This and the three send and stop operations after it take the same control layout, so one record
// type can serve them all.
u32 MultiPingSend(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
u32 MultiPingStop(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
u32 MultiPingv6Send(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
u32 MultiPingv6Stop(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);

// Address-resolution replies and LLDP.
u32 StartAutoArpReply(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
u32 StartAutoArpReplyOld(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
u32 LldpConfig(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
u32 LldpSend(const KdTraits& row, u16 chassis, u8 slot, u8 port, u32 value1, u32 value2);

// NIC mode.
u32 NicModeSet(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
// The frame area of the record must hold 1514 bytes even for a short frame, because the body
// copies it whole.
u32 NicModeSend(const KdTraits& row, u16 chassis, u8 slot, u8 port, const KdModule_NICSEND_T* record);
u32 NicModifySend(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
u32 NicModePgSend(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record);
// The number is sent as four bytes at P+24 and no mark follows, which makes 28 bytes.
u32 NicModeSetTimestampCapture(const KdTraits& row, u16 chassis, u8 slot, u8 port, u32 number);

}  // namespace qo::api::kd
