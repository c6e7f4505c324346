/*
 * Stands in for everything the start-up sequence talks to, with one object implementing six
 * interfaces over the shared test data. A test sets the script fields and later checks the record
 * fields that the overrides fill. Connecting writes the port table into the shared data, module
 * status calls then mark its ports valid or not, and the selection step locks and selects the
 * ports that are free and valid. Two locks divide the state: the shared data's own lock covers the
 * port table, while mutex_ covers the call list and the two flags that coordinate with the probe
 * thread.
 */
#pragma once
// A scripted world for the start-up sequence: the user's answers, the local server, the
// library (whose connect delivers a port table into the shared data) and recording pages.
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <set>
#include <string>
#include <vector>

#include "qo/wire/slot_port_mask.h"
#include "../null_view_windows.h"
#include "../quiet_port_settings.h"
#include "view/startup/module_reports.h"
#include "view/startup/startup_sequence.h"

namespace qo::view::testing {

class RecordingGrid final : public InfoGrid {
 public:
  void SetText(int column, int row, const std::string& text) override { cells[{column, row}] = text; }
  // The marker tells a cell that was never written from one that was set to an empty string.
  std::string At(int column, int row) const {
    const auto it = cells.find({column, row});
    return it == cells.end() ? std::string("<unset>") : it->second;
  }
  std::map<std::pair<int, int>, std::string> cells;
};

struct TablePort {
  std::uint16_t chassis;
  std::uint8_t slot;
  std::uint8_t port;
  std::uint16_t cardType;
  // Copied into PortLocked on connect, so a nonzero value keeps RunConfigSelection from picking
  // the port.
  std::uint8_t heldByOther = 0;  // the table's lock state 1
};

class FakeWorld final : public StartupDialogs,
                        public LocalServer,
                        public StartupHardware,
                        public StartupPages,
                        public AvailablePortLists,
                        public ProtocolGrid {
 public:
  explicit FakeWorld(SharedTestData& data) : data_(data) {}

  // --- script ---
  ConnectChoice choice{ConnectChoice::Kind::Demo, {}};
  bool answerYes = true;
  bool serverRunning = false;
  bool serverStarts = true;
  bool serverReady = true;
  // Start still returns true, but IsRunning answers false afterwards.
  bool serverEndsAfterStart = false;
  double readyLimitMs = 1000;
  // When false, the connect call still returns 1 but leaves the port table, chassis type and
  // acknowledgement flag untouched.
  bool deliverTable = true;
  // By default chassis 1 has two ports of card type 53 in slot 2 and one port of card type 68 in
  // slot 3.
  std::vector<TablePort> table = {{1, 2, 1, 53}, {1, 2, 2, 53}, {1, 3, 1, 68}};
  int chassisKind = kVz5S6G;
  // When false, ControllerEepromRead still returns 1 but does not set ModuleInfoRead.
  bool deliverManagementReport = true;
  // The probe's first library call does not return until ReleaseProbe.
  bool probeHangs = false;
  std::set<int> outdatedSlots;
  int oneToOnePairs = 0;

  // --- records ---
  std::vector<int> offers;
  // Appended under mutex_ because the probe thread records here too; Count takes the same lock.
  std::vector<std::string> calls;  // library and server calls in order
  int waits = 0;
  double waitedMs = 0;
  std::vector<std::string> statusLines;
  std::vector<std::string> appended;
  std::vector<std::string> marked;
  std::map<int, std::string> headings;
  std::map<std::pair<int, int>, ProtocolCell> protocolCells;
  std::map<int, std::pair<std::string, ModuleMark>> moduleNames;
  std::vector<int> hiddenRows;
  std::map<int, std::string> statusTexts;
  int chassisShown = -1;
  bool pagesBuilt = false;
  bool windowShown = false;
  bool consoleClosed = false;
  bool descriptionSetUp = false;
  bool pairButtonsEnabled = false;
  RecordingGrid moduleGrid;
  RecordingGrid systemGrid;
  QuietPortSettingsPage portPage;

  // The flag stays set, so releasing before the probe arrives also works: its wait then ends at
  // once.
  void ReleaseProbe() {
    std::lock_guard lock(mutex_);
    probeReleased_ = true;
    released_.notify_all();
  }

  int Count(const std::string& prefix) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    // rfind with start position 0 can match only at the beginning, so this is a prefix test. "link
    // 1,2,1" therefore counts "link 1,2,10" as well as port 1.
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  // StartupDialogs
  ConnectChoice RunConnectDialog() override { return choice; }
  void StatusStart(int id) override { statusLines.push_back("start " + std::to_string(id)); }
  void StatusAddLine(int id) override { statusLines.push_back("add " + std::to_string(id)); }
  void StatusClose() override { statusLines.push_back("close"); }
  bool AskRunDemo(int offer) override {
    offers.push_back(offer);
    return answerYes;
  }
  // Takes no time; but once the probe is about to start (its "n/a" cells are set), the first
  // wait lets the probe thread make its first library call, as real time would.
  void Wait(double ms) override {
    ++waits;
    waitedMs += ms;
    if (moduleGrid.cells.count({kColFirmware, kChassisRow}) == 0) return;
    std::unique_lock lock(mutex_);
    // Once probeEntered_ is set, later waits pass straight through. The five-second limit keeps a
    // probe that never makes its call from blocking the test forever.
    released_.wait_for(lock, std::chrono::seconds(5), [this] { return probeEntered_; });
    // Record needs mutex_, so holding it through the sleep would stall the probe thread that the
    // sleep is meant to let run.
    lock.unlock();
    // The probe thread answers meanwhile; a wait that took no time would race it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  // LocalServer
  bool IsRunning() override {
    Record("server running?");
    return serverRunning;
  }
  bool IsReady() override { return serverReady; }
  bool Start() override {
    Record("server start");
    if (!serverStarts) return false;
    serverRunning = !serverEndsAfterStart;
    return true;
  }
  double ReadyLimitMs() override { return readyLimitMs; }

  // StartupHardware
  void Init() override { Record("init"); }
  std::uint32_t ConnectToServer(const std::string& address) override {
    Record("connect " + address);
    if (!deliverTable) return 1;
    // Held until return, so a reader that takes the same lock sees either no table or the complete
    // one with its acknowledgement. Rows are appended, so a second connect would add the table
    // again.
    auto lock = data_.Lock();
    for (const TablePort& t : table) {
      PortInfo_T port;
      port.Chassis_ID = t.chassis;
      port.Board_ID = t.slot;
      port.Port_ID = t.port;
      port.Cardtype = t.cardType;
      port.PortLocked = t.heldByOther;
      data_.Port_Info.push_back(port);
      data_.NoteChassis(t.chassis);
    }
    data_.ChassisType = chassisKind;
    data_.QueryAckReceived = 1;
    return 1;
  }
  int TerminateProcess() override {
    Record("terminate");
    return 1;
  }
  std::uint32_t ControllerEepromRead(int kind, std::uint16_t chassis) override {
    Record("controller eeprom " + std::to_string(kind) + "," + std::to_string(chassis));
    // Set before probeEntered_ is signalled, so the report is already in place when Wait wakes up.
    if (deliverManagementReport) data_.ModuleInfoRead = 1;
    {
      // The inner scope releases mutex_ before the hang below locks it again; a std::mutex must
      // not be locked twice by one thread.
      std::lock_guard lock(mutex_);
      probeEntered_ = true;
      released_.notify_all();
    }
    if (probeHangs) {
      std::unique_lock lock(mutex_);
      // There is no time limit here: with probeHangs set, the calling thread stays blocked until
      // the test calls ReleaseProbe.
      released_.wait(lock, [this] { return probeReleased_; });
    }
    return 1;
  }
  std::uint32_t ControllerBoardStatus(int kind, std::uint16_t chassis) override {
    Record("controller status " + std::to_string(kind) + "," + std::to_string(chassis));
    return 1;
  }
  // The version report answers at once: the module's ports are valid unless its slot is listed
  // in outdatedSlots.
  std::uint32_t ModuleBoardStatus(std::uint16_t c, std::uint8_t s, std::uint8_t p) override {
    Record("module status " + Address(c, s, p));
    // One bit per slot number: slot 3 sets bit 3, which is the value 8.
    data_.VersionReportedSlots |= std::uint32_t{1} << s;
    auto lock = data_.Lock();
    for (PortInfo_T& port : data_.Port_Info) {
      // Matches on the slot alone, so one call settles all ports of the module. With outdatedSlots
      // {3}, a call for slot 3 writes 0 to its ports, and a call for slot 2 writes 1 to both of
      // its ports.
      if (port.Board_ID == s) port.isvalidver = outdatedSlots.contains(s) ? 0 : 1;
    }
    return 1;
  }
  std::uint32_t ModuleEepromRead(std::uint16_t c, std::uint8_t s, std::uint8_t p) override {
    Record("module eeprom " + Address(c, s, p));
    return 1;
  }
  std::uint32_t LinkStatus(std::uint16_t c, std::uint8_t s, std::uint8_t p) override {
    Record("link " + Address(c, s, p));
    return 1;
  }
  std::uint32_t PortConfig(std::uint16_t c, std::uint8_t s, std::uint8_t p, const PortConfigRecord&) override {
    Record("config " + Address(c, s, p));
    return 1;
  }
  // The server grants every requested port that nobody holds; its lock reports set the flags.
  std::uint32_t LockPorts(std::uint16_t chassis, const std::array<std::uint32_t, 4>& words) {
    Record("lock " + std::to_string(chassis) + " " + std::to_string(words[0]) + "," + std::to_string(words[1]) + "," +
           std::to_string(words[2]) + "," + std::to_string(words[3]));
    wire::SlotPortMask mask;
    mask.words = words;
    auto lock = data_.Lock();
    for (PortInfo_T& port : data_.Port_Info) {
      if (mask.IsSelected(port.Board_ID, port.Port_ID)) port.PortLocked = 1;
    }
    return 1;
  }

  // StartupPages
  void SetUpDescriptionPane() override { descriptionSetUp = true; }
  void BuildPages() override { pagesBuilt = true; }
  InfoGrid& ModuleInfoGrid() override { return moduleGrid; }
  InfoGrid& SystemInfoGrid() override { return systemGrid; }
  // The list and protocol grid are this same object, so what is written through them lands in the
  // records above.
  AvailablePortLists& PortLists() override { return *this; }
  ProtocolGrid& Protocol() override { return *this; }
  PortSettingsPage& PortSettings() override { return portPage; }
  void ApplyProtocolChoice() override {}
  void ShowConnectionState(bool) override {}
  void SetStatusText(const std::string& text, int pane) override { statusTexts[pane] = text; }
  void ShowChassisId(int chassis) override { chassisShown = chassis; }
  void SetModuleNameCell(int row, const std::string& text, ModuleMark mark) override {
    moduleNames[row] = {text, mark};
  }
  void SetModuleRowsHidden(int first, int last) override {
    // Both ends are included: first 4 and last 6 record 4, 5 and 6.
    for (int r = first; r <= last; ++r) hiddenRows.push_back(r);
  }
  void ShowMainWindow() override { windowShown = true; }
  // The user reserves every free port the reservation page lets him check (a module below its
  // minimum versions is red there): one lock of their bits; the ports the lock gives are the test's.
  void RunConfigSelection() override {
    Record("selection dialog");
    wire::SlotPortMask mask;
    std::vector<std::size_t> candidates;
    std::uint16_t chassis = 0;
    {
      auto lock = data_.Lock();
      chassis = static_cast<std::uint16_t>(data_.ChassisIdList[0]);
      for (std::size_t i = 0; i < data_.Port_Info.size(); ++i) {
        const PortInfo_T& port = data_.Port_Info[i];
        // Select comes last so that short-circuiting keeps held or invalid ports out of the mask;
        // a port it refuses is not a candidate either.
        if (port.PortLocked == 0 && port.isvalidver != 0 && mask.Select(port.Board_ID, port.Port_ID)) {
          candidates.push_back(i);
        }
      }
    }
    // With nothing to reserve, no "lock" call is recorded.
    if (candidates.empty()) return;
    LockPorts(chassis, mask.words);
    auto lock = data_.Lock();
    // Positions are kept instead of references because the lock was released in between, and
    // appending rows could invalidate references.
    for (std::size_t i : candidates) {
      if (data_.Port_Info[i].PortLocked != 0) data_.Port_Info[i].SelectedForTest = 1;
    }
  }
  int OneToOnePairCount() override { return oneToOnePairs; }
  void EnablePairRemoveButtons() override { pairButtonsEnabled = true; }
  void CloseDebugConsole() override { consoleClosed = true; }

  // AvailablePortLists
  void AppendPort(const std::string& text) override { appended.push_back(text); }
  void MarkMeshItems(const std::string& text) override { marked.push_back(text); }

  // ProtocolGrid
  void SetRowHeading(int row, const std::string& text) override { headings[row] = text; }
  void SetCell(int column, int row, const ProtocolCell& cell) override { protocolCells[{column, row}] = cell; }

 private:
  static std::string Address(std::uint16_t c, std::uint8_t s, std::uint8_t p) {
    // to_string promotes the 8-bit values to int, so slot 2 is written as the digit 2 and not as a
    // character.
    return std::to_string(c) + "," + std::to_string(s) + "," + std::to_string(p);
  }
  void Record(const std::string& call) {
    std::lock_guard lock(mutex_);
    calls.push_back(call);
  }

  SharedTestData& data_;
  // Mutable so that the const Count can lock it.
  mutable std::mutex mutex_;
  // Serves both directions, probe entered and probe released, so each waiter checks its own flag
  // in a predicate.
  std::condition_variable released_;
  bool probeEntered_ = false;
  bool probeReleased_ = false;
};

}  // namespace qo::view::testing
