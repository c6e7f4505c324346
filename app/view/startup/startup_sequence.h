#pragma once
// The start-up: from the connect dialog to the populated main window with "Ready". It runs on
// the GUI thread before the event loop serves the window; its waits keep the events (and the
// library's deliveries) flowing. Every failure on the way to a connected chassis offers the
// demo mode; declining ends the library's connection and the program, with exit code 0.
#include <cstdint>
#include <thread>

#include "view/server_event_decoder.h"
#include "view/startup/startup_services.h"

namespace qo::view {

enum class StartupOutcome { Ready, Exit };

struct StartupParts {
  SharedTestData& data;
  ServerEventDecoder& decoder;
  StartupDialogs& dialogs;
  LocalServer& server;
  StartupHardware& hardware;
  StartupPages& pages;
  const TestConfigPage& testPage;
  ViewLog& log;
};

// The chassis model texts by chassis kind.
const char* ChassisModelName(int chassisKind);
inline constexpr const char* kAgentText = "Korvane Agent";
inline constexpr const char* kSoftwareVersionText = "v3.2b019";

class StartupSequence {
 public:
  explicit StartupSequence(const StartupParts& parts) : p_(parts) {}
  ~StartupSequence();
  StartupSequence(const StartupSequence&) = delete;
  StartupSequence& operator=(const StartupSequence&) = delete;

  // OnInitialUpdate. Exit: the library was ended (when it was connected) and the program
  // ends with exit code 0.
  StartupOutcome Run();

  // Management board EEPROM and board status, the "n/a" cells, every module's board status.
  void ReadManagementBoardInfo();
  // One EEPROM read per module (the records of port 1).
  void ReadModuleEeproms();

  // Until the configuration selection reserves ports: the ports free in the port table are
  // locked, and those the lock reports show reserved are selected for the test. A port
  // another client holds is never selected.

 private:
  enum class Step { Go, Demo, Exit };

  Step ConnectServer();
  Step AwaitLocalServer();
  // Yes: the demo mode. No: the library is ended.
  Step OfferDemo(int offer);
  void TerminateLibrary();
  bool WaitForFlag(const std::atomic<std::uint8_t>& flag, const char* startLine, const char* doneLine);
  Step CheckSingleChassis();
  void ProbeModules();
  void ShowChassis();
  void RequestBoardStatus();
  void AwaitVersionReports();
  void FinishPages();
  void ShowModuleCells();

  StartupParts p_;
  bool connected_ = false;
  // Ends by itself when its library calls are done (or aborted); joined on destruction.
  std::thread probe_;
};

}  // namespace qo::view
