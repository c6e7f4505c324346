#pragma once
// What a chart shows, independent of how it is drawn: sizes, titles, the category axis with
// its labels, the value range, bar sets with their own bar labels, a mark layer (one short
// line per category), high-low-open-close layers and the legend. Colours are 0xTTRRGGBB with
// TT the transparency (0 opaque); fonts are named by their file names.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qo::shell {

using ChartColor = std::uint32_t;
inline constexpr ChartColor kChartTransparent = 0xFF000000;

// Opacity 0..255 of a chart colour.
constexpr int ChartAlpha(ChartColor color) { return 255 - static_cast<int>(color >> 24); }

struct ChartFont {
  std::string file;  // "arial.ttf", "arialbd.ttf", "timesbi.ttf"
  double points = 8;
};

struct ChartBarSet {
  std::string name;
  ChartColor color = 0;
  std::vector<double> values;        // NaN: no value; no bar, its label sits on the axis
  std::vector<std::string> labels;  // one per category, drawn over the bar; never overprinted
};

// A short horizontal line over each category at its value (data gap: the part of the
// category's width left free); drawn as a line, never as an empty box.
struct ChartMarkLayer {
  std::vector<double> values;  // one per category
  ChartColor color = 0x00AA00;
  int lineWidth = 2;
  double dataGap = 0.1;
  std::string toolTip;
};

// A category whose high is NaN has no mark.
struct ChartHlocLayer {
  std::string name;
  ChartColor color = 0;
  std::vector<double> high;
  std::vector<double> low;
  std::vector<double> open;
  std::vector<double> close;
  int lineWidth = 2;
  double dataGap = 0.5;
};

struct ChartLineSet {
  std::string name;
  ChartColor color = 0;
  std::vector<double> values;
};

struct ChartLegendKey {
  std::string text;
  ChartColor color = 0;
  int lineWidth = 0;
};

struct ChartDescription {
  int width = 0;
  int height = 0;
  ChartColor frameColor = 0;  // outside the rounded corners
  int frameRadius = 10;
  ChartColor backgroundTop = 0xE8F0F8;
  ChartColor backgroundBottom = 0xD2D6DF;
  ChartColor edgeColor = 0xAEBFD7;
  // Drop shadow of the background box, offset right and down; offset 0: none.
  ChartColor shadowColor = 0xAAAAAA;
  int shadowOffset = 0;
  int shadowBlur = 0;
  ChartColor plotTop = 0xB3C3D9;
  ChartColor plotBottom = 0xDFE8F2;
  ChartColor gridColor = 0xBBBBBB;
  bool clipToPlot = false;

  std::string title;
  ChartFont titleFont{"timesbi.ttf", 16};
  std::string xTitle;
  std::string yTitle;
  ChartFont axisFont{"arial.ttf", 8};
  ChartFont legendFont{"arial.ttf", 8};
  ChartFont barLabelFont{"arialbd.ttf", 8};

  std::vector<std::string> xLabels;  // one per category
  double xLabelAngle = 30;
  int xLabelStep = 1;        // every n-th category label is drawn
  int xMargin = 0;           // pixels at both ends of the category axis
  double xTickOffset = 0.5;  // categories sit between ticks
  double yMin = 0;
  double yMax = 1;
  int yTopMargin = 20;  // pixels above yMax kept free of the scale (room for the bar labels)

  // The plot area with its axes is packed into the chart less these margins: on the left and
  // right, under the title (or from the top without one), and above the legend's top (or
  // from the bottom without a legend). The legend sits bottom centre, its bottom edge
  // legendBottom above the chart's; it wraps into rows rather than cut a key.
  int packLeft = 10;
  int packTop = 0;
  int packRight = 15;
  int packBottom = 15;
  int legendBottom = 15;
  int legendGap = 10;

  std::vector<ChartBarSet> bars;  // side by side, bars of one category touching
  double barGap = 0.2;
  std::optional<ChartMarkLayer> mark;
  std::vector<ChartHlocLayer> hloc;
  std::vector<ChartLineSet> lines;  // one line layer
  std::vector<ChartLegendKey> legend;
  std::string toolTip;  // template: {dataSetName}, {value}, {xLabel}, {high}, {low}, {open}, {med}
};

}  // namespace qo::shell
