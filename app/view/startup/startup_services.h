#pragma once
// What the start-up sequence needs of the world: the user's choices and messages, the local
// server process, the library's calls and the pages it fills. Plain interfaces, so that the
// sequence runs against fakes in tests and against Qt and the library in the program.
#include <array>
#include <cstdint>
#include <string>

#include "state/port_settings_page.h"
#include "state/test_page.h"
#include "state/port_lists.h"
#include "state/view_hardware.h"

namespace qo::view {

struct ConnectChoice {
  enum class Kind { Local, Remote, Demo, Cancel };
  Kind kind = Kind::Cancel;
  std::string address;  // dotted text; 127.0.0.1 for Local, empty for Demo and Cancel
};

// Messages that offer the demo mode (Yes/No). The numbered ones are string-table texts.
enum DemoOffer : int {
  kOfferNoActivePort = 3102,
  kOfferSingleChassis = 3111,
  kOfferNoManagementInfo = 3075,
  kOfferServerNotStarted = -1,  // the local server's executable could not be started
  kOfferServerGone = -2,        // the local server ended before it answered
  kOfferServerNotReady = -3,    // the local server did not answer within the set time
};

// Status bar panes.
inline constexpr int kPaneMessage = 0;
inline constexpr int kPaneConnection = 3;

// Status dialog lines (string-table numbers).
inline constexpr int kTextProcessing = 3072;
inline constexpr int kTextConnecting = 3100;
inline constexpr int kTextFetchingPorts = 3101;

class StartupDialogs {
 public:
  virtual ~StartupDialogs() = default;
  virtual ConnectChoice RunConnectDialog() = 0;
  // The modal status window: opened with a text in progress mode, more lines, closed.
  virtual void StatusStart(int textId) = 0;
  virtual void StatusAddLine(int textId) = 0;
  virtual void StatusClose() = 0;
  // Yes/No: true runs the demo mode.
  virtual bool AskRunDemo(int offer) = 0;
  // A wait that keeps the GUI thread's events (and the library's deliveries) flowing.
  virtual void Wait(double ms) = 0;
};

// The chassis server on this computer.
class LocalServer {
 public:
  virtual ~LocalServer() = default;
  virtual bool IsRunning() = 0;
  // The server answers discovery on 127.0.0.1.
  virtual bool IsReady() = 0;
  // Starts the executable; false when it cannot be created.
  virtual bool Start() = 0;
  // How long a started server may take to answer, in milliseconds (a setting).
  virtual double ReadyLimitMs() = 0;
};

// The library calls of the start-up (each returns the library's result; the view logs it).
class StartupHardware : public ViewHardware {
 public:
  // Registers the receive callback; the first call of the real path, never in demo mode.
  virtual void Init() = 0;
  virtual std::uint32_t ConnectToServer(const std::string& address) = 0;
  virtual int TerminateProcess() = 0;
  // The controller family of the chassis kind: its EEPROM read and its board status.
  virtual std::uint32_t ControllerEepromRead(int chassisKind, std::uint16_t chassis) = 0;
  virtual std::uint32_t ControllerBoardStatus(int chassisKind, std::uint16_t chassis) = 0;
  virtual std::uint32_t ModuleBoardStatus(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) = 0;
  virtual std::uint32_t ModuleEepromRead(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) = 0;
};

// The main window as the start-up sees it.
class StartupPages {
 public:
  virtual ~StartupPages() = default;
  // The description pane before anything else: its fonts, the general description with its
  // caption and picture.
  virtual void SetUpDescriptionPane() = 0;
  // Navigation trees and pages; the folders are read and logged.
  virtual void BuildPages() = 0;
  virtual InfoGrid& ModuleInfoGrid() = 0;
  virtual InfoGrid& SystemInfoGrid() = 0;
  virtual AvailablePortLists& PortLists() = 0;
  virtual ProtocolGrid& Protocol() = 0;
  // The port configuration page: row counts, rows of the reserved ports, protocol choice.
  virtual PortSettingsPage& PortSettings() = 0;
  virtual void ApplyProtocolChoice() = 0;
  // The connected chassis's picture in the status bar, or the demo picture on the logo tool bar.
  virtual void ShowConnectionState(bool demo) = 0;
  virtual void SetStatusText(const std::string& text, int pane) = 0;
  // The module information grid's chassis cell: "Chassis ID : " and the number.
  virtual void ShowChassisId(int chassis) = 0;
  // Module name cell of a slot row: its text and its mark (none, red, lite).
  enum class ModuleMark { None, Invalid, Lite };
  virtual void SetModuleNameCell(int row, const std::string& text, ModuleMark mark) = 0;
  virtual void SetModuleRowsHidden(int firstRow, int lastRow) = 0;
  // Title, welcome page, language, then the window is shown and activated.
  virtual void ShowMainWindow() = 0;
  // The configuration selection (open or create a configuration, reserve ports).
  virtual void RunConfigSelection() = 0;
  // The test configuration page's One to One pair list and its buttons "<" and "<<".
  virtual int OneToOnePairCount() = 0;
  virtual void EnablePairRemoveButtons() = 0;
  virtual void CloseDebugConsole() = 0;
};

}  // namespace qo::view
