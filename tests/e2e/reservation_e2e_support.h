/*
 * Runs the program's start-up in this process against an emulator on which another client already
 * owns a port. A test first calls ServeWithSecondClient, sets the driver's callbacks, and then
 * calls RunStartup; the emulator and the program are null until those calls. Results can be read
 * from two sides: the program's own port list, through LockState, and the packets and port owners
 * that the emulator holds.
 */
#pragma once
// The program against the emulator in this process, with a second client written from the
// protocol that holds ports of its own: what the reservation and close tests share.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "qo/shell/main_frame.h"
#include "qo/shell/registry_settings.h"
#include "qo/shell/wait_with_pump.h"
#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/protocol.h"
#include "qo/wire/reservation.h"
#include "qoemu/emulator.h"
#include "raw_client.h"
#include "view/startup/qt/startup_program.h"

namespace qo::e2e {

inline const auto kNoDiscoveredServers = [] { return std::vector<view::DiscoveredServer>{}; };
inline const auto kConnectLocalhost = [](view::CConnectServerDlg& d) {
  d.LocalButton()->click();
  d.ConnectButton()->click();
};

class ReservationE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    // This test program is the "running local server": the start-up connects at once.
    shell::WriteProgramSetting(shell::kServerPathValue, QCoreApplication::applicationFilePath());
    shell::WriteProgramSetting(view::kServerArgumentsValue, "");
  }
  // The program goes while the emulator is still there to serve it, then the second client's
  // sockets close, and the emulator goes last. Left to the members' own order, the second client
  // would go before the program.
  void TearDown() override {
    program_.reset();
    second_.command.Close();
    second_.receive.Close();
    emulator_.reset();
  }

  // Chassis 1: a 5S6G controller, four Kd467 ports in slot 2 and two in slot 3; the second
  // client holds `held`.
  void ServeWithSecondClient(qoemu::PortAddress held) {
    emulator_ = std::make_unique<qoemu::Emulator>(qoemu::MakeChassis(1, 48, {{2, 53, 4}, {3, 53, 2}}));
    std::string error;
    ASSERT_TRUE(emulator_->Start(&error)) << error;
    ::setenv("QO_DISCOVERY_PORTS", std::to_string(emulator_->DiscoveryPorts().front()).c_str(), 1);
    ASSERT_TRUE(second_.Connect(emulator_->CommandPort(), emulator_->ReceivePort()));
    ASSERT_TRUE(second_.SendCommand(qoemu::test::Reservation(held.chassis, held.slot, {held.port}, 1, false)));
    bool taken = false;
    // The command returns before the emulator has acted on it, so the owner is polled, for about 5
    // s at most (500 times 10 ms). Without this wait the start-up could still list the port as
    // free.
    for (int i = 0; i < 500 && !taken; ++i) {
      taken = Owner(held) == second_.ClientId();
      if (!taken) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(taken);
  }
  view::StartupOutcome RunStartup() {
    program_ = std::make_unique<view::StartupProgram>(frame_, kNoDiscoveredServers);
    const view::StartupOutcome outcome = program_->Start();
    shell::WaitWithPump(50);
    return outcome;
  }

  // Takes the first connected client that is not the second one, or 0 when there is none. Ask
  // while the program is still connected.
  std::uint16_t ProgramClientId() const {
    for (std::uint16_t id : emulator_->ClientIds()) {
      if (id != second_.ClientId()) return id;
    }
    return 0;
  }
  // The program's reservation requests, in order.
  std::vector<wire::ReservationRequest> ProgramReservations() const {
    std::vector<wire::ReservationRequest> requests;
    const std::uint16_t program = ProgramClientId();
    for (const auto& p : emulator_->recorder().Matching(qoemu::WithCommand(wire::kReservationCommand))) {
      // The size check comes before the decoding, so a short packet is skipped and not read past
      // its end.
      if (p.client_id == program && p.bytes.size() >= wire::kReservationSize) {
        requests.push_back(wire::DecodeReservation(p.bytes.data()));
      }
    }
    return requests;
  }
  // The masks of the controller's time-stamp clears.
  std::vector<std::uint64_t> TimeStampClears() const {
    std::vector<std::uint64_t> masks;
    for (const auto& p : emulator_->recorder().Matching(qoemu::WithCommand(wire::cmd::kGlobal))) {
      // The mask takes eight bytes from its offset, so anything shorter is passed over before
      // either field is read. Unlike the reservations, these are not filtered by client.
      if (p.bytes.size() < wire::cmd::kGlobalMaskOffset + 8) continue;
      if (wire::GetU16BE(p.bytes.data() + wire::offset::kSubcmd) != wire::cmd::kGlobalClearTimestamps) continue;
      masks.push_back(wire::GetU64BE(p.bytes.data() + wire::cmd::kGlobalMaskOffset));
    }
    return masks;
  }
  // In these tests 0 is a free port, 1 one held by another client and 2 one held by the program;
  // -1 means the port is not in the list. The chassis number is not compared.
  int LockState(qoemu::PortAddress a) {
    view::SharedTestData& data = program_->Data();
    auto lock = data.Lock();
    for (const auto& p : data.Port_Info) {
      if (p.Board_ID == a.slot && p.Port_ID == a.port) return p.PortLocked;
    }
    return -1;
  }
  // Gives 0xFFFF when the emulator has no snapshot for the address.
  std::uint16_t Owner(qoemu::PortAddress a) const {
    qoemu::PortSnapshot snapshot;
    return emulator_->Snapshot(a, &snapshot) ? snapshot.config.owner : 0xFFFF;
  }

  QApplication& app_ = EnsureApplication();  // before any widget
  shell::CMainFrame frame_;
  std::unique_ptr<qoemu::Emulator> emulator_;
  std::unique_ptr<view::StartupProgram> program_;
  ModalDriver driver_{kConnectLocalhost, true};
  qoemu::test::RawClient second_;
};

}  // namespace qo::e2e
