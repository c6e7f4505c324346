/*
 * Checks the log stream through a captured console: what the writing functions return and emit
 * while it is open or closed, where long text is cut, and whether lines from several threads stay
 * whole. A CapturedLog opens the stream for its own scope, so the closed state is tested before
 * one is created. The last test covers the two time stamp formats.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "qo/shell/debug_log.h"
#include "qo/shell/time_stamp.h"
#include "test_support.h"

namespace qo::shell {
namespace {

using testing::CapturedLog;

TEST(DebugLog, ClosedConsoleWritesNothingAndReturnsZero) {
  ASSERT_FALSE(LogStream().IsLogging());
  EXPECT_EQ(LogPrintf("value %d\n", 7), 0);
  EXPECT_EQ(LogWrite("text", "", true), 0);
  EXPECT_EQ(LogWriteTime("text", true), 0);
  // Text straight to the stream while closed is dropped, not kept for later.
  g_LogStream << "OSversion: 1.2.3\n" << std::flush;
  CapturedLog log;
  EXPECT_EQ(LogPrintf("value %d\n", 7), 1);
  EXPECT_EQ(log.Text(), "value 7\n");
}

TEST(DebugLog, OpenConsoleReceivesEveryForm) {
  CapturedLog log;
  EXPECT_EQ(LogPrintf("%s = %u\n", "Qo_SYS_Init", 1U), 1);
  EXPECT_EQ(LogWrite("body", "pre:", true), 1);
  EXPECT_EQ(LogWrite("same line", "", false), 1);
  // The write before this had no line end, so text sent straight to the stream continues the same
  // line.
  g_LogStream << " OSversion: " << 6 << "." << 1 << "\n";
  EXPECT_EQ(log.Text(), "Qo_SYS_Init = 1\npre:body\nsame line OSversion: 6.1\n");
}

TEST(DebugLog, LogWriteNullOrEmptyWritesOnlyALineEnd) {
  struct Case {
    const char* text;
    const char* prefix;
    bool lineEnd;
  };
  // A null pointer or an empty text gives a single line end whatever the flag says. In the second
  // row even the text "x" is dropped, because its prefix is null.
  const Case cases[] = {{nullptr, "", false}, {"x", nullptr, false}, {"", "", false}, {nullptr, nullptr, true}};
  for (const Case& c : cases) {
    CapturedLog log;
    EXPECT_EQ(LogWrite(c.text, c.prefix, c.lineEnd), 1);
    EXPECT_EQ(log.Text(), "\n");
  }
}

TEST(DebugLog, LongFormattedTextIsCutTo1023Characters) {
  CapturedLog log;
  const std::string line(2000, 'x');
  EXPECT_EQ(LogPrintf("%s\n", line.c_str()), 1);
  // The newline stood at position 2001 and is cut off with the rest, so the logged text has no
  // line end.
  EXPECT_EQ(log.Text(), std::string(1023, 'x'));
}

TEST(DebugLog, CutNeverSplitsAMultiByteCharacter) {
  CapturedLog log;
  // 1022 ASCII characters then a three-byte character: the cut would fall inside it.
  const std::string line = std::string(1022, 'a') + "\xe4\xb8\xad" + "tail";
  LogPrintf("%s", line.c_str());
  // One byte of the character would still fit within 1023, but the character is dropped whole and
  // 1022 bytes remain.
  EXPECT_EQ(log.Text(), std::string(1022, 'a'));
}

TEST(DebugLog, LogWriteTimeStampsAndFlushesOnLineEnd) {
  CapturedLog log;
  LogWriteTime("Qo_SYS_QueryNumOfClient = 1", true);
  // Null text still writes the stamp and the space after it. Without a line end it does not flush,
  // which is why one flush is counted for the two calls.
  LogWriteTime(nullptr, false);
  EXPECT_TRUE(std::regex_match(log.Text(), std::regex(R"(\(\d{4} \d{6}\) Qo_SYS_QueryNumOfClient = 1\n\(\d{4} \d{6}\) )")))
      << log.Text();
  EXPECT_EQ(log.Flushes(), 1);
}

TEST(DebugLog, OpeningOrClosingTwiceHasNoFurtherEffect) {
  int created = 0;
  // Counts the consoles made, so a second open that built another one would be noticed.
  LogStream().SetConsoleFactory([&created] {
    ++created;
    return std::make_unique<CapturedLog::Sink>(std::make_shared<CapturedLog::Shared>());
  });
  LogStream().OpenConsole();
  LogStream().OpenConsole();
  EXPECT_EQ(created, 1);
  EXPECT_TRUE(LogStream().IsLogging());
  LogStream().CloseConsole();
  LogStream().CloseConsole();
  EXPECT_FALSE(LogStream().IsLogging());
  EXPECT_EQ(LogPrintf("x"), 0);
}

TEST(DebugLog, LinesFromManyThreadsAreNeverTorn) {
  constexpr int kThreads = 8;
  constexpr int kLines = 1000;
  CapturedLog log;
  {
    // Leaving this scope joins the threads, so the captured text is complete when it is read.
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([t] {
        for (int i = 0; i < kLines; ++i) {
          // Both branches give the same line shape, but this one passes the prefix and the text
          // separately. The pieces and the line end must therefore go out as one unit, or another
          // thread's text could land between them.
          if (i % 2 == 0) LogPrintf("thread %d line %d end\n", t, i);
          else LogWrite((" line " + std::to_string(i) + " end").c_str(), ("thread " + std::to_string(t)).c_str(), true);
        }
      });
    }
  }
  std::istringstream lines(log.Text());
  std::string line;
  std::vector<int> next(kThreads, 0);
  int count = 0;
  const std::regex shape(R"(thread (\d) line (\d+) end)");
  while (std::getline(lines, line)) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, shape)) << line;
    const int t = std::stoi(match[1]);
    // Lines of different threads may mix, but the numbers of each thread must run 0, 1, 2 without
    // a gap.
    EXPECT_EQ(std::stoi(match[2]), next[t]++) << "thread " << t << " out of order";
    ++count;
  }
  EXPECT_EQ(count, kThreads * kLines);
}

TEST(TimeStamp, FormatsOfBothModes) {
  std::tm when{};
  when.tm_year = 126;
  when.tm_mon = 2;  // March
  when.tm_mday = 7;
  when.tm_hour = 4;
  when.tm_min = 5;
  when.tm_sec = 9;
  // Mode 1 gives the time with milliseconds padded to three digits, 42 as 042. Mode 0 gives month,
  // day and time and leaves the milliseconds out.
  EXPECT_EQ(FormatTimeStamp(1, when, 42), "04:05:09.042");
  EXPECT_EQ(FormatTimeStamp(0, when, 42), "(0307 040509)");
  EXPECT_TRUE(std::regex_match(GetTimeStampText(1), std::regex(R"(\d{2}:\d{2}:\d{2}\.\d{3})")));
  EXPECT_TRUE(std::regex_match(GetTimeStampText(0), std::regex(R"(\(\d{4} \d{6}\))")));
}

}  // namespace
}  // namespace qo::shell
