#pragma once
// The exported interface of QoAPI, the chassis server client library.
//
// Threads: the thread that calls Qo_SYS_Init is the library's owner thread. Packets the
// server sends on the receive connection are queued and handed to the receive callback only
// on the owner thread, whenever it pumps (see the delivery calls below). No call throws.
#include <stdint.h>

#if defined(__GNUC__)
#define QOAPI_EXPORT __attribute__((visibility("default")))
#else
#define QOAPI_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The application's receive function. The buffer belongs to the library and is valid only
// during the call: 17408 bytes, the packet first, zero after it. Copy what you keep.
typedef void (*RxPacketCallback)(uint8_t* packet, uint32_t length);

// ---- Logs -----------------------------------------------------------------------------
// Writes the error list to "DebugLog.txt" in the current directory; 1, or 0 when the file
// cannot be opened. The list keeps its entries.
QOAPI_EXPORT int Qo_SYS_SaveDebugErrLog(void);
// Returns 1 and does nothing else.
QOAPI_EXPORT int Qo_SYS_SaveAndClearDebugLog(void);

// ---- Exported data ----------------------------------------------------------------------
// The number of clients the server reported last.
QOAPI_EXPORT extern uint32_t NUM_OF_CLIENT;

// EEPROM images, one per module model: the bytes of the last EEPROM report for that model.
// The library fills them under a lock of its own; a direct read may see a report arrive.
QOAPI_EXPORT extern uint8_t Vz5LE5A_53_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5LE5A_98_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5LE5A_08_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5LE7A_28_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5S31_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5S6G_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5S73_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5S6GL_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5S73L_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd427_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd467_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd487_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd497_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Fy500GG_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd487L_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd427L_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd467L_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd237_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd277_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd257_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd227_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd247_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd267_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Fy500GN_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd4W7_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd6675_eeprom_93c56[1024];
QOAPI_EXPORT extern uint8_t Kd647_eeprom_93c56[1024];
QOAPI_EXPORT extern uint8_t Kd667_eeprom_93c56[1024];
QOAPI_EXPORT extern uint8_t Kd617_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5LE5T_53_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5LE5T_98_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5LE5T_08_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz9S9GS_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz9S9A_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd6675L_eeprom_93c56[1024];
QOAPI_EXPORT extern uint8_t Kd647L_eeprom_93c56[1024];
QOAPI_EXPORT extern uint8_t Kd667L_eeprom_93c56[1024];
QOAPI_EXPORT extern uint8_t Kd617L_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5SEP_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5SGP_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd46EP_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Tgh533_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Wq5227_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Wq5247_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Wq5267_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Wq5497_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Wq5498_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Wq5487_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Wq5427_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Wq5467_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Wq5617_eeprom_93c56[256];
// Every EEPROM report, whatever its card type.
QOAPI_EXPORT extern uint8_t KdModule_eeprom_93c56[256];
// Written only by the Wq5Module family's own image editing.
QOAPI_EXPORT extern uint8_t Wq5Module_eeprom_93c56[256];
// Exported for compatibility; nothing writes it.
QOAPI_EXPORT extern uint8_t Hm_T087_eeprom_93c56[256];

#ifdef __cplusplus
}
#endif
