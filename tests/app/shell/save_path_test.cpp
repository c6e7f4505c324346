/*
 * Checks where reports and configurations are saved and how the dialog changes those folders. A
 * chosen folder is stored as its path and the default as "-1", which is turned back into a real
 * folder when read. The dialog edits its own copy of both folders and writes to the settings when
 * Apply is clicked. Tests compare the folder in effect with the raw stored text, because the two
 * differ for a default.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "qo/shell/registry_settings.h"
#include "qo/shell/save_path.h"
#include "qo/shell/set_save_path_dlg.h"
#include "test_support.h"

namespace qo::shell {
namespace {

using testing::CapturedLog;
using testing::PrivateSettings;

// Reads the raw stored text and bypasses the folder functions, so that a "-1" stays visible.
QString Stored(const char* name) { return PrivateSettings::Store()->value(name).toString(); }

class SavePath : public ::testing::Test {
 protected:
  // The dialog is a widget and needs a QApplication, not just the core application.
  SavePath() { testing::EnsureApplication<QApplication>(); }
  PrivateSettings settings_;
};

TEST_F(SavePath, DefaultFoldersLieBesideTheProgramOrInTheUserDataFolder) {
  const QString program = GetExePath();
  // The default folders are built by appending "/Report" or "/Config", so a trailing slash here
  // would double it.
  EXPECT_FALSE(program.endsWith('/'));
  EXPECT_EQ(DefaultSaveFolder(kReportFolderValue), program + "/Report");
  EXPECT_EQ(DefaultSaveFolder(kConfigFolderValue), program + "/Config");
  // Nothing stored: the folders in effect are the defaults.
  EXPECT_EQ(ReportFolder(), program + "/Report");
  EXPECT_EQ(ConfigFolder(), program + "/Config");
  // A program folder that cannot be written to (here: one that does not exist).
  const QString elsewhere = DefaultSaveFolder(kReportFolderValue, "/nonexistent/qo/bin");
  // The fallback must be a user data folder, and no part of the unwritable program folder may
  // remain in it.
  EXPECT_TRUE(elsewhere.endsWith("/Korvane/QoApps-2544-Kd/Report")) << elsewhere.toStdString();
  EXPECT_FALSE(elsewhere.startsWith("/nonexistent"));
  // Language is a real setting but not a folder, so it has no default folder.
  EXPECT_TRUE(DefaultSaveFolder("Language").isEmpty());
}

TEST_F(SavePath, ChosenFoldersAreStoredAndTheDefaultIsStoredAsMinusOne) {
  SetReportFolder("/data/reports");
  EXPECT_EQ(Stored(kReportFolderValue), "/data/reports");
  EXPECT_EQ(ReportFolder(), "/data/reports");
  // The added slash must not make the default look like a chosen folder, so "-1" is stored and not
  // the path.
  SetReportFolder(DefaultSaveFolder(kReportFolderValue) + "/");
  EXPECT_EQ(Stored(kReportFolderValue), "-1");
  // An empty folder means the default as well.
  SetConfigFolder("");
  EXPECT_EQ(Stored(kConfigFolderValue), "-1");
  EXPECT_EQ(ConfigFolder(), DefaultSaveFolder(kConfigFolderValue));
}

TEST_F(SavePath, NullOrUnknownTypesAreLoggedAndChangeNothing) {
  struct Case {
    const char* type;
    const char* log;
  };
  const Case cases[] = {
      {nullptr, "(CSetSavePath::RegSetSavePath) strType is NULL!\n(CSetSavePath::RegGetSavePath) strType is NULL!\n"},
      {"Language",
       "(CSetSavePath::RegSetSavePath) strType is wrong value (Language)\n"
       "(CSetSavePath::RegGetSavePath) strType is wrong value (Language)\n"},
  };
  for (const Case& c : cases) {
    CapturedLog log;
    // The set call runs before the get call, which fixes the order of the two expected log lines.
    RegSetSavePath(c.type, "/x");
    EXPECT_TRUE(RegGetSavePath(c.type).isEmpty());
    EXPECT_EQ(log.Text(), c.log);
  }
  // The wrong type names an existing setting, so a missing check would have overwritten the
  // language with "/x".
  EXPECT_FALSE(PrivateSettings::Store()->contains("Language"));
}

TEST_F(SavePath, WithNothingStoredTheDialogShowsBothDefaultsLocked) {
  CSetSavePath dialog(nullptr, ReportFolder(), ConfigFolder());
  for (QCheckBox* box : {dialog.ReportDefaultBox(), dialog.ConfigDefaultBox()}) EXPECT_TRUE(box->isChecked());
  for (QPushButton* browse : {dialog.ReportBrowseButton(), dialog.ConfigBrowseButton()}) EXPECT_FALSE(browse->isEnabled());
  for (QLineEdit* edit : {dialog.ReportEdit(), dialog.ConfigEdit()}) {
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(edit->isReadOnly());
    // The disabled palette is checked because a locked field would otherwise turn grey in many
    // styles.
    EXPECT_EQ(edit->palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::white));
  }
  EXPECT_EQ(dialog.ReportEdit()->text(), GetExePath() + "/Report");
  EXPECT_EQ(dialog.ConfigEdit()->text(), GetExePath() + "/Config");
}

TEST_F(SavePath, ApplyStoresAPickedFolderThenTheDefaultAgainAndNeverCreatesFolders) {
  QTemporaryDir root;
  const QString picked = QDir(root.path()).filePath("picked");
  int browsed = 0;
  // Stands in for the folder picker and counts its calls. It returns a trailing slash, which the
  // dialog is expected to strip before showing the folder.
  auto browser = [&](QWidget*, const QString&) {
    ++browsed;
    return picked + "/";
  };
  {
    CSetSavePath dialog(nullptr, ReportFolder(), ConfigFolder(), browser);
    // Clearing the default box unlocks the field and the browse button, which has to happen before
    // the click below can reach the picker.
    dialog.ReportDefaultBox()->setChecked(false);
    EXPECT_TRUE(dialog.ReportBrowseButton()->isEnabled());
    EXPECT_TRUE(dialog.ReportEdit()->isEnabled());
    dialog.ReportBrowseButton()->click();
    EXPECT_EQ(dialog.ReportEdit()->text(), picked);
    dialog.ApplyButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ReportFolder(), picked);
  }
  EXPECT_EQ(browsed, 1);
  EXPECT_EQ(Stored(kReportFolderValue), picked);
  // Apply stores both folders. The configuration box was left checked, so "-1" is written for it.
  EXPECT_EQ(Stored(kConfigFolderValue), "-1");
  EXPECT_FALSE(QDir(picked).exists());
  {
    // A chosen folder opens unlocked, showing the view's folder.
    CSetSavePath dialog(nullptr, picked, ConfigFolder(), browser);
    EXPECT_FALSE(dialog.ReportDefaultBox()->isChecked());
    EXPECT_EQ(dialog.ReportEdit()->text(), picked);
    // Checking the box puts the default into the field at once, but the stored value changes only
    // with Apply.
    dialog.ReportDefaultBox()->setChecked(true);
    EXPECT_EQ(dialog.ReportEdit()->text(), DefaultSaveFolder(kReportFolderValue));
    dialog.ApplyButton()->click();
  }
  EXPECT_EQ(Stored(kReportFolderValue), "-1");
}

TEST_F(SavePath, CancellingTheBrowserOrTheDialogChangesNothing) {
  SetReportFolder("/kept");
  // An empty result means that the picker was cancelled, and the field must keep its text.
  CSetSavePath dialog(nullptr, "/kept", ConfigFolder(), [](QWidget*, const QString&) { return QString(); });
  dialog.ReportBrowseButton()->click();
  EXPECT_EQ(dialog.ReportEdit()->text(), "/kept");
  dialog.ReportDefaultBox()->setChecked(true);
  // The checked default box is discarded with the dialog, so the stored folder survives.
  dialog.reject();
  EXPECT_EQ(Stored(kReportFolderValue), "/kept");
}

}  // namespace
}  // namespace qo::shell
