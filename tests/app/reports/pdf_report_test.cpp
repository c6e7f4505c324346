// The PDF report's pages on recorded drawing calls.
#include "reports/pdf_report.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "recording_canvas.h"
#include "report_fixture.h"

namespace qo::reports {
namespace {

using testing::CanvasCall;
using testing::MakeSnapshot;
using testing::NamedPictures;
using testing::RecordingCanvas;
using testing::RecordingStatus;

constexpr int kW = 595;  // A4 portrait at 72 dpi
// A4's longer side, so a landscape page is 842 wide and 595 high; the row limit of 555 used by the
// counter tests is that height less 40.
constexpr int kLandscapeW = 842;

// What one run of the report leaves behind. The tests make a new one for a new run, so page
// numbers, picture requests and progress positions belong to a single report.
struct Written {
  RecordingCanvas canvas;
  RecordingStatus status;
  NamedPictures pictures;
};

// Runs the whole report straight through on the recording canvas, so a test of one page still
// draws the others and has to find its page by title.
void Write(const ReportSnapshot& snapshot, Written& out) {
  ReportProgress progress(out.status, "saving PDF file ...", "done", [](double) {});
  CPdfReport report(snapshot, out.pictures, progress);
  report.WriteReport(out.canvas);
}

std::vector<double> Widths(const CanvasCall& call) { return call.table.widths; }

// Collects one row's texts from left to right. PdfTable::Cell takes the column first and the row
// second, in this helper and in the direct calls below.
std::vector<std::string> Row(const PdfTable& table, int row) {
  std::vector<std::string> out;
  for (int c = 0; c < table.Columns(); ++c) out.push_back(table.Cell(c, row));
  return out;
}

// The mask's bits 0 to 3 select throughput, latency, packet loss and back-to-back. The numbers in
// the contents count the selected ones: 0xA has bits 1 and 3, so latency becomes 1 and
// back-to-back 2.
TEST(PdfCoverTest, ListsOnlySelectedBenchmarksAtTheirLines) {
  struct Case {
    int mask;
    std::vector<std::string> contents;
  };
  const Case cases[] = {
      {0xF, {"1. Throughput", "2. Latency", "3. Packet Loss", "4. Back-to-back"}},
      {0xA, {"1. Latency", "2. Back-to-back"}},
      {0x4, {"1. Packet Loss"}},
      {0x0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    ReportSnapshot snapshot = MakeSnapshot();
    snapshot.benchmarkMask = c.mask;
    Written w;
    Write(snapshot, w);
    std::vector<CanvasCall> cover;
    for (const CanvasCall& call : w.canvas.Calls("text")) {
      if (call.page == 0) cover.push_back(call);
    }
    // The four extra texts are the title, "Content:", the test time and the software version. The
    // assertion stops the test before the indexes below could run past the end.
    ASSERT_EQ(cover.size(), c.contents.size() + 4);
    EXPECT_EQ(cover[0].text, "QoApps-2544-Kd Test Report");
    EXPECT_EQ(cover[0].y, 272);
    EXPECT_EQ(cover[1].text, "Content:");
    EXPECT_EQ(cover[1].y, 387);
    for (std::size_t n = 0; n < c.contents.size(); ++n) {
      EXPECT_EQ(cover[n + 2].text, c.contents[n]);
      EXPECT_EQ(cover[n + 2].x, 168);
      EXPECT_EQ(cover[n + 2].y, 433 + 23 * static_cast<double>(n));
      EXPECT_EQ(cover[n + 2].right, kW - 15);
    }
    // The time follows the last contents line and moves with their number. With two benchmarks
    // they stand at 433 and 456, and the time at 433 + 46 + 46 = 525; with none it stands at 479.
    const CanvasCall& time = cover[c.contents.size() + 2];
    EXPECT_EQ(time.text, "Test Time: 2021/11/05-14:03:09");
    EXPECT_EQ(time.y, 433 + 23 * static_cast<double>(c.contents.size()) + 46);
    EXPECT_EQ(cover.back().text, "Software Version: v1.3v004");
    // One page per selected benchmark, no more.
    std::vector<std::string> titles;
    for (const char* t : {"Throughput Test Result", "Latency Test Result", "Packet Loss Test Result",
                          "Back-to-back Test Result"}) {
      if (w.canvas.PageTitled(t) >= 0) titles.push_back(t);
    }
    EXPECT_EQ(titles.size(), c.contents.size());
    EXPECT_EQ(w.pictures.requests.size(), c.contents.size());
    // Progress passes 20 to 50 whether or not a benchmark page was written.
    for (int p : {10, 20, 30, 40, 50, 60, 70, 80, 90, 95}) {
      // Looks for the position anywhere in the list, so steps in between, such as those of the
      // counter rows, do not disturb the check.
      EXPECT_NE(std::find(w.status.positions.begin(), w.status.positions.end(), p), w.status.positions.end()) << p;
    }
  }
}

TEST(PdfBenchmarkPageTest, TablesHaveTheirHeadingsWidthsAndRows) {
  struct Case {
    int benchmark;
    std::string title;
    std::vector<double> widths;
    std::string lastHeading;
  };
  // The flexible columns share what the fixed ones and two margins of 15 leave: for throughput 30
  // + 35 + 3 x 60 = 245, plus 30 is 275. The divisions are between integers, so the last one gives
  // 112 for 225 / 2 and that table ends one point short of the margin. Dividing as doubles would
  // break the exact comparison of the widths.
  const double t = (kW - 275) / 5;   // 64
  const double l = (kW - 469) / 2;   // 63
  const double p = (kW - 370) / 2;   // 112
  const Case cases[] = {
      {0, "Throughput Test Result", {30, 35, 60, 60, 60, t, t, t, t, t}, "Frame Loss\nRate(%)"},
      {1, "Latency Test Result", {23, 28, 28, 40, 40, 40, 40, 40, 40, 40, 40, 40, l, l}, "Rx Packets"},
      {2, "Packet Loss Test Result", {30, 35, 35, 80, 80, 80, p, p}, "Rx Packets"},
      {3, "Back-to-back Test Result", {30, 35, 35, 80, 80, 80, p, p}, "Rx Packets"},
  };
  const ReportSnapshot snapshot = MakeSnapshot(3);
  Written w;
  Write(snapshot, w);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const int page = w.canvas.PageTitled(c.title);
    // Page 0 is the cover and a title that is not found gives a negative number, so a benchmark
    // page must come out above 0.
    ASSERT_GT(page, 0);
    const std::vector<CanvasCall> tables = w.canvas.Tables(page, page);
    ASSERT_EQ(tables.size(), 2u);  // title bar, result table
    EXPECT_EQ(tables[0].table.font, PdfFont::Heading);
    const PdfTable& table = tables[1].table;
    EXPECT_EQ(tables[1].x, 15);
    EXPECT_EQ(tables[1].y, 391);
    EXPECT_EQ(Widths(tables[1]), c.widths);
    ASSERT_EQ(table.Rows(), 4);
    EXPECT_EQ(table.heights, (std::vector<double>{32, 17, 17, 17}));
    EXPECT_EQ(table.Cell(0, 0), "Trial");
    EXPECT_EQ(table.Cell(1, 0), "Frame\n(Bytes)");
    EXPECT_EQ(table.Cell(table.Columns() - 1, 0), c.lastHeading);
    // Table row 0 is the heading, so table row 2 holds the snapshot's row 1. Columns and snapshot
    // fields are numbered differently: column 1 shows field 2, and the last column shows field 12,
    // 14 or 8 depending on the benchmark.
    EXPECT_EQ(table.Cell(1, 2), snapshot.RowText(c.benchmark, 1, 2));
    EXPECT_EQ(table.Cell(table.Columns() - 1, 3),
              snapshot.RowText(c.benchmark, 2, c.benchmark == 0 ? 12 : c.benchmark == 1 ? 14 : 8));
    // The summary chart at (15, 133), 560 x 220, under "Chart Report".
    std::vector<CanvasCall> images;
    for (const CanvasCall& call : w.canvas.Calls("image")) {
      if (call.page == page) images.push_back(call);
    }
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].text, "pictures/" + std::to_string(c.benchmark) + ".jpg");
    EXPECT_EQ(images[0].x, 15);
    EXPECT_EQ(images[0].y, 133);
    EXPECT_EQ(images[0].right, 575);
    EXPECT_EQ(images[0].bottom, 353);
  }
  ASSERT_EQ(w.pictures.requests.size(), 4u);
  EXPECT_EQ(w.pictures.requests[2].benchmark, 2);
  // The picture is requested at 800 x 320 but placed in a box of 560 x 220 on the page, so the two
  // sizes are checked separately.
  EXPECT_EQ(w.pictures.requests[2].width, 800);
  EXPECT_EQ(w.pictures.requests[2].height, 320);
  EXPECT_FALSE(w.pictures.requests[2].forExcel);
}

TEST(PdfBenchmarkPageTest, SubtitleAndTextRowsSpanThePage) {
  ReportSnapshot snapshot = MakeSnapshot();
  snapshot.benchmarkMask = 0x2;
  Written w;
  Write(snapshot, w);
  const int page = w.canvas.PageTitled("Latency Test Result");
  std::vector<CanvasCall> texts;
  for (const CanvasCall& call : w.canvas.Calls("text")) {
    if (call.page == page) texts.push_back(call);
  }
  // In drawing order: the subtitle, the dashed line, seven cells of the chart row, one more text,
  // and five cells of the table row. Index 5 is therefore the fourth of the seven cells and index
  // 12 the middle one of the five.
  ASSERT_EQ(texts.size(), 1u + 1 + 7 + 1 + 5);
  EXPECT_EQ(texts[0].text, "Benchmark : Latency, Topology : Pair, Duration : 60 sec.");
  EXPECT_EQ(texts[0].x, 15);
  EXPECT_EQ(texts[0].y, 85);
  EXPECT_EQ(texts[0].right, kW - 15);
  EXPECT_EQ(texts[0].bottom, 97);
  EXPECT_EQ(texts[1].text, std::string(153, '-'));
  // Seven cells on line 7: (W - 15) / 7 = 82 wide, the last reaching W - 15.
  EXPECT_EQ(texts[5].text, "Chart Report");
  EXPECT_EQ(texts[5].x, 82 * 3 + 15);
  EXPECT_EQ(texts[5].right, 82 * 4 + 15);
  EXPECT_EQ(texts[5].y, 119);
  // Seven cells of 82 from x = 15 would end at 589, since (595 - 15) / 7 is cut to a whole number.
  // The last cell starts at 507 and is held to 580 instead.
  EXPECT_EQ(texts[8].right, kW - 15);
  EXPECT_EQ(texts[12].text, "Summary Table");
  EXPECT_EQ(texts[12].y, 17 * 22);
}

// The mask decides whether the page is written, and the allocated flag whether its table gets body
// rows. A selected benchmark without results keeps its page, title bar and heading row.
TEST(PdfBenchmarkPageTest, UnbuiltBenchmarkHasOnlyTheHeadingRow) {
  ReportSnapshot snapshot = MakeSnapshot();
  snapshot.benchmarkMask = 0x1;
  snapshot.benchmarks[0].allocated = false;
  Written w;
  Write(snapshot, w);
  const int page = w.canvas.PageTitled("Throughput Test Result");
  const std::vector<CanvasCall> tables = w.canvas.Tables(page, page);
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[1].table.Rows(), 1);
}

TEST(PdfBenchmarkPageTest, LongTableContinuesOnNewPagesUnderItsHeadingRow) {
  // Below 391 fit 22 body rows (391 + 32 + 22 x 17 = 797 <= 842 - 40), from the top of a
  // new page 42 (40 + 32 + 42 x 17 = 786); 80 rows take three pages.
  ReportSnapshot snapshot = MakeSnapshot(80);
  snapshot.benchmarkMask = 0x1;
  Written w;
  Write(snapshot, w);
  const int page = w.canvas.PageTitled("Throughput Test Result");
  std::vector<CanvasCall> parts;
  for (const CanvasCall& call : w.canvas.Tables(page, page + 5)) {
    // Ten columns pick out the parts of the throughput table. The range of pages also takes in
    // title bars, counter rows and the port table, which have other column counts.
    if (call.table.Columns() == 10) parts.push_back(call);
  }
  ASSERT_EQ(parts.size(), 3u);
  // Each count includes the repeated heading row, so the body rows are 22 + 42 + 16 = 80.
  const int rows[] = {23, 43, 17};
  const double tops[] = {391, 40, 40};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(parts[i].page, page + static_cast<int>(i));
    EXPECT_FALSE(parts[i].landscape);
    EXPECT_EQ(parts[i].y, tops[i]);
    EXPECT_EQ(parts[i].table.Rows(), rows[i]);
    EXPECT_EQ(Row(parts[i].table, 0), Row(parts[0].table, 0));
    EXPECT_EQ(parts[i].table.heights[0], 32);
  }
  // The first part ends with snapshot row 21, so the second begins with row 22 and the third with
  // row 64. Row 16 of the third is then 64 + 15 = 79, the last one: no row is lost or drawn twice
  // at a break.
  EXPECT_EQ(parts[1].table.Cell(1, 1), snapshot.RowText(0, 22, 2));
  EXPECT_EQ(parts[2].table.Cell(1, 16), snapshot.RowText(0, 79, 2));
  // The port page follows on a page of its own.
  EXPECT_EQ(w.canvas.PageTitled("Port Configuration"), page + 4);  // after the counter report
}

// Gathers the counter rows, each of which is drawn as a table of its own. The title bar is the
// table at y = 40 on the first counter page; on later pages a real row stands at 40, so the
// exclusion must stay tied to the first page.
std::vector<CanvasCall> CounterRows(const RecordingCanvas& canvas) {
  const int first = canvas.PageTitled("Counter Report");
  std::vector<CanvasCall> rows;
  for (const CanvasCall& call : canvas.Calls("table")) {
    if (call.page >= first && call.landscape && !(call.y == 40 && call.page == first)) rows.push_back(call);
  }
  return rows;
}

TEST(PdfCounterReportTest, MarkedAndEmptyRowsBecomeSingleCells) {
  ReportSnapshot snapshot = MakeSnapshot(3, 4, 5);
  GridTexts& grid = snapshot.counterGrid;
  grid.Set(0, 0, "Benchmark: Throughput");
  grid.Set(0, 1, "");
  grid.Set(0, 2, "Unconformity");
  // Grid column 1 is left out of ordinary rows, but in a row marked this way its text is joined to
  // the mark in the single cell.
  grid.Set(1, 2, "Port 1 and port 2 differ");
  grid.Set(0, 3, "Source ports");
  Written w;
  Write(snapshot, w);
  const std::vector<CanvasCall> rows = CounterRows(w.canvas);
  ASSERT_EQ(rows.size(), 6u);  // heading row and five grid rows

  // The five fixed columns take 55 + 2 x 32 + 2 x 36 = 191, and the other 21 share 842 - 191 - 30
  // = 621, about 29.57 each. This division is not cut to whole points, unlike those of the
  // portrait tables.
  const double other = (kLandscapeW - 191 - 30) / 21.0;
  std::vector<double> widths(26, other);
  widths[0] = 55;
  widths[1] = widths[2] = 32;
  widths[3] = widths[4] = 36;
  const double total = 191 + 21 * other;

  // One drawn row: whether it is a single cell across the table, its first text, its top and its
  // height. Each top is the one before plus that row's height, such as 108 + 34 = 142.
  struct Expected {
    bool single;
    std::string first;
    double y;
    double height;
  };
  const Expected expected[] = {
      {false, "H0", 108, 34},
      {true, "Benchmark: Throughput", 142, 18},
      {true, "", 160, 18},
      {true, "Unconformity        Port 1 and port 2 differ", 178, 18},
      {true, "Source ports", 196, 18},
      {false, "r4c0", 214, 18},
  };
  for (std::size_t n = 0; n < rows.size(); ++n) {
    SCOPED_TRACE(n);
    const PdfTable& table = rows[n].table;
    EXPECT_EQ(rows[n].x, 15);
    EXPECT_EQ(rows[n].y, expected[n].y);
    EXPECT_EQ(table.size, 8);
    ASSERT_EQ(table.Rows(), 1);
    EXPECT_EQ(table.heights[0], expected[n].height);
    EXPECT_EQ(table.Cell(0, 0), expected[n].first);
    if (expected[n].single) {
      ASSERT_EQ(table.Columns(), 1);
      // The single cell is as wide as all 26 columns together, 812. That sum is subject to
      // rounding, so the comparison allows for a tiny difference.
      EXPECT_DOUBLE_EQ(table.widths[0], total);
    } else {
      ASSERT_EQ(table.Columns(), 26);
      EXPECT_EQ(table.widths, widths);
      // Grid column 1 is not printed.
      EXPECT_EQ(table.Cell(1, 0), n == 0 ? "H2" : "r4c2");
      EXPECT_EQ(table.Cell(25, 0), n == 0 ? "H26" : "r4c26");
    }
    for (PdfAlign a : table.alignments) EXPECT_EQ(a, PdfAlign::Left);
  }
}

TEST(PdfCounterReportTest, PagesAreLandscapeAndThePagesAfterPortrait) {
  ReportSnapshot snapshot = MakeSnapshot(3, 4, 60);
  Written w;
  Write(snapshot, w);
  const std::vector<CanvasCall> rows = CounterRows(w.canvas);
  // One heading and 60 grid rows. The heading is not repeated on the later pages, or the count
  // would be higher.
  ASSERT_EQ(rows.size(), 61u);
  // Rows from 108 (heading 34, then 18 each); a row starting below H - 40 = 555 goes on a new page.
  int breaks = 0;
  for (std::size_t n = 1; n < rows.size(); ++n) {
    EXPECT_LE(rows[n].y, 555);
    EXPECT_TRUE(rows[n].landscape);
    if (rows[n].page != rows[n - 1].page) {
      ++breaks;
      EXPECT_EQ(rows[n].y, 40);
    }
  }
  // The first page holds the heading and rows 1 to 23, the second rows 24 to 52 (from 40 to 544),
  // and the third the remaining eight.
  EXPECT_EQ(breaks, 2);
  EXPECT_EQ(rows[23].page, rows[0].page);
  EXPECT_EQ(rows[23].y, 538);  // the next would start at 556, past H - 40 = 555
  EXPECT_EQ(rows[24].page, rows[0].page + 1);
  const int port = w.canvas.PageTitled("Port Configuration");
  EXPECT_EQ(port, rows.back().page + 1);
  for (const CanvasCall& call : w.canvas.calls) {
    if (call.page >= port) {
      EXPECT_FALSE(call.landscape);
    }
  }
}

// The expected positions follow 50 + 10 x N / R at every fiftieth row N, passing through the whole
// numbers between. With R = 250, N = 50 gives 52 and N = 200 gives 58.
TEST(PdfCounterReportTest, ProgressMovesEveryFiftyRowsOnlyPastNinetyNine) {
  struct Case {
    int filledRows;  // R = filled rows + 1
    std::vector<int> between;
  };
  const Case cases[] = {
      {98, {}},                                   // R = 99
      {99, {50, 51, 52, 53, 54, 55}},                  // R = 100: N = 0 gives 50, N = 50 gives 55
      {249, {50, 51, 52, 53, 54, 55, 56, 57, 58}},     // R = 250: 50, 52, 54, 56, 58
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filledRows);
    Written w;
    // Must be set before the report is written: it lets the status note how many calls the canvas
    // had recorded when a position was shown.
    w.status.canvas = &w.canvas;
    Write(MakeSnapshot(1, 2, c.filledRows), w);
    // The positions shown while the counter rows were drawn.
    const int counterPage = w.canvas.PageTitled("Counter Report");
    const int portPage = w.canvas.PageTitled("Port Configuration");
    std::size_t first = 0;
    std::size_t last = 0;
    for (std::size_t i = 0; i < w.canvas.calls.size(); ++i) {
      // Zero can stand for "not found yet" because call 0 belongs to the cover.
      if (w.canvas.calls[i].page == counterPage && first == 0) first = i;
      if (w.canvas.calls[i].page < portPage) last = i;
    }
    std::vector<int> during;
    for (std::size_t i = 0; i < w.status.positions.size(); ++i) {
      // Keeps positions shown after the counter page's first call and before the last call ahead
      // of the port page. Positions shown on either side, such as the 50 that a short grid still
      // passes, fall outside.
      if (w.status.drawnBefore[i] > first && w.status.drawnBefore[i] <= last) during.push_back(w.status.positions[i]);
    }
    EXPECT_EQ(during, c.between);
  }
}

TEST(PdfCounterReportTest, NoCounterReportWhenResultsWereNotKept) {
  ReportSnapshot snapshot = MakeSnapshot();
  snapshot.resultsUnsaved = false;
  Written w;
  Write(snapshot, w);
  EXPECT_EQ(w.canvas.PageTitled("Counter Report"), -1);
  for (const CanvasCall& call : w.canvas.calls) EXPECT_FALSE(call.landscape);
}

// Returns the content table that follows the title bar. The reference points into `keep`, so the
// caller's vector must stay alive and unchanged while the table is read.
const CanvasCall& PageTable(const RecordingCanvas& canvas, const std::string& title, std::vector<CanvasCall>& keep) {
  const int page = canvas.PageTitled(title);
  keep = canvas.Tables(page, page);
  EXPECT_EQ(keep.size(), 2u) << title;
  EXPECT_EQ(keep.back().x, 15);
  EXPECT_EQ(keep.back().y, 102);
  return keep.back();
}

TEST(PdfConfigurationPagesTest, PortPageListsTestPortsOrEveryPortInDemoMode) {
  for (bool demo : {false, true}) {
    SCOPED_TRACE(demo);
    ReportSnapshot snapshot = MakeSnapshot(3, 4);
    snapshot.demoMode = demo;
    Written w;
    Write(snapshot, w);
    std::vector<CanvasCall> keep;
    const PdfTable& table = PageTable(w.canvas, "Port Configuration", keep).table;
    EXPECT_EQ(Row(table, 0), (std::vector<std::string>{"P-1", "P0", "P1", "P3", "P4", "P6", "P9", "P11"}));
    // Of the fixture's four ports, 1 and 3 take part in the test. Demo mode lists all four, so the
    // first body row changes from port 1 to port 0.
    const std::vector<std::string> firsts = demo ? std::vector<std::string>{"port0.-1", "port1.-1", "port2.-1", "port3.-1"}
                                                 : std::vector<std::string>{"port1.-1", "port3.-1"};
    ASSERT_EQ(table.Rows(), static_cast<int>(firsts.size()) + 1);
    for (std::size_t r = 0; r < firsts.size(); ++r) EXPECT_EQ(table.Cell(0, static_cast<int>(r) + 1), firsts[r]);
    EXPECT_EQ(table.Cell(7, 1), demo ? "port0.11" : "port1.11");
    EXPECT_EQ(table.widths, std::vector<double>(8, (kW - 30) / 8));
    EXPECT_EQ(table.heights[0], 29);
    EXPECT_EQ(table.heights[1], 17);
  }
}

TEST(PdfConfigurationPagesTest, ProtocolColumnsFollowTheProtocol) {
  struct Case {
    int protocol;
    bool udp;
    std::vector<std::string> heading;
    std::vector<double> widths;
    double height;
  };
  // Both are whole-number divisions: 260 / 2 = 130 and 565 / 8 = 70. In the tables with fixed
  // columns the flexible ones fill the page to 565, for example 305 + 2 x 130 for protocol 2.
  const double half = (kW - 335) / 2;
  const double eighth = (kW - 30) / 8;
  const Case cases[] = {
      {0, false, {"Q-1", "Q0", "Q1", "Q3", "Q4", "Q5", "Q6", "Q7"}, std::vector<double>(8, eighth), 17},
      {1, true, {"Q-1", "Q0", "Q1", "Q3", "Q4", "Q5", "Priority", "Q9", "Q10", "Q14", "Q18", "Q20"},
       {45, 45, 65, 35, 30, 35, 35, 70, 70, 70, 30, kW - 560}, 17},
      {1, false, {"Q-1", "Q0", "Q1", "Q3", "Q4", "Q5", "Priority", "Q9", "Q10", "Q14", "Q20"},
       {45, 45, 65, 35, 35, 35, 35, 75, 75, 75, kW - 550}, 17},
      {2, false, {"Q-1", "Q0", "Q1", "Q3", "Q4", "Q5", "Priority", "Q15", "Q16", "Mask"},
       {40, 50, 65, 35, 20, 35, 35, half, half, 25}, 34},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.protocol * 10 + c.udp);
    ReportSnapshot snapshot = MakeSnapshot(3, 4);
    snapshot.testProtocol = c.protocol;
    snapshot.enableUdp = c.udp;
    Written w;
    Write(snapshot, w);
    std::vector<CanvasCall> keep;
    const PdfTable& table = PageTable(w.canvas, "Protocol Configuration", keep).table;
    EXPECT_EQ(Row(table, 0), c.heading);
    EXPECT_EQ(table.widths, c.widths);
    ASSERT_EQ(table.Rows(), 3);
    EXPECT_EQ(table.heights, std::vector<double>(3, c.height));
    // Body: the ports in the test (1 with DHCP, 3 without); IPv4 shows the DHCP flag.
    const std::string last1 = c.protocol == 1 ? "True" : "proto1." + std::to_string(c.protocol == 2 ? 17 : 7);
    const std::string last3 = c.protocol == 1 ? "False" : "proto3." + std::to_string(c.protocol == 2 ? 17 : 7);
    EXPECT_EQ(table.Cell(table.Columns() - 1, 1), last1);
    EXPECT_EQ(table.Cell(table.Columns() - 1, 2), last3);
    // Column 6 shows field 6 under all four layouts, whether its heading is Q6 or "Priority",
    // because each of them skips only field 2 before it.
    EXPECT_EQ(table.Cell(6, 1), "proto1.6");
  }
}

TEST(PdfConfigurationPagesTest, ChassisPageTakesSlotsAndTheChassisRow) {
  for (int chassisType : {0, 1}) {
    SCOPED_TRACE(chassisType);
    ReportSnapshot snapshot = MakeSnapshot();
    snapshot.chassisType = chassisType;
    Written w;
    Write(snapshot, w);
    std::vector<CanvasCall> keep;
    const PdfTable& table = PageTable(w.canvas, "Chassis Information", keep).table;
    // The count covers the heading, the slots and a final chassis row: 8 slots for a nonzero type,
    // 18 for zero. The chassis row comes from entry 18 in both cases, so with 10 rows the table
    // goes from slot 7 straight to entry 18.
    const int count = chassisType != 0 ? 10 : 20;
    ASSERT_EQ(table.Rows(), count);
    EXPECT_EQ(Row(table, 0), (std::vector<std::string>{"M0", "M1", "Firmware Version", "M3", "M4", "M5", "M7", "M8",
                                                       "M9"}));
    EXPECT_EQ(table.Cell(0, 1), "slot0.0");
    EXPECT_EQ(table.Cell(6, count - 2), "slot" + std::to_string(count - 3) + ".7");
    EXPECT_EQ(table.Cell(8, count - 1), "slot18.9");
    EXPECT_EQ(table.heights.front(), 22);
    EXPECT_EQ(table.heights.back(), 22);
    EXPECT_EQ(table.heights[1], 17);
    EXPECT_EQ(table.widths, std::vector<double>(9, (kW - 30) / 9));
  }
}

TEST(PdfConfigurationPagesTest, DutPageLabelsAreRightAligned) {
  Written w;
  Write(MakeSnapshot(), w);
  std::vector<CanvasCall> keep;
  const PdfTable& table = PageTable(w.canvas, "DUT Information", keep).table;
  ASSERT_EQ(table.Rows(), 5);
  EXPECT_EQ(Row(table, 0), (std::vector<std::string>{"Tester Name:", "NewTester"}));
  EXPECT_EQ(Row(table, 4), (std::vector<std::string>{"Note #2:", "second note"}));
  for (int r = 0; r < 5; ++r) {
    // Alignment, like Cell, takes the column first: labels in column 0 end next to the values that
    // start column 1.
    EXPECT_EQ(table.Alignment(0, r), PdfAlign::Right);
    EXPECT_EQ(table.Alignment(1, r), PdfAlign::Left);
  }
  EXPECT_EQ(table.widths, std::vector<double>(2, (kW - 30) / 2));
  // Every page but the cover starts with the title bar's fill.
  for (const CanvasCall& fill : w.canvas.Calls("fill")) {
    EXPECT_EQ(fill.x, 15);
    EXPECT_EQ(fill.y, 40);
    EXPECT_EQ(fill.bottom, 62);
  }
}

}  // namespace
}  // namespace qo::reports
