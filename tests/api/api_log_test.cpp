/*
 * Checks the log switches, line formats and error list of the process-wide ApiLog. Each fixture
 * test points that one instance at a fresh temporary directory, may write an ini there, and then
 * has the configuration read before it appends. The instance outlives the tests, so switches and
 * error entries can carry over from one to the next.
 */
#include "api_log.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "qoapi.h"

namespace qo::api {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ApiLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/qoapi_log_XXXXXX";
    dir_ = ::mkdtemp(pattern);
    ApiLog::Instance().SetDirectory(dir_.string());
  }
  void TearDown() override { fs::remove_all(dir_); }
  void WriteIni(const std::string& text) { std::ofstream(dir_ / "QoAPILogConfig.ini") << text; }

  fs::path dir_;
};

TEST_F(ApiLogTest, NothingIsLoggedWithoutTheIniAndOldLogsAreDeleted) {
  std::ofstream(dir_ / "qo_api_log.txt") << "old";
  std::ofstream(dir_ / "qo_api_rx_log.txt") << "old";
  ApiLog& log = ApiLog::Instance();
  log.DeleteLogFiles();
  log.ReadLogConfig();
  log.AppendApiLog("line");
  log.AppendTxLog("line");
  EXPECT_FALSE(fs::exists(dir_ / "qo_api_log.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "qo_api_tx_log.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "qo_api_rx_log.txt"));
}

TEST_F(ApiLogTest, SwitchesComeFromTheIniAndOutliveItsRemoval) {
  // SaveTxLog=1 stands under another section and must be ignored, while the spaces around the
  // equals sign must be accepted.
  WriteIni("[Other]\nSaveTxLog=1\n[LogConfig]\nSaveAllLog = 1\nSaveTxLog=0\n");
  ApiLog& log = ApiLog::Instance();
  log.ReadLogConfig();
  log.AppendApiLog("first");
  log.AppendTxLog("tx");
  fs::remove(dir_ / "QoAPILogConfig.ini");
  // Reading again without the ini has to keep the switches already read, so "second" is still
  // logged.
  log.ReadLogConfig();
  log.AppendApiLog("second");
  const std::string text = ReadFile(dir_ / "qo_api_log.txt");
  EXPECT_NE(text.find("] first\n"), std::string::npos);
  EXPECT_NE(text.find("] second\n"), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "qo_api_tx_log.txt"));
}

TEST_F(ApiLogTest, UnwritableDirectoryKeepsLoggingOff) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  WriteIni("[LogConfig]\nSaveAllLog=1\n");
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  ApiLog::Instance().ReadLogConfig();
  EXPECT_FALSE(ApiLog::Instance().ApiLogOn());
  // Write permission has to be back before TearDown, which deletes the ini inside this directory.
  fs::permissions(dir_, fs::perms::owner_all);
}

TEST(ApiLogFormat, TimeStampUsesColonsAndMilliseconds) {
  // The last four values are hour, minute, second and millisecond, zero-padded to 2, 2, 2 and 3
  // digits.
  LocalTime t{2026, 1, 4, 2, 9, 5, 3, 7};
  EXPECT_EQ(ApiLog::FormatLogLine(t, "text"), "[09:05:03:007] text\n");
}

TEST_F(ApiLogTest, SavingTheErrorListTwiceWritesTheSameFreshFile) {
  const fs::path cwd = fs::current_path();
  // DebugLog.txt lands in the working directory, not in the one given to SetDirectory.
  fs::current_path(dir_);
  ApiLog::Instance().AppendDebugErr(53, 0x0004, kNoAckError);
  ApiLog::Instance().AppendDebugErr(0, 0x0010, kCardTypeError);
  ASSERT_EQ(Qo_SYS_SaveDebugErrLog(), 1);
  const std::string first = ReadFile(dir_ / "DebugLog.txt");
  ASSERT_EQ(Qo_SYS_SaveDebugErrLog(), 1);
  EXPECT_EQ(ReadFile(dir_ / "DebugLog.txt"), first);
  EXPECT_EQ(Qo_SYS_SaveAndClearDebugLog(), 1);
  fs::current_path(cwd);
  std::istringstream lines(first);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line.substr(0, 1), "[");
  EXPECT_EQ(line[9], '.');
  // The time stamp fills the first 14 characters, so comparing from there is independent of the
  // clock.
  EXPECT_EQ(line.substr(14), ", CardType = 53, CommandID = 0x0004, No ACK Error");
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line.substr(14), ", CardType = 0, CommandID = 0x0010, CardType Error");
  EXPECT_FALSE(std::getline(lines, line));
  // Both entries are still in the list after the save-and-clear call.
  EXPECT_EQ(ApiLog::Instance().DebugErrEntries().size(), 2u);
}

}  // namespace
}  // namespace qo::api
