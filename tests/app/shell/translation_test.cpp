/*
 * Checks that the Chinese translation is complete, both in what the program loads and in the
 * translation source file. The first test compares each table text before and after switching the
 * language. The second searches the file for marks of unfinished work. Texts listed as codes or
 * units have to stay identical, while the others must contain Chinese characters.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <set>

#include "qo/resources/language.h"
#include "qo/resources/string_table.h"
#include "test_support.h"

namespace qo::resources {
namespace {

// Codes and units: the same in every language.
const std::set<int> kSameInEveryLanguage = {3047, 3120, 3121, 3149, 3164, 3168, 3169, 3170, 3171, 3172,
                                            3173, 3189, 3191, 3195, 3196, 3197, 3202, 3203, 3205, 3211,
                                            3213, 3247, 3248, 3249, 3250, 3251, 3252, 3253, 3254};

// Tests for the basic block of CJK ideographs. One such character is enough: 文 is U+6587 and
// counts, while "10G" has none.
bool HasChinese(const QString& text) {
  for (QChar c : text) {
    if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
  }
  return false;
}

class TranslationTest : public ::testing::Test {
 protected:
  void SetUp() override { qo::shell::testing::EnsureApplication(); }
  void TearDown() override { InstallLanguage(kLanguageEnglish); }
};

TEST_F(TranslationTest, EveryStringTableIdHasAChineseText) {
  // The English texts are collected first, because LoadString answers in whichever language is
  // installed.
  std::vector<std::pair<int, QString>> english;
  for (const StringTableEntry& entry : StringTable()) english.emplace_back(entry.id, LoadString(entry.id));
  ASSERT_TRUE(InstallLanguage(kLanguageSimplifiedChinese));
  for (const auto& [id, source] : english) {
    const QString text = LoadString(id);
    EXPECT_FALSE(text.trimmed().isEmpty()) << id;
    // A listed code must match its English text exactly, so translating it by mistake fails as
    // well.
    if (kSameInEveryLanguage.count(id) == 1) {
      EXPECT_EQ(text, source) << id;
    } else {
      EXPECT_TRUE(HasChinese(text)) << id << " " << text.toStdString();
    }
  }
}

TEST_F(TranslationTest, TheTranslationFileHasNoUnfinishedOrEmptyEntry) {
  QFile file(QStringLiteral(QO_TS_FILE));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString ts = QString::fromUtf8(file.readAll());
  EXPECT_FALSE(ts.contains("type=\"unfinished\""));
  EXPECT_FALSE(ts.contains("type=\"vanished\""));
  EXPECT_FALSE(ts.contains("type=\"obsolete\""));
  EXPECT_FALSE(ts.contains("<translation></translation>"));
  EXPECT_FALSE(ts.contains("<translation/>"));
  const qsizetype messages = ts.count("<message>");
  // Only tags without attributes are counted. A message whose translation carries a type mark, or
  // is missing, makes the two counts differ.
  EXPECT_EQ(ts.count("<translation>"), messages);
  // A lower bound, so that an almost empty file cannot pass with matching counts.
  EXPECT_GT(messages, 300);
}

}  // namespace
}  // namespace qo::resources
