#pragma once
// The per-stream latency chart window's arithmetic: the stream's direction, its points,
// the zoom of the visible points and the value range.
#include <string>
#include <vector>

#include "chart/chart_description.h"

namespace qo::results {

inline constexpr int kStreamChartMinPoints = 5;
inline constexpr int kStreamChartZoomAbove = 30;  // more points than this: zoom controls

// Which ports a stream runs between: Port_Info indexes, and the port whose latency offset
// the live samples use.
struct StreamPorts {
  int source = 0;
  int destination = 0;
  int offsetPort = 0;
  bool reverse = false;
};
// infoSource / infoDestination: the pair's Port_Info indexes.
StreamPorts StreamDirection(int infoSource, int infoDestination, bool bidirectional, int stream);

struct StreamPoints {
  std::vector<std::string> labels;
  std::vector<double> cutThrough;
  std::vector<double> storeForward;
};

// Points 0 .. duration: a completed row from its stored per-second lists (point 0 is 0).
StreamPoints CompletedPoints(int duration, const std::vector<double>& cutThrough,
                             const std::vector<double>& storeForward);
// A row being measured: samples − offset, store-and-forward = that − frame time; the rest 0.
StreamPoints LivePoints(int duration, const std::vector<double>& samples, double offset, double frameTime);
// A row not started: all zero.
StreamPoints ZeroPoints(int duration);

int StreamZoomIn(int visible);
int StreamZoomOut(int visible, int points);
// First visible point: the scroll position, lowered so that start + visible <= points.
int StreamWindowStart(int position, int visible, int points);

struct StreamRange {
  double lower = 0;
  double upper = 1;
  double step = 0;
};
// From the visible cut-through maximum and store-and-forward minimum, rounded up.
StreamRange StreamValueRange(const std::vector<double>& cutThrough, const std::vector<double>& storeForward);

// Colour index of the cut-through line: 2 × row + stream mod 100, wrapped into the table.
int StreamColorIndex(int row, int stream);

// "(c, s, p)->(c, s, p), N bytes, L%".
std::string StreamCaption(int sc, int ss, int sp, int dc, int ds, int dp, unsigned frameSize, double load);

shell::ChartDescription DescribeStreamChart(const StreamPoints& points, int start, int visible, int width,
                                            int height, shell::ChartColor frameColor, int row, int stream);

}  // namespace qo::results
