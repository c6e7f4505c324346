/*
 * Checks the XML text and the saved file that the configuration writer produces from the
 * snapshots. BuildConfigDocument is compared with golden files or searched for single elements,
 * while WriteConfigFile runs in a temporary folder, where the file's content and mode and the
 * folder's entries are examined. Altered snapshots cover an unknown topology, a pair end off the
 * chassis and a wrong mesh count. The umask test changes process-wide state, so it reads the
 * expected value before its watcher thread starts.
 */
#include "qo/testconfig/config_writer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "config_snapshots.h"
#include "test_files.h"

namespace qo::testconfig {
namespace {

using namespace testing;

// Holds a function and not a finished snapshot, so each use builds a fresh one.
struct GoldenCase {
  const char* file;
  ConfigSnapshot (*snapshot)();
};

const GoldenCase kGoldenCases[] = {
    {"one_to_one.xml", &OneToOneTwoPairs},
    {"one_to_many.xml", &OneToMany},
    {"fully_meshed.xml", &FullyMeshed},
};

std::string Golden(const char* file) { return ReadWholeFile(std::string(QO_TESTCONFIG_GOLDEN_DIR) + "/" + file); }

TEST(ConfigWriter, MatchesGoldenFilesByteForByte) {
  for (const GoldenCase& c : kGoldenCases) {
    const std::string golden = Golden(c.file);
    ASSERT_FALSE(golden.empty()) << c.file;
    EXPECT_EQ(BuildConfigDocument(c.snapshot()), golden) << c.file;
  }
}

TEST(ConfigWriter, MatchesGoldenFilesUnderGermanLocale) {
  GermanLocale german;
  if (!german.Active()) GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/install-deps.sh generates it)";
  char probe[16];
  // snprintf takes its decimal mark from the C locale in force. If the probe printed a point, the
  // loop below could pass without testing anything.
  std::snprintf(probe, sizeof probe, "%.1f", 12.5);
  ASSERT_STREQ(probe, "12,5");  // the locale really writes a decimal comma
  TempFolder folder;
  for (const GoldenCase& c : kGoldenCases) {
    const std::string path = folder.File(c.file);
    ASSERT_TRUE(WriteConfigFile(path, c.snapshot()).ok);
    EXPECT_EQ(ReadWholeFile(path), Golden(c.file)) << c.file;
  }
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // Steps on by one character, so overlapping matches count too: "aa" occurs twice in "aaa". The
  // tags searched for here cannot overlap themselves. An empty search text would match at every
  // position, 3 times in "ab".
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ConfigWriter, PortNumberAndPortElementsFollowTheTopology) {
  struct Case {
    ConfigSnapshot snapshot;
    const char* portNumber;
    std::size_t portElements;
  };
  ConfigSnapshot unknown = OneToOneTwoPairs();
  unknown.topology = 7;
  const Case cases[] = {
      {OneToOneTwoPairs(), "<Port_Number>4</Port_Number>", 4}, {OneToMany(), "<Port_Number>4</Port_Number>", 4},
      {ManyToOne(), "<Port_Number>4</Port_Number>", 4},        {Rotate(), "<Port_Number>5</Port_Number>", 5},
      {FullyMeshed(), "<Port_Number>3</Port_Number>", 3},      {unknown, "", 0},
  };
  for (const Case& c : cases) {
    const std::string text = BuildConfigDocument(c.snapshot);
    // An empty portNumber means that the element must be absent. It needs its own branch because
    // find with an empty string succeeds at position 0 in any text.
    if (*c.portNumber != '\0') {
      EXPECT_NE(text.find(c.portNumber), std::string::npos) << c.snapshot.topology;
    } else {
      EXPECT_EQ(text.find("<Port_Number>"), std::string::npos);
    }
    EXPECT_EQ(Occurrences(text, "<Chassis_ID>"), c.portElements) << c.snapshot.topology;
  }
  // Many to One: the common destination comes first.
  const std::string manyToOne = BuildConfigDocument(ManyToOne());
  EXPECT_LT(manyToOne.find("<Cardtype>84</Cardtype>"), manyToOne.find("<Cardtype>55</Cardtype>"));
  // Rotate keeps the groups the user formed.
  const std::string rotate = BuildConfigDocument(Rotate());
  EXPECT_EQ(Occurrences(rotate, "<Group_ID>1</Group_ID>"), 3u);
  EXPECT_EQ(Occurrences(rotate, "<Group_ID>2</Group_ID>"), 2u);
}

TEST(ConfigWriter, PairEndWithoutChassisPortHasNoCardType) {
  ConfigSnapshot s = OneToOneTwoPairs();
  // No card sits in slot 17, so the destination has no card type to write, while the source still
  // gives 53.
  s.relations[1].D_Slot = 17;
  const std::string text = BuildConfigDocument(s);
  EXPECT_NE(text.find("<Pair_1>(1, 2, 2)--&gt;(1, 17, 3)</Pair_1>\r\n<Pair_1_S>53</Pair_1_S>\r\n<Group_ID>"),
            std::string::npos);
  EXPECT_EQ(text.find("<Pair_1_D>"), std::string::npos);
}

TEST(ConfigWriter, FullyMeshedWithDamagedPortCountStaysFinite) {
  ConfigSnapshot s = FullyMeshed();
  s.meshPortCount = 1;
  // Three ports have 3 x 2 = 6 ordered pairs; with the right count of 3 the same snapshot gives
  // three port elements.
  EXPECT_EQ(Occurrences(BuildConfigDocument(s), "<Chassis_ID>"), 6u);
}

TEST(ConfigWriterFile, ReplacesAnExistingFileWhole) {
  TempFolder folder;
  const std::string path = folder.File("config.xml");
  WriteWholeFile(path, std::string(100000, 'x'));
  const SaveResult result = WriteConfigFile(path, OneToMany());
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(ReadWholeFile(path), Golden("one_to_many.xml"));
  // One entry means that no temporary file was left beside the saved one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(ConfigWriterFile, FailedSaveReportsAndLeavesNothingBehind) {
  TempFolder folder;
  const std::string missingFolder = folder.File("no/such/folder/config.xml");
  SaveResult result = WriteConfigFile(missingFolder, OneToMany());
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  EXPECT_NE(SaveFailedMessage(missingFolder, result).find(missingFolder), std::string::npos);

  // A folder in the way of the file: the rename fails, the folder and the old state stay.
  const std::string blocked = folder.File("blocked.xml");
  std::filesystem::create_directory(blocked);
  WriteWholeFile(blocked + "/inside", "keep");
  result = WriteConfigFile(blocked, OneToMany());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(ReadWholeFile(blocked + "/inside"), "keep");
  // Only blocked.xml remains, which also shows that the first save did not create the folder named
  // "no".
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(BenchmarkSettings, StartWithTheDefaultRecordsAndSevenEntriesInEveryCustomList) {
  const BenchmarkSettings settings;
  for (const TestConfig& config : settings.configs) EXPECT_EQ(config, TestConfig{});
  const std::uint16_t sizes[] = {64, 128, 256, 512, 1024, 1280, 1518};
  ASSERT_EQ(settings.customThroughput.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(settings.customThroughput[i].Frame_Size, sizes[i]);
  for (const auto& list : settings.customLoad) {
    ASSERT_EQ(list.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(list[i].Frame_Size, sizes[i]);
  }
}

// The process's umask as the system reports it, read without changing it.
std::string UmaskLine() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // rfind with position 0 tests for a prefix without scanning the rest of the line.
    if (line.rfind("Umask:", 0) == 0) return line;
  }
  return {};
}

TEST(ConfigWriterFile, SavedFileTakesTheUmaskWithoutTheProcessEverLosingIt) {
  const std::string before = UmaskLine();
  if (before.empty()) GTEST_SKIP() << "this system does not report the umask";
  const mode_t mask = ::umask(027);
  TempFolder folder;
  const std::string path = folder.File("config.xml");
  // Another thread watches the umask while saves run: it must never change.
  std::atomic<bool> stop{false};
  std::atomic<int> changes{0};
  // Read after the mask is set and before the thread starts, so the watcher compares against a
  // value that no longer changes. Threads share one umask, so even a short change inside a save
  // can be seen from the watcher.
  const std::string expected = UmaskLine();
  std::thread watcher([&] {
    while (!stop) {
      if (UmaskLine() != expected) ++changes;
    }
  });
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(WriteConfigFile(path, OneToMany()).ok);
  stop = true;
  // The join comes before the counter is read, so a change noticed in the last round is included.
  watcher.join();
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // A new file's usual 0666 less the mask 027 leaves 0640: the group loses write, others lose
  // everything.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(changes.load(), 0);
  ::umask(mask);
}

}  // namespace
}  // namespace qo::testconfig
