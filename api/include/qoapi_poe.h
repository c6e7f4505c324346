#pragma once
// The power-over-Ethernet load-module families: the by-value records and the operation
// lists. Included by qoapi.h (inside its extern "C" block); not used alone.
//
// Every operation takes chassis, slot and port first and returns 1 when the module
// acknowledged the command, else 0 (abort set, port not in the table, another card type,
// port not locked by this client, send failure, no acknowledgement within 4 s). BoardStatus
// and the EEPROM reads need no lock (Vz5LE5: BoardStatus only). Records begin with a port
// address that the library ignores; members are in host order; no member is range-checked.

// ---- Records ---------------------------------------------------------------------------
#pragma pack(push, 1)
typedef struct VzPoE_CONFIGURATION_T {
  QO_SYS_SIMPLE_TYPE_T address;
  float value_a;  // sent times 10, rounded to single precision, truncated (16 bits)
  float value_b;  // the same
  uint16_t word_26;
  uint16_t word_28;
  uint16_t word_30;
  uint16_t word_32_switch;  // not sent; zero sends 0 in place of word_32
  uint16_t word_32;
  uint16_t word_34;
  uint16_t word_36;
  uint16_t word_40;
  uint16_t word_42;
  uint16_t word_44;
  double real_48;
  double real_56;
  double real_64;
  double real_72;
} VzPoE_CONFIGURATION_T;

typedef struct VzPoE_NORMALSAMPLETESTCFG_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t value;
} VzPoE_NORMALSAMPLETESTCFG_T;

typedef struct VzPoE_CONNECTTESTCFG_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t value_24;
  uint32_t value_28;
  uint32_t value_32;
  uint16_t word_36;
  uint16_t level;  // sent as the connect code
  uint16_t word_40;
  double real_44;
  double real_52;
  uint32_t value_60;
} VzPoE_CONNECTTESTCFG_T;

typedef struct VzPoE_DISCONNECTTESTCFG_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t value_24;
  uint32_t value_28;
  uint32_t value_32;
  uint32_t value_36;
  uint32_t value_40;
  double real_44;
  uint32_t value_52;
  uint32_t value_56;
  uint32_t value_60;
} VzPoE_DISCONNECTTESTCFG_T;

typedef struct VzPoE_OVERLOADTESTCFG_T {
  QO_SYS_SIMPLE_TYPE_T address;
  float load_24;  // sent times 10, truncated (32 bits)
  float load_28;
  uint32_t value_32;
  uint32_t value_36;
  uint32_t value_40;
  uint32_t value_44;
  uint32_t value_48;
  uint32_t value_52;
  float load_56;
  uint32_t value_60;
  uint32_t value_64;  // not sent by Vz5LE7A_28
  uint32_t value_68;  // not sent by Vz5LE7A_28
} VzPoE_OVERLOADTESTCFG_T;

typedef struct VzPoE_SHORTCIRCUITTESTCFG_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t value_24;
  uint32_t value_28;
  float load_32;
  double real_36;
  uint32_t value_44;
} VzPoE_SHORTCIRCUITTESTCFG_T;

typedef struct VzPoE_DYNAMICLOADINGTESTCFG_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t value_96;
  uint32_t value_100;
  float load_a[4];  // per step, sent times 10, truncated
  float load_b[4];
  uint32_t step_56[4];
  uint32_t step_72[4];
  uint32_t enable[4];  // bit i of the enable word when non-zero
  uint32_t value_92;
  uint32_t value_104_switch;  // not sent; zero sends 0 in place of value_104
  uint32_t value_104;
  uint32_t value_108;
} VzPoE_DYNAMICLOADINGTESTCFG_T;

// Vz5LE5's own configuration records.
typedef struct Vz5LE5_CONFIGURATION_T {
  QO_SYS_SIMPLE_TYPE_T address;
  float level;  // sent times 10, rounded to single precision, truncated, low 8 bits
  uint32_t byte_25;  // only the low byte of each is sent
  uint32_t byte_26;
  uint32_t byte_27;
} Vz5LE5_CONFIGURATION_T;

typedef struct Vz5LE5_CONNECTTESTCFG_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t value[3];
} Vz5LE5_CONNECTTESTCFG_T;

typedef struct Vz5LE5_DISCONNECTTESTCFG_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t value[3];
} Vz5LE5_DISCONNECTTESTCFG_T;

typedef struct Vz5LE5_OVERLOADTESTCFG_T {
  QO_SYS_SIMPLE_TYPE_T address;
  float load[2];  // sent as load codes
  uint32_t value[4];
} Vz5LE5_OVERLOADTESTCFG_T;

typedef struct Vz5LE5_SHORTCIRCUITTESTCFG_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t value[2];
} Vz5LE5_SHORTCIRCUITTESTCFG_T;

typedef struct Vz5LE5_DYNAMICLOADINGTESTCFG_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t value_64;
  uint32_t value_68;
  float load[4];  // per step, sent as load codes
  uint32_t step[4];
  uint32_t enable[4];  // bit i of the enable word when non-zero
  uint32_t value_60;
} Vz5LE5_DYNAMICLOADINGTESTCFG_T;

// Raw EEPROM requests: the word mask (one bit per word) and the words to write, as stored.
typedef struct VzPoE_EEPROMREAD_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t mask[4];
} VzPoE_EEPROMREAD_T;

typedef struct VzPoE_EEPROMWRITE_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t start;
  uint8_t count;      // sent as given; all 256 data bytes are sent
  uint8_t data[256];  // two bytes per word, high byte first
} VzPoE_EEPROMWRITE_T;

// The power outlet (Vz5WL7): settings sent as part of the device's whole record.
typedef struct VzOutlet_DEVICECTRL_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint16_t control;  // 2 also sets the store flag
  uint16_t control_second;
  uint32_t value1;
  uint32_t value2;
  uint32_t value3;
  uint32_t value4;
  uint32_t value5;
} VzOutlet_DEVICECTRL_T;

typedef struct VzOutlet_DATALOG_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t data_log;
} VzOutlet_DATALOG_T;

typedef struct VzOutlet_ALARMTHRESHOLD_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t selection;  // bits 0 to 5 enable the six alarms
  double threshold[6];
} VzOutlet_ALARMTHRESHOLD_T;

typedef struct VzOutlet_ALARMNOTIFY_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t first;
  uint32_t second;
} VzOutlet_ALARMNOTIFY_T;

typedef struct VzOutlet_CONFIG_T {
  VzOutlet_DEVICECTRL_T device;
  VzOutlet_DATALOG_T data_log;
  VzOutlet_ALARMTHRESHOLD_T threshold;
  VzOutlet_ALARMNOTIFY_T notify;
} VzOutlet_CONFIG_T;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(VzPoE_CONFIGURATION_T) == 64, "PoE record");
static_assert(sizeof(VzPoE_NORMALSAMPLETESTCFG_T) == 8, "PoE record");
static_assert(sizeof(VzPoE_CONNECTTESTCFG_T) == 42, "PoE record");
static_assert(sizeof(VzPoE_DISCONNECTTESTCFG_T) == 44, "PoE record");
static_assert(sizeof(VzPoE_OVERLOADTESTCFG_T) == 52, "PoE record");
static_assert(sizeof(VzPoE_SHORTCIRCUITTESTCFG_T) == 28, "PoE record");
static_assert(sizeof(VzPoE_DYNAMICLOADINGTESTCFG_T) == 108, "PoE record");
static_assert(sizeof(Vz5LE5_CONFIGURATION_T) == 20, "PoE record");
static_assert(sizeof(Vz5LE5_CONNECTTESTCFG_T) == 16, "PoE record");
static_assert(sizeof(Vz5LE5_DISCONNECTTESTCFG_T) == 16, "PoE record");
static_assert(sizeof(Vz5LE5_OVERLOADTESTCFG_T) == 28, "PoE record");
static_assert(sizeof(Vz5LE5_SHORTCIRCUITTESTCFG_T) == 12, "PoE record");
static_assert(sizeof(Vz5LE5_DYNAMICLOADINGTESTCFG_T) == 64, "PoE record");
static_assert(sizeof(VzPoE_EEPROMREAD_T) == 20, "PoE record");
static_assert(sizeof(VzPoE_EEPROMWRITE_T) == 262, "PoE record");
static_assert(sizeof(VzOutlet_DEVICECTRL_T) == 28, "outlet record");
static_assert(sizeof(VzOutlet_DATALOG_T) == 8, "outlet record");
static_assert(sizeof(VzOutlet_ALARMTHRESHOLD_T) == 56, "outlet record");
static_assert(sizeof(VzOutlet_ALARMNOTIFY_T) == 12, "outlet record");
static_assert(sizeof(VzOutlet_CONFIG_T) == 104, "outlet record");
#endif

// ---- Operation lists --------------------------------------------------------------------
// OP(model, name, implementation, parameters, arguments), as the Vz lists.
#define QOAPI_POE_PORT uint16_t chassis, uint8_t slot, uint8_t port
#define QOAPI_POE_OP0(m, OP, name) OP(m, name, name, (QOAPI_POE_PORT), (chassis, slot, port))
#define QOAPI_POE_OP1(m, OP, name, type) OP(m, name, name, (QOAPI_POE_PORT, type value), (chassis, slot, port, value))

// Test starts: the test word is sent unchanged. Loading on and off. Counters: the low 16 bits
// of the mode are sent.
#define QOAPI_POE_RUN(m, OP)                                       \
  QOAPI_POE_OP1(m, OP, StartNormalSampleTest, uint32_t)           \
  QOAPI_POE_OP1(m, OP, StartConnectTest, uint32_t)                \
  QOAPI_POE_OP1(m, OP, StartDisconnectTest, uint32_t)             \
  QOAPI_POE_OP1(m, OP, StartOverLoadTest, uint32_t)               \
  QOAPI_POE_OP1(m, OP, StartShortCircuitTest, uint32_t)           \
  QOAPI_POE_OP1(m, OP, StartDynamicLoadingTest, uint32_t)         \
  QOAPI_POE_OP0(m, OP, StopDynamicLoadingTest)                    \
  QOAPI_POE_OP0(m, OP, StartLoading)                              \
  QOAPI_POE_OP0(m, OP, StopLoading)                               \
  QOAPI_POE_OP1(m, OP, StartCounterStatistics, uint32_t)          \
  QOAPI_POE_OP0(m, OP, StopCounterStatistics)                     \
  QOAPI_POE_OP0(m, OP, ReadCounterStatistics)                     \
  QOAPI_POE_OP0(m, OP, BoardStatus)                               \
  QOAPI_POE_OP0(m, OP, GetSampleReport)                           \
  QOAPI_POE_OP1(m, OP, DBGRead, Vz_DBGREAD_T)                     \
  QOAPI_POE_OP1(m, OP, SetNormalSampleTestCfg, VzPoE_NORMALSAMPLETESTCFG_T)

// The seven families with an EEPROM image.
#define QOAPI_POE_IMAGE_FAMILY(m, OP)                                                                           \
  QOAPI_POE_RUN(m, OP)                                                                                          \
  QOAPI_POE_OP1(m, OP, SetConfiguration, VzPoE_CONFIGURATION_T)                                                 \
  QOAPI_POE_OP1(m, OP, SetConnectTestCfg, VzPoE_CONNECTTESTCFG_T)                                               \
  QOAPI_POE_OP1(m, OP, SetDisconnectTestCfg, VzPoE_DISCONNECTTESTCFG_T)                                         \
  QOAPI_POE_OP1(m, OP, SetOverLoadTestCfg, VzPoE_OVERLOADTESTCFG_T)                                             \
  QOAPI_POE_OP1(m, OP, SetShortCircuitTestCfg, VzPoE_SHORTCIRCUITTESTCFG_T)                                     \
  QOAPI_POE_OP1(m, OP, SetDynamicLoadingTestCfg, VzPoE_DYNAMICLOADINGTESTCFG_T)                                 \
  QOAPI_POE_OP0(m, OP, ClearCounterStatistics)                                                                  \
  QOAPI_POE_OP0(m, OP, GetCalibrateReport)                                                                      \
  QOAPI_POE_OP1(m, OP, EEPROMRead, VzPoE_EEPROMREAD_T)                                                          \
  QOAPI_POE_OP1(m, OP, EEPROMWrite, VzPoE_EEPROMWRITE_T)                                                        \
  /* The image arrives later as an EEPROM report; 1 after a pause of 500 ms. */                                 \
  OP(m, 93C56_Read, EepromImageRead, (QOAPI_POE_PORT), (chassis, slot, port))                                   \
  /* Words start .. start + count - 1 (cut at word 127) of the image; start above 127: 0. */                    \
  OP(m, 93C56_Write, EepromImageWrite, (QOAPI_POE_PORT, uint8_t start, uint8_t count),                          \
     (chassis, slot, port, start, count))                                                                       \
  /* Edits the image (the word high byte first); sends nothing. Index above 127: 0. */                          \
  OP(m, 93C56_SetData, EepromSetData, (QOAPI_POE_PORT, uint8_t index, uint16_t value),                          \
     (chassis, slot, port, index, value))                                                                       \
  /* Shows the image as hexadecimal text through the message hook; 1. */                                        \
  OP(m, 93C56_ShowData, EepromShowData, (void), ())

// Vz5LE5: own records; SetConfiguration gives 1 once sent, without an acknowledgement.
#define QOAPI_POE_OPS_Vz5LE5(m, OP)                                              \
  QOAPI_POE_RUN(m, OP)                                                           \
  QOAPI_POE_OP1(m, OP, SetConfiguration, Vz5LE5_CONFIGURATION_T)                 \
  QOAPI_POE_OP1(m, OP, SetConnectTestCfg, Vz5LE5_CONNECTTESTCFG_T)               \
  QOAPI_POE_OP1(m, OP, SetDisconnectTestCfg, Vz5LE5_DISCONNECTTESTCFG_T)         \
  QOAPI_POE_OP1(m, OP, SetOverLoadTestCfg, Vz5LE5_OVERLOADTESTCFG_T)             \
  QOAPI_POE_OP1(m, OP, SetShortCircuitTestCfg, Vz5LE5_SHORTCIRCUITTESTCFG_T)     \
  QOAPI_POE_OP1(m, OP, SetDynamicLoadingTestCfg, Vz5LE5_DYNAMICLOADINGTESTCFG_T)

#define QOAPI_POE_IMAGE_FAMILIES(X) \
  X(Vz5LE7A_28) X(Vz5LE5A_53) X(Vz5LE5A_98) X(Vz5LE5A_08) X(Vz5LE5T_53) X(Vz5LE5T_98) X(Vz5LE5T_08)

// The group tester: the key (a group of the core's group setup) in place of the port; 1 when
// every port of the group locked by this client acknowledged. Key 0xFF, or no such port: 0
// and nothing sent. Every command, the EEPROM read included, needs the lock.
#define QOAPI_JC_OP0(OP, name) OP(Jc_PoE, name, name, (uint8_t key), (key))
#define QOAPI_JC_OP1(OP, name, type) OP(Jc_PoE, name, name, (uint8_t key, type value), (key, value))
#define QOAPI_JC_OPS(OP)                                                    \
  QOAPI_JC_OP1(OP, SetConfiguration, VzPoE_CONFIGURATION_T)                 \
  QOAPI_JC_OP1(OP, SetNormalSampleTestCfg, VzPoE_NORMALSAMPLETESTCFG_T)     \
  QOAPI_JC_OP1(OP, SetConnectTestCfg, VzPoE_CONNECTTESTCFG_T)               \
  QOAPI_JC_OP1(OP, SetDisconnectTestCfg, VzPoE_DISCONNECTTESTCFG_T)         \
  QOAPI_JC_OP1(OP, SetOverLoadTestCfg, VzPoE_OVERLOADTESTCFG_T)             \
  QOAPI_JC_OP1(OP, SetShortCircuitTestCfg, VzPoE_SHORTCIRCUITTESTCFG_T)     \
  QOAPI_JC_OP1(OP, SetDynamicLoadingTestCfg, VzPoE_DYNAMICLOADINGTESTCFG_T) \
  QOAPI_JC_OP1(OP, StartNormalSampleTest, uint32_t)                         \
  QOAPI_JC_OP1(OP, StartConnectTest, uint32_t)                              \
  QOAPI_JC_OP1(OP, StartDisconnectTest, uint32_t)                           \
  QOAPI_JC_OP1(OP, StartOverLoadTest, uint32_t)                             \
  QOAPI_JC_OP1(OP, StartShortCircuitTest, uint32_t)                         \
  QOAPI_JC_OP1(OP, StartDynamicLoadingTest, uint32_t)                       \
  QOAPI_JC_OP0(OP, StartLoading)                                            \
  QOAPI_JC_OP0(OP, StopLoading)                                             \
  QOAPI_JC_OP0(OP, GetCalibrateReport)                                      \
  QOAPI_JC_OP1(OP, EEPROMRead, VzPoE_EEPROMREAD_T)                          \
  QOAPI_JC_OP1(OP, EEPROMWrite, VzPoE_EEPROMWRITE_T)

// The power outlet. The library keeps one whole record per device (50 devices; a new one
// starts from the defaults, and Qo_SYS_Init forgets them all); a setting sends the record
// with its change and keeps the change only when the device acknowledged it. A 51st device:
// 0. SetAlarmThreshold refuses thresholds out of range (NaN included) without sending.
// SyncAPI puts the low 16 bits of value into the kept record's device-control word and sends
// nothing.
#define QOAPI_OUTLET_OPS(m, OP)                                                                                    \
  QOAPI_POE_OP1(m, OP, SetDataLogCfg, VzOutlet_DATALOG_T)                                                         \
  QOAPI_POE_OP1(m, OP, SetAlarmNotification, VzOutlet_ALARMNOTIFY_T)                                              \
  QOAPI_POE_OP1(m, OP, SetAlarmThreshold, VzOutlet_ALARMTHRESHOLD_T)                                              \
  QOAPI_POE_OP1(m, OP, SetDeviceCtrl, VzOutlet_DEVICECTRL_T)                                                      \
  QOAPI_POE_OP1(m, OP, WriteConfig, VzOutlet_CONFIG_T)                                                            \
  QOAPI_POE_OP1(m, OP, PasteConfig, VzOutlet_CONFIG_T)                                                            \
  QOAPI_POE_OP0(m, OP, ReadConfig)                                                                                \
  OP(m, SyncAPI, SyncAPI, (QOAPI_POE_PORT, QO_SYS_SIMPLE_TYPE_T address, uint32_t value),                         \
     (chassis, slot, port, address, value))                                                                       \
  QOAPI_POE_OP1(m, OP, StartCounterStatistics, uint32_t)                                                          \
  QOAPI_POE_OP0(m, OP, StopCounterStatistics)                                                                     \
  QOAPI_POE_OP0(m, OP, BoardStatus)                                                                               \
  QOAPI_POE_OP1(m, OP, DBGRead, Vz_DBGREAD_T)

// ---- Declarations -----------------------------------------------------------------------
#define QOAPI_POE_DECLARE(model, name, implementation, params, args) QOAPI_EXPORT uint32_t Qo_##model##_##name params;
#define QOAPI_POE_DECLARE_FAMILY(model) QOAPI_POE_IMAGE_FAMILY(model, QOAPI_POE_DECLARE)
QOAPI_POE_IMAGE_FAMILIES(QOAPI_POE_DECLARE_FAMILY)
QOAPI_POE_OPS_Vz5LE5(Vz5LE5, QOAPI_POE_DECLARE)
QOAPI_JC_OPS(QOAPI_POE_DECLARE)
QOAPI_OUTLET_OPS(Vz5WL7, QOAPI_POE_DECLARE)
#undef QOAPI_POE_DECLARE_FAMILY
#undef QOAPI_POE_DECLARE
