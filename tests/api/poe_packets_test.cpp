// The load modules' packets, one table per operation shape: expected bytes written out by hand from the packet
// descriptions.
#include <bit>
#include <cstring>

#include "poe_test_support.h"

namespace qo::test::poe {
namespace {

// Checks the bytes each load-module call puts on the wire. A table row pairs a call with the
// packet it must produce; Check runs the rows through the fixture's ExpectPacket, which takes the
// next sequence number, makes the call and compares the peer's newest packet. The builder
// functions fill records with values that differ from field to field, so a swapped or shifted
// field shows up, and their matching byte helpers hold the expected layout by offset. Tests that
// change a local record between sends call ExpectPacket directly.
struct Case {
  const char* name;
  // A plain function pointer, so the lambdas in the tables cannot capture. They build their record
  // inside the call instead.
  std::uint32_t (*call)();
  // Given as command, subcommand, module, total length and byte runs keyed by packet offset. A
  // trailing number names the port when it is not 1.
  Wire expected;
};

class PoePacketsTest : public PoePeerTest {
 protected:
  // A failed ASSERT inside ExpectPacket leaves only that function, so the remaining rows still
  // run. The trace adds the row's name to the failure message.
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      ExpectPacket(c.call, c.expected);
    }
  }
};

VzPoE_CONFIGURATION_T Configuration(std::uint16_t connectSwitch) {
  VzPoE_CONFIGURATION_T r{};
  // As a float, 0.7 is slightly below 0.7. The configuration must still send 7, while the overload
  // and dynamic loads send 6 for the same value, so the two conversions cannot be merged.
  r.value_a = 0.7f;
  r.value_b = 1.25f;
  r.word_26 = 0x0102;
  r.word_28 = 0x0304;
  r.word_30 = 0x0506;
  // Gates word_32: 1 and 5 both let 0x0708 through, 0 replaces it with 0. The other fields are
  // sent either way.
  r.word_32_switch = connectSwitch;
  r.word_32 = 0x0708;
  r.word_34 = 0x090A;
  r.word_36 = 0x0B0C;
  r.word_40 = 0x0D0E;
  r.word_42 = 0x0F10;
  r.word_44 = 0x1112;
  r.real_48 = 1.0;
  r.real_56 = -2.0;
  r.real_64 = 0.5;
  r.real_72 = 1.5;
  return r;
}

// The configuration as sent, with the word at 32 given.
std::vector<std::pair<std::size_t, Bytes>> ConfigurationBytes(Bytes at32) {
  // The 7 at 24 comes from value_a and the 12 at 38 from value_b, 1.25 in tenths with the half
  // dropped. The FF FF at 46 fills the gap before the doubles, which go out big-endian: 1.0 is 3F
  // F0 followed by six zeros. FF EE at 80 is the end marker, well before the packet's full length
  // of 196.
  return {{24, {0, 7, 1, 2, 3, 4, 5, 6}},
          {32, at32},
          {34, {9, 0x0A, 0x0B, 0x0C, 0, 12, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, FF, FF}},
          {48, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0}},
          {64, {0x3F, 0xE0, 0, 0, 0, 0, 0, 0, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0}},
          {80, {FF, EE}}};
}

TEST_F(PoePacketsTest, GeneralConfigurationOnBothCommandSets) {
  Check({
      {"0xBx set: 0.7 rounds to 7, the switch lets word 32 through",
       [] { return Qo_Vz5LE5A_53_SetConfiguration(1, 4, 1, Configuration(1)); },
       {0xB1, 0x0100, kLE5A_53, 196, ConfigurationBytes({7, 8})}},
      {"switch off sends 0 at 32",
       [] { return Qo_Vz5LE5T_08_SetConfiguration(1, 9, 2, Configuration(0)); },
       {0xB1, 0x0100, kLE5T_08, 196, ConfigurationBytes({0, 0}), 2}},
      {"0x8x set",
       [] { return Qo_Vz5LE7A_28_SetConfiguration(1, 2, 1, Configuration(5)); },
       {0x81, 0x0100, kLE7A_28, 196, ConfigurationBytes({7, 8})}},
  });
}

// Only the level varies between cases. It is the one field that is converted before sending; the
// rest must arrive unchanged.
VzPoE_CONNECTTESTCFG_T Connect(std::uint16_t level) {
  VzPoE_CONNECTTESTCFG_T r{};
  r.value_24 = 0x01020304;
  r.value_28 = 0x05060708;
  r.value_32 = 0x090A0B0C;
  r.word_36 = 0x0D0E;
  r.level = level;
  r.word_40 = 0x0F10;
  r.real_44 = 2.0;
  r.real_52 = -1.0;
  r.value_60 = 0x11121314;
  return r;
}
// The code sits alone at 38 so that each case can supply its own. Bytes 42 and 43 are FF filler
// that puts the first double at 44, and the end marker at 64 brings the length to 66.
Wire ConnectWire(std::uint16_t command, const Model& m, Bytes code) {
  return {command,
          0x0102,
          m,
          66,
          {{24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E}},
           {38, code},
           {40, {0x0F, 0x10, FF, FF, 0x40, 0, 0, 0, 0, 0, 0, 0, 0xBF, 0xF0, 0, 0, 0, 0, 0, 0}},
           {60, {0x11, 0x12, 0x13, 0x14, FF, EE}}}};
}

// The code is a signed 16-bit value, high byte first: FF EB is -21 and FE BF is -321. Level 57174
// is tried on two modules on purpose, as one must send 1439 (05 9F) and the other 1440 (05 A0).
// Sharing one calculation between them would break one of these rows.
TEST_F(PoePacketsTest, ConnectCodeOfTheLevel) {
  Check({
      {"10240 gives 0", [] { return Qo_Vz5LE5A_53_SetConnectTestCfg(1, 4, 1, Connect(10240)); },
       ConnectWire(0xB1, kLE5A_53, {0, 0})},
      {"0 gives -21", [] { return Qo_Vz5LE5A_98_SetConnectTestCfg(1, 6, 1, Connect(0)); },
       ConnectWire(0xB1, kLE5A_98, {FF, 0xEB})},
      {"57174 truncates 1439.9", [] { return Qo_Vz5LE5T_53_SetConnectTestCfg(1, 8, 1, Connect(57174)); },
       ConnectWire(0xB1, kLE5T_53, {0x05, 0x9F})},
      {"single-precision numerator reaches 1440",
       [] { return Qo_Vz5LE5T_98_SetConnectTestCfg(1, 5, 1, Connect(57174)); },
       ConnectWire(0xB1, kLE5T_98, {0x05, 0xA0})},
      {"past the pole the code is negative", [] { return Qo_Vz5LE5A_08_SetConnectTestCfg(1, 7, 1, Connect(61338)); },
       ConnectWire(0xB1, kLE5A_08, {0xFE, 0xBF})},
      {"0x8x set", [] { return Qo_Vz5LE7A_28_SetConnectTestCfg(1, 2, 1, Connect(10240)); },
       ConnectWire(0x81, kLE7A_28, {0, 0})},
  });
}

// The load fields are floats sent as signed 32-bit tenths: 0.7 becomes 6, -2.5 becomes -25 (FF FF
// FF E7) and 100 becomes 1000 (03 E8). The value fields are sent as they are.
VzPoE_OVERLOADTESTCFG_T OverLoad() {
  VzPoE_OVERLOADTESTCFG_T r{};
  r.load_24 = 0.7f;
  r.load_28 = -2.5f;
  r.value_32 = 1;
  r.value_36 = 2;
  r.value_40 = 3;
  r.value_44 = 4;
  r.value_48 = 5;
  r.value_52 = 6;
  r.load_56 = 100.0f;
  r.value_60 = 7;
  r.value_64 = 8;
  r.value_68 = 9;
  return r;
}
// The 40 bytes from 24 to 63 that both overload layouts share. The longer one adds value_64 and
// value_68 before the end marker, 74 bytes against 66.
const Bytes kOverLoadHead = {0, 0, 0, 6, FF, FF, FF, 0xE7, 0, 0, 0, 1, 0, 0, 0, 2,    0, 0, 0, 3,
                             0, 0, 0, 4, 0,  0,  0,  5,    0, 0, 0, 6, 0, 0, 3, 0xE8, 0, 0, 0, 7};

TEST_F(PoePacketsTest, TestConfigurations) {
  Check({
      {"normal sample: 28 bytes, no end marker",
       [] {
         // The leading {} zeroes the record's first member. The values after it are the ones that
         // appear from byte 24 on.
         return Qo_Vz5LE5A_53_SetNormalSampleTestCfg(1, 4, 1, {{}, 0x01020304});
       },
       {0xB1, 0x0101, kLE5A_53, 28, {{24, {1, 2, 3, 4}}}}},
      {"disconnect",
       [] {
         // Five words fill 24 to 43, 0.25 follows as a double at 44, and the last three words run
         // from 52 to 63. With the end marker that makes 66 bytes.
         return Qo_Vz5LE5A_53_SetDisconnectTestCfg(1, 4, 1, {{}, 1, 2, 3, 4, 5, 0.25, 6, 7, 0x08090A0B});
       },
       {0xB1,
        0x0103,
        kLE5A_53,
        66,
        {{24, {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5}},
         {44, {0x3F, 0xD0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 7, 8, 9, 0x0A, 0x0B, FF, EE}}}}},
      {"overload: 0.7 truncates to 6, 74 bytes",
       [] { return Qo_Vz5LE5A_53_SetOverLoadTestCfg(1, 4, 1, OverLoad()); },
       {0xB1, 0x0104, kLE5A_53, 74, {{24, kOverLoadHead}, {64, {0, 0, 0, 8, 0, 0, 0, 9, FF, EE}}}}},
      {"Vz5LE7A_28 overload: 66 bytes, the last two words left out",
       [] { return Qo_Vz5LE7A_28_SetOverLoadTestCfg(1, 2, 1, OverLoad()); },
       {0x81, 0x0104, kLE7A_28, 66, {{24, kOverLoadHead}, {64, {FF, EE}}}}},
      {"short circuit",
       [] {
         // The two kinds of real number differ here: the float 1.5 is sent as the integer 15,
         // while 4.0 goes out as an eight-byte double.
         return Qo_Vz5LE5T_98_SetShortCircuitTestCfg(1, 5, 1, {{}, 0x0A0B0C0D, 2, 1.5f, 4.0, 0x11223344});
       },
       {0xB1,
        0x0105,
        kLE5T_98,
        50,
        {{24, {0x0A, 0x0B, 0x0C, 0x0D, 0, 0, 0, 2, 0, 0, 0, 15, 0x40, 0x10, 0, 0, 0, 0, 0, 0}},
         {44, {0x11, 0x22, 0x33, 0x44, FF, EE}}}}},
  });
}

// Covers the array fields, the enable flags packed into one word, and the switched word at 104.
// The record is changed between two sends, so the calls capture it and do not go through a table.
TEST_F(PoePacketsTest, DynamicLoadingSteps) {
  VzPoE_DYNAMICLOADINGTESTCFG_T r{};
  r.value_96 = 0x61;
  r.value_100 = 0x62;
  for (std::uint32_t i = 0; i < 4; ++i) {
    r.load_a[i] = static_cast<float>(i) + 0.5f;  // 5, 15, 25, 35
    r.load_b[i] = 0.7f;                          // 6
    r.step_56[i] = 0x10 + i;
    r.step_72[i] = 0x20 + i;
  }
  r.enable[0] = 1;
  // 7 rather than 1 shows that a flag counts only as on or off. Bits 0 and 2 make 5, whereas
  // shifting the 7 itself into place would give a different word.
  r.enable[2] = 7;
  r.value_92 = 0x5C;
  r.value_104 = 0x68;
  r.value_108 = 0x6C;
  // The word at 104 is the only part that differs between the two sends, so it is the only
  // parameter.
  const auto expected = [](Bytes at104) {
    return Wire{
        0xB1,
        0x0107,
        kLE5A_53,
        114,
        {{24, {0, 0, 0, 5, 0, 0, 0, 15, 0, 0, 0, 25, 0, 0, 0, 35, 0, 0, 0, 6, 0, 0, 0, 6, 0, 0, 0, 6, 0, 0, 0, 6}},
         {56, {0, 0, 0, 0x10, 0, 0, 0, 0x11, 0, 0, 0, 0x12, 0, 0, 0, 0x13}},
         {72, {0, 0, 0, 0x20, 0, 0, 0, 0x21, 0, 0, 0, 0x22, 0, 0, 0, 0x23}},
         {88, {0, 0, 0, 5, 0, 0, 0, 0x5C, 0, 0, 0, 0x61, 0, 0, 0, 0x62}},
         {104, at104},
         {108, {0, 0, 0, 0x6C, FF, EE}}}};
  };
  // Enables 1, 0, 7, 0 set bits 0 and 2; with the switch off the word at 104 is 0.
  ExpectPacket([&] { return Qo_Vz5LE5A_53_SetDynamicLoadingTestCfg(1, 4, 1, r); }, expected({0, 0, 0, 0}));
  // A switch value of 2 shows that it need not be exactly 1 to let value_104 through.
  r.value_104_switch = 2;
  ExpectPacket([&] { return Qo_Vz5LE5A_53_SetDynamicLoadingTestCfg(1, 4, 1, r); }, expected({0, 0, 0, 0x68}));
}

// The lengths follow from the payload: 24 for the header alone, 26 with the end marker, 30 with a
// word before it. The command sets do not map onto each other evenly. Stopping the dynamic test is
// 0xB3 on one set and 0x05 on the other, and the calibration read uses 0x84 on a module whose test
// commands are 0xBx.
TEST_F(PoePacketsTest, TestsLoadingCountersAndReports) {
  Check({
      {"test start carries the word",
       [] { return Qo_Vz5LE5A_53_StartConnectTest(1, 4, 1, 0x01020304); },
       {0xB2, 0x0102, kLE5A_53, 30, {{24, {1, 2, 3, 4, FF, EE}}}}},
      {"dynamic test start",
       [] { return Qo_Vz5LE5T_53_StartDynamicLoadingTest(1, 8, 1, 9); },
       {0xB2, 0x0107, kLE5T_53, 30, {{24, {0, 0, 0, 9, FF, EE}}}}},
      {"0x8x test start",
       [] { return Qo_Vz5LE7A_28_StartNormalSampleTest(1, 2, 1, 1); },
       {0x82, 0x0101, kLE7A_28, 30, {{24, {0, 0, 0, 1, FF, EE}}}}},
      {"older test start",
       [] { return Qo_Vz5LE5_StartShortCircuitTest(1, 3, 1, 2); },
       {0x82, 0x0105, kLE5, 30, {{24, {0, 0, 0, 2, FF, EE}}}}},
      {"dynamic test stop",
       [] { return Qo_Vz5LE5A_53_StopDynamicLoadingTest(1, 4, 1); },
       {0xB3, 0x0001, kLE5A_53, 26, {{24, {FF, EE}}}}},
      {"0x8x dynamic test stop",
       [] { return Qo_Vz5LE7A_28_StopDynamicLoadingTest(1, 2, 1); },
       {0x05, 0x0001, kLE7A_28, 26, {{24, {FF, EE}}}}},
      {"loading on",
       [] { return Qo_Vz5LE5A_53_StartLoading(1, 4, 1); },
       {0x02, 0, kLE5A_53, 30, {{24, {0, 4, 0, 7, FF, EE}}}}},
      {"loading off",
       [] { return Qo_Vz5LE5_StopLoading(1, 3, 1); },
       {0x02, 0, kLE5, 30, {{24, {0, FF, 0, 7, FF, EE}}}}},
      {"counter mode: low 16 bits",
       [] { return Qo_Vz5LE5A_53_StartCounterStatistics(1, 4, 1, 0x12345); },
       {0x0A, 0, kLE5A_53, 30, {{24, {0, 0, 0x23, 0x45, FF, EE}}}}},
      {"counter stop", [] { return Qo_Vz5LE5_StopCounterStatistics(1, 3, 1); }, {0x0B, 0, kLE5, 26, {{24, {FF, EE}}}}},
      {"counter read",
       [] { return Qo_Vz5LE7A_28_ReadCounterStatistics(1, 2, 1); },
       {0x0C, 0, kLE7A_28, 26, {{24, {FF, EE}}}}},
      {"counter clear",
       [] { return Qo_Vz5LE5A_08_ClearCounterStatistics(1, 7, 1); },
       {0x0D, 0, kLE5A_08, 26, {{24, {FF, EE}}}}},
      {"board status", [] { return Qo_Vz5LE5T_98_BoardStatus(1, 5, 1); }, {0x10, 0, kLE5T_98, 24, {}}},
      {"samples", [] { return Qo_Vz5LE5A_53_GetSampleReport(1, 4, 1); }, {0x51, 0, kLE5A_53, 26, {{24, {FF, EE}}}}},
      {"calibration",
       [] { return Qo_Vz5LE5A_53_GetCalibrateReport(1, 4, 1); },
       {0x84, 0x0001, kLE5A_53, 26, {{24, {FF, EE}}}}},
      {"debug register as stored",
       [] {
         // Unlike the big-endian fields elsewhere, this word keeps the host's byte order, so
         // 0x0102 is sent as 02 01. The packet has no end marker.
         return Qo_Vz5LE5A_53_DBGRead(1, 4, 1, {{}, 0x0102});
       },
       {0x16, 0, kLE5A_53, 28, {{24, {2, 1, 0, 0}}}}},
  });
}

// Vz5LE5 has record layouts of its own and shorter packets, so the builders above do not apply.
// Its overload and dynamic loads are turned into codes that are not simple tenths.
TEST_F(PoePacketsTest, OlderModuleForms) {
  Check({
      {"level 1.25 gives 12",
       [] {
         // Each field shrinks to one byte: the level becomes 12 tenths, and 0x1A1 keeps only A1.
         // The high byte 01 is there to show that it is dropped.
         return Qo_Vz5LE5_SetConfiguration(1, 3, 1, {{}, 1.25f, 0x1A1, 0x1B2, 0x1C3});
       },
       {0x81, 0x0100, kLE5, 196, {{24, {12, 0xA1, 0xB2, 0xC3, FF, EE}}}}},
      {"level 30 keeps the low 8 bits of 300",
       [] {
         // 30.0 is 300 tenths, or 0x12C, and one byte holds only 0x2C, which is 44. The test pins
         // the wrap, so clamping to 255 would fail it.
         return Qo_Vz5LE5_SetConfiguration(1, 3, 1, {{}, 30.0f, 0, 0, 0});
       },
       {0x81, 0x0100, kLE5, 196, {{24, {44, 0, 0, 0, FF, EE}}}}},
      {"normal sample",
       [] {
         return Qo_Vz5LE5_SetNormalSampleTestCfg(1, 3, 1, {{}, 0x0A0B0C0D});
       },
       {0x81, 0x0101, kLE5, 28, {{24, {0x0A, 0x0B, 0x0C, 0x0D}}}}},
      {"connect",
       [] {
         return Qo_Vz5LE5_SetConnectTestCfg(1, 3, 1, {{}, {1, 2, 0x03040506}});
       },
       {0x81, 0x0102, kLE5, 38, {{24, {0, 0, 0, 1, 0, 0, 0, 2, 3, 4, 5, 6, FF, EE}}}}},
      {"disconnect",
       [] {
         return Qo_Vz5LE5_SetDisconnectTestCfg(1, 3, 1, {{}, {7, 8, 9}});
       },
       {0x81, 0x0103, kLE5, 38, {{24, {0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 9, FF, EE}}}}},
      {"overload: 1.5 and 25 give the codes 14 and 0",
       [] {
         // A larger load does not always give a larger code here: 25.0 gives 0 while 1.5 gives 14.
         // In the dynamic case below, 20.1 gives 255.
         return Qo_Vz5LE5_SetOverLoadTestCfg(1, 3, 1, {{}, {1.5f, 25.0f}, {1, 2, 3, 4}});
       },
       {0x81, 0x0104, kLE5, 50, {{24, {0, 0, 0, 14, 0, 0, 0, 0, 0, 0, 0, 1,  0,
                                       0, 0, 2, 0,  0, 0, 3, 0, 0, 0, 4, FF, EE}}}}},
      {"short circuit",
       [] {
         return Qo_Vz5LE5_SetShortCircuitTestCfg(1, 3, 1, {{}, {5, 6}});
       },
       {0x81, 0x0105, kLE5, 34, {{24, {0, 0, 0, 5, 0, 0, 0, 6, FF, EE}}}}},
      {"dynamic loading: 72 bytes, the words of 4 and 8 last, no end marker",
       [] {
         // The record and the packet differ in order: 0x44 and 0x48 come first in the record but
         // go out last, at 64 and 68. Enables 0, 3, 0, 1 set bits 1 and 3, giving 0x0A at 56.
         return Qo_Vz5LE5_SetDynamicLoadingTestCfg(
             1, 3, 1, {{}, 0x44, 0x48, {1.0f, 5.0f, 10.5f, 20.1f}, {1, 2, 3, 4}, {0, 3, 0, 1}, 0x3C});
       },
       {0x81,
        0x0107,
        kLE5,
        72,
        {{24, {0, 0, 0, 7, 0, 0, 0, 61, 0, 0, 0, 133, 0, 0, 0, 255, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4}},
         {56, {0, 0, 0, 0x0A, 0, 0, 0, 0x3C, 0, 0, 0, 0x44, 0, 0, 0, 0x48}}}}},
  });
}

// Neither request turns its payload into big-endian. The read mask goes out in host order, so
// 0x01020304 in word 3 appears at 36 as 04 03 02 01.
TEST_F(PoePacketsTest, RawEepromRequests) {
  VzPoE_EEPROMREAD_T read{};
  read.mask[0] = 255;
  read.mask[3] = 0x01020304;
  ExpectPacket([&] { return Qo_Vz5LE5A_53_EEPROMRead(1, 4, 1, read); },
               {0xE0, 0, kLE5A_53, 42, {{24, {FF, 0, 0, 0}}, {36, {4, 3, 2, 1, FF, EE}}}});

  VzPoE_EEPROMWRITE_T write{};
  write.start = 9;
  write.count = 1;
  // Numbering from 1 makes a shift by one byte visible. The last value, 256, wraps to 0.
  for (std::size_t i = 0; i < sizeof write.data; ++i) write.data[i] = static_cast<std::uint8_t>(i + 1);
  Bytes data(write.data, write.data + sizeof write.data);
  // One word asked for, all 256 data bytes sent.
  ExpectPacket([&] { return Qo_Vz5LE7A_28_EEPROMWrite(1, 2, 1, write); },
               {0xE1, 0, kLE7A_28, 282, {{24, {9, 1}}, {26, data}}});
}

}  // namespace
}  // namespace qo::test::poe
