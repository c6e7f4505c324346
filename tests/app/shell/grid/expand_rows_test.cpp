/*
 * Checks how rows below an expand cell are collapsed and brought back, using a plain list of
 * heights in place of a grid. Each toggle changes the cell's state, reads and writes heights
 * through the host interface, and keeps the old heights in a saved store between collapse and
 * expand. A toggle moves rows only when the cell is armed, so the fixture arms it first. The last
 * tests cover arming by drawing and the box itself.
 */
#include "grid/expand_rows.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace qo::shell {
namespace {

// Stores whatever height it is given and indexes rows unchecked, so a walk must stay below
// RowCount.
class FakeRows final : public ExpandRowsHost {
 public:
  std::vector<int> heights;
  std::set<std::pair<int, int>> expandCells;
  std::vector<std::pair<int, int>> offered;  // (row, height) offered to the sizing hook
  int invalidations = 0;
  int forcedHeight = -1;  // the sizing hook's answer when set

  int RowCount() const override { return static_cast<int>(heights.size()); }
  int RowHeight(int row) const override { return heights[row]; }
  void SetRowHeight(int row, int height) override { heights[row] = height; }
  bool IsExpandCell(int column, int row) const override {
    return expandCells.count({column, row}) > 0;
  }
  // Records the height offered, not the answer given. Only a negative forcedHeight means "no
  // change"; 0 would be an answer.
  int OfferRowHeight(int row, int height) override {
    offered.emplace_back(row, height);
    return forcedHeight >= 0 ? forcedHeight : height;
  }
  void Invalidate() override { ++invalidations; }
};

class ExpandRowsTest : public ::testing::Test {
 protected:
  FakeRows rows_;
  SavedRowHeights saved_;
  ExpandCellState cell_;

  void SetUp() override {
    // The odd heights 18 and 25 would show a height restored to the wrong row. The expand cells at
    // rows 0 and 4 make rows 1 to 3 the first group.
    rows_.heights = {20, 20, 18, 25, 20, 20, 20};
    rows_.expandCells = {{0, 0}, {0, 4}};
    cell_.armed = true;
  }
  void Toggle(int row = 0) { ToggleExpandGroup(cell_, saved_, rows_, 0, row); }
};

TEST_F(ExpandRowsTest, CollapseAndExpandRestoreHeightsUpToNextExpandCell) {
  Toggle();
  EXPECT_FALSE(cell_.expanded);
  EXPECT_EQ(rows_.heights, (std::vector<int>{20, 0, 0, 0, 20, 20, 20}));
  Toggle();
  EXPECT_TRUE(cell_.expanded);
  EXPECT_EQ(rows_.heights, (std::vector<int>{20, 20, 18, 25, 20, 20, 20}));
  EXPECT_TRUE(saved_.empty());
}

TEST_F(ExpandRowsTest, GroupSizeLimitsTheWalk) {
  // Two rows are collapsed, so row 3 keeps its 25 although the next expand cell is only at row 4.
  cell_.groupSize = 2;
  Toggle();
  EXPECT_EQ(rows_.heights, (std::vector<int>{20, 0, 0, 25, 20, 20, 20}));
  // The last group runs to the grid's last row.
  ExpandCellState last;
  // Uses the same saved heights while the first group is still collapsed.
  last.armed = true;
  ToggleExpandGroup(last, saved_, rows_, 0, 4);
  EXPECT_EQ(rows_.heights, (std::vector<int>{20, 0, 0, 25, 20, 0, 0}));
}

TEST_F(ExpandRowsTest, RowHiddenBeforehandStaysHidden) {
  // The height saved for this row is 0, and 0 is what comes back.
  rows_.heights[2] = 0;
  Toggle();
  Toggle();
  EXPECT_EQ(rows_.heights, (std::vector<int>{20, 20, 0, 25, 20, 20, 20}));
}

TEST_F(ExpandRowsTest, RowHiddenBetweenToggleCyclesIsNotBroughtBack) {
  Toggle();
  Toggle();
  // The second collapse must save heights afresh; a 25 kept from the first cycle would bring the
  // row back.
  rows_.heights[3] = 0;  // hidden by its page after the first cycle
  Toggle();
  Toggle();
  EXPECT_EQ(rows_.heights[3], 0);
}

TEST_F(ExpandRowsTest, NotArmedOnlyInvalidates) {
  cell_.armed = false;
  Toggle();
  EXPECT_TRUE(cell_.expanded);
  EXPECT_EQ(rows_.heights[1], 20);
  EXPECT_EQ(rows_.invalidations, 1);
}

TEST_F(ExpandRowsTest, SizingHookSeesAndMayChangeEveryHeight) {
  Toggle();
  EXPECT_EQ(rows_.offered, (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {3, 0}}));
  rows_.offered.clear();
  // Expanding offers the saved heights 20, 18 and 25, but the hook's answer of 30 is what gets
  // stored.
  rows_.forcedHeight = 30;
  Toggle();
  EXPECT_EQ(rows_.offered, (std::vector<std::pair<int, int>>{{1, 20}, {2, 18}, {3, 25}}));
  EXPECT_EQ(rows_.heights, (std::vector<int>{20, 30, 30, 30, 20, 20, 20}));
}

TEST(ExpandDrawTest, ArmedOnlyAfterTwoDrawingsAsCurrent) {
  ExpandCellState cell;
  NoteExpandCellDrawn(cell, true);
  EXPECT_FALSE(cell.armed);
  NoteExpandCellDrawn(cell, true);
  EXPECT_TRUE(cell.armed);
  // One drawing as a non-current cell clears both flags, so arming starts over.
  NoteExpandCellDrawn(cell, false);
  EXPECT_FALSE(cell.armed);
  EXPECT_FALSE(cell.currentSeen);
}

TEST(ExpandBoxTest, GeometryAndPicture) {
  // The inset is half the spare height, used for left and top alike: (21 - 11) / 2 = 5, and (16 -
  // 11) / 2 = 2 below.
  EXPECT_EQ(ExpandBoxRect(QRect(10, 100, 80, 21)), QRect(15, 105, 11, 11));
  EXPECT_EQ(ExpandBoxRect(QRect(0, 0, 80, 16)), QRect(2, 2, 11, 11));
  const QImage box = MakeExpandBoxImage();
  ASSERT_EQ(box.size(), QSize(11, 11));
  EXPECT_EQ(box.pixel(0, 0), qRgb(231, 235, 239));
  EXPECT_EQ(box.pixel(10, 10), qRgb(203, 209, 215));
  EXPECT_EQ(box.pixel(1, 0), qRgb(160, 176, 192));
  EXPECT_EQ(box.pixel(5, 0), qRgb(160, 168, 192));
  EXPECT_EQ(box.pixel(0, 9), qRgb(144, 160, 192));
  EXPECT_EQ(box.pixel(10, 5), qRgb(48, 72, 96));
  EXPECT_EQ(box.pixel(5, 5), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace qo::shell
