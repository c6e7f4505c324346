/*
 * Checks the numbered text table and its lookup in English and Simplified Chinese. The table's
 * entries are compared with a separately kept list of numbers, then sample texts are loaded while
 * the installed language is switched back and forth. The installed language is shared by the whole
 * process, so the fixture restores English after each test.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <set>
#include <string>

#include "qo/resources/language.h"
#include "qo/resources/string_table.h"
#include "test_support.h"

namespace qo::resources {
namespace {

class StringTableTest : public ::testing::Test {
 protected:
  void SetUp() override { qo::shell::testing::EnsureApplication(); }
  void TearDown() override { InstallLanguage(kLanguageEnglish); }
};

TEST_F(StringTableTest, EntriesAreSortedUniqueAndKeyedByTheirOwnNumber) {
  // Starting below zero lets the first entry pass. The strict comparison then proves order and
  // uniqueness together, since a repeated number would not be greater than the one before.
  int previous = -1;
  for (const StringTableEntry& entry : StringTable()) {
    EXPECT_GT(entry.id, previous);
    EXPECT_EQ(std::to_string(entry.id), entry.text.number);
    EXPECT_NE(std::string(entry.text.source), "") << entry.id;
    previous = entry.id;
  }
}

// The numbers the design names for texts (messages, labels, grid headings, list items),
// collected from the design itself, not from the table.
std::set<int> NamedStringIds() {
  std::set<int> named = {100, 104, 57345};
  // Both ends of each range are included. The gaps are deliberate: 3003 lies between the first
  // ranges and must be absent from the table.
  const std::pair<int, int> ranges[] = {{2900, 2903}, {3001, 3002}, {3004, 3015}, {3018, 3047}, {3049, 3075},
                                        {3077, 3109}, {3111, 3128}, {3130, 3139}, {3142, 3154}, {3157, 3181},
                                        {3187, 3254}};
  for (const auto& [first, last] : ranges) {
    for (int id = first; id <= last; ++id) named.insert(id);
  }
  return named;
}

TEST_F(StringTableTest, HoldsExactlyTheNumbersTheDesignNames) {
  const std::set<int> named = NamedStringIds();
  // The first loop finds numbers missing from the table, the second finds extra ones. Either loop
  // alone would let one kind of difference pass.
  for (int id : named) EXPECT_TRUE(HasString(id)) << id;
  for (const StringTableEntry& entry : StringTable()) EXPECT_TRUE(named.count(entry.id) == 1) << entry.id;
  // The DUT MAC lookup's status lines.
  EXPECT_EQ(LoadString(3089), "Getting DUT MAC ...");
  EXPECT_EQ(LoadString(3090), "Done!");
}

TEST_F(StringTableTest, LooksTextsUpInTheInstalledLanguage) {
  struct Case {
    int id;
    const char* english;
    const char* chinese;
  };
  // 3070 shows that a line break survives translation, and 3168 is a text that reads the same in
  // both languages.
  const Case cases[] = {
      {3010, "Reconnect", "重新连接"},
      {3060, "Disconnected", "未连接"},
      {57345, "Ready", "就绪"},
      {3070, "Elapsed\nTime", "已用\n时间"},
      {3168, "10G", "10G"},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadString(c.id), QString::fromUtf8(c.english)) << c.id;
  ASSERT_TRUE(InstallLanguage(kLanguageSimplifiedChinese));
  EXPECT_EQ(InstalledLanguage(), kLanguageSimplifiedChinese);
  for (const Case& c : cases) EXPECT_EQ(LoadString(c.id), QString::fromUtf8(c.chinese)) << c.id;
  // The same English text under two numbers may translate differently.
  EXPECT_EQ(QCoreApplication::translate("CMainFrame", "&File"), QString::fromUtf8("文件(&F)"));
  // Going back to English must remove the Chinese texts again, not just add another layer over
  // them.
  ASSERT_TRUE(InstallLanguage(kLanguageEnglish));
  for (const Case& c : cases) EXPECT_EQ(LoadString(c.id), QString::fromUtf8(c.english)) << c.id;
}

TEST_F(StringTableTest, UnknownNumbersAndLanguagesFallBack) {
  EXPECT_FALSE(HasString(3003));
  EXPECT_TRUE(LoadString(3003).isEmpty());
  // An unknown language is refused and the one in effect stays installed, so the lookup below
  // still answers in English.
  EXPECT_FALSE(InstallLanguage(2));
  EXPECT_EQ(InstalledLanguage(), kLanguageEnglish);
  EXPECT_EQ(LoadString(3015), "Report");
}

}  // namespace
}  // namespace qo::resources
