// The load modules' rules beyond the packets: which ports each command reaches, the older module's unacknowledged
// configuration, the EEPROM image operations and the converters.
#include <cmath>
#include <cstring>
#include <string>

#include "dispatcher.h"
#include "message_log.h"
#include "poe_test_support.h"
#include "poe_traits.h"

namespace qo::test::poe {
namespace {

class PoeBehaviourTest : public PoePeerTest {};

TEST_F(PoeBehaviourTest, LockAndCardTypeRules) {
  // Board status and the EEPROM reads reach another client's port; nothing else does.
  EXPECT_EQ(Qo_Vz5LE5A_53_BoardStatus(1, 4, kOthers), 1u);
  EXPECT_EQ(Qo_Vz5LE5_BoardStatus(1, 3, kOthers), 1u);
  EXPECT_EQ(Qo_Vz5LE7A_28_EEPROMRead(1, 2, kOthers, VzPoE_EEPROMREAD_T{}), 1u);
  ExpectNothingSent([] { return Qo_Vz5LE5A_53_GetSampleReport(1, 4, kOthers); });
  ExpectNothingSent([] { return Qo_Vz5LE5T_98_StartLoading(1, 5, kOthers); });
  ExpectNothingSent([] { return Qo_Vz5LE5A_53_SetNormalSampleTestCfg(1, 4, kOthers, {}); });
  ExpectNothingSent([] { return Qo_Vz5LE5T_08_93C56_Write(1, 9, kOthers, 0, 1); });
  ExpectNothingSent([] { return Qo_Vz5LE5_SetConfiguration(1, 3, kOthers, {}); });
  // Another family's card type, and a port not in the table.
  ExpectNothingSent([] { return Qo_Vz5LE5A_98_BoardStatus(1, 4, kMine); });
  ExpectNothingSent([] { return Qo_Vz5LE5T_53_SetConfiguration(1, 9, kMine, {}); });
  ExpectNothingSent([] { return Qo_Vz5LE5_SetConfiguration(1, 2, kMine, {}); });
  ExpectNothingSent([] { return Qo_Vz5LE7A_28_StartLoading(1, 2, 7); });
}

TEST_F(PoeBehaviourTest, AbortSendsNothing) {
  qo::api::Core().abortEvent.Set();
  const std::uint32_t seq = Seq();
  EXPECT_EQ(Qo_Vz5LE5A_53_SetConfiguration(1, 4, kMine, {}), 0u);
  EXPECT_EQ(Qo_Vz5LE5_SetConfiguration(1, 3, kMine, {}), 0u);
  EXPECT_EQ(Qo_Vz5LE5A_53_BoardStatus(1, 4, kMine), 0u);
  EXPECT_EQ(Qo_Vz5LE5A_53_93C56_Read(1, 4, kMine), 0u);
  EXPECT_EQ(Seq(), seq);
  EXPECT_EQ(Sent(), 0u);
}

TEST_F(PoeBehaviourTest, OlderConfigurationIsNotAcknowledged) {
  Mute();
  // The general configuration counts once sent; the test configurations wait and fail.
  EXPECT_EQ(Qo_Vz5LE5_SetConfiguration(1, 3, kMine, {{}, 1.0f, 0, 0, 0}), 1u);
  EXPECT_EQ(Qo_Vz5LE5_SetConnectTestCfg(1, 3, kMine, {}), 0u);
  EXPECT_EQ(Qo_Vz5LE5A_53_SetConfiguration(1, 4, kMine, {}), 0u);
  EXPECT_EQ(PacketsOnceThere(3).size(), 3u);
}

TEST_F(PoeBehaviourTest, ImageWriteCutsAtTheLastWord) {
  for (std::uint8_t w = 0; w < 128; ++w) ASSERT_EQ(Qo_Vz5LE5A_98_93C56_SetData(1, 6, 1, w, 0x0100 * w + 0x80u), 1u);
  Bytes words;
  for (std::uint8_t w = 120; w < 128; ++w) words.insert(words.end(), {w, 0x80});
  ExpectPacket([] { return Qo_Vz5LE5A_98_93C56_Write(1, 6, 1, 120, 20); },
               {0xE1, 0, kLE5A_98, 42, {{24, {120, 8}}, {26, words}}});
  ExpectPacket([] { return Qo_Vz5LE5A_98_93C56_Write(1, 6, 1, 3, 0); }, {0xE1, 0, kLE5A_98, 26, {{24, {3, 0}}}});
  // A start beyond the EEPROM is refused before the abort test and spends no number.
  qo::api::Core().abortEvent.Set();
  const std::uint32_t seq = Seq();
  EXPECT_EQ(Qo_Vz5LE5A_98_93C56_Write(1, 6, 1, 128, 1), 0u);
  EXPECT_EQ(Seq(), seq);
}

TEST_F(PoeBehaviourTest, ImageEditsAndReads) {
  EXPECT_EQ(Qo_Vz5LE5T_53_93C56_SetData(1, 8, 1, 5, 0x1234), 1u);
  EXPECT_EQ(Vz5LE5T_53_eeprom_93c56[10], 0x12);
  EXPECT_EQ(Vz5LE5T_53_eeprom_93c56[11], 0x34);
  EXPECT_EQ(Qo_Vz5LE5T_53_93C56_SetData(1, 8, 1, 128, 0xFFFF), 0u);
  // Only the family's own image changes.
  EXPECT_EQ(Vz5LE5A_53_eeprom_93c56[10], 0);

  // A read asks for every word; it needs no lock.
  ExpectPacket([] { return Qo_Vz5LE5T_53_93C56_Read(1, 8, kOthers); },
               {0xE0, 0, kLE5T_53, 42, {{24, Bytes(16, FF)}, {40, {FF, EE}}}, kOthers});
  Mute();
  EXPECT_EQ(Qo_Vz5LE5T_53_93C56_Read(1, 8, kMine), 0u);
}

TEST_F(PoeBehaviourTest, ShowDataWritesSixteenLinesThroughTheHook) {
  std::memset(Vz5LE5T_08_eeprom_93c56, 0, 256);
  Vz5LE5T_08_eeprom_93c56[17] = 0xAB;
  MessageLog log;
  EXPECT_EQ(Qo_Vz5LE5T_08_93C56_ShowData(), 1u);
  std::string line = "\n";
  for (int i = 0; i < 16; ++i) line += "00 ";
  std::string second = line;
  second.replace(1 + 3, 2, "ab");
  std::string text = line + second;
  for (int i = 2; i < 16; ++i) text += line;
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "Vz5LE5T_08|" + text);
}

TEST(PoeConversionsTest, LoadCodeFromReal) {
  const struct {
    float x;
    std::int32_t code;
  } cases[] = {{0.8f, 0},     {0.9f, 3},    {1.0f, 7},  {1.5f, 14}, {5.0f, 61}, {10.5f, 133}, {20.0f, 254},
               {20.05f, 254}, {20.1f, 255}, {20.2f, 0}, {25.0f, 0}, {0.5f, 0},  {-3.0f, 0},   {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(qo::api::poe::LoadCodeFromReal(c.x), c.code) << c.x;
}

TEST(PoeConversionsTest, ScalesAndOutOfRangeValues) {
  using qo::api::poe::ScaleRounded;
  using qo::api::poe::ScaleTruncated;
  EXPECT_EQ(ScaleRounded(0.7f), 7);
  EXPECT_EQ(ScaleTruncated(0.7f), 6);
  EXPECT_EQ(ScaleRounded(-1.25f), -12);
  EXPECT_EQ(ScaleTruncated(1e9f), 10000000000LL);
  // Beyond the integer, and NaN: the lowest value rather than undefined behaviour.
  EXPECT_EQ(ScaleRounded(1e9f), INT32_MIN);
  EXPECT_EQ(ScaleRounded(NAN), INT32_MIN);
  EXPECT_EQ(ScaleTruncated(INFINITY), INT64_MIN);
}

TEST(PoeConversionsTest, RealFromSampleCode) {
  const struct {
    std::uint32_t code;
    double at60;
    double at1050;
  } cases[] = {{0, 0, 0},
               {0x400000, 30, 525},
               {0x7FFFFF, 59.99999285, 1049.99987},
               {0x800000, -60, -1050},
               {0xC00000, -30, -525},
               {0xFFFFFF, -0.00000715, -0.000125},
               {0x1400000, 30, 525}};
  for (const auto& c : cases) {
    EXPECT_NEAR(qo::api::RealFromSampleCode(c.code, 0), c.at60, 1e-8) << c.code;
    EXPECT_NEAR(qo::api::RealFromSampleCode(c.code, 7), c.at1050, 1e-5) << c.code;
  }
  // Exact: the code is a binary fraction of full scale, so no rounding is needed.
  EXPECT_EQ(qo::api::RealFromSampleCode(0xC00000, 1), -525.0);
  EXPECT_EQ(qo::api::RealFromSampleCode(0x7FFFFF, 0), 60.0 * 8388607.0 / 8388608.0);
}

}  // namespace
}  // namespace qo::test::poe
