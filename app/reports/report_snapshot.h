#pragma once
// Everything the report writers read, copied on the GUI thread before the save worker starts:
// the result grids, the counter grid, the port, protocol, module and system grids (their texts
// as shown, headings turned back into English), the result rows, the run's settings and the
// view's texts. The workers read only this; they never touch widgets or the live store.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "results/store/result_rows.h"

namespace qo::reports {

inline constexpr int kBenchmarks = 4;

// The texts of one grid: `columns` x `rows` body cells plus the heading row (row -1) and the
// heading column (column -1). Anything outside reads as "".
class GridTexts {
 public:
  GridTexts() = default;
  GridTexts(int columns, int rows);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  const std::string& At(int column, int row) const;
  // Ignored outside the grid.
  void Set(int column, int row, std::string text);

 private:
  int Index(int column, int row) const;

  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::string> texts_;  // (rows + 1) x (columns + 1), heading row and column first
};

struct SnapshotTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// One Port_Info record as the configuration pages choose and mark it.
struct SnapshotPort {
  bool selectedForTest = false;
  bool dhcp = false;
};

struct SnapshotBenchmark {
  std::uint32_t duration = 0;   // TestConfig Duration, seconds
  bool selectCustom = false;    // TestConfig Select_Custom
  bool allocated = false;       // ResultsAllocated
  int entryCount = 0;           // EntryCount (0 when not allocated)
  GridTexts grid;               // the benchmark's result grid (8 columns)
};

// Texts the writers show in the status window, in the interface language of the moment.
struct SnapshotStatusTexts {
  std::string savingPdf = "saving PDF file ...";              // 3094
  std::string savingPdfDone = "saving PDF file completed!";   // 3095
  std::string savingXls = "saving XLS file ...";              // 3096
  std::string savingXlsDone = "saving XLS file completed!";   // 3097
};

struct ReportSnapshot {
  // Test settings.
  int benchmarkMask = 0;        // bit b: benchmark b selected
  int testTopology = 0;
  std::string topologyName;     // GetTopologyName(TestTopology)
  int testProtocol = 0;         // 0 layer 2, 1 IPv4, 2 IPv6
  bool enableUdp = false;       // Test_EnableUDP
  std::array<SnapshotBenchmark, kBenchmarks> benchmarks;

  // Result rows, one per entry (the first entryCount of each are valid).
  std::vector<results::ThroughputResultRow> throughputRows;
  std::vector<results::LatencyResultRow> latencyRows;
  std::vector<results::PacketLossResultRow> packetLossRows;
  std::vector<results::BacktobackResultRow> backtobackRows;

  // Counter report grid: 27 columns; monitorRow rows filled by the live monitor.
  GridTexts counterGrid;
  int monitorRow = 0;

  // Configuration grids. Port and protocol grids: row 0 is their command row, row i + 1 the
  // Port_Info record i. Module grid: rows 0..17 the slots, row 18 the chassis. System grid:
  // rows 0..8 with their headings in column -1.
  GridTexts portGrid;
  GridTexts protocolGrid;
  GridTexts moduleGrid;
  GridTexts systemGrid;
  std::vector<SnapshotPort> ports;  // Port_Info in order

  // The view.
  bool demoMode = false;
  int chassisType = 0;
  bool resultsUnsaved = false;
  int pairCount = 0;               // Ports_Relation records
  SnapshotTime testTime;           // BenchmarkStartTime
  std::string testerName;
  std::string dutName;
  std::string mainDescription;
  std::string note1;
  std::string note2;
  std::string reportFolder;        // file names are joined to it as path parts
  SnapshotStatusTexts status;

  bool Selected(int benchmark) const { return benchmark >= 0 && benchmark < kBenchmarks && (benchmarkMask >> benchmark & 1) != 0; }
  // ResultRowText of entry `row`, column `column` of the benchmark's rows; "" outside.
  std::string RowText(int benchmark, int row, int column) const;
};

// Pictures drawn for the writers on the GUI thread (the worker's call blocks until drawn).
// Each returns the path of a JPEG written into the report folder under the picture's own
// name, or "" when nothing was drawn; the caller deletes the file after use.
class ReportPictures {
 public:
  virtual ~ReportPictures() = default;
  // The result chart of the benchmark for one pair at the given size; the view's own chart
  // size and pair stay as they are.
  virtual std::string ResultChartPicture(int benchmark, int pair, int width, int height) = 0;
  // The summary chart of the benchmark ("sumrpt_*_pdf.jpg" or "sumrpt_*_xls.jpg").
  virtual std::string SummaryChartPicture(int benchmark, int width, int height, bool forExcel) = 0;
};

// The status window as the writers drive it (from the worker; each call is passed on to the
// GUI thread).
class ReportStatus {
 public:
  virtual ~ReportStatus() = default;
  virtual void AddString(const std::string& text) = 0;
  // Replaces the line added last (the writer's own progress line).
  virtual void EditLastString(const std::string& text) = 0;
  virtual void SetProgressPos(int percent) = 0;
};

// The progress line of a writer: every percent from the last shown one up to p is shown in
// turn ("<text> <v>%" on the writer's line and the bar), each followed by the Timing pause
// kReportProgressStep; at 100 the line becomes the done text and kReportProgressDone follows.
// `pause` (scaled milliseconds) replaces the sleep, so that tests can record or skip it.
class ReportProgress {
 public:
  using Pause = std::function<void(double ms)>;
  // Adds "<text> 0%" to the status window.
  ReportProgress(ReportStatus& status, std::string text, std::string doneText, Pause pause = {});
  void Set(int percent);
  int Last() const { return last_; }

 private:
  void Show(int value);

  ReportStatus& status_;
  std::string text_;
  std::string doneText_;
  Pause pause_;
  int last_ = 0;
};

}  // namespace qo::reports
