// Drives each cell type of the grid kit through the widget, offscreen.
#include "grid/grid_ctrl.h"

#include <QComboBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "grid/cell_changes.h"
#include "grid/grid_updates.h"
#include "grid/my_cug.h"
#include "grid/my_ug_butn_type.h"
#include "grid/my_ug_expand_type.h"
#include "grid/numeric_edit.h"
#include "../../view/cut_texts.h"

namespace qo::shell {
namespace {

// The expected log and finish strings spell these columns out as digits, as in "@2,1", so
// renumbering a column means changing those strings too.
constexpr int kVidColumn = 0;
constexpr int kHexColumn = 1;
constexpr int kListColumn = 2;
constexpr int kCheckColumn = 3;
constexpr int kButtonColumn = 4;
constexpr int kRows = 5;

// A page-like grid: VID entry corrected into 0..4095, hex digits upper-cased, a drop-list
// column and a check-box column whose row 0 applies to the shown rows.
class TestGrid : public GridCtrl {
 public:
  // The two custom types must be registered before the cells are built, since AddCellType returns
  // the number the button cells carry. Row 0 of the list column starts empty, while the other rows
  // say "Disable".
  TestGrid() {
    buttonType = AddCellType(&button);
    expandType = AddCellType(&expand);
    Model().SetNumberCols(5);
    Model().SetNumberRows(kRows);
    for (int row = 0; row < kRows; ++row) {
      GridCell list;
      list.cellType = kCellTypeDropList;
      list.choices = {"Enable", "Disable"};
      list.text = row == 0 ? "" : "Disable";
      Model().SetCell(kListColumn, row, list);
      GridCell box;
      box.cellType = kCellTypeCheckBox;
      Model().SetCell(kCheckColumn, row, box);
      GridCell push;
      push.cellType = buttonType;
      push.text = "Get";
      Model().SetCell(kButtonColumn, row, push);
      Model().QuickSetText(kVidColumn, row, "100");
    }
    resize(600, 300);
  }

  // Logs type, code, position and the cell as it is at the moment of the call, before anything
  // here changes it. The logged text or check mark therefore tells whether the notice came before
  // or after the model changed.
  int OnCellTypeNotify(int cellType, int column, int row, int code,
                       const QVariant& param) override {
    const GridCell cell = Model().GetCell(column, row);
    log.push_back(std::to_string(cellType) + ":" + std::to_string(code) + "@" +
                  std::to_string(column) + "," + std::to_string(row) + " " +
                  cell.text.toStdString() + (cell.checked ? "[x]" : "[ ]"));
    // Fanning out notifies each changed row through this same method. Those calls have a row other
    // than 0 and fall through to the last return, so the nesting ends there. Returning 0 refuses
    // the choice for row 0 itself, which keeps its own text.
    if (row == 0 && code == kDropListSelect) {
      FanOutDropListChoice(Model(), *this, column, param.toString(), ShownRows());
      return 0;
    }
    // Here row 0 answers 1 and keeps its new mark.
    if (row == 0 && code == kCheckBoxChanged) {
      FanOutCheckState(Model(), *this, column, param.toBool(), ShownRows());
      return 1;
    }
    return refuseChoices ? 0 : 1;
  }

  bool OnEditVerify(int column, int, QChar* key) override {
    // Control characters pass in each column; the character rules below are only for printable
    // keys.
    if (key->unicode() < 32) return true;
    if (column == kVidColumn) return key->isDigit();
    if (column == kHexColumn) {
      *key = key->toUpper();
      return QStringLiteral("0123456789ABCDEF").contains(*key);
    }
    return true;
  }

  // The text is logged before it is corrected, so finishes shows what was really offered.
  // Returning false keeps the editor open with the rewritten text: 5000 comes back as 4095. A
  // cancelled edit returns before the range check.
  bool OnEditFinish(int column, int row, QString* text, bool cancelled) override {
    finishes.push_back(std::to_string(column) + "," + std::to_string(row) +
                       (cancelled ? " cancelled " : " ") + text->toStdString());
    if (cancelled || column != kVidColumn) return true;
    if (loseFocusWhileChecking) {
      // As a page's message box would: the editor loses the focus during the check.
      QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
      // sendEvent runs at once, so the editor gets the focus loss while its own finish check is
      // still on the stack. A second check started from here would add another entry to finishes.
      QApplication::sendEvent(LineEditor(column, row), &out);
    }
    if (text->toInt() > 4095) {
      *text = QStringLiteral("4095");
      return false;
    }
    return true;
  }

  // Null when no editor is open there or when it is of another kind, so tests also use it to see
  // that an edit has ended. The grid counts column first and Qt's index row first, hence the swap.
  QLineEdit* LineEditor(int column, int row) {
    return qobject_cast<QLineEdit*>(indexWidget(Model().index(row, column)));
  }
  QComboBox* ListEditor(int column, int row) {
    return qobject_cast<QComboBox*>(indexWidget(Model().index(row, column)));
  }
  // In viewport coordinates, so mouse events at this point must go to the viewport.
  QPoint Center(int column, int row) { return CellRect(column, row).center(); }

  CMyUGButnType button;
  CMyUGExpandType expand;
  int buttonType = -1;
  int expandType = -1;
  bool refuseChoices = false;
  bool loseFocusWhileChecking = false;
  std::vector<std::string> log;
  std::vector<std::string> finishes;
};

class GridCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid_.show();
    // Clicks are aimed by cell rectangles, which need a window that is shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid_));
  }
  void Click(int column, int row) {
    QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, grid_.Center(column, row));
  }
  TestGrid grid_;
};

TEST_F(GridCtrlTest, RefusedEditKeepsEditorOpenWithCorrectedText) {
  ASSERT_TRUE(grid_.StartEdit(kVidColumn, 1));
  QLineEdit* editor = grid_.LineEditor(kVidColumn, 1);
  ASSERT_NE(editor, nullptr);
  // The cell holds "100", so the editor is emptied before typing.
  editor->clear();
  QTest::keyClicks(editor, "50x00");  // the x is refused by the key check
  EXPECT_EQ(editor->text(), "5000");
  QTest::keyClick(editor, Qt::Key_Return);
  // The pointer must be the same one: the editor stayed open and was not closed and opened again.
  // Until a text is accepted the model keeps "100".
  ASSERT_EQ(grid_.LineEditor(kVidColumn, 1), editor) << "editor closed on a refused text";
  EXPECT_EQ(editor->text(), "4095");
  EXPECT_EQ(grid_.Model().QuickGetText(kVidColumn, 1), "100");

  // The second Return offers the corrected 4095, which is in range, so it is stored and the editor
  // closes.
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(grid_.LineEditor(kVidColumn, 1), nullptr);
  EXPECT_EQ(grid_.Model().QuickGetText(kVidColumn, 1), "4095");
  EXPECT_EQ(grid_.finishes, (std::vector<std::string>{"0,1 5000", "0,1 4095"}));
}

TEST_F(GridCtrlTest, RefusedTextIsCheckedOnceWhenTheEditEndsImplicitly) {
  grid_.loseFocusWhileChecking = true;
  ASSERT_TRUE(grid_.StartEdit(kVidColumn, 2));
  QLineEdit* editor = grid_.LineEditor(kVidColumn, 2);
  ASSERT_NE(editor, nullptr);
  editor->setText("9999");
  QTest::keyClick(editor, Qt::Key_Return);
  // One entry, although the editor lost the focus during the check.
  EXPECT_EQ(grid_.finishes, (std::vector<std::string>{"0,2 9999"}));
  ASSERT_EQ(grid_.LineEditor(kVidColumn, 2), editor);

  // Moving to another cell closes the editor without offering the refused text again.
  grid_.GotoCell(kHexColumn, 3);
  EXPECT_EQ(grid_.LineEditor(kVidColumn, 2), nullptr);
  // Still the single entry from Return: the refused 9999 is dropped and the cell keeps "100".
  EXPECT_EQ(grid_.finishes.size(), 1u);
  EXPECT_EQ(grid_.Model().QuickGetText(kVidColumn, 2), "100");

  // A changed text is checked when the view ends the edit.
  ASSERT_TRUE(grid_.StartEdit(kVidColumn, 2));
  editor = grid_.LineEditor(kVidColumn, 2);
  ASSERT_NE(editor, nullptr);
  // Nothing presses Return here. Leaving the cell offers the changed 77, which is in range and is
  // stored.
  editor->setText("77");
  grid_.GotoCell(kHexColumn, 3);
  EXPECT_EQ(grid_.Model().QuickGetText(kVidColumn, 2), "77");
}

TEST_F(GridCtrlTest, KeyCheckRewritesKeysAndEscapeCancels) {
  ASSERT_TRUE(grid_.StartEdit(kHexColumn, 2));
  QLineEdit* editor = grid_.LineEditor(kHexColumn, 2);
  ASSERT_NE(editor, nullptr);
  // The a is rewritten to A and goes in; the g becomes G, is no hex digit and is refused.
  QTest::keyClicks(editor, "0a1g");
  EXPECT_EQ(editor->text(), "0A1");
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_EQ(grid_.LineEditor(kHexColumn, 2), nullptr);
  EXPECT_EQ(grid_.Model().QuickGetText(kHexColumn, 2), "");
  // Cancelling still reports the typed text, but the model stays empty.
  EXPECT_EQ(grid_.finishes, (std::vector<std::string>{"1,2 cancelled 0A1"}));
}

TEST_F(GridCtrlTest, ReadOnlyAndHiddenCellsDoNotEdit) {
  GridCell cell = grid_.Model().GetCell(kVidColumn, 3);
  // Greying changes only this local copy; the grid sees it once SetCell stores it back.
  SetCellGreyed(cell, true);
  grid_.Model().SetCell(kVidColumn, 3, cell);
  EXPECT_FALSE(grid_.StartEdit(kVidColumn, 3));
  GridCell list = grid_.Model().GetCell(kListColumn, 3);
  SetCellGreyed(list, true);
  grid_.Model().SetCell(kListColumn, 3, list);
  EXPECT_FALSE(grid_.StartEdit(kListColumn, 3));
  SetCellGreyed(cell, false);
  grid_.Model().SetCell(kVidColumn, 3, cell);
  EXPECT_TRUE(grid_.StartEdit(kVidColumn, 3));
  // This cell is not greyed: a check box simply opens no editor.
  EXPECT_FALSE(grid_.StartEdit(kCheckColumn, 1));
  // Width 0 hides the column and any later width shows it again at that size. Row heights hide
  // rows in the same way.
  grid_.Model().SetColWidth(kHexColumn, 0);
  EXPECT_TRUE(grid_.isColumnHidden(kHexColumn));
  grid_.Model().SetColWidth(kHexColumn, 55);
  EXPECT_FALSE(grid_.isColumnHidden(kHexColumn));
  EXPECT_EQ(grid_.columnWidth(kHexColumn), 55);
  grid_.Model().SetRowHeight(2, 0);
  EXPECT_TRUE(grid_.isRowHidden(2));
}

TEST_F(GridCtrlTest, DropListNotifiesBeforeChangeAndMayRefuse) {
  ASSERT_TRUE(grid_.StartEdit(kListColumn, 1));
  QComboBox* combo = grid_.ListEditor(kListColumn, 1);
  ASSERT_NE(combo, nullptr);
  combo->setCurrentIndex(0);
  // setCurrentIndex from code does not emit activated, so the user's pick is signalled by hand.
  emit combo->activated(0);
  // The combo already shows "Enable" but the logged cell still says "Disable": the notice comes
  // before the model changes, which is what lets the grid refuse.
  EXPECT_EQ(grid_.log, (std::vector<std::string>{"1:100@2,1 Disable[ ]"}));
  EXPECT_EQ(grid_.Model().QuickGetText(kListColumn, 1), "Enable");
  // The editor is looked for only after the event loop has run, so its removal may be deferred.
  QCoreApplication::processEvents();
  EXPECT_EQ(grid_.ListEditor(kListColumn, 1), nullptr);

  // With the hook answering 0, the pick of "Enable" must not reach the cell.
  grid_.refuseChoices = true;
  ASSERT_TRUE(grid_.StartEdit(kListColumn, 2));
  combo = grid_.ListEditor(kListColumn, 2);
  ASSERT_NE(combo, nullptr);
  combo->setCurrentIndex(0);
  emit combo->activated(0);
  EXPECT_EQ(grid_.Model().QuickGetText(kListColumn, 2), "Disable");
}

TEST_F(GridCtrlTest, RowZeroChoiceFansOutToShownRowsOnly) {
  // Height 0 hides row 3, which leaves rows 1, 2 and 4 as the shown rows below row 0.
  grid_.Model().SetRowHeight(3, 0);
  ASSERT_TRUE(grid_.StartEdit(kListColumn, 0));
  QComboBox* combo = grid_.ListEditor(kListColumn, 0);
  ASSERT_NE(combo, nullptr);
  combo->setCurrentIndex(0);
  emit combo->activated(0);
  EXPECT_EQ(grid_.Model().QuickGetText(kListColumn, 0), "");
  for (int row : {1, 2, 4}) EXPECT_EQ(grid_.Model().QuickGetText(kListColumn, row), "Enable");
  EXPECT_EQ(grid_.Model().QuickGetText(kListColumn, 3), "Disable");
  // Row 0 is logged first, then each shown row with its old text, so the copied choice is also
  // announced before it is stored.
  EXPECT_EQ(grid_.log, (std::vector<std::string>{"1:100@2,0 [ ]", "1:100@2,1 Disable[ ]",
                                                 "1:100@2,2 Disable[ ]", "1:100@2,4 Disable[ ]"}));
}

TEST_F(GridCtrlTest, CheckBoxClickNotifiesAfterChangeAndRowZeroFansOut) {
  Click(kCheckColumn, 2);
  EXPECT_TRUE(grid_.Model().GetCell(kCheckColumn, 2).checked);
  // The mark is already set in the log: a check box notifies after the change, the other way round
  // from the drop list.
  EXPECT_EQ(grid_.log, (std::vector<std::string>{"2:101@3,2 [x]"}));

  grid_.log.clear();
  grid_.Model().SetRowHeight(4, 0);
  Click(kCheckColumn, 0);
  // Row 2 is missing because the first click had already checked it and it does not change. Row 4
  // is missing because it is hidden.
  EXPECT_EQ(grid_.log, (std::vector<std::string>{"2:101@3,0 [x]", "2:101@3,1 [x]",
                                                 "2:101@3,3 [x]"}));
  EXPECT_FALSE(grid_.Model().GetCell(kCheckColumn, 4).checked);
}

TEST_F(GridCtrlTest, ButtonClicksOnlyWhenReleasedOnThePressedCell) {
  // The button's type number is given out at registration, so the expected strings are built from
  // it at run time.
  const std::string type = std::to_string(grid_.buttonType);
  QTest::mousePress(grid_.viewport(), Qt::LeftButton, {}, grid_.Center(kButtonColumn, 1));
  QTest::mouseRelease(grid_.viewport(), Qt::LeftButton, {}, grid_.Center(kButtonColumn, 2));
  // Code 2 comes with the press on row 1 and code 3 with the release on row 2. Code 1, the click,
  // does not follow because the two cells differ.
  EXPECT_EQ(grid_.log, (std::vector<std::string>{type + ":2@4,1 Get[ ]", type + ":3@4,2 Get[ ]"}));

  grid_.log.clear();
  Click(kButtonColumn, 2);
  // On one cell the order is press, release, click.
  EXPECT_EQ(grid_.log, (std::vector<std::string>{type + ":2@4,2 Get[ ]", type + ":3@4,2 Get[ ]",
                                                 type + ":1@4,2 Get[ ]"}));

  grid_.log.clear();
  grid_.GotoCell(kButtonColumn, 3);
  QTest::keyClick(&grid_, Qt::Key_Return);
  // The Return key gives the click alone, without press or release.
  EXPECT_EQ(grid_.log, (std::vector<std::string>{type + ":1@4,3 Get[ ]"}));
}

TEST_F(GridCtrlTest, ExpandCellCollapsesAndRestoresItsGroup) {
  GridCell title;
  title.cellType = grid_.expandType;
  title.text = "Rate(pkt/sec)";
  grid_.Model().SetCell(kVidColumn, 0, title);
  // The group is the three rows below the title, so row 4 must stay visible throughout.
  grid_.expand.SetExpandRows(kVidColumn, 0, 3);
  grid_.Model().SetRowHeight(2, 0);  // hidden before the group is first collapsed

  const QRect cell = grid_.CellRect(kVidColumn, 0);
  // The point comes from the same function that places the box, so the click follows the box when
  // the row height changes.
  const QPoint box = ExpandBoxRect(cell).center();
  QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, box);
  EXPECT_FALSE(grid_.expand.StateOf(kVidColumn, 0).expanded);
  for (int row : {1, 2, 3}) EXPECT_TRUE(grid_.isRowHidden(row)) << row;
  EXPECT_FALSE(grid_.isRowHidden(4));

  QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, box);
  EXPECT_TRUE(grid_.expand.StateOf(kVidColumn, 0).expanded);
  EXPECT_FALSE(grid_.isRowHidden(1));
  // Row 2 was saved with height 0 and stays hidden, while rows 1 and 3 come back.
  EXPECT_TRUE(grid_.isRowHidden(2));
  EXPECT_FALSE(grid_.isRowHidden(3));

  // A click beside the box does nothing.
  QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 2, box.y()));
  EXPECT_TRUE(grid_.expand.StateOf(kVidColumn, 0).expanded);
}

TEST_F(GridCtrlTest, WorkerUpdatesRunOnTheGuiThread) {
  QPointer<GridCtrl> grid(&grid_);
  std::atomic<bool> done{false};
  std::vector<bool> answers;
  QString readBack;
  // Each GridCall waits for its answer from the GUI thread, so this thread must keep processing
  // events until done is set; joining straight away would leave both waiting. The main thread
  // reads answers and readBack only after the join.
  std::thread worker([&] {
    answers.push_back(GridCall(grid, [](GridCtrl& g) { return GridApplyText(g, 1, 2, "12:00:05"); }));
    // Rows run from 0 to kRows - 1, so row kRows is one too far and the call answers false.
    answers.push_back(GridCall(grid, [](GridCtrl& g) { return GridApplyText(g, 1, kRows, "x"); }));
    answers.push_back(GridCall(grid, [](GridCtrl& g) { return GridApplyRowCount(g, kRows + 3); }));
    // The grid has 8 rows by now, and asking for 2 is refused: the count does not shrink.
    answers.push_back(GridCall(grid, [](GridCtrl& g) { return GridApplyRowCount(g, 2); }));
    // 1 to 99 goes past the last row, and the next call, 3 to 0, runs backwards. Both are refused.
    answers.push_back(GridCall(grid, [](GridCtrl& g) { return GridApplyRedraw(g, 1, 99); }));
    answers.push_back(GridCall(grid, [](GridCtrl& g) { return GridApplyRedraw(g, 3, 0); }));
    // Joins columns 0 to 2 of row 1, checked below as a column span of 3.
    answers.push_back(GridCall(grid, [](GridCtrl& g) { return GridApplyJoin(g, {0, 1, 2, 1}); }));
    // Row 6 exists only because of the growth to 8 rows above, so the order of the calls matters.
    answers.push_back(GridCall(grid, [](GridCtrl& g) {
      return GridApplyTextColor(g, 0, 6, "Unconformity : 0", QColor(0, 220, 0));
    }));
    readBack = grid->Model().QuickGetText(1, 2);  // report writers read texts directly
    // Posted without an answer, so the worker goes straight on to set done.
    GridPost(grid, [](GridCtrl& g) { return GridApplyRedraw(g, 0, 0); });
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  worker.join();
  EXPECT_EQ(answers, (std::vector<bool>{true, false, true, false, false, false, true, true}));
  EXPECT_EQ(readBack, "12:00:05");
  EXPECT_EQ(grid_.Model().GetNumberRows(), kRows + 3);
  // kRows + 2 is row 7, the last of the added rows. Model and view must both have the height for
  // grown rows.
  EXPECT_EQ(grid_.Model().GetRowHeight(kRows + 2), kGrownRowHeight);
  EXPECT_EQ(grid_.rowHeight(kRows + 2), kGrownRowHeight);
  EXPECT_EQ(grid_.columnSpan(1, 0), 3);
  // A later join over part of it replaces it.
  EXPECT_TRUE(GridApplyJoin(grid_, {1, 1, 2, 2}));
  // The new join overlaps the old one at columns 1 and 2 of row 1, so the old span of 3 falls back
  // to 1.
  EXPECT_EQ(grid_.columnSpan(1, 0), 1);
  EXPECT_EQ(grid_.columnSpan(1, 1), 2);
  EXPECT_EQ(grid_.rowSpan(1, 1), 2);
  EXPECT_EQ(*grid_.Model().GetCell(0, 6).textColor, QColor(0, 220, 0));
  // The function would answer true, so false shows that it is not run without a grid.
  EXPECT_FALSE(GridCall(QPointer<GridCtrl>(), [](GridCtrl&) { return true; }));
}

class NumericGrid : public GridCtrl {
 public:
  // The editor is created with the given parent, which owns it in Qt's way.
  QLineEdit* CreateLineEditor(QWidget* parent, int, int) override { return new CNumericEdit(parent); }
};

TEST(GridEditorTest, PageSuppliesItsOwnEditor) {
  NumericGrid grid;
  grid.Model().SetNumberCols(1);
  grid.Model().SetNumberRows(1);
  grid.show();
  ASSERT_TRUE(grid.StartEdit(0, 0));
  auto* editor = qobject_cast<CNumericEdit*>(grid.indexWidget(grid.Model().index(0, 0)));
  ASSERT_NE(editor, nullptr);
  // The a is dropped by the numeric edit itself, since this grid has no key check of its own.
  // Return then stores "64" like any other edit.
  QTest::keyClicks(editor, "6a4");
  EXPECT_EQ(editor->text(), "64");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(grid.Model().QuickGetText(0, 0), "64");
}

class CountingGrid : public GridCtrl {
 public:
  // Counts in the caller's variable, which must outlive the grid, so the number can still be read
  // after the grid is gone.
  explicit CountingGrid(int& finishes) : finishes_(finishes) {
    Model().SetNumberCols(1);
    Model().SetNumberRows(1);
  }
  bool OnEditFinish(int, int, QString*, bool) override {
    ++finishes_;
    return true;
  }

 private:
  int& finishes_;
};

TEST(GridEditorTest, GridDestroyedWhileEditingCallsNothing) {
  int finishes = 0;
  auto grid = std::make_unique<CountingGrid>(finishes);
  grid->show();
  ASSERT_TRUE(grid->StartEdit(0, 0));
  // The editor is still open here. Destroying the grid must neither finish nor cancel the edit
  // through the hook.
  grid.reset();
  EXPECT_EQ(finishes, 0);
}

TEST(MyCugTest, SortsNumbersAsNumbersOnWhite) {
  MyCug grid;
  grid.Model().SetNumberCols(1);
  grid.Model().SetNumberRows(4);
  const char* values[] = {"10", "9", "", "100"};
  for (int row = 0; row < 4; ++row) {
    GridCell cell;
    cell.text = values[row];
    // Compared as text, "100" would come before "9"; marked as numbers they sort 9, 10, 100.
    // Ascending, the empty cell comes first, which is why the checks start at row 1.
    cell.dataType = CellDataType::Number;
    grid.Model().SetCell(0, row, cell);
  }
  grid.SortBy(0, kSortAscending);
  EXPECT_EQ(grid.Model().QuickGetText(0, 1), "9");
  EXPECT_EQ(grid.Model().QuickGetText(0, 2), "10");
  EXPECT_EQ(grid.Model().QuickGetText(0, 3), "100");
  grid.SortBy(0, kSortDescending);
  EXPECT_EQ(grid.Model().QuickGetText(0, 0), "100");
  EXPECT_EQ(grid.OnGetDefBackColor(), QColor(255, 255, 255));
}

// Fitting columns and headings to their texts. The cut-text walk of the program's window
// judges each shown cell and heading against the rectangle it is drawn in.
class FitGrid : public GridCtrl {
 public:
  // The widths of 40, the heading height of 20 and the side width of 30 are the set sizes the
  // tests compare with. A column grows from them and returns to them.
  FitGrid() {
    buttonType = AddCellType(&button);
    expandType = AddCellType(&expand);
    Model().SetNumberCols(6);
    Model().SetNumberRows(3);
    SetTopHeadingHeight(20);
    SetSideHeadingWidth(30);
    for (int column = 0; column < 6; ++column) Model().SetColWidth(column, 40);
    resize(900, 200);
  }
  // Empty when no text is cut, otherwise a description naming the cut texts.
  std::string Cut() { return test::Describe(test::FindCutTexts(this)); }
  void Settle() {
    // Several rounds, so that work queued while one round runs is done in the next before a test
    // measures anything.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  CMyUGButnType button;
  CMyUGExpandType expand;
  int buttonType = -1;
  int expandType = -1;
};

TEST(GridFitTest, EachKindOfCellAndHeadingGrowsItsColumnAndShortTextsKeepTheSetWidth) {
  struct Case {
    const char* name;
    int type;  // -1 plain, -2 the button type, -3 the expand type
    QString text;
    bool heading;
  };
  const Case cases[] = {
      {"plain cell", kCellTypeNormal, "FE80:0000:0000:0000:0000:0000:C0A8:01FE", false},
      {"drop list beside its arrow", kCellTypeDropList, "Force Master", false},
      {"button", -2, "Reload All", false},
      {"expand cell in its own font", -3, "Frame Loss Count / Rate(%)", false},
      {"heading", kCellTypeNormal, "Frame Loss Rate(%)", true},
      {"two-line heading", kCellTypeNormal, "Elongated\nFrame Gap", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FitGrid grid;
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    GridCell cell;
    // The numbers of the two custom types are known only after each grid has registered them, so
    // the table uses -2 and -3 for them.
    cell.cellType = c.type == -2 ? grid.buttonType : c.type == -3 ? grid.expandType : c.type;
    if (!c.heading) cell.text = c.text;
    grid.Model().SetCell(1, 1, cell);
    // Row -1 is the column heading; the cell in row 1 then stays empty, so only the heading can
    // widen the column.
    if (c.heading) grid.Model().QuickSetText(1, -1, c.text);
    grid.Model().QuickSetText(2, 1, "1518");  // fits its 40 px
    grid.Settle();
    EXPECT_EQ(grid.Cut(), "");
    EXPECT_GT(grid.columnWidth(1), 40);
    // The neighbours stay at 40: only the column that holds the long text may grow.
    EXPECT_EQ(grid.columnWidth(2), 40);
    EXPECT_EQ(grid.columnWidth(0), 40);
    if (c.text.contains('\n')) EXPECT_GT(grid.horizontalHeader()->height(), 20);
    // Squeezed back to the set width, the walk names it: the fit made the difference.
    grid.setColumnWidth(1, 40);
    // The height goes back as well, since the two-line heading also needs more than 20 pixels
    // upwards.
    grid.horizontalHeader()->setFixedHeight(20);
    EXPECT_NE(grid.Cut(), "");
  }
}

TEST(GridFitTest, FollowsTextFontAndWidthChangesBothWays) {
  FitGrid grid;
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  grid.Model().QuickSetText(0, -1, "Frame Loss Count");
  grid.Model().QuickSetText(0, 1, "123364508840");
  // Column -1 is the side heading, and -1 for both is the corner.
  grid.Model().QuickSetText(-1, 2, "(127,12,4)");
  grid.Model().QuickSetText(-1, -1, "Port No.");
  grid.Settle();
  EXPECT_EQ(grid.Cut(), "");
  // The corner where the headings meet shows the corner heading.
  auto* corner = grid.findChild<QLabel*>("GridCorner");
  ASSERT_NE(corner, nullptr);
  EXPECT_TRUE(corner->isVisible());
  EXPECT_EQ(corner->text(), "Port No.");
  EXPECT_EQ(corner->geometry(), QRect(grid.verticalHeader()->x(), grid.horizontalHeader()->y(),
                                      grid.verticalHeader()->width(), grid.horizontalHeader()->height()));
  // Kept for later: the same texts must give this width again, and a larger font must exceed it.
  const int wide = grid.columnWidth(0);
  EXPECT_GT(wide, 40);
  EXPECT_GT(grid.verticalHeader()->width(), 30);

  // Another language's shorter texts: back to the set width.
  grid.Model().QuickSetText(0, -1, "Loss");
  grid.Model().QuickSetText(0, 1, "0");
  grid.Settle();
  EXPECT_EQ(grid.columnWidth(0), 40);
  // A single cell written wider and back again, as a run writes them.
  grid.Model().QuickSetText(0, 2, "123364508840");
  grid.Settle();
  EXPECT_GT(grid.columnWidth(0), 40);
  grid.Model().QuickSetText(0, 2, "1");
  grid.Settle();
  EXPECT_EQ(grid.columnWidth(0), 40);

  grid.Model().QuickSetText(0, -1, "Frame Loss Count");
  grid.Model().QuickSetText(0, 1, "123364508840");
  grid.Settle();
  EXPECT_EQ(grid.columnWidth(0), wide);
  QFont larger = grid.font();
  // The size is read through QFontInfo because a font set in points reports a pixel size of -1.
  larger.setPixelSize(QFontInfo(larger).pixelSize() + 2);  // still within the rows' height
  grid.setFont(larger);
  grid.Settle();
  EXPECT_GT(grid.columnWidth(0), wide);
  EXPECT_EQ(grid.Cut(), "");

  // A set width above the text's stays; width 0 hides the column whatever it holds.
  grid.Model().SetColWidth(0, 1000);
  grid.Settle();
  EXPECT_EQ(grid.columnWidth(0), 1000);
  grid.Model().SetColWidth(0, 0);
  grid.Settle();
  EXPECT_TRUE(grid.isColumnHidden(0));
  grid.Model().SetColWidth(0, 40);
  grid.Settle();
  EXPECT_FALSE(grid.isColumnHidden(0));
  // The larger font is still set, so the column is fitted again when shown and ends up wider than
  // before.
  EXPECT_GT(grid.columnWidth(0), wide);
}

TEST(GridFitTest, JoinedCellsShareWhatTheirTextLacksAndTheGridScrollsSideways) {
  FitGrid grid;
  grid.resize(200, 150);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  // Joins columns 0 to 3 of row 0 into one cell, which shows the text of column 0.
  grid.Model().JoinCells({0, 0, 3, 0});
  const QString title = "QoApps-2544-Kd  Throughput Test Result   - One to One";
  grid.Model().QuickSetText(0, 0, title);
  grid.Model().QuickSetText(1, 0, "hidden under the join, never counted");
  grid.Settle();
  EXPECT_EQ(grid.Cut(), "");
  int joined = 0;
  for (int column = 0; column < 4; ++column) {
    EXPECT_GT(grid.columnWidth(column), 40) << column;
    joined += grid.columnWidth(column);
  }
  EXPECT_EQ(grid.columnWidth(4), 40);
  // The growth is divided among the four columns. If each took the whole shortage, or the covered
  // text counted, the sum would go well beyond the title's own width.
  EXPECT_LT(joined, grid.fontMetrics().horizontalAdvance(title) + 40);
  // Wider than its area: the last column is reached by scrolling.
  EXPECT_GT(grid.horizontalScrollBar()->maximum(), 0);
  grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
  // At the end of the scroll range the right edge of column 5, the last one, must lie inside the
  // viewport.
  EXPECT_LE(grid.columnViewportPosition(5) + grid.columnWidth(5), grid.viewport()->width());
}

// A rule of repeated characters across a joined row is cut at the row's edge: the columns
// keep their widths, and the same text as plain text widens them.
TEST(GridFitTest, RulesKeepTheColumnWidthsThatPlainTextWidens) {
  FitGrid grid;
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  const QString rule(150, QLatin1Char('='));
  for (int row : {0, 1}) {
    grid.Model().JoinCells({0, row, 5, row});
    grid.Model().QuickSetText(0, row, rule);
  }
  // Only row 0 is marked so far. Row 1 holds the same characters as plain text and still has to
  // fit, so the six columns together are at least as wide as it.
  ASSERT_TRUE(GridApplyRule(grid, 0, 0));
  grid.Settle();
  int plain = 0;
  for (int column = 0; column < 6; ++column) plain += grid.columnWidth(column);
  EXPECT_GE(plain, grid.fontMetrics().horizontalAdvance(rule));
  // With both rows marked, no text asks for room any more and the columns return to 40.
  ASSERT_TRUE(GridApplyRule(grid, 0, 1));
  grid.Settle();
  for (int column = 0; column < 6; ++column) EXPECT_EQ(grid.columnWidth(column), 40) << column;
  // The line is now longer than its row, yet the walk must not report it as a cut text.
  EXPECT_EQ(grid.Cut(), "");
  EXPECT_TRUE(grid.Model().GetCell(0, 1).rule);
}

}  // namespace
}  // namespace qo::shell
