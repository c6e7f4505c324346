#pragma once
// The result grids' report layouts: title, test parameters and the summary blocks of seven
// entries each that the engine fills while the run goes on. Made on the run worker at the
// start of a run; every change goes through the sink (the grid's own thread applies it).
#include <cstdint>
#include <string>
#include <vector>

#include "qo/model/benchmark_config.h"

namespace qo::results {

inline constexpr int kEntriesPerBlock = 7;
inline constexpr int kAlignLeft = 1;
inline constexpr int kAlignRight = 2;
inline constexpr int kAlignCentre = 4;

class ReportGridSink {
 public:
  virtual ~ReportGridSink() = default;
  // A new shape: column widths (their count is the column count) and the row count.
  virtual void SetShape(const std::vector<int>& widths, int rows) = 0;
  virtual void Text(int column, int row, const std::string& text) = 0;
  virtual void Align(int column, int row, int align) = 0;
  virtual void Join(int startColumn, int startRow, int endColumn, int endRow) = 0;
  // The cell becomes an expand button over the next `rows` rows.
  virtual void Expand(int column, int row, int rows) = 0;
  // The cell's text is a rule across its width: cut at its edge, never widening it.
  virtual void Rule(int /*column*/, int /*row*/) {}
  virtual void PostRedraw() = 0;
  // The shown form of a fixed label (its translation); the English text by default.
  virtual std::string Label(const char* english) { return english; }
};

struct LayoutPort {
  int chassis = 0;
  int slot = 0;
  int port = 0;
};

struct LayoutPair {
  LayoutPort source;
  LayoutPort destination;
};

struct LayoutInput {
  int benchmark = 0;
  int topology = 0;
  model::TestConfig config;
  std::vector<model::CustomThroughputEntry> customThroughput;
  std::vector<model::CustomLoadEntry> customLoad;
  std::vector<LayoutPair> pairs;
};

// One measured point in entry order.
struct LayoutEntry {
  std::uint16_t frameSize = 0;  // 0: short-long
  double load = 0;
  double resolution = 0;        // throughput
  std::uint64_t acceptLoss = 0;  // throughput
};

// The entries in order: the engine's walk of frame sizes and loads, one per trial value.
std::vector<LayoutEntry> ReportEntries(const LayoutInput& input);
int ReportEntryCount(const LayoutInput& input);

int FlowCount(const LayoutInput& input);
// Rows above the first block: 12, or 13 + custom items.
int HeaderRowCount(const LayoutInput& input);
int BlockHeight(int benchmark, int flows);
int ReportRowCount(const LayoutInput& input, int entryCount);

// Lays out the benchmark's grid; returns the entries (the latency page keeps their loads and
// sizes for its stream charts).
std::vector<LayoutEntry> LayOutReportGrid(const LayoutInput& input, ReportGridSink& sink);

}  // namespace qo::results
