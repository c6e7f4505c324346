// The power outlet: the whole record sent per setting, the library's copy of it changed only
// by acknowledged settings, the cache of 50 devices and the settings file.
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "outlet_operations.h"
#include "poe_test_support.h"

namespace qo::test::poe {
namespace {

using qo::api::poe::KeptOutletRecord;

constexpr std::uint8_t S = kOutlet.slot;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
// Serialises the IEEE bit pattern most significant byte first, whatever the host's byte order:
// 90.0 is 0x4056800000000000 and gives 40 56 80 followed by five zero bytes.
Bytes Double(double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  Bytes out;
  for (int i = 7; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  return out;
}

// The default record of the device at (1, S, port), written out field by field.
Bytes DefaultRecord(std::uint8_t port) {
  // Offsets count from the start of the record, not of the packet. Bytes that no line below sets
  // stay zero, among them the store flag at 580, the last byte.
  Bytes r(581, 0);
  auto at = [&](std::size_t offset, const Bytes& b) { std::copy(b.begin(), b.end(), r.begin() + offset); };
  at(0, {0, 1, S, port});
  at(10, Text("admin"));
  at(42, Text("user"));
  at(74, Text("zuhrf"));
  at(106, Text("wimpo"));
  at(138, Text("QoOutlet"));
  at(172, {192, 168, 1, 1, 255, 255, 255, 0, 192, 168, 1, 254, 192, 168, 1, 254});
  at(188, {0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1});
  at(210, {0x13, 0x8D, 192, 168, 1, 254});
  const double thresholds[] = {90, 265, 0, 8, 0, 0, 0, 850};  // 220 to 276, with the two in between
  // The eight doubles start at 220, 228, 236, 244, 252, 260, 268 and 276. The alarm settings reach
  // six of them; 252 and 260 are the two in between.
  for (std::size_t i = 0; i < 8; ++i) at(220 + 8 * i, Double(thresholds[i]));
  at(284, {0, 0, 0, 2, 192, 168, 1, 254});
  at(292, Text("admin@localhost"));
  at(356, Text("admin@localhost"));
  at(472, {192, 168, 1, 254});
  at(484, {0, 0, 0, 5});
  at(500, {192, 168, 1, 254});
  at(504, Text("pool.ntp.org"));
  at(536, {13, 0, 0, 0});
  at(544, Text("qoltcpu00001"));
  at(560, Text("qoltdevice00001"));
  return r;
}

// The record follows a 20-byte header, so the packet is 20 + 581 = 601 bytes long and record
// offset n is packet byte 20 + n.
Wire RecordWire(std::uint16_t sub, const Bytes& record, std::uint8_t port = kMine) {
  return {0x03, sub, kOutlet, 601, {{20, record}}, port};
}

class OutletTest : public PoePeerTest {
 protected:
  void SetUp() override {
    // No settings file: the defaults.
    qo::api::poe::SetOutletSettingsDirectory(dir_);
    PoePeerTest::SetUp();
  }
  // The settings file has to go first, because rmdir removes only an empty directory.
  void TearDown() override {
    PoePeerTest::TearDown();
    std::remove((dir_ + "/QoAPIOutlet.ini").c_str());
    ::rmdir(dir_.c_str());
    qo::api::poe::SetOutletSettingsDirectory({});
  }
  // A device without a record gives empty Bytes, which can't equal a 581-byte expectation, so a
  // missing record fails the comparison instead of crashing the test.
  Bytes Kept(std::uint8_t port = kMine) {
    const auto kept = KeptOutletRecord(1, S, port);
    return kept ? Bytes(kept->begin(), kept->end()) : Bytes{};
  }
  // mkdtemp overwrites the X's in place, so the template must be a writable array. Each test gets
  // its own fixture object and with it a fresh directory, which keeps one test's settings file
  // from reaching another.
  static std::string MakeDir() {
    char name[] = "/tmp/qo_outlet_XXXXXX";
    return ::mkdtemp(name) != nullptr ? name : "/tmp";
  }
  std::string dir_ = MakeDir();
};

TEST_F(OutletTest, SettingsSendTheWholeRecordAndKeepItOnAcknowledgement) {
  Bytes record = DefaultRecord(kMine);
  record[207] = 0x0D;  // data log 0x0D replaces the default 1
  ExpectPacket([] { return Qo_Vz5WL7_SetDataLogCfg(1, S, kMine, {{}, 0x0D}); }, RecordWire(0, record));
  EXPECT_EQ(Kept(), record);

  // Not acknowledged: the copy keeps the earlier value, and the next setting sends it.
  Mute();
  // The muted peer makes the call return 0, and 0x77 must not enter the kept copy. The setting
  // after it proves this on the wire: its packet still carries 0x0D at 207.
  EXPECT_EQ(Qo_Vz5WL7_SetDataLogCfg(1, S, kMine, {{}, 0x77}), 0u);
  EXPECT_EQ(Kept(), record);
  peer_->SetAcknowledge([](const Bytes&) { return true; });
  record[189] = 3;  // device-control word 3, store flag 0
  ExpectPacket([] { return Qo_Vz5WL7_SetDeviceCtrl(1, S, kMine, {{}, 3, 0, 1, 1, 1, 0, 0}); }, RecordWire(0, record));
}

TEST_F(OutletTest, DeviceControlAndWholeConfiguration) {
  // Each argument below differs from the others and from its default, so a swapped or misplaced
  // field shows up as a wrong byte.
  Bytes record = DefaultRecord(kMine);
  record[188] = 0;
  record[189] = 2;
  record[190] = 0x01;
  record[191] = 0x02;
  record[192 + 3] = 7;
  record[196 + 3] = 8;
  record[200 + 3] = 9;
  record[543] = 0x0A;
  record[579] = 0x0B;
  record[580] = 1;  // control word 2 stores
  ExpectPacket(
      [] {
        return Qo_Vz5WL7_SetDeviceCtrl(1, S, kMine, {{}, 2, 0x0102, 7, 8, 9, 0x0A, 0x0B});
      },
      RecordWire(0, record));

  VzOutlet_CONFIG_T config{};
  config.device = {{}, 1, 0, 4, 5, 6, 0, 0};
  config.data_log.data_log = 3;
  config.threshold.selection = 0x3F;
  // SetAlarmThreshold would refuse the 900, its limit there being 850; WriteConfig and PasteConfig
  // send it as given.
  const double thresholds[6] = {100, 110, 1, 2, 3, 900};  // not checked here
  std::copy(thresholds, thresholds + 6, config.threshold.threshold);
  config.notify = {{}, 1, 1};
  // Starting from the defaults is right although the call above changed the kept record: the
  // configuration overwrites each field that call set, so 543 and 579, for example, return to 0.
  Bytes whole = DefaultRecord(kMine);
  whole[189] = 1;
  whole[195] = 4;
  whole[199] = 5;
  whole[203] = 6;
  whole[207] = 3;
  // The jump from 244 to 268 skips the doubles at 252 and 260, which keep their defaults.
  const std::size_t offsets[6] = {220, 228, 236, 244, 268, 276};
  for (std::size_t i = 0; i < 6; ++i) {
    const Bytes d = Double(thresholds[i]);
    std::copy(d.begin(), d.end(), whole.begin() + offsets[i]);
  }
  // The first notification flag contributes 4 and the second 8, so both together give 12.
  whole[421] = 12;
  whole[478] = 0x19;  // 0x20 | 0x40 | 0x80 | 0x100 | 0x800 | 0x1000 = 0x19E0
  whole[479] = 0xE0;
  whole[580] = 1;
  ExpectPacket([&] { return Qo_Vz5WL7_WriteConfig(1, S, kMine, config); }, RecordWire(2, whole));
  // Write and paste differ only in the store flag: same sub-command 2, same record, but 1 at byte
  // 580 for write and 0 for paste. Here the device control word is 1, so the flag doesn't come
  // from it.
  whole[580] = 0;
  ExpectPacket([&] { return Qo_Vz5WL7_PasteConfig(1, S, kMine, config); }, RecordWire(2, whole));
  ExpectPacket([] { return Qo_Vz5WL7_ReadConfig(1, S, kMine); }, {0x03, 1, kOutlet, 24, {}});
}

TEST_F(OutletTest, AlarmSelectionReplacesOnlyItsSixBits) {
  VzOutlet_CONFIG_T config{};
  config.device.control = 1;
  config.threshold.selection = 0x20;  // bit value 0x1000
  config.threshold.threshold[0] = config.threshold.threshold[1] = 90;
  ASSERT_EQ(Qo_Vz5WL7_WriteConfig(1, S, kMine, config), 1u);
  Bytes sent = Kept();
  // The enable word is big-endian at 476 to 479, so 0x1000 appears as 0x10 in byte 478.
  ASSERT_EQ(sent[478], 0x10);

  // Selection 1 on 0x1000: 0x0020 (the setting keeps bits outside the six, WriteConfig none).
  VzOutlet_ALARMTHRESHOLD_T alarm{{}, 0x01, {300, 90, 6, -1, 850, 0}};
  EXPECT_EQ(Qo_Vz5WL7_SetAlarmThreshold(1, S, kMine, alarm), 1u);
  const Bytes last = peer_->Packets().back();
  // The leading 20 skips the packet header. The old 0x1000 is gone and 0x20 has taken its place,
  // so the six bits are replaced, not added to.
  EXPECT_EQ(Bytes(last.begin() + 20 + 476, last.begin() + 20 + 480), (Bytes{0, 0, 0, 0x20}));
  EXPECT_EQ(Bytes(last.begin() + 20 + 220, last.begin() + 20 + 228), Double(300));
  EXPECT_EQ(last[20 + 580], 0);
}

TEST(OutletAlarmBits, SelectionReplacesTheSixBitsOnly) {
  using qo::api::poe::AlarmEnableBits;
  // The six bits form the mask 0x19E0. Clearing them in 0x1001 leaves 0x0001, and selection bit 0
  // adds 0x0020, giving 0x0021.
  EXPECT_EQ(AlarmEnableBits(0x01, 0x1001), 0x0021u);  // a setting on a kept word
  EXPECT_EQ(AlarmEnableBits(0x01, 0), 0x0020u);       // WriteConfig: the selection alone
  EXPECT_EQ(AlarmEnableBits(0x3F, 0), 0x19E0u);
  EXPECT_EQ(AlarmEnableBits(0xC0, 0xFFFFFFFF), 0xFFFFE61Fu);  // bits above 5 of the selection ignored
}

TEST_F(OutletTest, ThresholdsOutOfRangeSendNothing) {
  const double good[6] = {90, 300, 6, 6, 850, 850};
  for (std::size_t i = 0; i < 6; ++i) {
    // Each threshold gets three bad values: the first two are tried below 90, above 300 and as
    // NaN, the others far above and just above their upper limit and as NaN. NaN matters because
    // ordinary comparisons with it are false, so a check that only looks for "too low" or "too
    // high" would let it through.
    for (double bad : {i < 2 ? 89.9 : 1e9, i < 2 ? 300.1 : 850.5, static_cast<double>(NAN)}) {
      // The third and fourth thresholds end at 6, not 850, so their near miss becomes 6.01. The
      // equality test is exact because 850.5 has an exact binary form.
      if (i >= 2 && i < 4 && bad == 850.5) bad = 6.01;
      // Selection 0 enables no alarm, yet the ranges are still enforced.
      VzOutlet_ALARMTHRESHOLD_T alarm{{}, 0, {}};
      std::copy(good, good + 6, alarm.threshold);
      alarm.threshold[i] = bad;
      SCOPED_TRACE(testing::Message() << "threshold " << i + 1 << " = " << bad);
      const std::size_t before = Sent();
      EXPECT_EQ(Qo_Vz5WL7_SetAlarmThreshold(1, S, kMine, alarm), 0u);
      EXPECT_EQ(Sent(), before);  // a sent record would have been acknowledged by now
    }
  }
  // The record was created with the defaults and is otherwise untouched.
  EXPECT_EQ(Kept(), DefaultRecord(kMine));
}

TEST_F(OutletTest, NotificationKeepsOnlyItsWord) {
  ASSERT_EQ(Qo_Vz5WL7_SetDeviceCtrl(1, S, kMine, {{}, 2, 0, 1, 1, 1, 0, 0}), 1u);  // store flag 1 kept
  Bytes record = DefaultRecord(kMine);
  record[189] = 2;
  // A flag counts as set when it is not zero: 0 adds nothing and 5 adds 8, the same as 1 would.
  record[421] = 8;  // flags 0 and 5
  ExpectPacket([] { return Qo_Vz5WL7_SetAlarmNotification(1, S, kMine, {{}, 0, 5}); }, RecordWire(0, record));
  // The packet just checked carried 0 at byte 580, while the kept copy still holds the 1 from the
  // device-control call. The store flag sent and the one kept can therefore differ.
  record[580] = 1;
  EXPECT_EQ(Kept(), record);
}

TEST_F(OutletTest, SyncStoresTheWordBigEndianAndSendsNothing) {
  // Only the low 16 bits are stored: 0xABCD0102 leaves 0x0102 at 188 and 189, and the upper half
  // is dropped.
  EXPECT_EQ(Qo_Vz5WL7_SyncAPI(1, S, kMine, {}, 0xABCD0102), 1u);
  EXPECT_EQ(Sent(), 0u);
  Bytes record = DefaultRecord(kMine);
  record[188] = 0x01;
  record[189] = 0x02;
  EXPECT_EQ(Kept(), record);
  record[207] = 0;
  // The next setting sends the whole record, so the word that was only synced reaches the device
  // here.
  ExpectPacket([] { return Qo_Vz5WL7_SetDataLogCfg(1, S, kMine, {{}, 0}); }, RecordWire(0, record));
}

TEST_F(OutletTest, FiftyDevicesAtMost) {
  // Records are counted per device, and a sync alone creates one. These 49 plus the outlet below
  // fill the cache.
  for (std::uint8_t i = 0; i < 49; ++i) ASSERT_EQ(Qo_Vz5WL7_SyncAPI(2, 1, i, {}, 1), 1u);
  EXPECT_EQ(Qo_Vz5WL7_SetDataLogCfg(1, S, kMine, {{}, 1}), 1u);  // the 50th
  const std::size_t before = Sent();
  // With the cache full, a new device gets 0 and no packet, even for a sync, which never sends; no
  // older record is dropped to make room.
  EXPECT_EQ(Qo_Vz5WL7_SyncAPI(2, 1, 200, {}, 1), 0u);
  EXPECT_EQ(Qo_Vz5WL7_SetDataLogCfg(1, S, 2, {{}, 1}), 0u);
  EXPECT_EQ(Qo_Vz5WL7_ReadConfig(1, S, 2), 0u);
  EXPECT_EQ(Sent(), before);
  // Known devices still work.
  EXPECT_EQ(Qo_Vz5WL7_SyncAPI(2, 1, 0, {}, 1), 1u);
  EXPECT_EQ(Qo_Vz5WL7_ReadConfig(1, S, kMine), 1u);
}

TEST_F(OutletTest, InitForgetsEveryRecordAndRereadsTheSettings) {
  ASSERT_EQ(Qo_Vz5WL7_SyncAPI(1, S, kMine, {}, 7), 1u);
  {
    // The inner block closes the stream, which flushes the file before Qo_SYS_Init reads it.
    std::ofstream ini(dir_ + "/QoAPIOutlet.ini");
    // The lines also exercise the parser: a key under another section is ignored, and spaces
    // around the equals sign are not part of the value.
    ini << "[Other]\nFirstAccount=nobody\n[Outlet]\nFirstAccount = operator\nSecondPassword=s3cret\n"
        << "SecondAccount=" << std::string(40, 'x') << "\nEmail=ops@example.org\nDns=10.0.0.53\n"
        << "NtpServer=time.example.org\nFirstPassword=\n";
  }
  Qo_SYS_Init(nullptr, 0);
  EXPECT_FALSE(KeptOutletRecord(1, S, kMine).has_value());
  // Syncing the default word 1 creates the record anew, so it differs from the defaults only where
  // the settings file says so.
  ASSERT_EQ(Qo_Vz5WL7_SyncAPI(1, S, kMine, {}, 1), 1u);
  Bytes expected = DefaultRecord(kMine);
  auto field = [&](std::size_t offset, std::size_t width, const std::string& text) {
    // The whole field is cleared first, so no tail of a longer default survives behind a shorter
    // text.
    std::fill_n(expected.begin() + offset, width, 0);
    std::copy(text.begin(), text.end(), expected.begin() + offset);
  };
  field(10, 32, "operator");
  field(42, 32, std::string(31, 'x'));  // cut to keep the terminator
  field(74, 32, "");
  field(106, 32, "s3cret");
  // The single Email setting fills both address fields, at 292 and 356.
  field(292, 64, "ops@example.org");
  field(356, 64, "ops@example.org");
  for (std::size_t k = 0; k < 4; ++k) expected[500 + k] = Bytes{10, 0, 0, 53}[k];
  field(504, 32, "time.example.org");
  EXPECT_EQ(Kept(), expected);
}

TEST_F(OutletTest, LockAndSharedCommands) {
  const std::uint32_t seq = Seq();
  // A port held by another client and a slot with another card type are both refused before a
  // sequence number is spent.
  EXPECT_EQ(Qo_Vz5WL7_SetDataLogCfg(1, S, kOthers, {{}, 1}), 0u);
  EXPECT_EQ(Qo_Vz5WL7_ReadConfig(1, S, kOthers), 0u);
  EXPECT_EQ(Qo_Vz5WL7_SetDataLogCfg(1, kLE5.slot, kMine, {{}, 1}), 0u);
  EXPECT_EQ(Seq(), seq);
  EXPECT_EQ(Sent(), 0u);
  // Board status needs no lock, so it reaches the port that the settings above could not.
  ExpectPacket([] { return Qo_Vz5WL7_BoardStatus(1, S, kOthers); }, {0x10, 0, kOutlet, 24, {}, kOthers});
  // The value is cut to 16 bits before it goes into the four-byte field: 0x10002 is sent as 0, 0,
  // 0, 2.
  ExpectPacket([] { return Qo_Vz5WL7_StartCounterStatistics(1, S, kMine, 0x10002); },
               {0x0A, 0, kOutlet, 30, {{24, {0, 0, 0, 2, FF, EE}}}});
  ExpectPacket(
      [] {
        // Unlike the numbers in the record, this address goes out low byte first: 0x0102 becomes
        // 2, 1, 0, 0.
        return Qo_Vz5WL7_DBGRead(1, S, kMine, {{}, 0x0102});
      },
      {0x16, 0, kOutlet, 28, {{24, {2, 1, 0, 0}}}});
}

}  // namespace
}  // namespace qo::test::poe
