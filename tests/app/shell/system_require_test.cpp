/*
 * Checks the dialog that lists the minimum versions for each module. Most checks read the grid's
 * model instead of the drawn widget: cell texts, colours and alignment are fetched by column first
 * and row second. A second test builds the dialog under Chinese to separate the translated texts
 * from the fixed module names.
 */
#include "qo/shell/system_require_dlg.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>

#include "grid/grid_ctrl.h"
#include "qo/resources/language.h"
#include "test_support.h"

namespace qo::shell {
namespace {

TEST(SystemRequireTest, GridShowsElevenModuleRowsWithTheirMinimumVersions) {
  testing::EnsureApplication<QApplication>();
  CSystemRequire dialog;
  const GridModel& grid = dialog.Grid().Model();
  ASSERT_EQ(grid.GetNumberCols(), 4);
  // One heading row and eleven module rows.
  ASSERT_EQ(grid.GetNumberRows(), 12);
  EXPECT_EQ(grid.QuickGetText(0, 0), "Module Name");
  EXPECT_EQ(grid.QuickGetText(3, 0), "PROM");
  const QStringList names = {"Vz-Kd227", "Vz-Kd247", "Vz-Kd267", "Vz-Kd497", "Vz-Kd487", "Vz-Kd427",
                             "Vz-Kd467", "Vz-Kd667", "Vz-Kd667-5", "Vz-Kd617", "Vz-Kd665"};
  // Row 0 is the heading, so row 1 holds names[0] and row 11 holds names[10].
  for (int row = 1; row <= 11; ++row) EXPECT_EQ(grid.QuickGetText(0, row), names[row - 1]) << row;
  // Vz-Kd227 (66) and Vz-Kd665 (147).
  EXPECT_EQ(grid.QuickGetText(1, 1), "v3.1b034");
  EXPECT_EQ(grid.QuickGetText(2, 1), "v1.7b003");
  EXPECT_EQ(grid.QuickGetText(3, 1), "v1.6b001");
  EXPECT_EQ(grid.QuickGetText(1, 11), "v2.2b024");
  EXPECT_EQ(grid.QuickGetText(2, 11), "v1.1b124");
  EXPECT_EQ(grid.QuickGetText(3, 11), "v1.6b042");
  EXPECT_EQ(grid.QuickGetText(2, 9), "v0.9b030");  // Vz-Kd667-5 (84)
  // Colours and alignment; no heading cells besides row 0.
  EXPECT_EQ(grid.GetCell(2, 0).background, QColor(230, 120, 150));
  EXPECT_EQ(grid.GetCell(0, 5).background, QColor(180, 200, 230));
  // The background is optional: an empty one means that the cell sets no colour of its own.
  EXPECT_FALSE(grid.GetCell(1, 5).background.has_value());
  for (int row = 0; row < 12; ++row) {
    for (int column = 0; column < 4; ++column) EXPECT_EQ(grid.GetCell(column, row).alignment, kAlignCenter | kAlignVCenter);
  }
  // The headings are ordinary cells in row 0, so Qt's own header bars have to stay hidden.
  EXPECT_TRUE(dialog.Grid().horizontalHeader()->isHidden());
  EXPECT_TRUE(dialog.Grid().verticalHeader()->isHidden());
}

TEST(SystemRequireTest, TextsFollowTheLanguage) {
  testing::EnsureApplication<QApplication>();
  ASSERT_TRUE(resources::InstallLanguage(resources::kLanguageSimplifiedChinese));
  {
    // The dialog is created after the language is installed and destroyed by the inner scope
    // before English returns.
    CSystemRequire dialog;
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("系统要求"));
    EXPECT_EQ(dialog.Grid().Model().QuickGetText(0, 1), "Vz-Kd227");
    bool platformLine = false;
    // One label mentioning the platform is enough, whichever position it has in the dialog.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) platformLine |= label->text().contains("Linux");
    EXPECT_TRUE(platformLine);
  }
  // There is no fixture here, so the test itself restores the language for those that follow.
  resources::InstallLanguage(resources::kLanguageEnglish);
}

}  // namespace
}  // namespace qo::shell
