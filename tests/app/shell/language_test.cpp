/*
 * Checks how the main frame chooses its language at start-up, switches it while running and
 * remembers the choice. The stored setting drives the start, so the tests write it before they
 * build a frame or call the loader. A switch is made by triggering a language command, after which
 * the texts, the installed language and the stored value are read back. The installed language is
 * shared by the whole process and has to be put back after each test.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <optional>

#include "qo/resources/language.h"
#include "qo/resources/string_table.h"
#include "qo/shell/commands.h"
#include "qo/shell/main_frame.h"
#include "qo/shell/registry_settings.h"
#include "test_support.h"

namespace qo::shell {
namespace {

class LanguageTest : public ::testing::Test {
 protected:
  // A language installed by one test would outlive its frame and change the texts the next test
  // reads, so English is restored even after a failed assertion.
  void TearDown() override { resources::InstallLanguage(resources::kLanguageEnglish); }
  // Declared ahead of the settings because members are initialised in this order, so the
  // application exists first.
  QApplication& app_ = testing::EnsureApplication<QApplication>();
  testing::PrivateSettings settings_;
};

// A stored 0, 1 or 2 wins over the locale; anything else counts as no choice, and then only zh_CN
// gives 1. An absent value is afterwards stored as "-1", which the "-1" row shows is again read as
// no choice. An unusable value such as "x" is left as it was.
TEST_F(LanguageTest, StoredNumberElseTheSystemLocaleChooses) {
  struct Case {
    std::optional<const char*> stored;  // nullopt: no value
    const char* locale;
    int expected;
  };
  const Case cases[] = {
      {std::nullopt, "zh_CN", 1}, {std::nullopt, "zh_TW", 0}, {std::nullopt, "zh_HK", 0}, {std::nullopt, "en_US", 0},
      {"0", "zh_CN", 0},          {"0", "zh_TW", 0},          {"0", "zh_HK", 0},          {"0", "en_US", 0},
      {"1", "zh_CN", 1},          {"1", "zh_TW", 1},          {"1", "zh_HK", 1},          {"1", "en_US", 1},
      {"2", "zh_CN", 2},          {"2", "zh_TW", 2},          {"2", "zh_HK", 2},          {"2", "en_US", 2},
      // Not a number: as if nothing were stored.
      {"x", "zh_CN", 1},          {"x", "zh_TW", 0},          {"x", "zh_HK", 0},          {"x", "en_US", 0},
      {"-1", "zh_CN", 1},         {"3", "zh_CN", 1},          {"3", "en_US", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored.value_or("(absent)")) + " " + c.locale);
    auto store = testing::PrivateSettings::Store();
    // Clears what the previous row left, or a row without a value would see the old one.
    store->remove(kLanguageValue);
    if (c.stored) store->setValue(kLanguageValue, QString::fromLatin1(*c.stored));
    store->sync();
    EXPECT_EQ(CMainFrame::LoadLanguage(QLocale(QString::fromLatin1(c.locale))), c.expected);
    store->sync();
    EXPECT_EQ(store->value(kLanguageValue).toString(), QString::fromLatin1(c.stored.value_or("-1")));
  }
}

// The groups tried sit on both edges of the removed span: b030 and b039 go, while their neighbours
// b029 and b040 stay.
TEST_F(LanguageTest, OldVersionGroupsGoAndOthersStay) {
  {
    auto store = testing::PrivateSettings::Store();
    for (const char* group : {"v1.0b030", "v1.0b035", "v1.0b039", "v1.0b029", "v1.0b040"}) {
      store->setValue(QString::fromLatin1(group) + "/Language", "1");
    }
  }
  CMainFrame::LoadLanguage(QLocale(QLocale::English));
  auto store = testing::PrivateSettings::Store();
  QStringList groups = store->childGroups();
  // Sorted so that the comparison does not depend on the order in which the store lists its
  // groups.
  groups.sort();
  EXPECT_EQ(groups, (QStringList{"v1.0b029", "v1.0b040"}));
}

// The loader hands back a stored 2 unchanged, but the frame turns it into index 0, so its menus
// are English and the English entry is checked.
TEST_F(LanguageTest, TheFrameStartsInTheStoredLanguageAndTakesJapaneseAsEnglish) {
  struct Case {
    const char* stored;
    int index;
    const char* fileMenu;
  };
  const Case cases[] = {{"1", 1, "文件(&F)"}, {"2", 0, "&File"}, {"0", 0, "&File"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Must come before the frame is built, because its constructor already applies the stored
    // language.
    WriteProgramSetting(kLanguageValue, c.stored);
    CMainFrame frame;
    EXPECT_EQ(frame.LanguageIndex(), c.index);
    EXPECT_EQ(frame.menuBar()->actions().at(0)->text(), QString::fromUtf8(c.fileMenu));
    EXPECT_EQ(frame.CommandAction(cmd::kLanguageChinese)->isChecked(), c.index == 1);
    EXPECT_EQ(frame.CommandAction(cmd::kLanguageEnglish)->isChecked(), c.index == 0);
  }
}

// Fixes the order within a switch: the new language is installed first, then the view's callback
// runs while the frame still reports a change in progress, and that report has ended when the
// trigger returns.
TEST_F(LanguageTest, ASwitchRetextsTheFrameRunsTheViewsPartAndStoresTheChoice) {
  WriteProgramSetting(kLanguageValue, "0");
  CMainFrame frame;
  int viewParts = 0;
  // Starts at a value that is no language index, so a callback that never ran cannot pass for one
  // that saw English.
  int languageSeenByView = -1;
  frame.SetLanguageHooks({[&] {
                            ++viewParts;
                            languageSeenByView = resources::InstalledLanguage();
                            EXPECT_TRUE(frame.LanguageChanging());
                          },
                          [] { return true; }});
  const QString englishOpen = frame.CommandAction(cmd::kFileOpen)->text();

  frame.CommandAction(cmd::kLanguageChinese)->trigger();
  EXPECT_EQ(viewParts, 1);
  EXPECT_EQ(languageSeenByView, 1);
  EXPECT_FALSE(frame.LanguageChanging());
  EXPECT_EQ(ReadProgramSetting(kLanguageValue), "1");
  EXPECT_EQ(frame.PaneText(CMainFrame::kPaneMessage), QString::fromUtf8("就绪"));
  EXPECT_EQ(frame.CommandAction(cmd::kReconnect)->iconText(), QString::fromUtf8("重新连接"));
  EXPECT_NE(frame.CommandAction(cmd::kFileOpen)->text(), englishOpen);
  // Open and Save are menu entries and tool bar buttons: each place keeps its own text.
  EXPECT_EQ(frame.CommandAction(cmd::kFileOpen)->iconText(), resources::LoadString(3011));

  // Chosen again once started: nothing happens.
  frame.CommandAction(cmd::kLanguageChinese)->trigger();
  // The count still stands at 1, so choosing the current language did not run the view's callback,
  // and the entry kept its check mark.
  EXPECT_EQ(viewParts, 1);
  EXPECT_TRUE(frame.CommandAction(cmd::kLanguageChinese)->isChecked());

  frame.CommandAction(cmd::kLanguageEnglish)->trigger();
  EXPECT_EQ(viewParts, 2);
  EXPECT_EQ(frame.CommandAction(cmd::kFileOpen)->text(), englishOpen);
  EXPECT_EQ(frame.PaneText(CMainFrame::kPaneMessage), "Ready");
  EXPECT_EQ(ReadProgramSetting(kLanguageValue), "0");
}

// The standard buttons of a message box in the language in force: at start-up in the stored
// language, then after each switch.
TEST_F(LanguageTest, TheStandardDialogButtonsFollowTheLanguage) {
  const QString qtFile = resources::QtTranslationFile(resources::kLanguageSimplifiedChinese);
  // Without this file the buttons could not turn Chinese, so the test stops here with a hint
  // instead of failing later on the texts.
  ASSERT_TRUE(QFile::exists(qtFile)) << qtFile.toStdString()
                                     << " is missing: scripts/install-deps.sh installs it (qt6-translations-l10n)";
  // Builds a new box on each call so that its buttons take their texts from the language then in
  // force. The box is never shown, and the texts are listed in a fixed order that does not depend
  // on how the platform arranges the buttons.
  const auto buttonTexts = [] {
    QMessageBox box(QMessageBox::Question, "title", "text", QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok |
                                                                QMessageBox::Cancel);
    QStringList texts;
    for (auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel}) {
      texts << box.button(button)->text();
    }
    return texts.join(" | ").toStdString();
  };
  const std::string english = buttonTexts();
  ASSERT_EQ(english, "&Yes | &No | OK | Cancel");

  WriteProgramSetting(kLanguageValue, "1");
  CMainFrame frame;
  // The callbacks do nothing here, as only the texts of Qt's own buttons matter.
  frame.SetLanguageHooks({[] {}, [] { return true; }});
  const std::string chinese = buttonTexts();
  EXPECT_EQ(chinese, "是(&Y) | 否(&N) | 确定 | 取消");

  frame.CommandAction(cmd::kLanguageEnglish)->trigger();
  // Equality with the first reading shows that nothing of the Chinese translation is left behind
  // after switching back.
  EXPECT_EQ(buttonTexts(), english);
  frame.CommandAction(cmd::kLanguageChinese)->trigger();
  EXPECT_EQ(buttonTexts(), chinese);
}

}  // namespace
}  // namespace qo::shell
