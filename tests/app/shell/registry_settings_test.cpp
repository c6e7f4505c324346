/*
 * Checks that program settings can be read, written and deleted through registry-style records
 * kept in a QSettings store. A missing, unusable or refused value is reported as the text "-1".
 * The tests go through the functions under test and then look into the store directly, or compare
 * the captured log, to see what was really kept. The fixture gives each test a fresh settings
 * folder, so none depends on values left by another.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "qo/shell/registry_settings.h"
#include "test_support.h"

namespace qo::shell {
namespace {

using testing::CapturedLog;
using testing::PrivateSettings;

class RegistrySettings : public ::testing::Test {
 protected:
  PrivateSettings settings_;
};

TEST_F(RegistrySettings, MissingValueReadsMinusOneAndIsCreatedSo) {
  CapturedLog log;
  EXPECT_EQ(ReadProgramSetting(kLanguageValue), "-1");
  EXPECT_EQ(PrivateSettings::Store()->value(kLanguageValue).toString(), "-1");
  // The failed read comes first and the creation second, so the log shows that the read itself
  // wrote the default.
  EXPECT_EQ(log.Text(), "(RegistryStrKey) Read \"Language\" failed\n(RegistryStrKey) Set Language: -1 success\n");
  // The second read finds the created value.
  EXPECT_EQ(ReadProgramSetting(kLanguageValue), "-1");
}

TEST_F(RegistrySettings, WrittenValuesReadBackWholeWhateverTheirLength) {
  // Commas, semicolons, equals signs and quotes have a meaning in settings files, so they must be
  // escaped on writing. The third folder is 604 characters long, and the last is not ASCII.
  const QString folders[] = {"/home/user/Report/", "/data/a, b; c=d/\"quoted\"/", QString(600, 'r') + "/end",
                             QString::fromUtf8("/报告/")};
  for (const QString& folder : folders) {
    EXPECT_EQ(WriteProgramSetting(kReportFolderValue, folder), folder);
    EXPECT_EQ(ReadProgramSetting(kReportFolderValue), folder);
  }
}

// The first write finds no value and logs Set after a failed read. The second finds /c1 and logs
// Write.
TEST_F(RegistrySettings, WriteLogsSetForANewValueAndWriteForAnExistingOne) {
  CapturedLog log;
  WriteProgramSetting(kConfigFolderValue, "/c1");
  WriteProgramSetting(kConfigFolderValue, "/c2");
  ReadProgramSetting(kConfigFolderValue);
  EXPECT_EQ(log.Text(),
            "(RegistryStrKey) Read \"ConfigFolder\" failed\n"
            "(RegistryStrKey) Set ConfigFolder: /c1 success\n"
            "(RegistryStrKey) Write Success!!! ConfigFolder: /c2\n"
            "(RegistryStrKey) Read Success!!! ConfigFolder: /c2\n");
}

TEST_F(RegistrySettings, EmptyKeyNameOrWrittenTextGivesMinusOneAndTouchesNothing) {
  WriteProgramSetting(kReportFolderValue, "/kept");
  struct Case {
    RegistryMode mode;
    QString key;
    QString name;
    QString text;
  };
  const Case cases[] = {
      {RegistryMode::Write, ProgramKeyPath(), kReportFolderValue, ""},
      {RegistryMode::Read, "", kReportFolderValue, ""},
      {RegistryMode::Write, ProgramKeyPath(), "", "/x"},
      {RegistryMode::Write, "", kReportFolderValue, "/x"},
  };
  for (const Case& c : cases) {
    // The record is both input and output: its text is overwritten with "-1" when the call is
    // refused.
    RegistryRecord record{c.key, c.name, c.text};
    RegistryStrKey(c.mode, record);
    EXPECT_EQ(record.valueText, "-1");
  }
  auto store = PrivateSettings::Store();
  EXPECT_EQ(store->value(kReportFolderValue).toString(), "/kept");
  // Comparing the whole key list also catches a stray entry created by a refused call.
  EXPECT_EQ(store->allKeys(), QStringList{kReportFolderValue});
}

TEST_F(RegistrySettings, AValueThatIsNotOneTextReadsMinusOneAndStaysUnchanged) {
  // A list of two texts cannot be read as one. Unlike a missing value, it must not be replaced by
  // the default.
  PrivateSettings::Store()->setValue(kLanguageValue, QStringList{"1", "2"});
  EXPECT_EQ(ReadProgramSetting(kLanguageValue), "-1");
  EXPECT_EQ(PrivateSettings::Store()->value(kLanguageValue).toStringList(), (QStringList{"1", "2"}));
}

TEST_F(RegistrySettings, SubkeysAreGroupsAndCanBeDeleted) {
  for (int n = 30; n <= 31; ++n) {
    // The number is padded to three digits, so 30 gives the subkey v1.0b030. The backslash of the
    // key path becomes a group separator in the store, as the lookup of v1.0b030/Old shows.
    RegistryRecord record{ProgramKeyPath() + QStringLiteral("\\v1.0b%1").arg(n, 3, 10, QChar('0')), "Old", "x"};
    RegistryStrKey(RegistryMode::Write, record);
    EXPECT_EQ(record.valueText, "x");
  }
  // A value outside the subkeys, there to show that deleting them leaves the rest alone.
  WriteProgramSetting(kLanguageValue, "1");
  EXPECT_EQ(PrivateSettings::Store()->value("v1.0b030/Old").toString(), "x");
  DeleteProgramSubkey("v1.0b030");
  DeleteProgramSubkey("v1.0b031");
  EXPECT_EQ(PrivateSettings::Store()->allKeys(), QStringList{kLanguageValue});
}

}  // namespace
}  // namespace qo::shell
