/*
 * Runs the close sequence against a fake host and compares the calls it makes, in order, with an
 * expected trace. The host's flags choose the path and its queued answers drive the questions, so
 * each table row is one full run with its own result and trace. A second test works on real files
 * to see which of them a completed close deletes from the report folder.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <string>
#include <vector>

#include "qo/resources/string_table.h"
#include "qo/shell/close_sequence.h"
#include "test_support.h"

namespace qo::shell {
namespace {

// Records the sequence as the user and the server would see it; answers questions in turn.
class FakeCloseHost final : public CloseHost {
 public:
  bool TestRunning() const override { return running; }
  void StopTest() override { trace.push_back("stop"); }
  bool ResultsUnsaved() const override { return unsaved; }
  bool DemoMode() const override { return demo; }
  int ClientCount() const override { return clients; }
  bool RemoteServer() const override { return remote; }
  bool ServerTerminated() const override { return terminated; }
  QString ReportPath() const override { return reportPath; }
  std::uint32_t QueryClientCount() override {
    trace.push_back("query");
    return 0x101;
  }
  int TerminateProcess() override {
    trace.push_back("terminate");
    return 1;
  }
  void ReleasePorts() override { trace.push_back("release"); }
  void SetStatusText(const QString& text) override { trace.push_back("status " + text.toStdString()); }
  bool Ask(const QString& text, const QString&) override {
    // A question is recognised by comparing its text with the loaded strings. Text that matches
    // none of the three leaves no "ask" entry but still uses up an answer.
    for (int id : {3071, 3108, 3109}) {
      if (text == resources::LoadString(id)) trace.push_back("ask " + std::to_string(id));
    }
    // A question with no queued answer gets No, so a row with too few answers takes the No path
    // and shows up as a wrong trace or result.
    const bool yes = answers.empty() ? false : answers.front();
    if (!answers.empty()) answers.pop_front();
    return yes;
  }
  void CloseLocalServer() override { trace.push_back("close server"); }
  // Returns at once and leaves no trace entry, so the pauses cost no time and are not checked.
  void Wait(double) override {}

  bool running = false, unsaved = false, demo = false, remote = false, terminated = false;
  int clients = 1;
  QString reportPath = "/nonexistent/";
  std::deque<bool> answers;
  std::vector<std::string> trace;
};

struct CloseCase {
  const char* name;
  std::function<void(FakeCloseHost&)> setup;
  std::deque<bool> answers;
  // The expected result of the sequence. No to 3108 or 3071 keeps the program open, while No to
  // 3109 only leaves the server running and the close still succeeds.
  bool closes;
  std::vector<std::string> trace;
};

TEST(CloseSequence, QuestionsReleaseAndServerClose) {
  testing::EnsureApplication();
  const std::string T = "status Terminating...";
  // Ports are released only after the unsaved question is answered Yes, and the process is
  // terminated after that unless the server is already gone. Question 3109 comes up only for the
  // sole client of a local server that has not terminated. In demo mode the trace ends before the
  // release.
  const CloseCase cases[] = {
      {"no results, sole client of a local server", [](FakeCloseHost&) {}, {true}, true,
       {"query", "release", T, "ask 3109", "close server"}},
      {"3109 No", [](FakeCloseHost&) {}, {false}, true, {"query", "release", T, "ask 3109"}},
      {"another client", [](FakeCloseHost& h) { h.clients = 2; }, {}, true, {"query", "release", T}},
      {"remote server", [](FakeCloseHost& h) { h.remote = true; }, {}, true, {"query", "release", T}},
      {"running, No", [](FakeCloseHost& h) { h.running = true; }, {false}, false, {"ask 3108"}},
      {"running, Yes", [](FakeCloseHost& h) { h.running = true; h.clients = 2; }, {true}, true,
       {"ask 3108", "stop", "query", "release", T}},
      {"unsaved, No", [](FakeCloseHost& h) { h.unsaved = true; }, {false}, false, {"query", "ask 3071"}},
      {"unsaved, Yes", [](FakeCloseHost& h) { h.unsaved = true; }, {true, true}, true,
       {"query", "ask 3071", "release", T, "terminate", "ask 3109", "close server"}},
      {"unsaved, remote", [](FakeCloseHost& h) { h.unsaved = true; h.remote = true; }, {true}, true,
       {"query", "ask 3071", "release", T, "terminate"}},
      {"unsaved, server gone", [](FakeCloseHost& h) { h.unsaved = true; h.terminated = true; }, {true}, true,
       {"query", "ask 3071", "release", T}},
      {"demo", [](FakeCloseHost& h) { h.demo = true; }, {}, true, {"query"}},
      {"demo, unsaved", [](FakeCloseHost& h) { h.demo = true; h.unsaved = true; }, {true}, true,
       {"query", "ask 3071"}},
  };
  for (const CloseCase& c : cases) {
    FakeCloseHost host;
    c.setup(host);
    host.answers = c.answers;
    EXPECT_EQ(RunCloseSequence(host), c.closes) << c.name;
    EXPECT_EQ(host.trace, c.trace) << c.name;
  }
}

TEST(CloseSequence, RemovesTheChartPicturesOnly) {
  testing::EnsureApplication();
  QTemporaryDir dir;
  const QString folder = dir.path() + "/";
  // The program's report folder has no trailing separator.
  for (const QString& reportPath : {folder, dir.path()}) {
    SCOPED_TRACE(reportPath.toStdString());
    // The files are created again for each form of the path, because the run before has deleted
    // the pictures.
    for (const char* name : {"throughput_test.jpg", "latency_test.jpg", "packetloss_test.jpg", "backtoback_test.jpg",
                             "report.pdf"}) {
      QFile file(folder + name);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    FakeCloseHost host;
    host.reportPath = reportPath;
    // With a second client question 3109 is not asked, so the run completes without a queued
    // answer.
    host.clients = 2;
    EXPECT_TRUE(RunCloseSequence(host));
    // Two of the four pictures stand for the rest, and the surviving PDF shows that the folder is
    // not simply emptied.
    EXPECT_FALSE(QFile::exists(folder + "latency_test.jpg"));
    EXPECT_FALSE(QFile::exists(folder + "backtoback_test.jpg"));
    EXPECT_TRUE(QFile::exists(folder + "report.pdf"));
  }
}

}  // namespace
}  // namespace qo::shell
