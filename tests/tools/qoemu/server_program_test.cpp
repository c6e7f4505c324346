// The qoemu program: help, serving a chassis file, and the orderly end on a signal.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "raw_client.h"

namespace qoemu::test {
namespace {

namespace wire = qo::wire;

// The program running with its standard output on a pipe.
class ServerProcess {
 public:
  // Starts the program and keeps the read end of its output. If the pipe or the spawn fails, pid_
  // is -1 and Running() is false, so each test asserts Running() before it goes on.
  explicit ServerProcess(std::vector<std::string> args) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both pipe ends are close-on-exec, so the child keeps just the copy that dup2 puts on its
    // standard output. With the write end also closed here after the spawn, the program's exit
    // reaches FirstLine() and All() as end of file.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    // posix_spawn takes pointers to writable characters, so argv points into program and args,
    // which must both stay alive until the call returns.
    std::string program = QOEMU_PROGRAM;
    std::vector<char*> argv{program.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, QOEMU_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
  }
  // A failed ASSERT can leave a test with the program still running, so it is killed and reaped
  // here. After a test's own Wait() pid_ is -1 and just the pipe is left to close.
  ~ServerProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
    if (out_ >= 0) ::close(out_);
  }

  bool Running() const { return pid_ > 0; }
  void Signal(int sig) { ::kill(pid_, sig); }
  // The exit status, or -1 when it did not exit normally.
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Marks the child as reaped, so the destructor does not signal or wait for a pid that the
    // system may have given to another process.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Everything the program wrote until the first line feed (or its end).
  std::string FirstLine() {
    std::string line;
    char c = 0;
    // kWaitMs limits the wait for each single byte, not for the whole line. A timeout or the end
    // of the output also ends the loop and returns what has arrived so far, possibly nothing.
    pollfd p{out_, POLLIN, 0};
    while (::poll(&p, 1, static_cast<int>(kWaitMs)) > 0 && ::read(out_, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
  }
  // Blocks until the program closes its output, so it suits runs that end by themselves.
  std::string All() {
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(out_, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

TEST(ServerProgram, HelpExplainsTheOptions) {
  ServerProcess server({"--help"});
  ASSERT_TRUE(server.Running());
  // The output is drained before Wait(). The other way round, a text larger than the pipe's buffer
  // would block the program and Wait() would not return.
  const std::string text = server.All();
  EXPECT_EQ(server.Wait(), 0);
  for (const char* option : {"--chassis", "--bind", "--command-port", "--receive-port", "--discovery-ports", "--time-scale",
                             "--capacity", "--buffer", "--latency", "--jitter", "--loss", "--pcap"}) {
    EXPECT_NE(text.find(option), std::string::npos) << option;
  }
}

TEST(ServerProgram, BadOptionEndsWithAnError) {
  ServerProcess server({"--command-port", "x"});
  ASSERT_TRUE(server.Running());
  EXPECT_EQ(server.Wait(), 2);
}

// A device the program refuses, or a capture file it cannot write: it ends before serving.
TEST(ServerProgram, RefusedDeviceOrCaptureFileEndsWithAnError) {
  // The first list names its type so that the element type can be deduced; the plain braces after
  // it then convert to it.
  for (std::vector<std::string> args : {std::vector<std::string>{"--capacity", "150"},
                                        {"--loss", "-1"},
                                        {"--chassis", QOEMU_EXAMPLE_CHASSIS, "--buffer", "-5"},
                                        {"--pcap", "/nonexistent/dir/run.pcap"}}) {
    // args is a copy, so the shared options can be appended to it. args[0] remains the option
    // under test and names the case in a failure.
    args.insert(args.end(), {"--command-port", "0", "--receive-port", "0", "--discovery-ports", ""});
    ServerProcess server(args);
    ASSERT_TRUE(server.Running());
    EXPECT_EQ(server.FirstLine(), "") << args[0];  // never served
    // An empty first line could also come from a timeout, so the exit status is what shows that
    // the program gave up by itself.
    EXPECT_EQ(server.Wait(), 2) << args[0];
  }
}

class EndOnSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndOnSignal, ServesTheChassisFileAndEndsCleanly) {
  // Port 0 asks for any free port, so runs do not collide. The ports really in use are read back
  // from the program's first line.
  ServerProcess server({"--chassis", QOEMU_EXAMPLE_CHASSIS, "--command-port", "0", "--receive-port", "0",
                        "--discovery-ports", "0", "--time-scale", "0.01"});
  ASSERT_TRUE(server.Running());
  unsigned commandPort = 0, receivePort = 0, discoveryPort = 0;
  const std::string line = server.FirstLine();
  ASSERT_EQ(std::sscanf(line.c_str(), "qoemu: command port %u, receive port %u, discovery %u", &commandPort,
                        &receivePort, &discoveryPort),
            3)
      << line;
  RawClient client;
  ASSERT_TRUE(client.Connect(static_cast<std::uint16_t>(commandPort), static_cast<std::uint16_t>(receivePort)));
  ASSERT_FALSE(client.Table().empty());
  EXPECT_EQ(client.Table()[0].card_type, 49);

  server.Signal(GetParam());
  // The client must first get the report and then see the connection close, so the checks stand in
  // that order.
  EXPECT_TRUE(client.receive.WaitForCommand(wire::msg::kServerTerminated));
  EXPECT_TRUE(client.receive.WaitClosed());
  // A program killed by the signal's default action would make Wait() return -1; 0 needs a normal
  // exit.
  EXPECT_EQ(server.Wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndOnSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& testInfo) { return testInfo.param == SIGTERM ? "Sigterm" : "Sigint"; });

TEST(ServerProgram, ClientsTerminateRequestEndsTheProgram) {
  ServerProcess server({"--command-port", "0", "--receive-port", "0", "--discovery-ports", ""});
  ASSERT_TRUE(server.Running());
  unsigned commandPort = 0, receivePort = 0;
  const std::string line = server.FirstLine();
  ASSERT_EQ(std::sscanf(line.c_str(), "qoemu: command port %u, receive port %u", &commandPort, &receivePort), 2);
  RawClient client;
  ASSERT_TRUE(client.Connect(static_cast<std::uint16_t>(commandPort), static_cast<std::uint16_t>(receivePort)));
  const auto terminate = wire::BuildSystemRequest(wire::msg::kTerminateServer, 1);
  ASSERT_TRUE(client.command.Send(terminate.data(), terminate.size()));
  // No signal is sent here: the client's request alone has to bring the report and the normal
  // exit.
  EXPECT_TRUE(client.receive.WaitForCommand(wire::msg::kServerTerminated));
  EXPECT_EQ(server.Wait(), 0);
}

}  // namespace
}  // namespace qoemu::test
