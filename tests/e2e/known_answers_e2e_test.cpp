// Known answers: whole benchmark runs through libQoAPI.so against the emulator's device
// under test, one test per row of the known-answer table (tests/e2e/known_answers.csv, or
// the file QO_KNOWN_ANSWERS names). Each row gives the set-up, the device and one figure of
// the benchmark's result row that the run must reach.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "../app/view/fake_live_monitor.h"
#include "engine/fakes/recording_ui.h"
#include "engine/fakes/test_pairs.h"
#include "engine/hardware.h"
#include "engine/run_worker.h"
#include "engine/test_engine.h"
#include "engine_e2e_support.h"
#include "qo/model/link_modes.h"
#include "qo/wire/byte_order.h"
#include "qo/wire/protocol.h"
#include "qoapi.h"
#include "qoemu/emulator.h"
#include "view/server_event_decoder.h"
#include "quiet_port_settings.h"
#include "state/port_media.h"
#include "../app/view/null_view_windows.h"

namespace qo::engine {
namespace {

using Row = std::map<std::string, std::string>;

// getline gives no empty part after a final separator, so "a,b," would yield two parts; the extra
// step adds the third. An empty text yields no parts at all.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// A field without the blanks round it (and the line's carriage return).
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  // The length counts both ends. For " 64\r" the first kept character is at 1 and the last at 2,
  // so two characters are taken.
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Quotes have no special meaning, so a field cannot hold a comma. Lists inside a field are
// separated by semicolons instead, see Numbers.
std::vector<std::string> Fields(std::string line) {
  std::vector<std::string> fields = Split(line, ',');
  for (std::string& field : fields) field = Trimmed(field);
  return fields;
}

// Maps each row's fields to the names in the header line, so columns may stand in any order. The
// first row with a wrong number of fields rejects the whole table: the result is empty and error
// says why, which main turns into a failing test.
std::vector<Row> ReadTable(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read " + path;
    return {};
  }
  std::string line;
  std::getline(in, line);
  // Left in place, the mark would become part of the first column's name and lookups of that
  // column would find nothing.
  if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a byte-order mark
  const std::vector<std::string> header = Fields(line);
  std::vector<Row> rows;
  while (std::getline(in, line)) {
    // Blank lines are passed over before the field count is checked, so a trailing one does not
    // reject the table.
    if (Trimmed(line).empty()) continue;
    const std::vector<std::string> fields = Fields(line);
    if (fields.size() != header.size()) {
      *error = "a row with " + std::to_string(fields.size()) + " fields: " + line;
      return {};
    }
    Row row;
    for (std::size_t i = 0; i < header.size(); ++i) row[header[i]] = fields[i];
    rows.push_back(std::move(row));
  }
  return rows;
}

// A field's text; empty when the table has no such column.
std::string Text(const Row& row, const char* name) {
  const auto it = row.find(name);
  return it == row.end() ? std::string() : it->second;
}

// A missing column and an empty field both give the fallback. Other text goes to std::stod, which
// throws when it does not start with a number.
double Number(const Row& row, const char* name, double fallback) {
  const std::string text = Text(row, name);
  return text.empty() ? fallback : std::stod(text);
}

// Reads a list such as "0;5;10" into three values. Empty parts are dropped, so an empty field
// gives an empty list.
std::vector<double> Numbers(const std::string& list) {
  std::vector<double> values;
  for (const std::string& part : Split(list, ';')) {
    if (!part.empty()) values.push_back(std::stod(part));
  }
  return values;
}

// An unknown name gives -1, which TestBody rejects with the name in the message before it starts
// the emulator.
int BenchmarkOf(const std::string& name) {
  static const std::map<std::string, int> kNames = {{"throughput", model::kThroughput},
                                                    {"latency", model::kLatency},
                                                    {"frame_loss", model::kPacketLoss},
                                                    {"back_to_back", model::kBackToBack}};
  const auto it = kNames.find(name);
  return it != kNames.end() ? it->second : -1;
}

int TopologyOf(const std::string& name) {
  static const std::map<std::string, int> kNames = {{"one_to_one", model::kOneToOne},
                                                    {"one_to_many", model::kOneToMany},
                                                    {"many_to_one", model::kManyToOne},
                                                    {"rotate", model::kRotate},
                                                    {"fully_meshed", model::kFullyMeshed}};
  const auto it = kNames.find(name);
  return it != kNames.end() ? it->second : -1;
}

std::optional<std::uint8_t> ProtocolOf(const std::string& name) {
  if (name == "l2") return model::kLayer2;
  if (name == "ipv4") return model::kLayer3IPv4;
  if (name == "ipv6") return model::kLayer3IPv6;
  return std::nullopt;
}

// The full-duplex auto-negotiated link code of a speed.
std::optional<std::uint8_t> LinkCodeOf(const std::string& speed) {
  // The codes do not follow the order of the speeds: 2.5G and 5G come after 10G. Comparing them by
  // size would be wrong, so they are only matched for equality.
  static const std::map<std::string, std::int16_t> kSpeeds = {{"10M", 0}, {"100M", 1}, {"1G", 2},
                                                              {"10G", 3}, {"2.5G", 4}, {"5G", 5}};
  const auto it = kSpeeds.find(speed);
  if (it == kSpeeds.end()) return std::nullopt;
  // Searches the link modes from code 0 up and takes the first with this speed, full duplex and
  // auto-negotiation. Codes without a mode are skipped.
  for (int code = 0; code <= 17; ++code) {
    const auto mode = model::FindLinkMode(code);
    if (mode && mode->speedCode == it->second && mode->duplex == 1 && mode->autoNegotiation != 0) {
      return static_cast<std::uint8_t>(code);
    }
  }
  return std::nullopt;
}

// Pairs of test ports p1..pN (0-based) by topology.
std::vector<std::pair<int, int>> PairsOf(int topology, int ports) {
  std::vector<std::pair<int, int>> pairs;
  switch (topology) {
    case model::kOneToOne:
      // Ports are taken two by two, and an odd last one stays unpaired: five ports give 0-1 and
      // 2-3.
      for (int i = 0; i + 1 < ports; i += 2) pairs.emplace_back(i, i + 1);
      break;
    case model::kOneToMany:
      for (int i = 1; i < ports; ++i) pairs.emplace_back(0, i);
      break;
    case model::kManyToOne:
      for (int i = 1; i < ports; ++i) pairs.emplace_back(i, 0);
      break;
    case model::kRotate:
      // The remainder closes the ring: with three ports the pairs are 0 to 1, 1 to 2 and 2 to 0.
      for (int i = 0; i < ports; ++i) pairs.emplace_back(i, (i + 1) % ports);
      break;
    case model::kFullyMeshed:
      // Every ordered pair of different ports, so n ports give n x (n - 1) pairs: 6 for three
      // ports.
      for (int s = 0; s < ports; ++s) {
        for (int d = 0; d < ports; ++d) {
          if (d != s) pairs.emplace_back(s, d);
        }
      }
      break;
    default: break;
  }
  return pairs;
}

// The library takes a plain function as its callback, which carries no object. Connect points this
// at the running test's decoder and TearDown clears it.
view::ServerEventDecoder* g_decoder = nullptr;

// How many reports of each kind and port the decoder has handled.
class DecodedReports {
 public:
  void Note(const std::uint8_t* packet, std::uint32_t length) {
    // The port byte must lie inside the packet before it is read; shorter messages are left
    // uncounted.
    if (length <= wire::offset::kPort) return;
    const Key key{wire::GetU16BE(packet + wire::offset::kCmd), wire::GetU16BE(packet + wire::offset::kChassis),
                  packet[wire::offset::kSlot], packet[wire::offset::kPort]};
    // Reports are noted on the thread that lets the library deliver, while the engine's worker
    // asks for the counts, so both sides take the mutex.
    std::lock_guard lock(mutex_);
    ++counts_[key];
  }
  std::uint64_t Count(std::uint16_t id, const PortAddress& p) const {
    std::lock_guard lock(mutex_);
    // A lookup with find adds no entry, so asking for a report that has not come yet gives 0 and
    // leaves the map as it was.
    const auto it = counts_.find({id, p.chassis, p.slot, p.port});
    return it == counts_.end() ? 0 : it->second;
  }

 private:
  using Key = std::tuple<std::uint16_t, std::uint16_t, std::uint8_t, std::uint8_t>;
  mutable std::mutex mutex_;
  std::map<Key, std::uint64_t> counts_;
};

DecodedReports g_reports;

void OnPacket(std::uint8_t* packet, std::uint32_t length) {
  if (g_decoder == nullptr) return;
  // The decoder runs before the report is counted. Answered takes a higher count to mean that the
  // report's figures are already stored, so the reverse order could let the engine read old ones.
  g_decoder->OnServerMessage(packet, length);
  g_reports.Note(packet, length);
}

constexpr std::uint8_t kController = 49;
constexpr int kPortsPerModule = 4;

// The library's calls, noting pair 0's load or burst at each chassis-wide start.
class StartNotingHardware : public IHardware {
 public:
  explicit StartNotingHardware(std::function<void()> onStart) : onStart_(std::move(onStart)) {}
// Expands to one override for each call in the engine's list, which forwards to the library
// function with the Qo_ prefix. Calls with GlobalCmd_StartTx in their name run onStart_ first, so
// the load is noted before the traffic starts.
#define QO_NOTING_HARDWARE_CALL(name, parameters, arguments)                                      \
  std::uint32_t name parameters override {                                                        \
    if (std::string_view(#name).find("GlobalCmd_StartTx") != std::string_view::npos) onStart_(); \
    return Qo_##name arguments;                                                                   \
  }
  QO_ENGINE_HARDWARE_CALLS(QO_NOTING_HARDWARE_CALL)
#undef QO_NOTING_HARDWARE_CALL

 private:
  std::function<void()> onStart_;
};

// Latency traffic starts when its ports are armed (no chassis-wide start): the arming of a
// port is noted too. A counter read returns once the decoder has handled the report it asks
// for: the engine's settle time after the reads is a fixed time, which the time scale makes
// shorter than a loaded machine may take to deliver the report.
class TryNotingHardware final : public StartNotingHardware {
 public:
  TryNotingHardware(std::function<void()> onStart, std::function<void(const PortAddress&, const KdModule_STARTTX_T&)> onArm)
      : StartNotingHardware(std::move(onStart)), onArm_(std::move(onArm)) {}
  std::uint32_t KdModule_StartTxPkt(const PortAddress& p, const KdModule_STARTTX_T& record) override {
    // Noted before the library is called, while the pair still holds the load this arming is for.
    onArm_(p, record);
    return StartNotingHardware::KdModule_StartTxPkt(p, record);
  }
  std::uint32_t KdModule_ReadCounterStatistics(const PortAddress& p, std::uint8_t selector) override {
    return Answered(wire::msg::kCounterReport, p,
                    [&] { return StartNotingHardware::KdModule_ReadCounterStatistics(p, selector); });
  }
  std::uint32_t KdModule_ReadStreamCounter(const PortAddress& p) override {
    return Answered(wire::msg::kStreamCounterReport, p, [&] { return StartNotingHardware::KdModule_ReadStreamCounter(p); });
  }

 private:
  // Turns a read whose answer comes later as a report into one that waits for it. It has to run on
  // a thread other than the one that pumps the library, because its sleeps deliver nothing and it
  // would wait for the full limit.
  static std::uint32_t Answered(std::uint16_t report, const PortAddress& p, const std::function<std::uint32_t()>& read) {
    // Taken before the read is sent. Taken afterwards, it could already include the answer, and
    // the loop would wait for a second report that does not come.
    const std::uint64_t before = g_reports.Count(report, p);
    const std::uint32_t result = read();
    // The low 16 bits hold the call's outcome and 1 means success. After another outcome there is
    // no answer to wait for.
    if ((result & 0xFFFF) != 1) return result;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The ten seconds keep a lost report from hanging the run. The read's own result is returned
    // in that case too, and the row's figures then show the loss.
    while (g_reports.Count(report, p) == before && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return result;
  }

  std::function<void(const PortAddress&, const KdModule_STARTTX_T&)> onArm_;
};

// The media check's grid: every media request is taken as sent; nothing goes to the ports.
class AcceptingPortMedia final : public view::PortMediaGrid {
 public:
  int ApplyDesiredMediatype(int) override { return 1; }
};

// One row of the table as a test. TestBody turns the row into an emulated chassis and a
// configuration, connects through the library, lets the run worker do the whole benchmark and
// compares a figure of the result. Meanwhile the hardware wrapper calls NoteTry and NoteArm, which
// collect the loads tried.
class KnownAnswer : public ::testing::Test {
 public:
  explicit KnownAnswer(Row row) : row_(std::move(row)) {}

  void TestBody() override {
    // Empty topology, protocol and speed keep the program's defaults.
    const int k = BenchmarkOf(Text(row_, "benchmark"));
    const std::string topologyName = Text(row_, "topology");
    const int topology = topologyName.empty() ? context.topology : TopologyOf(topologyName);
    const std::string protocolName = Text(row_, "protocol");
    const std::optional<std::uint8_t> protocol = protocolName.empty() ? context.protocol : ProtocolOf(protocolName);
    const std::string speed = Text(row_, "speed");
    const std::optional<std::uint8_t> linkCode = speed.empty() ? std::nullopt : LinkCodeOf(speed);
    // The names are checked before anything is started, so a misspelt one fails with its text and
    // not as a strange run.
    ASSERT_GE(k, 0) << Text(row_, "benchmark");
    ASSERT_GE(topology, 0) << topologyName;
    ASSERT_TRUE(protocol) << protocolName;
    ASSERT_TRUE(speed.empty() || linkCode) << speed;
    const int ports = static_cast<int>(Number(row_, "ports", 2));
    const auto cardType = static_cast<std::uint8_t>(Number(row_, "card_type", 53));

    std::vector<qoemu::ModuleSpec> modules;
    // Spreads the ports over modules of four from slot 2 on. Six ports give slot 2 with four ports
    // and slot 3 with two.
    for (int p = 0; p < ports; p += kPortsPerModule) {
      modules.push_back({static_cast<std::uint8_t>(2 + p / kPortsPerModule), cardType,
                         static_cast<std::uint8_t>(std::min(kPortsPerModule, ports - p))});
    }
    qoemu::ChassisConfig chassis = qoemu::MakeChassis(1, kController, modules);
    for (qoemu::PortConfig& port : chassis.ports) {
      // Only the ports in slots 2 to 17 take the row's speed; others keep the link code
      // MakeChassis gave them.
      if (linkCode && port.address.slot >= 2 && port.address.slot <= 17) port.link_code = *linkCode;
    }
    qoemu::DeviceSettings& device = chassis.device;
    // Without a value, capacity and latency keep the emulator's defaults, while buffer and loss
    // become 0.
    device.capacity_percent = Number(row_, "capacity", device.capacity_percent);
    device.buffer_frames = static_cast<std::int64_t>(Number(row_, "buffer", 0));
    device.latency_us = Number(row_, "latency_us", device.latency_us);
    device.jitter_us = Numbers(Text(row_, "jitter_us"));
    device.loss_percent = Number(row_, "loss", 0);
    // A fatal check inside Connect only leaves Connect, so this wrapper is needed to stop the test
    // as well. The chassis is moved away here, so the device reference must not be used after this
    // line.
    ASSERT_NO_FATAL_FAILURE(Connect(std::move(chassis), linkCode));

    context.topology = topology;
    context.protocol = *protocol;
    const std::vector<std::pair<int, int>> pairs = PairsOf(topology, ports);
    {
      auto lock = data.Lock();
      // The pairs address ports by their place in Port_Info, so the list must have exactly the
      // row's number of ports.
      ASSERT_EQ(data.Port_Info.size(), static_cast<std::size_t>(ports));
      for (PortInfo_T& port : data.Port_Info) port.SelectedForTest = 1;
      data.Ports_Relation.clear();
      for (const auto& [s, d] : pairs) {
        data.Ports_Relation.push_back(fakes::PairBetween(data.Port_Info.at(static_cast<std::size_t>(s)), s,
                                                         data.Port_Info.at(static_cast<std::size_t>(d)), d));
      }
      // A single bit, so the run does this benchmark alone.
      data.BenchmarkMask = 1 << k;
      data.m_nLoopCnt = static_cast<std::int16_t>(Number(row_, "burst_count", data.m_nLoopCnt));
      data.PassMedia = 1;
    }
    // One-to-one gets one line for each pair and the other topologies none; the lines' text is the
    // same for all of them.
    context.pairList.lines.assign(topology == model::kOneToOne ? pairs.size() : 0, "pair");
    // The number of ports facing the single one: four ports leave three.
    context.pairList.multiPortCount = ports - 1;
    context.pairList.rotateGroupCount = ports;
    context.meshPortCount = topology == model::kFullyMeshed ? ports : 0;
    context.SetSelectBidirect(k, Number(row_, "bidirectional", 0) != 0);
    TestConfig& c = context.TestConfigs[static_cast<std::size_t>(k)];
    const auto frameSize = static_cast<std::uint16_t>(Number(row_, "frame_size", 64));
    // Equal start and stop keep the run at a single frame size, so that a row stands for one size.
    c.FrameSize_Start = c.FrameSize_Stop = frameSize;
    // Columns left empty keep the value the configuration already has, except accept, which
    // becomes 0.
    c.Duration = static_cast<std::int32_t>(Number(row_, "duration", c.Duration));
    c.Trail_Number = static_cast<std::uint16_t>(Number(row_, "trials", c.Trail_Number));
    c.Rate_Init = Number(row_, "init", c.Rate_Init);
    c.Rate_Min = Number(row_, "min", c.Rate_Min);
    c.Rate_Max = Number(row_, "max", c.Rate_Max);
    c.Rate_Resolution = Number(row_, "resolution", c.Rate_Resolution);
    c.Value_Accept = static_cast<std::uint64_t>(Number(row_, "accept", 0));

    ASSERT_TRUE(worker.Start());
    // The library delivers its reports inside Qo_SYS_Sleep on this thread. Waiting for the worker
    // without it would leave the worker's counter reads without their answers.
    worker.Join([] { Qo_SYS_Sleep(2); });
    // A run that goes as planned asks the user nothing. The message is built only when the check
    // fails, so front() is not reached on an empty list.
    EXPECT_TRUE(ui.Questions().empty()) << ui.Questions().front();

    // The figure at the row's load (or the only entry).
    const std::vector<results::TrialValue> values = results::TrialValues(engine.ValuesOf(k));
    // A single entry needs no load to be found. With several, the row's load picks one, and -1
    // remains when the row names none or none matches.
    int entry = values.size() == 1 ? 0 : -1;
    if (!Text(row_, "load").empty()) {
      const double load = Number(row_, "load", 0);
      for (std::size_t i = 0; i < values.size(); ++i) {
        if (std::fabs(values[i].load - load) < 1e-6) entry = static_cast<int>(i);
      }
    }
    ASSERT_GE(entry, 0) << "no entry at load " << Text(row_, "load");
    const int column = results::ResultRowColumnOf(k, Text(row_, "figure"));
    ASSERT_GE(column, 0) << "no field " << Text(row_, "figure");
    const double value = Figure(k, entry, static_cast<std::uint16_t>(column));
    // An empty tolerance is 0 and then asks for the exact value.
    EXPECT_NEAR(value, Number(row_, "expected", 0), Number(row_, "tolerance", 0)) << Text(row_, "figure");
    if (!Text(row_, "tries").empty()) {
      const std::vector<double> expected = Numbers(Text(row_, "tries"));
      // The loads tried are compared in order, so their number must agree first. This checks the
      // path of the search and not just its end.
      ASSERT_EQ(tries.size(), expected.size()) << TriesText();
      for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(tries[i], expected[i], 0.0005) << TriesText();
    }
  }

 protected:
  // Starts the emulator and brings the program to the state before a run: connected, ports known,
  // locked and, when the row names a speed, at that speed. Each step waits for the reports of the
  // one before it.
  void Connect(qoemu::ChassisConfig chassis, std::optional<std::uint8_t> linkCode) {
    emulator = std::make_unique<qoemu::Emulator>(std::move(chassis));
    std::string error;
    ASSERT_TRUE(emulator->Start(&error)) << error;
    std::string ports;
    // Joins the ports with commas, without one in front: 5001 and 5002 become "5001,5002".
    for (std::uint16_t p : emulator->DiscoveryPorts()) ports += (ports.empty() ? "" : ",") + std::to_string(p);
    ::setenv("QO_DISCOVERY_PORTS", ports.c_str(), 1);
    // Set before the library is started, because OnPacket drops whatever arrives while there is no
    // decoder.
    g_decoder = &decoder;
    Qo_SYS_Init(OnPacket, 255);
    std::uint32_t connected = 8;
    // An answer of 8 in the low 16 bits is tried again, up to five attempts in all. Any other
    // answer ends the loop, and only 1 passes the check after it.
    for (int attempt = 0; attempt < 5 && connected == 8; ++attempt) connected = Qo_SYS_ConnectToServer("127.0.0.1") & 0xFFFF;
    ASSERT_EQ(connected, 1u);
    ASSERT_TRUE(PumpUntil([this] {
      // The lock lives only as long as one check, so it is free again while Qo_SYS_Sleep lets
      // reports change the data.
      auto lock = data.Lock();
      return !data.Port_Info.empty();
    }));
    std::uint32_t mask = 0;
    {
      auto lock = data.Lock();
      // Eight bits for each slot from slot 2 on: slot 2 port 1 is bit 0, and slot 3 port 2 is 1 x
      // 8 + 2 - 1 = bit 9. The 32 bits have room for slots 2 to 5.
      for (const PortInfo_T& port : data.Port_Info) mask |= 1u << ((port.Board_ID - 2) * 8 + port.Port_ID - 1);
    }
    ASSERT_EQ(Qo_LockPortStatus(1, mask, 0, 0, 0) & 0xFFFF, 1u);
    ASSERT_TRUE(PumpUntil([this] {
      auto lock = data.Lock();
      return std::all_of(data.Port_Info.begin(), data.Port_Info.end(), [](const PortInfo_T& p) { return p.PortLocked != 0; });
    }));
    // A row's speed reaches the ports' records through their link reports, as after the
    // program's start-up; without one they keep their card's speed.
    if (!linkCode) return;
    // The addresses are copied under the lock and the requests sent after it is released, so no
    // library call is made while the data is locked.
    std::vector<PortAddress> addresses;
    {
      auto lock = data.Lock();
      for (const PortInfo_T& port : data.Port_Info) addresses.push_back({port.Chassis_ID, port.Board_ID, port.Port_ID});
    }
    for (const PortAddress& a : addresses) Qo_KdModule_LinkStatus(a.chassis, a.slot, a.port);
    ASSERT_TRUE(PumpUntil([this, &linkCode] {
      auto lock = data.Lock();
      return std::all_of(data.Port_Info.begin(), data.Port_Info.end(),
                         [&linkCode](const PortInfo_T& p) { return p.LinkMode == *linkCode; });
    }));
  }

  // Runs after a failed set-up too. There is no emulator when a name was rejected early, and the
  // library was not started then. The decoder pointer is cleared last, since reports may still
  // arrive until the library has ended, and the decoder dies with this test.
  void TearDown() override {
    if (HasFailure()) std::cout << "--- debug log ---\n" << log.Text();
    if (emulator) Qo_SYS_TerminateProcess();
    g_decoder = nullptr;
  }

  // Checks first and sleeps afterwards, so a condition that already holds costs no time. Sleeping
  // through the library is what delivers the reports being waited for.
  static bool PumpUntil(const std::function<bool()>& ready, int timeoutMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!ready()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Qo_SYS_Sleep(2);
    }
    return true;
  }

  // Reads one column of the benchmark's result row. The pointer from At is used unchecked, so
  // entry must be an existing row, which TestBody makes sure of by taking it from the run's own
  // values.
  double Figure(int k, int entry, std::uint16_t column) {
    results::ResultStore& store = engine.Results();
    auto lock = store.Lock();
    switch (k) {
      case model::kThroughput: return results::ResultRowNumber(*results::At(store.throughputRows, entry), column);
      case model::kLatency: return results::ResultRowNumber(*results::At(store.latencyRows, entry), column);
      case model::kPacketLoss: return results::ResultRowNumber(*results::At(store.packetLossRows, entry), column);
      default: return results::ResultRowNumber(*results::At(store.backtobackRows, entry), column);
    }
  }

  void NoteTry() {
    // Further trials repeat the same load, so only the first is noted and each step of the search
    // appears once.
    if (engine.TrialNumber != 1) return;
    auto lock = data.Lock();
    if (data.Ports_Relation.empty()) return;
    const PortRelation_T& pair = data.Ports_Relation.front();
    // Back-to-back varies the burst length and the other benchmarks the rate, so the figure noted
    // depends on the benchmark running.
    const bool burst = data.CurrentTestIndex == model::kBackToBack;
    tries.push_back(burst ? static_cast<double>(pair.cur_burst_StoD) : pair.cur_rate_StoD);
  }

  // A latency trial's load is noted when pair 0's source is armed with the latency flag
  // (learning frames are sent while learning, not after the counters were cleared).
  void NoteArm(const PortAddress& p, const KdModule_STARTTX_T& record) {
    if (record.flag != 1 || data.TestPhase.load() != kPhaseCountersCleared) return;
    {
      // Held for this block only: NoteTry takes the same lock itself after the block ends.
      auto lock = data.Lock();
      if (data.CurrentTestIndex != model::kLatency || data.Ports_Relation.empty()) return;
      const PortRelation_T& pair = data.Ports_Relation.front();
      const int source = pair.Infoid[model::kInfoidSource];
      if (source < 0 || static_cast<std::size_t>(source) >= data.Port_Info.size()) return;
      const PortInfo_T& port = data.Port_Info[static_cast<std::size_t>(source)];
      // Each port of the test may be armed in a trial. Keeping to pair 0's source gives one entry
      // for a trial, not one for each port.
      if (port.Chassis_ID != p.chassis || port.Board_ID != p.slot || port.Port_ID != p.port) return;
    }
    NoteTry();
  }

  std::string TriesText() const {
    std::string text = "tried:";
    for (const double t : tries) text += " " + std::to_string(t);
    return text;
  }

  Row row_;
  // Declared ahead of the members that are built with references to it. Construction follows this
  // order and destruction reverses it, so the data and context must stay above hardware, waiter,
  // decoder, engine and worker.
  view::SharedTestData data;
  EngineContext context;
  KeptLog log;
  // The lambdas reach members declared further down, such as engine and tries. That works because
  // they run only during a benchmark, when the whole object exists.
  TryNotingHardware hardware{[this] { NoteTry(); },
                             [this](const PortAddress& p, const KdModule_STARTTX_T& r) { NoteArm(p, r); }};
  fakes::RecordingUi ui;
  ReportWindowWaiter waiter{data.TestRunning};
  fakes::FakeTimerHost timers;
  AcceptingPortMedia standInMedia;
  view::QuietPortSettingsPage portPage;
  view::NullViewWindows windows;
  view::testing::FakeLiveMonitor monitor{0};  // no rows: nothing is written
  view::ServerEventDecoder decoder{data, view::ViewServices{log, context, portPage, windows, monitor}};
  TestEngine engine{EngineServices{data, context, hardware, ui, waiter, timers, log, standInMedia, {}, {}, {}}};
  RunWorker worker{engine};
  std::unique_ptr<qoemu::Emulator> emulator;
  std::vector<double> tries;
};

// Stands in for the rows when the table gives none. A program with no tests registered could
// otherwise end as a success.
class NoRows : public ::testing::Test {
 public:
  explicit NoRows(std::string why) : why_(std::move(why)) {}
  void TestBody() override { FAIL() << "the known-answer table has no rows: " << why_; }

 private:
  std::string why_;
};

}  // namespace
}  // namespace qo::engine

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const char* named = std::getenv("QO_KNOWN_ANSWERS");
  // A variable that is set but empty counts as not set, and the path built into the program is
  // used.
  const std::string path = named != nullptr && *named != '\0' ? named : QO_KNOWN_ANSWERS_FILE;
  std::string error;
  const std::vector<qo::engine::Row> rows = qo::engine::ReadTable(path, &error);
  // Tests are registered while the program runs, since the rows are known only after the table is
  // read. This has to happen before RUN_ALL_TESTS. Each factory captures its own copy of the row.
  for (const qo::engine::Row& row : rows) {
    // The column named case is required: at() throws when the table has none.
    const std::string name = row.at("case");
    ::testing::RegisterTest("KnownAnswers", name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                            [row]() -> ::testing::Test* { return new qo::engine::KnownAnswer(row); });
  }
  if (rows.empty()) {
    // Without an error the file was readable but held no rows, so its path is the best explanation
    // to show.
    const std::string why = error.empty() ? path : error;
    ::testing::RegisterTest("KnownAnswers", "Table", nullptr, nullptr, __FILE__, __LINE__,
                            [why]() -> ::testing::Test* { return new qo::engine::NoRows(why); });
  }
  return RUN_ALL_TESTS();
}
