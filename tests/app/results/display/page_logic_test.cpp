/*
 * Checks the pure calculations behind the result pages: control positions, zoom steps, scroll
 * positions, the mapping of grid cells to streams, column widths and number texts. The functions
 * take plain values and return new ones, so no window is needed. Zoom tests feed each returned
 * state into the next call, as repeated clicks would.
 */
#include "results/display/page_logic.h"

#include <gtest/gtest.h>

namespace qo::results {
namespace {

TEST(ResultPageGeometry, PlacesTheControls) {
  const ResultPageGeometry g = LayOutResultPage(668, 520);
  EXPECT_EQ(g.viewer, (PageRect{5, 5, 628, 313}));  // as tall as the chart, ending over the scroll bar
  EXPECT_EQ(g.scrollBar, (PageRect{5, 328, 638, 20}));
  EXPECT_EQ(g.zoomIn, (PageRect{643, 5, 26, 26}));
  EXPECT_EQ(g.zoomOut, (PageRect{643, 31, 26, 26}));
  EXPECT_EQ(g.chartWidth, 628);
  EXPECT_EQ(g.chartHeight, 313);
  EXPECT_EQ(g.grid, (PageRect{5, 358, 638, 153}));

  // The chart gives up about half of the lost height: 119 less makes it 59 lower, from 313 to 254.
  // The scroll bar stays 10 below it, at 5 + 254 + 10 = 269.
  const ResultPageGeometry low = LayOutResultPage(668, 401);  // k = -26
  EXPECT_EQ(low.chartHeight, 254);
  EXPECT_EQ(low.viewer, (PageRect{5, 5, 628, 254}));
  EXPECT_EQ(low.scrollBar.y, 269);
}

TEST(ResultPageZoom, InAndOutSequences) {
  ZoomState s{100, 1};
  std::vector<int> shown;
  for (int i = 0; i < 5; ++i) {
    s = ZoomIn(s, 100, 1);
    shown.push_back(s.shown);
  }
  // The fifth step does not halve 6 to 3 but lands on a tenth of the 100 entries, so zooming in
  // can raise the count at the limit.
  EXPECT_EQ(shown, (std::vector<int>{50, 25, 12, 6, 10}));
  EXPECT_DOUBLE_EQ(s.width, 0.1);

  EXPECT_EQ(ZoomIn({3, 0.2}, 20, 1), (ZoomState{3, 0.2}));  // 3 > 2 and 3 < 4

  s = {10, 0.1};
  shown.clear();
  for (int i = 0; i < 4; ++i) {
    s = ZoomOut(s, 100, 100, 1);
    shown.push_back(s.shown);
  }
  // Doubling 80 would give 160, which is capped at the total of 100.
  EXPECT_EQ(shown, (std::vector<int>{20, 40, 80, 100}));
  EXPECT_DOUBLE_EQ(s.width, 1);
}

TEST(ResultPageScroll, CodesAndFraction) {
  // The fields are minimum, maximum, page, position and track position. A line step is a tenth of
  // the page, 25 / 10 = 2, but at least 1, as the page of 5 shows below.
  const ScrollBarState bar{0, 100, 25, 50, 70};
  const struct {
    int code, position;
  } cases[] = {{0, 48}, {1, 52}, {2, 25}, {3, 75}, {4, 50}, {5, 70}, {6, 0}, {7, 100}};
  for (const auto& c : cases) EXPECT_EQ(ScrollPosition(bar, c.code), c.position) << c.code;
  EXPECT_EQ(ScrollPosition({0, 100, 5, 50, 0}, 0), 49);
  EXPECT_EQ(ScrollPosition({0, 100, 25, 90, 0}, 3), 100);  // clamped
  EXPECT_DOUBLE_EQ(ScrollFraction({0, 100, 25, 25, 0}), 0.25);
  // An empty range gives 0 instead of dividing by zero.
  EXPECT_DOUBLE_EQ(ScrollFraction({7, 7, 0, 7, 0}), 0);
  const ScrollBarState viewPort = ViewPortScrollBar(0.5, 0.1);
  EXPECT_EQ(viewPort.maximum, 536870911);
  // A tenth of 536870911 is 53687091.1, and the page is the next whole number up.
  EXPECT_EQ(viewPort.page, 53687092);
  EXPECT_EQ(viewPort.position, 268435456);
}

TEST(LatencyGridCell, MapsOnlyStreamCells) {
  // H = 12, F = 2 (one bidirectional pair), block height 16, 9 entries.
  const struct {
    int column, row;
    bool found;
    StreamCell cell;
  } cases[] = {
      {0, 20, false, {}},           // row headings
      {1, 12, false, {}},           // not below the header
      {1, 13, false, {}},           // block rows R + 1 .. R + 2
      {1, 15, false, {}},           // "Cut through" title
      {1, 16, true, {0, 0, 0, false}},
      {3, 17, true, {2, 1, 0, true}},
      {1, 18, false, {}},           // "Average"
      {1, 19, false, {}},           // next title
      {2, 20, true, {1, 0, 0, false}},
      {2, 36, true, {8, 0, 0, false}},  // block 1, entry 8
      {3, 36, false, {}},           // entry 9 is past the count
      {8, 16, false, {}},
  };
  for (const auto& c : cases) {
    // A block holds seven entries, so column 2 of block 1 is entry 7 + 2 - 1 = 8. With
    // bidirectional pairs, rows 16 and 17 are the two directions of pair 0; without them, row 17
    // is pair 1. The result does not tell which sub-table was hit.
    const auto cell = LatencyCellStream(c.column, c.row, 12, 2, 9, true);
    EXPECT_EQ(cell.has_value(), c.found) << c.column << "," << c.row;
    if (cell && c.found) {
      EXPECT_EQ(*cell, c.cell) << c.column << "," << c.row;
    }
  }
  const auto plain = LatencyCellStream(1, 17, 12, 2, 9, false);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(*plain, (StreamCell{0, 1, 1, false}));
}

TEST(CounterColumns, ChooserWidthsAndTable) {
  EXPECT_EQ(ChooserWidth(7, true), 150);
  EXPECT_EQ(ChooserWidth(7, false), 0);
  EXPECT_EQ(ChooserWidth(27, true), 0);
  int boxed = 0;
  for (const ChooserBox& box : ChooserBoxes()) {
    EXPECT_NE(box.column, 0);
    EXPECT_NE(box.column, 11);
    EXPECT_NE(box.column, 12);
    ++boxed;
  }
  // Columns 0 to 26 without 0, 11 and 12 leave 24. Box indexes and column numbers therefore
  // differ.
  EXPECT_EQ(boxed, 24);
  EXPECT_STREQ(ChooserBoxes()[6].caption, "Tx Byte");
  EXPECT_EQ(ChooserBoxes()[6].column, 7);
  EXPECT_EQ(CounterReportColumns()[26].width, 150);
}

TEST(ThousandsSeparators, EveryThreeDigits) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"", ""}, {"64", "64"}, {"999", "999"}, {"1518", "1,518"}, {"12345", "12,345"},
               {"123456", "123,456"}, {"1234567", "1,234,567"}};
  for (const auto& c : cases) EXPECT_EQ(AddThousandsSeparators(c.in), c.out);
}

TEST(CounterPageWheel, OneNotchScrollsTheSystemLineCount) {
  const struct {
    int delta;
    int lines;
    int rows;
  } cases[] = {{120, 3, -3}, {-120, 3, 3}, {-120, 1, 1}, {240, 3, 0}, {60, 3, 0}, {-119, 3, 0}, {0, 3, 0}};
  for (const auto& c : cases) EXPECT_EQ(CounterWheelRows(c.delta, c.lines), c.rows) << c.delta << " " << c.lines;
}

// The page leaves 19 free at the right and the bottom: 800 - 4 - 777 and 600 - 34 - 547.
TEST(ReportDialogPage, InsetFromTheClient) { EXPECT_EQ(ReportPageRect(800, 600), (PageRect{4, 34, 777, 547})); }

}  // namespace
}  // namespace qo::results
