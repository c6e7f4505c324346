/*
 * Does the arithmetic behind the result pages: placing widgets, zooming and scrolling the chart's
 * view port, sizing counter columns and tracing a latency grid cell back to its stream. No
 * function keeps changing state; callers pass the current zoom or scroll values in and store the
 * returned ones. The latency mapping mirrors the row layout that the report writer produces, so
 * the two must change together.
 */
#include "page_logic.h"

#include <algorithm>
#include <cmath>

namespace qo::results {

ResultPageGeometry LayOutResultPage(int width, int height) {
  ResultPageGeometry g;
  // Height beyond 454 is split evenly between chart and grid. At height 654 k is 100: the chart is
  // 380 tall and the grid runs from 425 to 645.
  const int k = (height - 454) / 2;
  g.chartWidth = width - 40;
  g.chartHeight = k + 280;
  // The viewer is as tall as its chart; the scroll bar lies under it.
  g.viewer = {5, 5, g.chartWidth, std::max(g.chartHeight, 0)};
  g.scrollBar = {5, k + 295, width - 30, 20};
  g.zoomIn = {width - 25, 5, 26, 26};
  g.zoomOut = {width - 25, 31, 26, 26};
  const int top = k + 325;
  g.grid = {5, top, width - 25 - 5, k + 120};
  return g;
}

ZoomState ZoomIn(ZoomState state, int chartScaleCount, double initialWidth) {
  if (state.shown <= chartScaleCount / 10) {
    state.shown = chartScaleCount / 10;
    state.width = initialWidth / 10;
  } else if (state.shown >= 4) {
    state.width /= 2;
    state.shown /= 2;
  }
  return state;
}

ZoomState ZoomOut(ZoomState state, int entryCount, int chartScaleCount, double initialWidth) {
  // Doubling from here would reach or pass all entries, so the full view is restored, which also
  // drops rounding from earlier halvings. With 40 entries and a scale count of 40, 12 goes to 24
  // and then to 40.
  if (state.shown >= entryCount / 2) {
    state.shown = chartScaleCount;
    state.width = initialWidth;
  } else {
    state.shown *= 2;
    state.width *= 2;
  }
  return state;
}

int ScrollPosition(const ScrollBarState& bar, int code) {
  // A line step is a tenth of the page but at least 1, so small pages still move: page 25 steps by
  // 2.
  const int step = bar.page > 10 ? bar.page / 10 : 1;
  int position = bar.position;
  switch (code) {
    case 0: position -= step; break;
    case 1: position += step; break;
    case 2: position -= bar.page; break;
    case 3: position += bar.page; break;
    case 5: position = bar.trackPosition; break;
    case 6: position = bar.minimum; break;
    case 7: position = bar.maximum; break;
    default: break;
  }
  // std::clamp needs a low bound not above its high one, so an inverted range collapses to the
  // minimum.
  return std::clamp(position, bar.minimum, std::max(bar.minimum, bar.maximum));
}

double ScrollFraction(const ScrollBarState& bar) {
  if (bar.maximum == bar.minimum) return 0;
  return static_cast<double>(bar.position - bar.minimum) / (bar.maximum - bar.minimum);
}

ScrollBarState ViewPortScrollBar(double left, double width) {
  ScrollBarState bar;
  bar.maximum = kViewPortScrollRange;
  bar.page = static_cast<int>(std::ceil(width * kViewPortScrollRange));
  bar.position = static_cast<int>(left * kViewPortScrollRange + 0.5);
  return bar;
}

int CounterWheelRows(int delta, int systemLines) {
  constexpr int kNotch = 120;
  // Only a delta of exactly one notch scrolls; 240, for example, gives 0.
  if (delta == kNotch) return -systemLines;
  if (delta == -kNotch) return systemLines;
  return 0;
}

PageRect ReportPageRect(int clientWidth, int clientHeight) { return {4, 34, clientWidth - 23, clientHeight - 53}; }

const std::array<CounterColumn, kCounterColumnCount>& CounterReportColumns() {
  // The position in this table is the column number that the chooser uses, so inserting a row
  // shifts those after it.
  static const std::array<CounterColumn, kCounterColumnCount> kColumns = {{
      {3214, "Port", 70},
      {3215, "Alias", 120},
      {3216, "Packet Size", 70},
      {3217, "Frame Gap", 70},
      {3218, "Percent(%)", 70},
      {3219, "Rate", 70},
      {3220, "Tx Packets", 110},
      {3221, "Tx Bytes", 150},
      {3222, "Rx Packets", 110},
      {3223, "Rx Bytes", 150},
      {3224, "Good Packets", 110},
      {3242, "Frame Loss Count", 110},
      {3243, "Frame Loss Rate(%)", 110},
      {3225, "VLAN Packets", 110},
      {3226, "IPv4 Packets", 110},
      {3227, "IPv6 Packets", 110},
      {3228, "Collision", 110},
      {3229, "CRC Error", 110},
      {3230, "Pause Packets", 110},
      {3231, "Oversize", 110},
      {3232, "Undersize", 110},
      {3233, "Rx 64 Bytes", 150},
      {3234, "Rx 65~127 Bytes", 150},
      {3235, "Rx 128~255 Bytes", 150},
      {3236, "Rx 256~511 Bytes", 150},
      {3237, "Rx 512~1023 Bytes", 150},
      {3238, "Rx 1024~1522 Bytes", 150},
  }};
  return kColumns;
}

const std::array<ChooserBox, kChooserBoxCount>& ChooserBoxes() {
  static const std::array<ChooserBox, kChooserBoxCount> kBoxes = {{
      {1, 1184, "Alias"},
      {2, 1218, "Packet Size"},
      {3, 1219, "Frame Gap"},
      {4, 1222, "Percent"},
      {5, 1084, "Rate"},
      {6, 1085, "Tx Packet"},
      {7, 1086, "Tx Byte"},
      {8, 1087, "Rx Packet"},
      {9, 1223, "Rx Byte"},
      {10, 1224, "Good Packet"},
      {13, 1250, "VLAN Packet"},
      {14, 1225, "IPv4 Packet"},
      {15, 1266, "IPv6 Packet"},
      {16, 1226, "Collision"},
      {17, 1248, "CRC Error"},
      {18, 1249, "Pause Packet"},
      {19, 1258, "Oversize"},
      {20, 1251, "Undersize"},
      {21, 1252, "Pkt Size = 64"},
      {22, 1253, "Pkt Size = 65~127"},
      {23, 1254, "Pkt Size = 128~255"},
      {24, 1255, "Pkt Size = 256~511"},
      {25, 1256, "Pkt Size = 512~1023"},
      {26, 1257, "Pkt Size = 1024~1522"},
  }};
  return kBoxes;
}

int ChooserWidth(int column, bool checked) {
  if (column < 0 || column >= kCounterColumnCount) return 0;
  return checked ? CounterReportColumns()[static_cast<std::size_t>(column)].width : 0;
}

std::optional<StreamCell> LatencyCellStream(int column, int row, int headerRows, int flows, int entryCount,
                                            bool bidirectional) {
  if (column < 1 || column > 7 || row <= headerRows || flows <= 0) return std::nullopt;
  // Must equal BlockHeight for latency. With 4 flows, 12 header rows, column 3 and row 41, the
  // block is 1, r is 7 and the entry is 9.
  const int blockHeight = 3 * flows + 10;
  const int block = (row - headerRows) / blockHeight;
  int r = (row - headerRows) % blockHeight;
  const int entry = block * 7 + column - 1;
  if (entry >= entryCount) return std::nullopt;
  // Skips the rule, frame size and load rows. Each section then takes flows + 2 rows: title,
  // flows, average. In the example r becomes 4, giving flow 3, the reverse of pair 1.
  r -= 3;
  if (r < 0) return std::nullopt;
  r %= flows + 2;
  if (r == 0) return std::nullopt;
  const int flow = r - 1;
  if (flow == flows) return std::nullopt;
  StreamCell cell{entry, flow, flow, false};
  if (bidirectional) {
    cell.pair = flow / 2;
    cell.reverse = flow % 2 == 1;
  }
  return cell;
}

std::string AddThousandsSeparators(const std::string& digits) {
  if (digits.size() <= 3) return digits;
  std::string out;
  const std::size_t lead = digits.size() % 3;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // The i >= lead test is needed because i - lead is unsigned: for "12345", lead is 2 and i = 1
    // wraps to a multiple of 3, which would put a comma after the 1.
    if (i != 0 && (i - lead) % 3 == 0 && i >= lead) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace qo::results
