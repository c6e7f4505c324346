/*
 * Builds the about dialog once per interface language and checks its version text, its notice of
 * exactly two lines, and a title that is the English one only in English.
 */
#include "qo/shell/about_dlg.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "qo/resources/language.h"
#include "test_support.h"

namespace qo::shell {
namespace {

TEST(AboutDlgTest, ShowsTheVersionAndATwoLineNoticeInEitherLanguage) {
  testing::EnsureApplication<QApplication>();
  for (int language : {resources::kLanguageEnglish, resources::kLanguageSimplifiedChinese}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(resources::InstallLanguage(language));
    CAboutDlg dialog;
    EXPECT_EQ(dialog.VersionLabel()->text(), "QoApps-2544-Kd v1.3v004");
    EXPECT_EQ(dialog.NoticeLabel()->text().count('\n'), 1);
    EXPECT_EQ(dialog.windowTitle() == "About QoApps-2544-Kd", language == resources::kLanguageEnglish);
  }
  // The installed language outlasts the dialog, so English is put back for tests that run later.
  resources::InstallLanguage(resources::kLanguageEnglish);
}

}  // namespace
}  // namespace qo::shell
