// Groups against the emulator, with one port held by another client: set-up, use and removal
// of a group, downloads, transmit tables and the port-list files, counted in its recorder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "api_log.h"
#include "message_log.h"
#include "emulator_session.h"

namespace qo::api {
namespace {

namespace wire = qo::wire;

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint16_t kGroupSetup = 0x0017;
constexpr std::uint16_t kReservation = 0x001E;
// SetUp gives this port to another client, so tests can put a port into a group that this client
// doesn't hold. In the port masks it is bit 2, value 0x4.
constexpr qoemu::PortAddress kForeignPort{1, 2, 3};

// Ports (chassis, slot, port) that answered `command` to this client, in order.
std::vector<std::uint8_t> AckingPorts(const qoemu::Emulator& emulator, std::uint16_t command) {
  std::vector<std::uint8_t> ports;
  // One entry per recorded acknowledgement since the recorder started: a port that answers twice
  // is listed twice. Only the port byte is kept, so the list tells members apart only within one
  // slot.
  for (const auto& p : emulator.recorder().Acknowledgements(qoemu::WithCommand(wire::ReplyId(command))))
    ports.push_back(p.bytes[wire::offset::kPort]);
  return ports;
}

// Copies of every recorded packet with this command, including those from SetUp. A test that
// repeats a command therefore compares against an earlier count.
std::vector<Bytes> Received(const qoemu::Emulator& emulator, std::uint16_t command) {
  std::vector<Bytes> out;
  for (const auto& p : emulator.recorder().Matching(qoemu::WithCommand(command))) out.push_back(p.bytes);
  return out;
}

// A directory of files for one test.
class TempFiles {
 public:
  TempFiles() {
    // mkdtemp writes the generated name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/qo_port_lists_XXXXXX";
    if (::mkdtemp(pattern) != nullptr) dir_ = pattern;
  }
  ~TempFiles() {
    // The files go first, because rmdir removes only an empty directory.
    for (const auto& f : files_) std::remove(f.c_str());
    ::rmdir(dir_.c_str());
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir_ + "/" + name;
    // Binary mode keeps the text byte for byte; the refusal case without a final newline depends
    // on that.
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
    files_.push_back(path);
    return path;
  }
  // No test writes a file of this name, so opening it fails.
  std::string Missing() const { return dir_ + "/missing.txt"; }

 private:
  std::string dir_;
  std::vector<std::string> files_;
};

// Fixture with two chassis behind one emulator: four ports in chassis 1, slot 2, and two in
// chassis 2, slot 5. After SetUp this client holds ports 1 and 2 of the first module, another
// client holds port 3, and port 4 is free.
class GroupEmulatorTest : public qo::test::EmulatorSession {
 protected:
  qoemu::ChassisConfig Chassis() const override {
    qoemu::ChassisConfig config = qoemu::MakeChassis(1, 49, {{2, 54, 4}});
    const qoemu::ChassisConfig second = qoemu::MakeChassis(2, 49, {{5, 54, 2}});
    // The emulator takes one configuration, so the second chassis is added by appending its ports
    // to the first one's list.
    config.ports.insert(config.ports.end(), second.ports.begin(), second.ports.end());
    return config;
  }
  void SetUp() override {
    EmulatorSession::SetUp();
    emulator_->SetPortOwner(kForeignPort, qoemu::kPhantomClient);
    // The change of owner reaches the library's port table only after a delay. Waiting for it here
    // keeps the tests from starting with port 3 still shown as free.
    ASSERT_TRUE(qo::test::PumpUntil([this] { return Port(1, 2, 3).lock_state == kLockedByOther; }));
    // The arguments are the chassis and four mask words. In word 0, a port's bit is (slot - 2) * 8
    // + (port - 1): slot 2, ports 1 and 2 are bits 0 and 1, giving 0x3, while slot 5, port 2 is
    // bit 25.
    ASSERT_EQ(Qo_LockPortStatus(1, 0x00000003, 0, 0, 0), 1u);  // (1, 2, 1) and (1, 2, 2)
    ASSERT_EQ(Port(1, 2, 1).lock_state, kLockedByMe);
  }
  // front() needs a non-empty list, so call this only while a client is connected.
  std::uint16_t ClientId() const { return emulator_->ClientIds().front(); }
  // Recorded acknowledgements arrive with the library's wait; let the last one land.
  void Settle() { Qo_SYS_Sleep(20); }

  // Collects the library's message lines; the refusal test uses it to tell a refused file from one
  // that can't be opened.
  qo::test::MessageLog messages_;
};

TEST_F(GroupEmulatorTest, GroupIsCreatedUsedAndRemoved) {
  ASSERT_EQ(Qo_SetupGroup(1, 0x00000003, 0, 0, 0, 7), 1u);
  EXPECT_EQ(AckingPorts(*emulator_, kGroupSetup), (std::vector<std::uint8_t>{1, 2}));
  EXPECT_EQ(emulator_->GroupKey(ClientId(), {1, 2, 2}), 7);

  EXPECT_EQ(Qo_StopTxPkt(7), 1u);
  // A single packet serves both members, which then acknowledge it separately.
  EXPECT_EQ(Received(*emulator_, 0x05).size(), 1u);
  EXPECT_EQ(AckingPorts(*emulator_, 0x05), (std::vector<std::uint8_t>{1, 2}));

  // A member that stays silent fails both tries.
  qoemu::FaultRule silent;
  silent.command = 0x05;
  silent.port = qoemu::PortAddress{1, 2, 2};
  silent.action = qoemu::FaultAction::kDropAcks;
  // Two covers the first try and the retry. With fewer dropped acknowledgements the retry would
  // succeed and the call would return 1.
  silent.count = 2;
  emulator_->AddFault(silent);
  EXPECT_EQ(Qo_StopTxPkt(7), 0u);
  // One packet from the earlier stop plus two tries now makes three.
  EXPECT_EQ(Received(*emulator_, 0x05).size(), 3u);
  emulator_->ClearFaults();

  // The foreign port joins without a reservation: link status waits for it, stop does not.
  ASSERT_EQ(Qo_SetupGroup(1, 0x00000004, 0, 0, 0, 7), 1u);
  EXPECT_EQ(Qo_LinkStatus(7), 1u);
  Settle();
  EXPECT_EQ(AckingPorts(*emulator_, 0x0F), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(Qo_StopTxPkt(7), 1u);

  // Key 0 again: the old key addresses nobody.
  ASSERT_EQ(Qo_SetupGroup(1, 0x00000007, 0, 0, 0, 0), 1u);
  // Counted just before the calls on the removed key, so the check below shows that the stop
  // failed without sending rather than for want of an answer.
  const std::size_t stops = Received(*emulator_, 0x05).size();
  EXPECT_EQ(Qo_StopTxPkt(7), 0u);
  EXPECT_EQ(Qo_LinkStatus(7), 0u);
  EXPECT_EQ(Received(*emulator_, 0x05).size(), stops);
  EXPECT_EQ(emulator_->GroupKey(ClientId(), {1, 2, 1}), 0);
}

// The zeroed struct and the copy limit of one less than the field guarantee a terminator, however
// long the text is.
GROUP_DOWNLOAD_T DownloadText(const char* text) {
  GROUP_DOWNLOAD_T t{};
  std::strncpy(t.text, text, sizeof t.text - 1);
  return t;
}

TEST_F(GroupEmulatorTest, DownloadsReachOnlyGroupsHeldWhole) {
  ASSERT_EQ(Qo_SetupGroup(1, 0x00000003, 0, 0, 0, 7), 1u);
  ASSERT_EQ(Qo_LockPortStatus(1, 0x00000008, 0, 0, 0), 1u);
  // Mask 0xC is ports 3 and 4. Set-up accepts the mixed group; it is the downloads below that
  // refuse it.
  ASSERT_EQ(Qo_SetupGroup(1, 0x0000000C, 0, 0, 0, 8), 1u);  // (1, 2, 4) mine and the foreign port

  EXPECT_EQ(Qo_KdDownloadFW(7, DownloadText("image.bin")), 1u);
  Settle();
  EXPECT_EQ(Received(*emulator_, 0x0E).size(), 1u);
  EXPECT_EQ(AckingPorts(*emulator_, 0x0E), (std::vector<std::uint8_t>{1, 2}));

  EXPECT_EQ(Qo_KdDownloadFW(8, DownloadText("image.bin")), 0u);
  EXPECT_EQ(Qo_KdDownloadFPGA(8, DownloadText("image.bin")), 0u);
  GROUP_DOWNLOAD_T unterminated;
  // Fills the whole field and leaves no terminating zero. Key 7 is held whole, so the text alone
  // causes this refusal.
  std::memset(unterminated.text, 'a', sizeof unterminated.text);
  EXPECT_EQ(Qo_KdDownloadFW(7, unterminated), 0u);
  // Still the one packet from the accepted download: neither the call on key 8 nor the
  // unterminated text added another.
  EXPECT_EQ(Received(*emulator_, 0x0E).size(), 1u);
  EXPECT_TRUE(Received(*emulator_, 0x24).empty());
}

TEST_F(GroupEmulatorTest, TransmitTableOfSixtyFourEntriesGoesOutInFourAcknowledgedPackets) {
  ASSERT_EQ(Qo_SetupGroup(1, 0x00000003, 0, 0, 0, 7), 1u);
  GROUP_TXENTRYFILL_T table{};
  // Sets all 64 bits, one for each table entry, so the whole table has to be sent.
  table.entry_mask = ~0ULL;
  EXPECT_EQ(Qo_KdFillTxPkt_AddEntry(7, table), 1u);
  const auto packets = Received(*emulator_, 0x03);
  ASSERT_EQ(packets.size(), 4u);
  for (const Bytes& p : packets) EXPECT_EQ(p.size(), 1474u);
  const auto acks = AckingPorts(*emulator_, 0x03);
  // Counting by port matters: four packets times two members gives eight acknowledgements, but a
  // total of eight alone would not show that each member answered each packet.
  EXPECT_EQ(std::count(acks.begin(), acks.end(), 1), 4);
  EXPECT_EQ(std::count(acks.begin(), acks.end(), 2), 4);
  EXPECT_EQ(acks.size(), 8u);
}

TEST_F(GroupEmulatorTest, TableStartsAreAcknowledgedAndArmNothing) {
  ASSERT_EQ(Qo_SetupGroup(1, 0x00000003, 0, 0, 0, 7), 1u);
  GROUP_SEQUENCE_T sequence{};
  sequence.value4 = 1000;
  EXPECT_EQ(Qo_KdSequenceStartTx(7, sequence), 1u);
  EXPECT_EQ(Qo_KdMassStartTxPkt(7, GROUP_MASSSTARTTX_T{}), 1u);
  qoemu::PortSnapshot snapshot;
  // The return values show only that the members acknowledged. The emulator's own view of port 1
  // shows that neither start left frames armed or the port transmitting.
  ASSERT_TRUE(emulator_->Snapshot({1, 2, 1}, &snapshot));
  EXPECT_EQ(snapshot.armed_frames, 0u);
  EXPECT_FALSE(snapshot.transmitting);
}

TEST_F(GroupEmulatorTest, MassConfigurationOverAGroupReadFromAFile) {
  TempFiles files;
  // The two member lines differ in spacing after the commas and must read alike. They share
  // chassis and key, so they become one set-up request that each port acknowledges once.
  const std::string path = files.Write("group.txt", "# key, chassis, slot, port\n9,1,2,1\n9, 1, 2, 2\n");
  ASSERT_EQ(Qo_SetupGroup_RdFile(path.c_str()), 1u);
  EXPECT_EQ(AckingPorts(*emulator_, kGroupSetup), (std::vector<std::uint8_t>{1, 2}));
  EXPECT_EQ(Qo_KdMassPortConfig(9, GROUP_MASSPORTCONFIG_T{}), 1u);
  Settle();
  const auto sent = Received(*emulator_, 0x93);
  ASSERT_EQ(sent.size(), 1u);
  // The second byte of the two-byte sub-command field.
  EXPECT_EQ(sent[0][wire::offset::kSubcmd + 1], 1);
  EXPECT_EQ(sent[0].size(), 1306u);
  EXPECT_EQ(AckingPorts(*emulator_, 0x93), (std::vector<std::uint8_t>{1, 2}));
}

TEST_F(GroupEmulatorTest, GroupFileCallsTheSetUpPerChassisAndKeyInOrder) {
  TempFiles files;
  // Deliberately out of order. Requests are sorted by chassis first and key second, so key 4 goes
  // last because it is on chassis 2, and the two lines with key 5 merge into one request.
  const std::string path = files.Write("groups.txt", "6,1,2,2\n5,1,2,1\n5,1,2,3\n4,2,5,2\n");
  ASSERT_EQ(Qo_SetupGroup_RdFile(path.c_str()), 1u);
  const auto setups = Received(*emulator_, kGroupSetup);
  ASSERT_EQ(setups.size(), 3u);
  struct Setup {
    std::uint8_t chassis, key;
    Bytes word0;
  };
  // Mask word 0, high byte first: ports 1 and 3 of slot 2 give 0x05, port 2 gives 0x02, and slot
  // 5, port 2 is bit 25, which puts 0x02 in the leading byte.
  const Setup expected[] = {{1, 5, {0, 0, 0, 0x05}}, {1, 6, {0, 0, 0, 0x02}}, {2, 4, {0x02, 0, 0, 0}}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Byte 27 is the low byte of the four-byte chassis number. The four mask words fill bytes 28
    // to 43, and the key follows at 44.
    EXPECT_EQ(setups[i][27], expected[i].chassis);
    EXPECT_EQ(Bytes(setups[i].begin() + 28, setups[i].begin() + 32), expected[i].word0);
    EXPECT_EQ(setups[i][44], expected[i].key);
  }
  // The port held by the other client takes the key too; joining a group needs no reservation.
  EXPECT_EQ(Port(1, 2, 3).group_key, 5);
}

TEST_F(GroupEmulatorTest, ReservationFilesReserveEachChassisInTheOrderMet) {
  TempFiles files;
  const std::string path = files.Write("ports.txt", "2,5,1\n# the second chassis first\n1,2,4\n2, 5, 2\n");
  // SetUp has already sent a reservation, so the requests of this test are indexed from here.
  const std::size_t before = Received(*emulator_, kReservation).size();
  ASSERT_EQ(Qo_LockPortStatus_RdFile(path.c_str()), 1u);
  // Three lines make two requests: both chassis 2 lines merge into the first, although a chassis 1
  // line stands between them.
  auto requests = Received(*emulator_, kReservation);
  ASSERT_EQ(requests.size(), before + 2);
  // Chassis (u32), mask word 0, then the force guard and the mode.
  EXPECT_EQ(Bytes(requests[before].begin() + 24, requests[before].begin() + 32), (Bytes{0, 0, 0, 2, 0x03, 0, 0, 0}));
  EXPECT_EQ(Bytes(requests[before + 1].begin() + 24, requests[before + 1].begin() + 32), (Bytes{0, 0, 0, 1, 0, 0, 0, 0x08}));
  EXPECT_EQ(Bytes(requests[before].begin() + 44, requests[before].begin() + 50), (Bytes{0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(Port(2, 5, 2).lock_state, kLockedByMe);
  EXPECT_EQ(Port(1, 2, 4).lock_state, kLockedByMe);

  ASSERT_EQ(Qo_ForceUnLockPortStatus_RdFile(path.c_str()), 1u);
  // Received returns copies, so the list has to be fetched again after each call. The forced
  // release sends its two requests in the same chassis order, now with the guard bytes filled and
  // mode 0.
  requests = Received(*emulator_, kReservation);
  ASSERT_EQ(requests.size(), before + 4);
  EXPECT_EQ(Bytes(requests[before + 2].begin() + 44, requests[before + 2].begin() + 50),
            (Bytes{0x46, 0x4F, 0x52, 0x43, 0, 0}));
  EXPECT_EQ(Port(2, 5, 2).lock_state, kLockFree);
  EXPECT_EQ(Port(1, 2, 4).lock_state, kLockFree);

  // Only comments: nothing to do, done.
  EXPECT_EQ(Qo_UnLockPortStatus_RdFile(files.Write("empty.txt", "# nobody\n").c_str()), 1u);
  EXPECT_EQ(Received(*emulator_, kReservation).size(), before + 4);
}

struct FileRefusal {
  const char* name;
  // Chooses the reader: true for group files with four fields, key first; false for reservation
  // files with three.
  bool group;
  std::string text;
  std::string where;  // ", line N: reason"
};

TEST_F(GroupEmulatorTest, RefusedFilesSendNothingAndLeaveOneEntry) {
  // Several cases put good lines before the bad one. Since nothing may be sent, the whole file has
  // to pass before the first request goes out. Chassis 3 and 4 are not emulated, yet the
  // reservation reader objects only to the fifth chassis; the group reader does check the port
  // table.
  const FileRefusal cases[] = {
      {"no final newline", false, "1,2,1\n1,2,2", ", line 2: no newline at the end of the line"},
      {"malformed line", false, "1,2\n", ", line 1: 2 fields where 3 belong"},
      {"slot", false, "1,2,1\n1,18,1\n", ", line 2: slot 18 outside 2-17"},
      {"port", false, "1,2,9\n", ", line 1: port 9 outside 1-8"},
      {"fifth chassis", false, "1,2,1\n2,5,1\n3,2,1\n4,2,1\n5,2,1\n", ", line 5: chassis 5 is a fifth chassis"},
      {"long field", false, "1,2," + std::string(40, '1') + "\n", ", line 1: a field longer than 39 characters"},
      {"key 254", true, "254,1,2,1\n", ", line 1: key 254 outside 0-253"},
      {"key 255", true, "5,1,2,1\n255,1,2,2\n", ", line 2: key 255 outside 0-253"},
      {"port outside the table", true, "5,1,2,1\n5,1,3,1\n", ", line 2: port (1, 3, 1) is not in the port table"},
  };
  TempFiles files;
  for (const FileRefusal& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = files.Write(std::string(c.name) + ".txt", c.text);
    const std::size_t sent = emulator_->recorder().Packets().size();
    // The log is shared and keeps entries from earlier cases, so each case checks for exactly one
    // more.
    const std::size_t errors = ApiLog::Instance().DebugErrEntries().size();
    EXPECT_EQ(c.group ? Qo_SetupGroup_RdFile(path.c_str()) : Qo_LockPortStatus_RdFile(path.c_str()), 0u);
    const auto entries = ApiLog::Instance().DebugErrEntries();
    ASSERT_EQ(entries.size(), errors + 1);
    EXPECT_EQ(entries.back().text, "File refused: " + path + c.where);
    EXPECT_EQ(entries.back().cardType, 0);
    EXPECT_EQ(entries.back().commandId, c.group ? kGroupSetup : kReservation);
    // Gives a wrongly sent packet time to reach the recorder before the check.
    Settle();
    const auto packets = emulator_->recorder().Packets();
    // Keepalives go out on their own schedule and may fall within the wait, so they don't count as
    // sent by the call.
    EXPECT_TRUE(std::all_of(packets.begin() + static_cast<std::ptrdiff_t>(sent), packets.end(),
                            [](const qoemu::RecordedPacket& p) { return p.IsKeepalive(); }));
  }
  EXPECT_EQ(Port(1, 2, 1).group_key, 0) << "a refused group file gives no key";
  EXPECT_EQ(Port(1, 2, 1).lock_state, kLockedByMe);
  // Refusals go to the error log only. A file that can't be opened, checked next, produces a
  // message line instead, one per call.
  EXPECT_TRUE(messages_.lines.empty());

  const std::string missing = files.Missing();
  EXPECT_EQ(Qo_LockPortStatus_RdFile(missing.c_str()), 0u);
  EXPECT_EQ(Qo_SetupGroup_RdFile(missing.c_str()), 0u);
  EXPECT_EQ(messages_.lines, (std::vector<std::string>(2, " Error|Error opening file" + missing)));
}

}  // namespace
}  // namespace qo::api
