// The view's dialogs and fixed pages on their own, offscreen: the port value fill dialogs, the
// DUT information dialog, the module information grid's layout and the two panels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <set>

#include "qo/model/card_types.h"
#include "qo/resources/artwork.h"
#include "qo/resources/language.h"
#include "qo/resources/string_table.h"
#include "view/demo_messages.h"
#include "view/qt/cell_fill_dlgs.h"
#include "view/qt/dut_info_dlg.h"
#include "view/qt/info_panels.h"
#include "view/qt/module_info_dlg.h"
#include "view/startup/module_reports.h"

namespace qo::view {
namespace {

// Qt allows one application object per process, and it has to exist before the first widget.
// QApplication keeps references to argc and argv, so these are static, and the object itself is
// not deleted.
QApplication& App() {
  static int argc = 1;
  static char name[] = "view_dialogs_test";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}

// Here the remapped flag comes before the selected flag, so Port(2, 2, 0, 1) is selected and
// Port(3, 1, 1, 0) is remapped.
model::PortInfo_T Port(int slot, int port, int remapped, int selected) {
  model::PortInfo_T p;
  p.Chassis_ID = 1;
  p.Board_ID = static_cast<std::uint8_t>(slot);
  p.Port_ID = static_cast<std::uint8_t>(port);
  p.RemapTarget = static_cast<std::uint8_t>(remapped);
  p.SelectedForTest = static_cast<std::uint8_t>(selected);
  return p;
}

// ---------------------------------------------------------------- fill dialogs

class FillDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    // Index 0 is neither remapped nor selected; 1 selected; 2 remapped; 3 selected.
    data_.Port_Info = {Port(2, 1, 0, 0), Port(2, 2, 0, 1), Port(3, 1, 1, 0), Port(5, 1, 0, 1)};
  }
  static QStringList Items(const QTreeWidget& tree) {
    QStringList items;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) items << tree.topLevelItem(i)->text(0);
    return items;
  }
  // Clicks at the item's check box, or at the end of its label.
  static void Click(QTreeWidget& tree, int item, bool onCheckBox) {
    // The rectangle is in viewport coordinates and needs a laid-out tree, so the dialog must be
    // shown before the first click.
    const QRect itemRect = tree.visualItemRect(tree.topLevelItem(item));
    QStyleOptionViewItem option;
    option.initFrom(&tree);
    option.rect = itemRect;
    // The style reserves room for a check box only when this feature is set; without it the box
    // rectangle would not mark the real one.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = tree.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &tree);
    // The label click lands 5 pixels inside the right edge of the item, well away from the check
    // box.
    const QPoint at = onCheckBox ? box.center() : QPoint(itemRect.right() - 5, itemRect.center().y());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
  }
  SharedTestData data_;
};

TEST_F(FillDialogTest, ListsRemappedOrSelectedPortsAllChosenAndEveryPortInDemo) {
  {
    CCellSelportDlg dialog(data_);
    EXPECT_EQ(Items(*dialog.Tree()), (QStringList{"(1, 2, 2)", "(1, 3, 1)", "(1, 5, 1)"}));
    // The chosen ports are indices into Port_Info, not rows of the list. Record 0 is not listed,
    // so row 0 stands for index 1.
    EXPECT_EQ(dialog.ChosenPorts(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(dialog.ChosenCount(), 3);
  }
  // The flag is set before the next dialog is built. In the demo mode the filter on remapped and
  // selected ports falls away, and record 0 is listed too.
  data_.DemoMode = 1;
  CCellIncreaseDlg dialog(kFillIPv4, data_);
  EXPECT_EQ(Items(*dialog.Tree()).size(), 4);
  EXPECT_EQ(dialog.ChosenPorts(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(FillDialogTest, ClearAllSelectAllAndCheckBoxClicksRebuildTheChoice) {
  CCellDecreaseDlg dialog(kFillMac, data_);
  dialog.show();
  QTreeWidget& tree = *dialog.Tree();
  dialog.ClearAllButton()->click();
  EXPECT_TRUE(dialog.ChosenPorts().empty());
  EXPECT_EQ(dialog.ChosenCount(), 0);

  Click(tree, 1, false);  // the label: nothing changes
  EXPECT_TRUE(dialog.ChosenPorts().empty());
  // Rows 2 and 0 stand for indices 3 and 1. They are clicked in reverse so that the result shows
  // the list order is kept.
  Click(tree, 2, true);
  Click(tree, 0, true);
  EXPECT_EQ(dialog.ChosenPorts(), (std::vector<int>{1, 3}));  // in list order, not click order
  // A second click on the same box takes the port out again, leaving index 3 alone.
  Click(tree, 0, true);
  EXPECT_EQ(dialog.ChosenPorts(), (std::vector<int>{3}));
  EXPECT_EQ(dialog.ChosenCount(), 1);

  dialog.SelectAllButton()->click();
  EXPECT_EQ(dialog.ChosenPorts(), (std::vector<int>{1, 2, 3}));
}

TEST_F(FillDialogTest, StartAndStepTextsByKindAreLimitedInLength) {
  struct Case {
    int kind;
    const char* minimum;
    const char* maximum;
    const char* step;
    int limit;
  };
  // The limits match the longest text of each kind: 12 hex digits for a MAC, 15 characters for
  // IPv4, and 39 for IPv6, which is 8 groups of 4 digits and 7 colons.
  const Case cases[] = {
      {kFillMac, "06D4B1000101", "06D4B1000F0F", "000000000001", 12},
      {kFillIPv4, "192.168.1.1", "192.168.1.254", "0.0.0.1", 15},
      {kFillIPv6, "FE80:0000:0000:0000:0000:0000:C0A8:0101", "FE80:0000:0000:0000:0000:0000:C0A8:FFFF",
       "0000:0000:0000:0000:0000:0000:0000:0001", 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CCellIncreaseDlg increase(c.kind, data_);
    CCellDecreaseDlg decrease(c.kind, data_);
    // The increasing fill starts from the lowest value and the decreasing one from the highest;
    // the starting texts are the only difference checked between them.
    EXPECT_EQ(increase.StartText(), c.minimum);
    EXPECT_EQ(decrease.StartText(), c.maximum);
    EXPECT_EQ(increase.StepText(), c.step);
    for (QLineEdit* edit : {increase.StartEdit(), increase.StepEdit(), decrease.StartEdit()}) {
      edit->clear();
      // Fifty characters are more than any of the limits, so the length left in the field is the
      // limit itself.
      QTest::keyClicks(edit, QString(50, QLatin1Char('1')));
      EXPECT_EQ(edit->text().size(), c.limit);
    }
  }
}

TEST(FillPortText, ItemTextsNameTheirFirstRecordAndUnknownOnesGiveZero) {
  // Records 1 and 2 have the same chassis, slot and port, so the search for "(1, 3, 4)" shows that
  // the first match wins.
  const std::vector<model::PortInfo_T> ports = {Port(2, 1, 0, 0), Port(3, 4, 0, 0), Port(3, 4, 1, 1)};
  struct Case {
    const char* text;
    int index;
  };
  // Blanks after the commas are optional. A result of 0 is ambiguous: "(1, 2, 1)" really is record
  // 0, while an unknown port, a missing part or an unreadable number gives 0 as well.
  const Case cases[] = {{"(1, 3, 4)", 1}, {"(1,3,4)", 1}, {"(1, 2, 1)", 0}, {"(2, 3, 4)", 0},
                        {"(1, 3)", 0},    {"", 0},         {"(x, 3, 4)", 0}};
  for (const Case& c : cases) EXPECT_EQ(PortIndexOfItemText(ports, c.text), c.index) << c.text;
  EXPECT_EQ(PortItemText(ports[1]), "(1, 3, 4)");
}

// ---------------------------------------------------------------- DUT information

class DutInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    dialog_.testerName = "Tester A";
    dialog_.dutName = "Switch 7";
    dialog_.mainDescription = "Core switch";
    // An empty note is among the texts so that the round trip through the grid is checked for an
    // empty cell too.
    dialog_.note1 = "";
    dialog_.note2 = "Second note";
  }
  // Runs the dialog; once it is up, `act` runs, then the key goes to the grid.
  int RunWithKey(Qt::Key key, const std::function<void()>& act = {}) {
    // exec() blocks until the dialog closes, so the key press is queued first and runs from the
    // dialog's own event loop. Without it the test would not return.
    QTimer::singleShot(0, &dialog_, [this, key, act] {
      if (act) act();
      // The key goes to the grid's viewport, not to the dialog, so the grid has to let Enter and
      // Escape take effect on the dialog.
      QTest::keyClick(dialog_.Grid().viewport(), key);
    });
    return dialog_.exec();
  }
  QStringList Texts() const {
    return {dialog_.testerName, dialog_.dutName, dialog_.mainDescription, dialog_.note1, dialog_.note2};
  }
  // Declared before the dialog on purpose of order: members are constructed before SetUp runs, and
  // a widget needs the application object to exist already.
  QApplication& app_ = App();
  CDlgDUTInfo dialog_;
};

TEST_F(DutInfoTest, EnterWithoutEditsReturnsTheCallersTexts) {
  const QStringList before = Texts();
  EXPECT_EQ(RunWithKey(Qt::Key_Return), QDialog::Accepted);
  EXPECT_EQ(Texts(), before);
  // Column -1 holds the side headings, and row 2 belongs to the main description.
  EXPECT_EQ(dialog_.Grid().Model().QuickGetText(-1, 2), "Main Description :");
}

TEST_F(DutInfoTest, EnterTakesAnEditAndEscapeKeepsTheCallersTexts) {
  // The rows follow the order of Texts(), so row 3 is the first note. The edit goes into the
  // grid's model and reaches the field only when the dialog is accepted.
  EXPECT_EQ(RunWithKey(Qt::Key_Enter, [this] { dialog_.Grid().Model().QuickSetText(0, 3, "new note"); }),
            QDialog::Accepted);
  EXPECT_EQ(dialog_.note1, "new note");

  CDlgDUTInfo other;
  other.dutName = "kept";
  QTimer::singleShot(0, &other, [&other] {
    // The edit changes only the grid, so rejecting the dialog leaves `dutName` as the caller set
    // it.
    other.Grid().Model().QuickSetText(0, 1, "changed");
    QTest::keyClick(other.Grid().viewport(), Qt::Key_Escape);
  });
  EXPECT_EQ(other.exec(), QDialog::Rejected);
  EXPECT_EQ(other.dutName, "kept");
}

TEST_F(DutInfoTest, ATextCellClickEditsAndASideHeadingClickDoesNot) {
  dialog_.show();
  CDUTInfoGrid& grid = dialog_.Grid();
  // Clicks 5 pixels into the heading of row 1. The missing line editor afterwards shows that
  // headings do not start an edit.
  QTest::mouseClick(grid.verticalHeader()->viewport(), Qt::LeftButton, {},
                    QPoint(5, grid.verticalHeader()->sectionViewportPosition(1) + 5));
  EXPECT_EQ(grid.findChild<QLineEdit*>(), nullptr);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(0, 1).center());
  // The editor is open on the clicked cell; its text counts on OK.
  auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
  // The next line uses the pointer, so the test has to stop here if no editor was opened.
  ASSERT_NE(editor, nullptr);
  editor->setText("typed");
  // The editor is still open and no key has confirmed its text, so accept() must take the pending
  // edit over before it reads the cells.
  dialog_.accept();
  EXPECT_EQ(dialog_.dutName, "typed");
}

// ---------------------------------------------------------------- module information grid

TEST(ModuleGridLayoutTest, ChassisTypesGiveTheirRowsAndNames) {
  App();
  // One row of expectations per chassis type. The controller sits in row 17 on the first two types
  // and in row 0 on the others, and the grey range and the banding differ with it.
  struct Case {
    int type;
    int boardRow;             // the controller's name row
    const char* boardName;
    const char* chassisName;
    int firstGreyRow, lastGreyRow;
    int bandRow, plainRow;    // a banded and a plain slot row
    bool lite;
  };
  const Case cases[] = {
      {kVz5S6G, 17, "Vz-5S6G", "Vz-5333iBB", 0, 0, 2, 1, false},
      {kVz5S6GL, 17, "Vz-5S6GL", "Vz-5333iBB", 0, 0, 2, 1, true},
      {kVz5S73, 0, "Vz-5S73", "Vz-233iBB", 8, 17, 1, 2, false},
      {kVz5S73L, 0, "Vz-5S73L", "Vz-233iBB", 8, 17, 1, 2, true},
      {kVz9S9GS, 0, "Vz-9S9GS", "Vz-433BB", 8, 17, 1, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    shell::GridModel grid;
    const ModuleGridLayout layout = LayOutModuleGrid(grid, c.type, {});
    EXPECT_TRUE(layout.laidOut);
    EXPECT_EQ(layout.lite, c.lite);
    EXPECT_EQ(grid.GetNumberCols(), 10);
    EXPECT_EQ(grid.GetNumberRows(), 19);
    EXPECT_EQ(grid.QuickGetText(kColModuleName, c.boardRow), c.boardName);
    // The controller's cell carries a picture only on the lite types, so the expected null state
    // is the opposite of `lite`.
    EXPECT_EQ(grid.GetCell(kColModuleName, c.boardRow).picture.isNull(), !c.lite);
    EXPECT_EQ(grid.QuickGetText(kColModuleName, kChassisRow), c.chassisName);
    for (int row = c.firstGreyRow; row <= c.lastGreyRow; ++row) {
      // Column 5 stands in for the whole row when the background is checked.
      EXPECT_EQ(grid.GetCell(5, row).background, QColor(230, 230, 230)) << row;
      EXPECT_EQ(grid.QuickGetText(kColModuleName, row), "n/a") << row;
    }
    EXPECT_EQ(grid.GetCell(5, c.bandRow).background, QColor(208, 230, 250));
    EXPECT_FALSE(grid.GetCell(5, c.plainRow).background.has_value());
    EXPECT_EQ(grid.GetCell(3, kChassisRow).background, QColor(255, 200, 255));
  }
  shell::GridModel untouched;
  untouched.SetNumberCols(2);
  // Type 7 has no layout, so the grid must come back unchanged: still 2 columns and no rows, even
  // though a port was passed in.
  EXPECT_FALSE(LayOutModuleGrid(untouched, 7, {Port(5, 1, 0, 0)}).laidOut);
  EXPECT_EQ(untouched.GetNumberCols(), 2);
  EXPECT_EQ(untouched.GetNumberRows(), 0);
}

TEST(ModuleGridLayoutTest, LockStatesNamesAndIcons) {
  App();
  // Port 1 of slots 5, 7 and 9 fills rows 4, 6 and 8. Slot 18 is present only with its port 3, and
  // row 17 keeps "n/a" as its lock state.
  std::vector<model::PortInfo_T> ports = {Port(5, 1, 0, 0), Port(5, 2, 0, 0), Port(7, 1, 0, 0), Port(18, 3, 0, 0),
                                          Port(9, 1, 0, 0)};
  ports[0].PortLocked = 1;
  ports[0].isvalidver = 1;
  ports[0].Cardtype = 40;
  ports[2].isvalidver = 0;  // versions too old: red icon
  ports[4].isvalidver = 0;
  ports[4].Cardtype = 50;  // a lite model: the "L" icon instead
  ports[1].PortLocked = 1;  // port 2 writes no lock state
  shell::GridModel grid;
  const ModuleGridLayout layout = LayOutModuleGrid(grid, kVz5S6G, ports);
  // The chassis type is not a lite one here; the flag comes from card type 50 in slot 9.
  EXPECT_TRUE(layout.lite);
  EXPECT_EQ(grid.QuickGetText(7, 4), "Lock");
  EXPECT_EQ(grid.QuickGetText(7, 6), "Unlock");
  EXPECT_EQ(grid.QuickGetText(7, 17), "n/a");
  EXPECT_EQ(grid.QuickGetText(kColModuleName, 4), QString::fromUtf8(model::GetModuleDisplayName(40)));
  EXPECT_TRUE(grid.GetCell(kColModuleName, 4).picture.isNull());
  EXPECT_EQ(grid.GetCell(kColModuleName, 6).picture, resources::UpgradeIcon().toImage());
  // This module has both an outdated version and a lite card type, and the lite icon takes
  // precedence over the upgrade icon.
  EXPECT_EQ(grid.GetCell(kColModuleName, 8).picture, resources::LiteIcon().toImage());
  EXPECT_EQ(grid.GetCell(kColModuleName, 6).textColor, QColor(Qt::black));

  // Without a lite model on a chassis of kind 0 the "L" legend is not needed.
  ports.pop_back();
  EXPECT_FALSE(LayOutModuleGrid(grid, kVz5S6G, ports).lite);
}

TEST(ModuleGridLayoutTest, UpgradeAndLiteIconsAreRedWithAWhiteArrowAndBlueWithAWhiteL) {
  App();
  const QImage upgrade = resources::UpgradeIcon().toImage();
  const QImage lite = resources::LiteIcon().toImage();
  ASSERT_EQ(upgrade.size(), QSize(16, 16));
  ASSERT_EQ(lite.size(), QSize(16, 16));
  // Ranges are used for the coloured areas, so the shade may change a little; the white strokes
  // are compared exactly.
  const auto reddish = [](QColor c) { return c.red() > 150 && c.green() < 120 && c.blue() < 120; };
  const auto bluish = [](QColor c) { return c.blue() > 90 && c.red() < 80; };
  EXPECT_TRUE(reddish(upgrade.pixelColor(3, 8)));          // the disc
  EXPECT_EQ(upgrade.pixelColor(8, 10), QColor(Qt::white));  // the arrow's shaft
  // An alpha of 0 in the corner means that the cell's background shows through round the disc.
  EXPECT_EQ(upgrade.pixelColor(0, 0).alpha(), 0);          // round, on transparent ground
  EXPECT_TRUE(bluish(lite.pixelColor(12, 4)));              // the tile
  EXPECT_EQ(lite.pixelColor(6, 6), QColor(Qt::white));      // the L's stem
  EXPECT_EQ(lite.pixelColor(10, 12), QColor(Qt::white));    // and its foot
}

TEST(ModuleGridLayoutTest, LiteModelsAreTheDesignsCardTypes) {
  const std::set<int> lite = {50, 51, 57, 58, 59, 100, 101, 102, 103};
  // Every type from 0 to 399 is tried, so a wrong range such as 50 to 59 fails at 52 and not only
  // at a listed value.
  for (int type = 0; type < 400; ++type) EXPECT_EQ(IsLiteModel(static_cast<std::uint16_t>(type)), lite.count(type) == 1) << type;
}

TEST(ModuleGridLayoutTest, DemoReportsShareOneBuffer) {
  const auto reports = DemoVersionReports();
  ASSERT_EQ(reports.size(), 3u);
  // Joins two bytes with the high one first; 0x05 and 0x00 give 0x0500. The caller must keep `at`
  // + 1 inside the report.
  const auto word = [](const std::vector<std::uint8_t>& m, std::size_t at) { return m[at] << 8 | m[at + 1]; };
  for (const auto& m : reports) {
    ASSERT_EQ(m.size(), 1782u);
    // The three reports are made in one buffer, so bytes set for the first stay in the later ones
    // unless they are overwritten.
    EXPECT_EQ(word(m, 0), 0x0500);  // kept from the first
    EXPECT_EQ(word(m, 26), 1);
    EXPECT_EQ(word(m, 46), 1);
    // 0x7F is 127, the chassis number of the demo ports.
    EXPECT_EQ(m[20], 0x7F);
    EXPECT_EQ(m[23], 1);
  }
  // The reports come in the order of slots 18, 12 and 5, so the management board is first.
  EXPECT_EQ(reports[0][22], 18);
  EXPECT_EQ(reports[1][22], 12);
  EXPECT_EQ(reports[2][22], 5);
  EXPECT_EQ(word(reports[0], 38), 11);
  EXPECT_EQ(word(reports[1], 38), 0);
  EXPECT_EQ(word(reports[2], 40), 24);
  EXPECT_EQ(reports[0][75], 0);
  EXPECT_EQ(reports[1][75], 0x22);
  EXPECT_EQ(reports[2][74], 0x55);
}

TEST(ModuleInfoDialogTest, LegendLinesReprobeAndDemoReports) {
  App();
  struct Case {
    int type;
    std::uint8_t demo;
    std::uint8_t probeDone;
    bool lite;
    bool liteLine;
    int reprobes;
    int reports;
  };
  // A new probe is asked for when an earlier one is done and the demo mode is off. The demo mode
  // sends three reports instead, and an unfinished probe causes neither.
  const Case cases[] = {
      {kVz5S6G, 0, 1, false, false, 1, 0}, {kVz5S6GL, 0, 0, true, true, 0, 0}, {kVz9S9GS, 1, 1, false, false, 0, 3},
      {7, 0, 1, false, true, 0, 0},  // outside 0 to 4: nothing is laid out, probed or hidden
  };
  int frameHeightWithLite = 0;
  int frameHeightWithout = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SharedTestData data;
    data.ChassisType = c.type;
    data.DemoMode = c.demo;
    data.ModuleProbeDone = c.probeDone;
    data.TestPhase = 0;
    CSystemInfoDlg panel(data);
    // The dialog borrows the panel's module grid, so the grids must be built before the dialog is
    // created.
    panel.BuildGrids();
    int reprobes = 0;
    std::vector<std::size_t> lengths;
    // The first callback stands for the report handler and keeps only each length; the second
    // counts the requests for a new probe.
    CModuleInfo dialog(
        data, panel, [&](const std::uint8_t*, std::size_t length) { lengths.push_back(length); },
        [&] { ++reprobes; });
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.LiteShown(), c.lite);
    // For type 7 the lite line stays visible although LiteShown() is false, because nothing is
    // hidden when no layout is made.
    EXPECT_EQ(dialog.LiteLine()->isVisible(), c.liteLine);
    EXPECT_TRUE(dialog.UpgradeLine()->isVisible());
    EXPECT_EQ(reprobes, c.reprobes);
    // The parentheses build `reports` copies of 1782; braces would make a list of two numbers.
    EXPECT_EQ(lengths, std::vector<std::size_t>(static_cast<std::size_t>(c.reports), 1782));
    EXPECT_EQ(panel.ModuleGrid().isVisible(), c.type != 7);
    // The conditional picks the variable to assign to. Type 7 is left out, since its legend keeps
    // both lines without being lite.
    if (c.type != 7) (c.lite ? frameHeightWithLite : frameHeightWithout) = dialog.Legend()->height();
    dialog.accept();
    // Closing the dialog gives the grid back to its panel. If it stayed a child of the dialog, it
    // would be deleted with the dialog while the panel still refers to it.
    EXPECT_EQ(panel.ModuleGrid().parentWidget(), &panel);
  }
  // The frame shrinks round the one line left.
  EXPECT_LT(frameHeightWithout, frameHeightWithLite);
}

// ---------------------------------------------------------------- panels

TEST(PanelsTest, WelcomePicturesMoveOnlyOnceTheStartUpHasCompleted) {
  App();
  SharedTestData data;
  CSloganDlg panel(data);
  panel.show();
  panel.resize(800, 600);
  // The first resize happens before the start-up flag is set, so both pictures have to stay at
  // their starting points.
  EXPECT_EQ(panel.MarkPosition(), CSloganDlg::kMarkStart);
  EXPECT_EQ(panel.TitlePosition(), CSloganDlg::kTitleStart);
  data.StartupComplete = 1;
  // The size must differ from the earlier one, because an unchanged size brings no resize event
  // and the pictures would not move.
  panel.resize(900, 640);
  // At 900 by 640 the mark goes to (740, 600), a fixed distance from the lower right corner, and
  // the title to (225, 260), measured from the centre.
  EXPECT_EQ(panel.MarkPosition(), QPoint(900 - 160, 640 - 40));
  EXPECT_EQ(panel.TitlePosition(), QPoint(450 - 225, 320 - 60));
  EXPECT_EQ(panel.Slogan()->geometry().center().x(), panel.rect().center().x());
  EXPECT_EQ(panel.Slogan()->text(), resources::LoadString(3067));
}

TEST(PanelsTest, SystemHeadingsFollowTheLanguageWhileTheValuesStay) {
  App();
  SharedTestData data;
  CSystemInfoDlg panel(data);
  panel.BuildGrids();
  panel.SystemText().SetText(0, kSysModel, "QoStreams-233i(Vz-5S73)");
  auto& system = panel.SystemGrid().Model();
  EXPECT_EQ(system.QuickGetText(-1, kSysModel), "Model");
  // Later checks compare with strings of the new language, so the test stops if it cannot be
  // installed.
  ASSERT_TRUE(resources::InstallLanguage(resources::kLanguageSimplifiedChinese));
  // Installing a language does not change texts already in the grids; the headings are written
  // again by this call.
  panel.ReText();
  EXPECT_EQ(system.QuickGetText(-1, kSysModel), resources::LoadString(3146));
  EXPECT_NE(system.QuickGetText(-1, kSysModel), "Model");
  EXPECT_EQ(panel.Heading()->text(), resources::LoadString(3043));
  // The model name was written as a value, not loaded as a heading, so the language change must
  // leave it alone.
  EXPECT_EQ(system.QuickGetText(0, kSysModel), "QoStreams-233i(Vz-5S73)");
  EXPECT_EQ(panel.ModuleGrid().Model().QuickGetText(0, 0), resources::LoadString(3145) + " 1");
  // The language is shared by the whole process, so it is set back for the tests that run
  // afterwards.
  resources::InstallLanguage(resources::kLanguageEnglish);
}

}  // namespace
}  // namespace qo::view
