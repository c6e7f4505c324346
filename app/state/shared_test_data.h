#pragma once
// The test data every thread shares: ports, pairs, chassis facts, run flags and counts. The
// widget shows it; the receive callback, the demo generators and the engine write it.
//
// `SharedDataLock` (recursive) guards the sequences and every field of their elements,
// `ChassisIdList`, `FreePortCounts`, `ChassisType`, `BenchmarkMask`, `CurrentTestIndex` and
// `StatusText`. Hold it only for a copy or an update: never across a hardware call, a wait or
// a call into a window. The one-byte flags that one side sets and another polls are atomic.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "qo/model/port_helpers.h"
#include "qo/model/port_info.h"
#include "qo/model/port_relation.h"
#include "state/view_log.h"

namespace qo::view {

using model::PortInfo_T;
using model::PortRelation_T;

inline constexpr int kChassisIdSlots = 16;
inline constexpr int kNoChassis = -1;
inline constexpr int kNoTestIndex = -1;

// Chassis controller kinds (`ChassisType`).
using model::ChassisKind;
using model::kVz5S6G;
using model::kVz5S6GL;
using model::kVz5S73;
using model::kVz5S73L;
using model::kVz9S9GS;

class SharedTestData {
 public:
  SharedTestData();
  SharedTestData(const SharedTestData&) = delete;
  SharedTestData& operator=(const SharedTestData&) = delete;

  std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(SharedDataLock); }

  // --- guarded by SharedDataLock ---
  mutable std::recursive_mutex SharedDataLock;
  std::vector<PortInfo_T> Port_Info;            // the chassis ports in use, slot order
  std::vector<PortInfo_T> DetectedPorts;        // every port the table announced, table order
  std::vector<PortInfo_T> ConfigPorts;          // the ports of a configuration being loaded
  std::vector<PortRelation_T> Ports_Relation;   // the test's pairs
  std::vector<PortRelation_T> Ports_Relation_Load;
  std::array<int, kChassisIdSlots> ChassisIdList;  // entry 0: the chassis of chassis-wide calls
  model::FreePortCountArray FreePortCounts{};
  int ChassisType = kVz5S6G;
  int BenchmarkMask = 0;  // bit 0 throughput, 1 latency, 2 packet loss, 3 back-to-back
  int CurrentTestIndex = kNoTestIndex;
  std::string StatusText;

  // --- polled without the lock ---
  std::atomic<std::uint8_t> DemoMode{0};
  std::atomic<std::uint8_t> QueryAckReceived{0};
  std::atomic<std::uint8_t> ServerStarted{0};
  std::atomic<std::uint8_t> RemoteServer{0};
  std::atomic<std::uint8_t> ServerTerminated{0};
  std::atomic<std::uint8_t> ModuleInfoRead{0};
  std::atomic<std::uint8_t> ModuleProbeDone{0};
  // Bit s: a version report of the test module in slot s has arrived.
  std::atomic<std::uint32_t> VersionReportedSlots{0};
  std::atomic<std::uint8_t> ClientCount{0};
  std::atomic<std::uint16_t> ClientId{0};  // this client's id, from the port table reply
  std::atomic<std::uint8_t> TestRunning{0};
  std::atomic<std::uint32_t> CounterReportEnable{0};
  std::atomic<std::uint32_t> StreamCounterEnable{0};
  std::atomic<std::int16_t> TestPhase{-1};  // -1 during start-up
  std::atomic<std::uint8_t> SendPause{0};
  std::atomic<std::uint8_t> SendPauseHolding{0};
  std::atomic<std::uint8_t> PassMedia{0};
  std::atomic<std::uint8_t> FactoryTest{0};
  std::atomic<int> MonitorRowCount{0};
  std::atomic<std::uint8_t> MonitorAutoScroll{1};  // the counter page's Auto Scroll

  // --- GUI thread ---
  std::uint8_t RunAnimationIdle = 0;
  std::uint8_t ResultsUnsaved = 0;
  std::uint8_t ReportSaved = 0;
  std::uint8_t StartupComplete = 0;
  int SelectedPairIndex = 0;
  std::string ReportPath;
  std::string ConfigPath;
  std::string DutName = "New_DUT_Device";
  std::string TesterName = "NewTester";
  std::string DutDescription;
  std::string DutNote1;
  std::string DutNote2;
  std::int16_t MWT = 8;   // media check: minimum waiting time, cycles of about 1 s
  std::int16_t MCT = 12;  // media check: media-type change time-out
  std::int16_t m_nLoopCnt = 1;
  std::uint8_t Test_EnableUDP = 0;
  int ChartWidth = 610;
  int ChartHeight = 280;
  // Configuration flow.
  std::array<std::uint32_t, 4> membermap{};
  std::array<int, 9> ConfigPortCounts{};
  int ConfigPortTotal = 0;
  std::uint8_t ConfigLoading = 0;
  std::uint8_t FirstReservation = 1;
  int ConfigPageStep = 0;  // 0: back to the configuration choice; above 0: the reservation page was confirmed, go on
  std::uint8_t OpenFromMenu = 0;

  // Port table helpers (callers hold the lock or let these take it).
  // Appends a port built from `record` to DetectedPorts; a null record is logged and ignored.
  void RFC2544PortConfig(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port, const PortInfo_T* record,
                         ViewLog& log);
  // Port_Info = the DetectedPorts of slots 2 to 17, ports 1 to 4, in slot order.
  void BuildPortInfo();
  void CountFreePorts();
  // Stores the chassis in the first empty entry unless it is listed already or none is empty.
  void NoteChassis(std::uint16_t chassis);
  void ResetChassisIdList();

  // The latency correction of a Port_Info record in microseconds; -1 when none is known or
  // the index is out of range. Any thread.
  double GetPortLatencyOffset(std::uint8_t portIndex) const;

  // Any thread: stores the text under the lock, then posts that text to the status bar pane
  // (each post carries its own text, so a later text never lands in an earlier pane).
  using StatusPoster = std::function<bool(int pane, const std::string& text)>;
  void SetStatusPoster(StatusPoster poster);
  bool SetStatusText(const std::string& text, int pane);
  std::string StatusTextCopy() const;

 private:
  StatusPoster statusPoster_;
};

}  // namespace qo::view
