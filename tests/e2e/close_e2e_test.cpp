// Closing the program against the emulator: the questions, the forced unlock of exactly this
// client's ports, the other client's ports untouched, and the local server's close.
#include <gtest/gtest.h>

#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <signal.h>
#include <sys/wait.h>

#include "qo/resources/string_table.h"
#include "reservation_e2e_support.h"

namespace qo::e2e {
namespace {

class CloseE2E : public ReservationE2E {
 protected:
  // Answers the close's questions: `yes` for the listed ones, No for every other.
  void Answer(std::vector<int> yes) {
    driver_.onMessageBox = [this, yes](QMessageBox& box) {
      int id = 0;
      for (int candidate : {3071, 3108, 3109}) {
        if (box.text() == resources::LoadString(candidate)) id = candidate;
      }
      if (id == 0) return false;
      asked_.push_back(id);
      const bool answer = std::find(yes.begin(), yes.end(), id) != yes.end();
      box.button(answer ? QMessageBox::Yes : QMessageBox::No)->click();
      return true;
    };
  }
  std::size_t Unlocks() const {
    std::size_t n = 0;
    for (const auto& r : ProgramReservations()) n += r.mode == static_cast<std::uint16_t>(wire::LockMode::kUnlock);
    return n;
  }
  void StartHoldingPorts() {
    ASSERT_NO_FATAL_FAILURE(ServeWithSecondClient({1, 3, 1}));
    ASSERT_EQ(RunStartup(), view::StartupOutcome::Ready);
    ASSERT_EQ(Owner({1, 2, 1}), ProgramClientId());
    ASSERT_TRUE(frame_.isVisible());
  }
  std::vector<int> asked_;
};

TEST_F(CloseE2E, WithoutResultsReleasesExactlyThisClientsPortsAndCloses) {
  ASSERT_NO_FATAL_FAILURE(StartHoldingPorts());
  Answer({});
  frame_.close();
  EXPECT_FALSE(frame_.isVisible());
  shell::WaitWithPump(50);  // the status bar's queued text
  const auto requests = ProgramReservations();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[1].forced);
  EXPECT_EQ(requests[1].mode, static_cast<std::uint16_t>(wire::LockMode::kUnlock));
  EXPECT_EQ(requests[1].selection.mask.words, (std::array<std::uint32_t, 4>{0x20F, 0, 0, 0}));
  EXPECT_EQ(frame_.PaneText(shell::CMainFrame::kPaneMessage), "Terminating...");
  for (std::uint8_t port = 1; port <= 4; ++port) EXPECT_EQ(Owner({1, 2, port}), qoemu::kNoOwner) << int(port);
  EXPECT_EQ(Owner({1, 3, 2}), qoemu::kNoOwner);
  EXPECT_EQ(Owner({1, 3, 1}), second_.ClientId());
  EXPECT_EQ(std::count(asked_.begin(), asked_.end(), 3071), 0);
  EXPECT_EQ(program_->Data().ClientCount, 2);
  EXPECT_EQ(std::count(asked_.begin(), asked_.end(), 3109), 0);  // another client uses the server
}

// The unlock's reports come late: the close waits for them and still releases exactly this
// client's ports.
TEST_F(CloseE2E, WithDelayedReportsTheCloseAwaitsTheRelease) {
  ASSERT_NO_FATAL_FAILURE(StartHoldingPorts());
  emulator_->SetLockReportDelay({300});  // real ms, within the library's wait
  Answer({});
  frame_.close();
  EXPECT_FALSE(frame_.isVisible());
  EXPECT_EQ(Unlocks(), 1u);
  for (std::uint8_t port = 1; port <= 4; ++port) EXPECT_EQ(Owner({1, 2, port}), qoemu::kNoOwner) << int(port);
  EXPECT_EQ(Owner({1, 3, 1}), second_.ClientId());
  EXPECT_EQ(LockState({1, 2, 1}), 0);  // the late reports came in before the close ended
}

TEST_F(CloseE2E, NoToUnsavedResultsOrToStoppingTheRunKeepsEverything) {
  ASSERT_NO_FATAL_FAILURE(StartHoldingPorts());
  Answer({});
  view::SharedTestData& data = program_->Data();
  data.ResultsUnsaved = 1;
  frame_.close();
  EXPECT_TRUE(frame_.isVisible());
  data.ResultsUnsaved = 0;
  data.TestRunning = 1;
  frame_.close();
  EXPECT_TRUE(frame_.isVisible());
  EXPECT_EQ(data.TestRunning, 1);
  EXPECT_EQ(asked_, (std::vector<int>{3071, 3108}));
  EXPECT_EQ(Unlocks(), 0u);
  EXPECT_EQ(Owner({1, 2, 1}), ProgramClientId());
  data.TestRunning = 0;
}

TEST_F(CloseE2E, YesToStoppingAndToLosingResultsReleasesAndCloses) {
  ASSERT_NO_FATAL_FAILURE(StartHoldingPorts());
  Answer({3071, 3108});
  view::SharedTestData& data = program_->Data();
  data.TestRunning = 1;
  data.ResultsUnsaved = 1;
  frame_.close();
  EXPECT_FALSE(frame_.isVisible());
  EXPECT_EQ(data.TestRunning, 0);
  EXPECT_EQ(asked_.front(), 3108);
  EXPECT_EQ(Unlocks(), 1u);
  EXPECT_EQ(Owner({1, 2, 1}), qoemu::kNoOwner);
  EXPECT_EQ(Owner({1, 3, 1}), second_.ClientId());
}

// The program started the emulator as its local server and is its only client: Yes to closing
// the server sends it SIGTERM, and it ends.
TEST(CloseLocalServer, SoleClientClosesTheServerItStarted) {
  EnsureApplication();
  QTemporaryDir dir;
  const QString server = dir.filePath("qoemu-close-e2e");  // a private copy: no other test's server
  ASSERT_TRUE(QFile::copy(QStringLiteral(QOEMU_PATH), server));
  QFile::setPermissions(server, QFile::permissions(server) | QFile::ExeOwner);
  qo::shell::WriteProgramSetting(shell::kServerPathValue, server);
  const std::uint16_t discovery = FreeUdpPort();
  ::setenv("QO_DISCOVERY_PORTS", std::to_string(discovery).c_str(), 1);
  qo::shell::WriteProgramSetting(view::kServerArgumentsValue,
                                 QString("--chassis %1 --discovery-ports %2 --command-port 0 --receive-port 0 "
                                         "--time-scale 0.1")
                                     .arg(QStringLiteral(QOEMU_CHASSIS_FILE))
                                     .arg(discovery));
  shell::CMainFrame frame;
  auto program = std::make_unique<view::StartupProgram>(frame, kNoDiscoveredServers);
  ModalDriver driver(kConnectLocalhost, true);
  std::vector<int> asked;
  driver.onMessageBox = [&](QMessageBox& box) {
    if (box.text() != resources::LoadString(3109)) {
      box.accept();  // the server's end, announced as it goes
      return true;
    }
    asked.push_back(3109);
    box.button(QMessageBox::Yes)->click();
    return true;
  };
  ASSERT_EQ(program->Start(), view::StartupOutcome::Ready);
  const pid_t pid = program->Server().Process().StartedPid();
  ASSERT_NE(pid, 0);
  frame.close();
  EXPECT_FALSE(frame.isVisible());
  EXPECT_EQ(asked, (std::vector<int>{3109}));
  int status = 0;
  pid_t ended = 0;
  for (int i = 0; i < 500 && ended == 0; ++i) {
    ended = waitpid(pid, &status, WNOHANG);
    if (ended == 0) shell::WaitWithPump(10);
  }
  EXPECT_EQ(ended, pid);
  EXPECT_TRUE(WIFEXITED(status) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM));
  program.reset();
}

}  // namespace
}  // namespace qo::e2e
