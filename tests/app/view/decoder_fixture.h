/*
 * Lets a test drive the server event decoder with hand-built messages and see what it did. Setup
 * goes through AddPort, AddPair and StartRun, which fill the shared data; Feed then hands the
 * decoder the bytes Message built. Results show up either in the recorders for log, settings page,
 * windows and monitor, or in the shared tables, which PortCopy and PairCopy read under the data's
 * lock.
 */
#pragma once
// A decoder over recording stand-ins, and builders of server messages as the wire has them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_live_monitor.h"
#include "qo/model/port_helpers.h"
#include "qo/wire/byte_order.h"
#include "view/server_event_decoder.h"
#include "fake_test_page.h"
#include "quiet_port_settings.h"
#include "null_view_windows.h"

namespace qo::view::testing {

// Joins successive writes with no separator, so a needle can match across two of them: "ab" then
// "cd" contains "bc".
class CapturingLog final : public ViewLog {
 public:
  void Write(std::string_view text) override { text_ += text; }
  const std::string& text() const { return text_; }
  bool Contains(const std::string& needle) const { return text_.find(needle) != std::string::npos; }

 private:
  std::string text_;
};

class RecordingPortSettings final : public QuietPortSettingsPage {
 public:
  // Returns the index of the stored record, 0 for the first, so a test can match it with the entry
  // in posted.
  int AddCapturedPacket(std::vector<std::uint8_t> record) override {
    captured.push_back(std::move(record));
    return static_cast<int>(captured.size()) - 1;
  }
  void PostCapturedDhcpPacket(int entry, int bootpOffset) override { posted.push_back({entry, bootpOffset}); }
  void CheckDesiredMediaReached(int portIndex, int code) override { mediaChecks.push_back({portIndex, code}); }
  void RefreshPortRow(int portIndex, int flag) override { refreshed.push_back({portIndex, flag}); }
  void SetPortGridRowCounts(int rows) override { gridRows = rows; }

  std::vector<std::vector<std::uint8_t>> captured;
  std::vector<std::pair<int, int>> posted;
  std::vector<std::pair<int, int>> mediaChecks;
  std::vector<std::pair<int, int>> refreshed;
  // Stays -1 until a row count is set, which keeps "never called" apart from a count of 0.
  int gridRows = -1;
};

class RecordingWindows final : public NullViewWindows {
 public:
  void ShowServerMessage(const std::string& text) override { messages.push_back(text); }
  void ShowServerDisconnected() override { ++disconnected; }
  void SetModuleLockState(std::uint8_t slot, bool locked) override { lockCells.push_back({slot, locked}); }
  // Keeps the length alone, since the span does not own the bytes it views.
  void MacLookupReceive(std::span<const std::uint8_t> message) override { macLookupLengths.push_back(message.size()); }
  void ModuleVersionReport(std::span<const std::uint8_t> message) override { versionReports.push_back(message.size()); }

  std::vector<std::string> messages;
  int disconnected = 0;
  std::vector<std::pair<std::uint8_t, bool>> lockCells;
  std::vector<std::size_t> macLookupLengths;
  std::vector<std::size_t> versionReports;
};

class DecoderTest : public ::testing::Test {
 protected:
  // The decoder is built from the other members, so it has to stay declared last: members are
  // constructed in declaration order.
  DecoderTest() : monitor(40), decoder(data, ViewServices{log, testPage, portSettings, windows, monitor}) {}

  void Feed(const std::vector<std::uint8_t>& message) { decoder.OnServerMessage(message.data(), message.size()); }

  // A message with its header in wire order, zero elsewhere.
  static std::vector<std::uint8_t> Message(std::uint16_t id, PortAddress address, std::size_t size = 60,
                                           std::uint16_t cardType = 0) {
    // Each field is written only if it fits whole, so short messages can be built too: size 23
    // carries the slot at 22 but no port, and size 0 is an empty vector.
    std::vector<std::uint8_t> m(size, 0);
    if (size >= 2) wire::PutU16BE(&m[0], id);
    if (size >= 10) wire::PutU16BE(&m[8], cardType);
    if (size >= 22) wire::PutU16BE(&m[20], address.chassis);
    if (size >= 23) m[22] = address.slot;
    if (size >= 24) m[23] = address.port;
    return m;
  }

  // Port_Info as a port table would leave it.
  void AddPort(PortAddress a, std::uint16_t cardType, std::uint8_t lockState = 0) {
    auto p = model::NewPortRecord({a.chassis, a.slot, a.port, cardType, lockState}, 0);
    // A failed assertion leaves only this helper; the test goes on without the port.
    ASSERT_TRUE(p.has_value());
    auto lock = data.Lock();
    data.DetectedPorts.push_back(*p);
    data.Port_Info.push_back(*p);
  }

  // A pair between two Port_Info records.
  void AddPair(std::uint8_t source, std::uint8_t destination) {
    // Source and destination are positions in Port_Info, so both ports must be added first; at()
    // throws otherwise. Addresses are copied now, and later changes to a port do not reach the
    // pair.
    auto lock = data.Lock();
    PortRelation_T pair;
    const PortInfo_T& s = data.Port_Info.at(source);
    const PortInfo_T& d = data.Port_Info.at(destination);
    pair.S_Chassis = s.Chassis_ID;
    pair.S_Slot = s.Board_ID;
    pair.S_Port = s.Port_ID;
    pair.S_MAC = s.SMAC;
    pair.S_IPv4 = s.Addr_IPv4;
    pair.S_IPv6 = s.Addr_IPv6;
    pair.D_Chassis = d.Chassis_ID;
    pair.D_Slot = d.Board_ID;
    pair.D_Port = d.Port_ID;
    pair.D_MAC = d.SMAC;
    pair.D_IPv4 = d.Addr_IPv4;
    pair.D_IPv6 = d.Addr_IPv6;
    pair.Infoid = {source, destination};
    data.Ports_Relation.push_back(pair);
  }

  // The copy is made before the lock is released, so the test can inspect it without holding the
  // lock.
  PortInfo_T PortCopy(std::size_t index) {
    auto lock = data.Lock();
    return data.Port_Info.at(index);
  }
  PortRelation_T PairCopy(std::size_t index) {
    auto lock = data.Lock();
    return data.Ports_Relation.at(index);
  }

  void StartRun(int benchmark) {
    data.TestRunning = 1;
    auto lock = data.Lock();
    data.CurrentTestIndex = benchmark;
  }

  SharedTestData data;
  CapturingLog log;
  FakeTestConfigPage testPage;
  RecordingPortSettings portSettings;
  RecordingWindows windows;
  FakeLiveMonitor monitor;
  ServerEventDecoder decoder;
};

}  // namespace qo::view::testing
