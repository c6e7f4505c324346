/*
 * Writes the fixed part of a benchmark's result grid: a header with the test parameters, then
 * blocks of up to seven entries with their row labels, frame sizes and loads. LayOutReportGrid
 * drives it: it derives the entries and flow labels, gives the sink its shape, then writes header,
 * blocks and entry cells, and asks for a redraw last. Row positions are worked out twice, once by
 * the counting functions that size the grid and once by the writing functions, and both must
 * agree. Measured results are not written here.
 */
#include "report_layout.h"

#include <cmath>
#include <cstdio>

#include "state/view_log.h"

#include "engine/arithmetic.h"
#include "page_logic.h"
#include "results/store/trial_values.h"

namespace qo::results {
namespace {

// Benchmarks 2 and 3 have no name here; the code below handles them as the remaining case.
constexpr int kThroughput = 0;
constexpr int kLatency = 1;
// Column 0 holds labels and columns 1 to 7 hold entries, so this has to stay equal to
// kEntriesPerBlock.
constexpr int kLastColumn = 7;

std::string PortTriple(const LayoutPort& p) { return view::FormatText("(%d,%d,%d)", p.chassis, p.slot, p.port); }

// Builds one label per flow in flow order. With bidirectional traffic pair i takes flows 2i
// (forward) and 2i + 1 (reverse), the numbering LatencyCellStream undoes with flow / 2 and flow %
// 2. The size must match FlowCount, which sizes the grid.
std::vector<std::string> FlowLabels(const LayoutInput& input) {
  const bool bidirectional = input.config.Select_Bidirect != 0;
  std::vector<std::string> labels;
  for (const LayoutPair& pair : input.pairs) {
    labels.push_back(PortTriple(pair.source) + "->" + PortTriple(pair.destination));
    if (bidirectional) labels.push_back(PortTriple(pair.destination) + "->" + PortTriple(pair.source));
  }
  return labels;
}

// Adds the row shapes of the report on top of the sink's single-cell calls. It keeps only a
// reference, so the sink must outlive it.
class Writer {
 public:
  explicit Writer(ReportGridSink& sink) : sink_(sink) {}
  // An align of 0 leaves the cell's alignment untouched, and an empty text leaves the cell
  // unwritten.
  void Joined(int row, const std::string& text, int align = 0) {
    sink_.Join(0, row, kLastColumn, row);
    if (!text.empty()) sink_.Text(0, row, text);
    if (align != 0) sink_.Align(0, row, align);
  }
  void Split(int row, const std::string& label, const std::string& value) {
    sink_.Join(0, row, 3, row);
    sink_.Join(4, row, kLastColumn, row);
    sink_.Text(0, row, label);
    sink_.Align(0, row, kAlignRight);
    if (!value.empty()) sink_.Text(4, row, value);
    sink_.Align(4, row, kAlignLeft);
  }
  // A joined line of 150 `c` characters.
  void Rule(int row, char c) {
    Joined(row, std::string(150, c));
    // The row is already filled with text, so a sink that keeps the default empty Rule still shows
    // a line.
    sink_.Rule(0, row);
  }
  void Text(int column, int row, const std::string& text) { sink_.Text(column, row, text); }
  std::string L(const char* english) { return sink_.Label(english); }
  ReportGridSink& sink() { return sink_; }

 private:
  ReportGridSink& sink_;
};

// Indexes without a range check and relies on LayOutReportGrid turning away benchmarks outside 0
// to 3.
const char* Title(int benchmark) {
  static const char* const kTitles[] = {
      "QoApps-2544-Kd  Throughput Test Result", "QoApps-2544-Kd  Latency Test Result",
      "QoApps-2544-Kd  Packet Loss Test Result", "QoApps-2544-Kd  Back-to-back Test Result"};
  return kTitles[benchmark];
}

// Rows 0 .. H - 1; returns H.
int WriteHeader(const LayoutInput& input, Writer& w, int flows) {
  // The returned row is where the first block starts and must equal HeaderRowCount, or the blocks
  // run past the row count given to SetShape or stop short of it.
  const model::TestConfig& c = input.config;
  const bool custom = c.Select_Custom != 0;
  const int b = input.benchmark;
  w.Joined(0, w.L(Title(b)) + "   - " + w.L(engine::GetTopologyName(input.topology)), kAlignCentre);
  w.Split(2, w.L("Software Version :"), "v1.3v004");
  w.Split(3, w.L("Test Duration(sec) :"), view::FormatText("%d", c.Duration));
  w.Split(4, w.L("Number of Trials :"), view::FormatText("%d", c.Trail_Number));
  // This is the flow count, so two bidirectional pairs show as 4.
  w.Split(5, w.L("Number of Pairs :"), view::FormatText("%d", flows));
  w.Split(6, w.L("Testing Interval :"), "");
  if (!custom) {
    w.Split(7, w.L("Frame Size (Min./Max./Step) :"),
            view::FormatText("%d/%d/%d", c.FrameSize_Start, c.FrameSize_Stop, c.FrameSize_Step));
    w.Split(8, w.L(b == kThroughput ? "Rate% (Init./Max./Min.) :" : "Rate% (Init./Max./Step) :"),
            view::FormatText("%.2f/%.2f/%.2f", c.Rate_Init, c.Rate_Max, c.Rate_Min));
    w.Rule(10, '=');
    w.Joined(11, b == kThroughput ? w.L("Summary")
                 : b == kLatency  ? w.L("Summary (Cut through, Store and forward, Jitter) (max/min/avg.)")
                                  : w.L("Summary as percentage"));
    return 12;
  }
  w.Rule(8, '=');
  w.Text(0, 9, w.L("Frame Size (bytes)"));
  w.Text(1, 9, w.L("Initial Rate (%)"));
  w.Text(2, 9, w.L(b == kThroughput ? "Min. Rate (%)" : "Step Rate (%)"));
  w.Text(3, 9, w.L("Max. Rate (%)"));
  // Custom items start at row 10. With 3 items they fill rows 10 to 12, row 13 stays empty, the
  // rule is on 14 and the summary title on 15, so 16 is returned, which is 13 + 3.
  int row = 10;
  if (b == kThroughput) {
    for (const model::CustomThroughputEntry& item : input.customThroughput) {
      // A frame size of 0 stands for the short-long mix, so it is shown as a label instead of a
      // number.
      w.Text(0, row, item.Frame_Size == 0 ? std::string("S.L.")
                                          : AddThousandsSeparators(view::FormatText("%d", item.Frame_Size)));
      w.Text(1, row, view::FormatText("%.2f", item.Initial_Rate));
      w.Text(2, row, view::FormatText("%.2f", item.Min_Rate));
      w.Text(3, row, view::FormatText("%.2f", item.Max_Rate));
      ++row;
    }
  } else {
    for (const model::CustomLoadEntry& item : input.customLoad) {
      w.Text(0, row, item.Frame_Size == 0 ? w.L("Short Long")
                                          : AddThousandsSeparators(view::FormatText("%u", unsigned{item.Frame_Size})));
      w.Text(1, row, view::FormatText("%.2f", item.Initial_Rate));
      w.Text(2, row, view::FormatText("%.2f", item.Step_Rate));
      w.Text(3, row, view::FormatText("%.2f", item.Max_Rate));
      ++row;
    }
  }
  ++row;  // empty
  w.Rule(row++, '=');
  w.Joined(row++, b == kThroughput ? w.L("Summary")
                  : b == kLatency  ? w.L("Summary (Cut through, Store and forward, Jitter) (max/min/avg.)")
                                   : w.L("Summary as percentage"));
  return row;
}

void FlowRows(Writer& w, int firstRow, const std::vector<std::string>& flows) {
  for (std::size_t f = 0; f < flows.size(); ++f) w.Text(0, firstRow + static_cast<int>(f), flows[f]);
}

// Writes the labels of one block, whose rows are offsets from start. Each layout ends one row
// short of BlockHeight, which leaves an empty row before the next block.
void WriteBlock(const LayoutInput& input, Writer& w, int start, const std::vector<std::string>& flows) {
  const int F = static_cast<int>(flows.size());
  const int b = input.benchmark;
  w.Rule(start, '-');
  if (b == kThroughput) {
    w.Text(0, start + 1, w.L("Frame Size(byte)"));
    w.Text(0, start + 2, w.L("Resolution"));
    w.Text(0, start + 3, w.L("Accept Loss"));
    const auto title = [&](int row, const char* text, int group) {
      w.Joined(row, w.L(text));
      w.sink().Expand(0, row, group);
    };
    // With F = 2 the group titles fall on offsets 4, 7, 10 and 13 and the total on 16, in a block
    // of 18 rows. The last group expands over F + 1 rows so that it takes in the total.
    title(start + 4, "Rate(pkt/sec)", F);
    FlowRows(w, start + 5, flows);
    title(start + 5 + F, "Last passed percentage(%)", F);
    FlowRows(w, start + 6 + F, flows);
    title(start + 6 + 2 * F, "Frame Loss Count / Rate(%)", F);
    FlowRows(w, start + 7 + 2 * F, flows);
    title(start + 7 + 3 * F, "Rate(Mbps)", F + 1);
    FlowRows(w, start + 8 + 3 * F, flows);
    w.Text(0, start + 8 + 4 * F, w.L("Total Rate(Mbps)"));
    return;
  }
  w.Text(0, start + 1, w.L("Frame Size(Byte)"));
  w.Text(0, start + 2, w.L("Percent Load"));
  if (b != kLatency) {
    FlowRows(w, start + 3, flows);
    return;
  }
  const char* const kTitles[] = {"Cut through (\xCE\xBCs)", "Store and forward (\xCE\xBCs)", "Jitter (\xCE\xBCs)"};
  for (int t = 0; t < 3; ++t) {
    // Each section is a title, F flows and an average, so F + 2 rows. With F = 4 the titles are at
    // offsets 3, 9 and 15, and the expand button covers the 5 rows below each.
    const int row = start + 3 + t * (F + 2);
    w.Text(0, row, w.L(kTitles[t]));
    w.sink().Expand(0, row, F + 1);
    FlowRows(w, row + 1, flows);
    w.Text(0, row + 1 + F, w.L("Average"));
  }
}

// Fills only the parameter cells at the top of an entry's column, on the rows WriteBlock labelled;
// the rows below them are left without values.
void WriteEntry(const LayoutInput& input, Writer& w, int blockStart, int column, const LayoutEntry& e) {
  const bool custom = input.config.Select_Custom != 0;
  if (input.benchmark == kThroughput) {
    w.Text(column, blockStart + 1, custom ? view::FormatText("%d", e.frameSize) : view::FormatText("%u", unsigned{e.frameSize}));
    w.Text(column, blockStart + 2, view::FormatText("%.02lf", e.resolution));
    w.Text(column, blockStart + 3, view::FormatText("%llu", static_cast<unsigned long long>(e.acceptLoss)));
    return;
  }
  w.Text(column, blockStart + 1, e.frameSize == 0 ? w.L("Short Long") : view::FormatText("%u", unsigned{e.frameSize}));
  w.Text(column, blockStart + 2, view::FormatText("%.2f%%", e.load));
}

}  // namespace

// Copies the settings that determine the entries into the form TrialValues takes, so the report
// follows the same walk of sizes and loads.
BenchmarkValues WalkInput(const LayoutInput& input) {
  BenchmarkValues values;
  values.benchmark = input.benchmark;
  values.config = input.config;
  values.customThroughput = input.customThroughput;
  values.customLoads = input.customLoad;
  return values;
}

// Runs the whole walk just to count it; a caller that also needs the entries can take the size of
// ReportEntries instead.
int ReportEntryCount(const LayoutInput& input) { return static_cast<int>(ReportEntries(input).size()); }

std::vector<LayoutEntry> ReportEntries(const LayoutInput& input) {
  std::vector<LayoutEntry> entries;
  for (const TrialValue& v : TrialValues(WalkInput(input))) {
    entries.push_back({v.frameSize, v.load, v.resolution, v.acceptLoss});
  }
  return entries;
}

int FlowCount(const LayoutInput& input) {
  const int pairs = static_cast<int>(input.pairs.size());
  return input.config.Select_Bidirect != 0 ? 2 * pairs : pairs;
}

int HeaderRowCount(const LayoutInput& input) {
  if (input.config.Select_Custom == 0) return 12;
  const std::size_t n = input.benchmark == kThroughput ? input.customThroughput.size() : input.customLoad.size();
  return 13 + static_cast<int>(n);
}

// Counts every row WriteBlock uses plus the empty one at the end. LatencyCellStream repeats the
// latency formula, so a change here has to be made there too.
int BlockHeight(int benchmark, int flows) {
  if (benchmark == kThroughput) return 4 * flows + 10;
  if (benchmark == kLatency) return 3 * flows + 10;
  return flows + 4;
}

int ReportRowCount(const LayoutInput& input, int entryCount) {
  // Rounds up to whole blocks: 7 entries need 1, 8 need 2, and none leaves just the header. A
  // standard latency report with 8 entries and 4 flows has 12 + 22 * 2 = 56 rows.
  const int blocks = (entryCount + kEntriesPerBlock - 1) / kEntriesPerBlock;
  return HeaderRowCount(input) + BlockHeight(input.benchmark, FlowCount(input)) * blocks;
}

std::vector<LayoutEntry> LayOutReportGrid(const LayoutInput& input, ReportGridSink& sink) {
  // Leaves the sink untouched for an unknown benchmark and keeps the title lookup within its
  // table.
  if (input.benchmark < 0 || input.benchmark > 3) return {};
  const int count = std::max(ReportEntryCount(input), 0);
  const std::vector<LayoutEntry> entries = ReportEntries(input);
  const std::vector<std::string> flows = FlowLabels(input);
  const int F = static_cast<int>(flows.size());
  std::vector<int> widths(kLastColumn + 1, 150);
  if (input.benchmark > kLatency) {
    widths.assign(kLastColumn + 1, 80);
    widths[0] = 140;
  }
  // The shape comes first because every later call addresses cells inside it.
  sink.SetShape(widths, ReportRowCount(input, count));
  Writer w(sink);
  const int H = WriteHeader(input, w, F);
  const int height = BlockHeight(input.benchmark, F);
  const int blocks = (count + kEntriesPerBlock - 1) / kEntriesPerBlock;
  for (int k = 0; k < blocks; ++k) WriteBlock(input, w, H + k * height, flows);
  for (std::size_t e = 0; e < entries.size(); ++e) {
    const int index = static_cast<int>(e);
    // Entry 9 lands in the second block (9 / 7 = 1) at column 9 % 7 + 1 = 3; column 0 is kept for
    // labels.
    WriteEntry(input, w, H + (index / kEntriesPerBlock) * height, index % kEntriesPerBlock + 1, entries[e]);
  }
  sink.PostRedraw();
  return entries;
}

}  // namespace qo::results
