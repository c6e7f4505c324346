#pragma once
// Geometry and zoom of the result pages, the counter columns and the column chooser, and the
// latency grid's cell-to-stream mapping: the arithmetic the page widgets run.
#include <array>
#include <optional>
#include <string>

namespace qo::results {

struct PageRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PageRect&, const PageRect&) = default;
};

// A benchmark page of width W and height H.
struct ResultPageGeometry {
  PageRect viewer;
  PageRect scrollBar;
  PageRect zoomIn;
  PageRect zoomOut;
  PageRect grid;
  int chartWidth = 0;
  int chartHeight = 0;
};
ResultPageGeometry LayOutResultPage(int width, int height);

// Zoom state: entries shown and the view port's width (fraction of the full range).
struct ZoomState {
  int shown = 0;
  double width = 1;
  friend bool operator==(const ZoomState&, const ZoomState&) = default;
};
ZoomState ZoomIn(ZoomState state, int chartScaleCount, double initialWidth);
ZoomState ZoomOut(ZoomState state, int entryCount, int chartScaleCount, double initialWidth);

struct ScrollBarState {
  int minimum = 0;
  int maximum = 0;
  int page = 0;
  int position = 0;
  int trackPosition = 0;
};
// The position after a scroll code (0 line left .. 7 rightmost), clamped.
int ScrollPosition(const ScrollBarState& bar, int code);
// Position as a fraction of the range; 0 when the range is empty.
double ScrollFraction(const ScrollBarState& bar);
// Scroll bar for a view port narrower than the whole: range 0 .. 0x1FFFFFFF.
inline constexpr int kViewPortScrollRange = 536870911;
ScrollBarState ViewPortScrollBar(double left, double width);

// The report dialog's page rectangle for a client size.
PageRect ReportPageRect(int clientWidth, int clientHeight);

// The counter report grid's columns: title and default width.
inline constexpr int kCounterColumnCount = 27;
struct CounterColumn {
  int stringId;
  const char* title;
  int width;
};
const std::array<CounterColumn, kCounterColumnCount>& CounterReportColumns();

// The chooser's boxes: column index and caption (no box for columns 0, 11 and 12).
inline constexpr int kChooserBoxCount = 24;
struct ChooserBox {
  int column;
  int control;
  const char* caption;
};
const std::array<ChooserBox, kChooserBoxCount>& ChooserBoxes();
// The width a click gives the box's column: its default when checked, 0 (hidden) when not.
int ChooserWidth(int column, bool checked);

// A latency grid cell mapped to an entry and a flow.
struct StreamCell {
  int entry = 0;
  int flow = 0;
  int pair = 0;
  bool reverse = false;
  friend bool operator==(const StreamCell&, const StreamCell&) = default;
};
// headerRows: 12, or 13 + custom items; flows: pairs, doubled when bidirectional.
std::optional<StreamCell> LatencyCellStream(int column, int row, int headerRows, int flows, int entryCount,
                                            bool bidirectional);

// "," every three digits from the right; texts of 3 characters or fewer unchanged.
std::string AddThousandsSeparators(const std::string& digits);

}  // namespace qo::results
