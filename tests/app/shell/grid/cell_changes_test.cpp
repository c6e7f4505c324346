/*
 * Changes drop lists and check boxes in a small grid model and checks when the handler is told,
 * what it sees and which rows change. A drop list notifies first, so the handler sees the old text
 * and can refuse, while a check box changes first and notifies afterwards. A choice made in row 0
 * is passed on to the shown rows below it. Two more tests cover the model alone: headings, default
 * cells and sorting.
 */
#include "grid/cell_changes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace qo::shell {
namespace {

// Records each notification together with what the cell showed at that moment.
class RecordingNotify final : public GridNotify {
 public:
  explicit RecordingNotify(GridModel& model) : model_(model) {}
  // Returned for every notification; 0 refuses a single drop list choice.
  int answer = 1;
  std::vector<std::string> log;

  int OnCellTypeNotify(int cellType, int column, int row, int code,
                       const QVariant& param) override {
    const GridCell cell = model_.GetCell(column, row);
    log.push_back(std::to_string(cellType) + ":" + std::to_string(code) + "@" +
                  std::to_string(column) + "," + std::to_string(row) + " param=" +
                  param.toString().toStdString() + " cell=" + cell.text.toStdString() +
                  (cell.checked ? "[x]" : "[ ]"));
    return answer;
  }

 private:
  GridModel& model_;
};

class CellChangesTest : public ::testing::Test {
 protected:
  GridModel model_;
  // Keeps a reference to model_, so it has to be declared after it.
  RecordingNotify notify_{model_};

  void SetUp() override {
    model_.SetNumberCols(3);
    model_.SetNumberRows(5);
    for (int row = 0; row < 5; ++row) {
      GridCell list;
      list.cellType = kCellTypeDropList;
      list.choices = {"10G", "1G", "LinkDown"};
      // Row 0 starts empty, so a fan-out that wrote to it by mistake would be seen.
      list.text = row == 0 ? "" : "1G";
      model_.SetCell(0, row, list);
      GridCell box;
      box.cellType = kCellTypeCheckBox;
      model_.SetCell(1, row, box);
    }
  }
};

TEST_F(CellChangesTest, DropListNotifiesBeforeTheCellChanges) {
  EXPECT_TRUE(SelectDropListChoice(model_, notify_, 0, 2, "10G"));
  ASSERT_EQ(notify_.log.size(), 1u);
  // Reads as cell type 1, code 100, column 0, row 2. The parameter is already the new choice while
  // the cell still shows the old one.
  EXPECT_EQ(notify_.log[0], "1:100@0,2 param=10G cell=1G[ ]");
  EXPECT_EQ(model_.QuickGetText(0, 2), "10G");
}

TEST_F(CellChangesTest, RefusedDropListChoiceKeepsTheText) {
  notify_.answer = 0;
  EXPECT_FALSE(SelectDropListChoice(model_, notify_, 0, 2, "10G"));
  EXPECT_EQ(model_.QuickGetText(0, 2), "1G");
}

TEST_F(CellChangesTest, CheckBoxNotifiesAfterTheChange) {
  SetCheckBoxState(model_, notify_, 1, 3, true);
  ASSERT_EQ(notify_.log.size(), 1u);
  EXPECT_EQ(notify_.log[0], "2:101@1,3 param=true cell=[x]");
}

TEST_F(CellChangesTest, ShownRowsSkipRowZeroAndHiddenRows) {
  // A height of 0 is what hides a row.
  model_.SetRowHeight(2, 0);
  EXPECT_EQ(ShownRows(model_), (std::vector<int>{1, 3, 4}));
}

TEST_F(CellChangesTest, RowZeroChoiceReachesOnlyShownRowsThatOfferIt) {
  model_.SetRowHeight(2, 0);  // hidden port
  // Row 3 offers the choice but is read-only, and row 4 is writable but does not offer it. With
  // row 2 hidden, row 1 is the only one the choice can reach.
  GridCell readOnly = model_.GetCell(0, 3);
  readOnly.readOnly = true;
  model_.SetCell(0, 3, readOnly);
  GridCell fewer = model_.GetCell(0, 4);
  fewer.choices = {"1G", "LinkDown"};
  model_.SetCell(0, 4, fewer);
  notify_.answer = 0;  // the row handler refuses, the row still shows the choice

  FanOutDropListChoice(model_, notify_, 0, "10G", ShownRows(model_));

  ASSERT_EQ(notify_.log.size(), 1u);
  EXPECT_EQ(notify_.log[0], "1:100@0,1 param=10G cell=1G[ ]");
  // Unlike a single selection, the fan-out writes the text even though the handler returned 0.
  EXPECT_EQ(model_.QuickGetText(0, 1), "10G");
  EXPECT_EQ(model_.QuickGetText(0, 2), "1G");
  EXPECT_EQ(model_.QuickGetText(0, 3), "1G");
  EXPECT_EQ(model_.QuickGetText(0, 4), "1G");
  EXPECT_EQ(model_.QuickGetText(0, 0), "");
}

TEST_F(CellChangesTest, RowZeroCheckChangesOnlyDifferingShownBoxes) {
  model_.SetRowHeight(4, 0);
  // Row 2 is checked beforehand and row 4 is hidden, so only rows 1 and 3 are left to change. The
  // notification from this call is cleared so that the log holds the fan-out alone.
  SetCheckBoxState(model_, notify_, 1, 2, true);
  notify_.log.clear();

  FanOutCheckState(model_, notify_, 1, true, ShownRows(model_));

  EXPECT_EQ(notify_.log, (std::vector<std::string>{"2:101@1,1 param=true cell=[x]",
                                                   "2:101@1,3 param=true cell=[x]"}));
  EXPECT_FALSE(model_.GetCell(1, 4).checked);
}

TEST(GridModelTest, HeadingsDefaultsAndRanges) {
  GridModel model;
  model.SetNumberCols(2);
  model.SetNumberRows(2);
  // As the row, kHeading addresses the heading of a column; as the column, it addresses the
  // heading of a row. Both read back through index -1.
  EXPECT_TRUE(model.QuickSetText(1, GridModel::kHeading, "DUT MAC"));
  EXPECT_TRUE(model.QuickSetText(GridModel::kHeading, 1, "(1,2,3)"));
  EXPECT_EQ(model.QuickGetText(1, -1), "DUT MAC");
  EXPECT_EQ(model.QuickGetText(-1, 1), "(1,2,3)");
  EXPECT_FALSE(model.QuickSetText(2, 0, "x"));
  EXPECT_FALSE(model.QuickSetText(0, 2, "x"));
  // Nothing was written to this cell, so FindCell finds none, while GetCell below still answers
  // for unwritten cells from the defaults.
  EXPECT_FALSE(model.FindCell(0, 0).has_value());

  GridCell def;
  def.readOnly = true;
  def.background = QColor(1, 2, 3);
  model.SetGridDefault(def);
  GridCell column;
  column.readOnly = false;
  model.SetColDefault(1, column);
  GridCell own;
  own.background = QColor(9, 9, 9);
  model.SetCell(1, 1, own);
  // Each property is looked up on its own, from cell to column to grid default. Cell (1, 0) is
  // writable through its column but takes its background from the grid, as the column sets none.
  // In (1, 1) the cell's own background wins.
  EXPECT_TRUE(model.GetCell(0, 0).IsReadOnly());
  EXPECT_FALSE(model.GetCell(1, 0).IsReadOnly());
  EXPECT_EQ(*model.GetCell(1, 0).background, QColor(1, 2, 3));
  EXPECT_EQ(*model.GetCell(1, 1).background, QColor(9, 9, 9));
}

TEST(GridModelTest, SortMovesRowsWithTheirHeights) {
  GridModel model;
  model.SetNumberCols(1);
  model.SetNumberRows(4);
  const char* texts[] = {"b", "", "a", "c"};
  for (int row = 0; row < 4; ++row) {
    // Row 3 is never written, which makes it a different case from row 1, whose text is set but
    // empty.
    if (row != 3) model.QuickSetText(0, row, texts[row]);
    // Heights 10 to 13 mark the original rows: after the sort, height 12 in row 0 shows that row 2
    // moved there.
    model.SetRowHeight(row, 10 + row);
  }
  model.SortBy(0, 1, [](const GridCell* a, const GridCell* b, int) {
    // If only a is null the result is 1, which puts it after b. Empty texts are ordered the same
    // way on the next line, so the order is text, empty, unwritten.
    if (!a || !b) return (a == nullptr) - (b == nullptr);
    if (a->text.isEmpty() || b->text.isEmpty()) return a->text.isEmpty() - b->text.isEmpty();
    return QString::compare(a->text, b->text);
  });
  EXPECT_EQ(model.QuickGetText(0, 0), "a");
  EXPECT_EQ(model.GetRowHeight(0), 12);
  EXPECT_EQ(model.QuickGetText(0, 1), "b");
  EXPECT_EQ(model.QuickGetText(0, 2), "");
  EXPECT_EQ(model.GetRowHeight(2), 11);
  EXPECT_EQ(model.GetRowHeight(3), 13);  // the row never written sorts last
}

}  // namespace
}  // namespace qo::shell
