/*
 * Lays out the test report from a snapshot as a series of canvas calls. WriteReport sets the page
 * order: cover, selected benchmarks, counter report when the results are unsaved, then the
 * configuration pages. The page writers share canvas_, which is set only while WriteReport runs,
 * the pen position x_ and y_, and landscape_, which gives continuation pages the orientation of
 * the page they follow. Most tables go through CPdfReport::DrawTable, which splits them over
 * pages; the counter report places its rows itself.
 */
#include "reports/pdf_report.h"

#include <cstdio>
#include <numeric>

#include "qo/model/benchmark_config.h"
#include "qo/model/linked_list.h"

namespace qo::reports {
namespace {

constexpr double kLeft = 15;
constexpr double kTop = 40;
constexpr unsigned kTitleBarColor = 0x2298C0;  // (0.1333, 0.5961, 0.7529)
constexpr double kTableTop = 102;               // configuration page tables
constexpr double kBenchmarkTableTop = 391;

// The rules are drawn as text and clipped to their box; the short one serves the portrait pages,
// the long one the landscape counter report.
const std::string kShortRule(153, '-');
const std::string kLongRule(291, '-');

struct Column {
  const char* heading;
  int rowColumn;  // ResultRowText column
};

// fixedWidths must stay shorter than columns, because BenchmarkTable divides the remaining width
// by the difference. Throughput has 10 columns and 5 fixed widths, so 5 columns share the rest.
struct BenchmarkLayout {
  const char* title;
  std::vector<Column> columns;
  std::vector<int> fixedWidths;  // the first columns; the rest share what is left
};

const BenchmarkLayout& LayoutOf(int benchmark) {
  static const BenchmarkLayout kLayouts[] = {
      {"Throughput Test Result",
       {{"Trial", 0}, {"Frame\n(Bytes)", 2}, {"Maximum\nLoad (%)", 3}, {"Minimum\nLoad (%)", 4},
        {"Average\nLoad (%)", 5}, {"Throughput\n(pkts/s)", 7}, {"Tx Packets", 9}, {"Rx Packets", 10},
        {"Frame Loss\nCount", 11}, {"Frame Loss\nRate(%)", 12}},
       {30, 35, 60, 60, 60}},
      {"Latency Test Result",
       {{"Trial", 0}, {"Frame\n(Bytes)", 2}, {"Rate\n(%)", 3},
        {"CT\nMaximum\n(\xCE\xBCs)", 4}, {"CT\nMinimum\n(\xCE\xBCs)", 5}, {"CT\nAverage\n(\xCE\xBCs)", 6},
        {"SF\nMaximum\n(\xCE\xBCs)", 7}, {"SF\nMinimum\n(\xCE\xBCs)", 8}, {"SF\nAverage\n(\xCE\xBCs)", 9},
        {"Jitter\nMaximum\n(\xCE\xBCs)", 10}, {"Jitter\nMinimum\n(\xCE\xBCs)", 11},
        {"Jitter\nAverage\n(\xCE\xBCs)", 12}, {"Tx Packets", 13}, {"Rx Packets", 14}},
       {23, 28, 28, 40, 40, 40, 40, 40, 40, 40, 40, 40}},
      {"Packet Loss Test Result",
       {{"Trial", 0}, {"Frame\n(Bytes)", 2}, {"Rate\n(%)", 3}, {"Maximum\n(%)", 4}, {"Minimum\n(%)", 5},
        {"Average\n(%)", 6}, {"Tx Packets", 7}, {"Rx Packets", 8}},
       {30, 35, 35, 80, 80, 80}},
      {"Back-to-back Test Result",
       {{"Trial", 0}, {"Frame\n(Bytes)", 2}, {"Rate\n(%)", 3}, {"Maximum\n(pkts)", 4}, {"Minimum\n(pkts)", 5},
        {"Average\n(pkts)", 6}, {"Tx Packets", 7}, {"Rx Packets", 8}},
       {30, 35, 35, 80, 80, 80}},
  };
  // The mask keeps the index within the four layouts; 4 would wrap to 0.
  return kLayouts[benchmark & 3];
}

std::string ContentLine(int n, const char* name) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%d. %s", n, name);
  return buffer;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. An empty search text would match at each position and the loop would not
// end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Grid rows of the port and protocol pages: the heading row, then each port's row (row 0 of
// those grids is their command row): every port in demo mode, else the ports in the test.
model::CIntList PortRows(const ReportSnapshot& snapshot) {
  // With ports 0 and 2 in the test the list is -1, 1, 3. The heading is added unconditionally, so
  // the tables built from it have at least one row.
  model::CIntList rows;
  rows.AddTail(-1);
  for (std::size_t i = 0; i < snapshot.ports.size(); ++i) {
    if (snapshot.demoMode || snapshot.ports[i].selectedForTest) rows.AddTail(static_cast<int>(i) + 1);
  }
  return rows;
}

}  // namespace

// Drops the earlier content. Widths and heights are zero afterwards, so callers have to fill them
// in before drawing.
void PdfTable::Resize(int columns, int rows) {
  widths.assign(static_cast<std::size_t>(columns), 0);
  heights.assign(static_cast<std::size_t>(rows), 0);
  cells.assign(static_cast<std::size_t>(columns * rows), std::string());
  alignments.assign(static_cast<std::size_t>(columns * rows), PdfAlign::Left);
}

// Row-major without a bounds check: in a table of 10 columns, column 2 of row 1 is element 12.
// Columns() is the size of widths, so changing the number of widths after Resize would shift the
// cells.
std::string& PdfTable::Cell(int column, int row) { return cells[static_cast<std::size_t>(row * Columns() + column)]; }
const std::string& PdfTable::Cell(int column, int row) const {
  return cells[static_cast<std::size_t>(row * Columns() + column)];
}
PdfAlign& PdfTable::Alignment(int column, int row) {
  return alignments[static_cast<std::size_t>(row * Columns() + column)];
}
PdfAlign PdfTable::Alignment(int column, int row) const {
  return alignments[static_cast<std::size_t>(row * Columns() + column)];
}
double PdfTable::Width() const { return std::accumulate(widths.begin(), widths.end(), 0.0); }

PdfTable BenchmarkTable(const ReportSnapshot& snapshot, int benchmark, int pageWidth) {
  const BenchmarkLayout& layout = LayoutOf(benchmark);
  const SnapshotBenchmark& bench = snapshot.benchmarks[static_cast<std::size_t>(benchmark & 3)];
  const int columns = static_cast<int>(layout.columns.size());
  // A benchmark without allocated results still gets its heading row.
  const int rows = bench.allocated ? bench.entryCount + 1 : 1;
  PdfTable table;
  table.font = PdfFont::Text;
  table.size = 8;
  table.Resize(columns, rows);
  const int fixedCount = static_cast<int>(layout.fixedWidths.size());
  const int fixedSum = std::accumulate(layout.fixedWidths.begin(), layout.fixedWidths.end(), 0);
  // On a page 595 wide, throughput has fixed widths of 245 and margins of 30, which leaves 320, or
  // 64 for each of the 5 other columns. The integer division can leave a few units unused at the
  // right.
  const int shared = (pageWidth - fixedSum - 30) / (columns - fixedCount);
  for (int c = 0; c < columns; ++c) {
    table.widths[static_cast<std::size_t>(c)] = c < fixedCount ? layout.fixedWidths[static_cast<std::size_t>(c)] : shared;
    table.Cell(c, 0) = layout.columns[static_cast<std::size_t>(c)].heading;
  }
  table.heights[0] = 32;
  for (int r = 1; r < rows; ++r) {
    table.heights[static_cast<std::size_t>(r)] = 17;
    for (int c = 0; c < columns; ++c) {
      // Table row 1 shows result row 0, because the heading takes row 0.
      table.Cell(c, r) = snapshot.RowText(benchmark & 3, r - 1, layout.columns[static_cast<std::size_t>(c)].rowColumn);
    }
  }
  return table;
}

CPdfReport::CPdfReport(const ReportSnapshot& snapshot, ReportPictures& pictures, ReportProgress& progress)
    : snapshot_(snapshot), pictures_(pictures), progress_(progress) {}

// Runs the writers in page order. The order matters beyond looks: WriteBenchmarkSection and
// WriteProtocolConfiguration measure the page width before they add their own page, so each relies
// on the page before it being portrait.
void CPdfReport::WriteReport(PdfCanvas& canvas) {
  canvas_ = &canvas;
  landscape_ = false;
  progress_.Set(0);
  WriteCover();
  progress_.Set(10);
  for (int b = 0; b < kBenchmarks; ++b) {
    if (snapshot_.Selected(b)) WriteBenchmarkSection(b);
    // Benchmark 0 ends at 20, benchmark 1 at 30; progress also advances for benchmarks that are
    // not selected.
    progress_.Set(20 + 10 * b);
  }
  if (snapshot_.resultsUnsaved) WriteCounterReport();
  progress_.Set(60);
  WritePortConfiguration();
  progress_.Set(70);
  WriteProtocolConfiguration();
  progress_.Set(80);
  WriteChassisInformation();
  progress_.Set(90);
  WriteDutInformation();
  progress_.Set(95);
  canvas_ = nullptr;
}

// Leaves a bottom margin of 40, taken from the current page, so it follows the orientation.
int CPdfReport::BottomLimit() const { return canvas_->PageHeight() - 40; }

// Splits the row into equal boxes, one per string, with the top at 17 units per line. For five
// strings on a page 595 wide each box is 116 wide, so the third runs from 247 to 363, and the last
// is stretched to the right margin at 580. Empty strings serve as spacers that push a heading
// towards the middle.
void CPdfReport::DrawTextRow(int height, int line, const std::vector<std::string>& lines) {
  const int w = canvas_->PageWidth();
  const int count = static_cast<int>(lines.size());
  for (int q = 0; q < count; ++q) {
    const int left = (w - 15) / count * q + 15;
    const int right = q == count - 1 ? w - 15 : (w - 15) / count * (q + 1) + 15;
    canvas_->TextBox(left, 17 * line, right, 17 * line + height, lines[static_cast<std::size_t>(q)]);
  }
}

void CPdfReport::TitleBar(PdfFont font, const std::string& title) {
  const int w = canvas_->PageWidth();
  // The bar is filled first because the title is drawn over it. The title is a one-cell table
  // since TextBox aligns left and cannot centre.
  canvas_->FillRect(kLeft, kTop, w - 30, 22, kTitleBarColor);
  PdfTable bar;
  bar.font = font;
  bar.size = 12;
  bar.Resize(1, 1);
  bar.widths[0] = w - 30;
  bar.heights[0] = 22;
  bar.Alignment(0, 0) = PdfAlign::Center;
  bar.Cell(0, 0) = title;
  canvas_->DrawTable(bar, kLeft, kTop);
}

// Draws the table in parts, each with the heading row on top. With y at 102, a heading of 29, rows
// of 17 and a bottom limit of 802, the first page takes 39 body rows and a following page,
// starting at 40, takes 43.
void CPdfReport::DrawTable(const PdfTable& table, double x, double y) {
  // The loop below starts at the first body row, so a table with a heading alone would otherwise
  // not be drawn.
  if (table.Rows() <= 1) {
    canvas_->DrawTable(table, x, y);
    return;
  }
  const double bottom = BottomLimit();
  int next = 1;  // first body row not drawn yet
  while (next < table.Rows()) {
    double height = table.heights[0];
    int end = next;
    // At least one body row per page, however tall.
    while (end < table.Rows() && (end == next || y + height + table.heights[static_cast<std::size_t>(end)] <= bottom)) {
      height += table.heights[static_cast<std::size_t>(end)];
      ++end;
    }
    // The copy brings font, size and column widths along; heights, cells and alignments are then
    // cut back to the heading row before the body rows are appended.
    PdfTable part = table;
    part.heights.assign(1, table.heights[0]);
    part.cells.assign(table.cells.begin(), table.cells.begin() + table.Columns());
    part.alignments.assign(table.alignments.begin(), table.alignments.begin() + table.Columns());
    for (int r = next; r < end; ++r) {
      part.heights.push_back(table.heights[static_cast<std::size_t>(r)]);
      for (int c = 0; c < table.Columns(); ++c) {
        part.cells.push_back(table.Cell(c, r));
        part.alignments.push_back(table.Alignment(c, r));
      }
    }
    canvas_->DrawTable(part, x, y);
    next = end;
    // A page is added only when rows remain, so no blank page follows the table. The bottom limit
    // stays usable because the orientation is unchanged.
    if (next < table.Rows()) {
      canvas_->NewPage(landscape_);
      y = kTop;
    }
  }
}

// Draws on the page that exists from the start, so it adds none. The time and version lines move
// down 23 units for each listed benchmark.
void CPdfReport::WriteCover() {
  static const char* const kContents[] = {"Throughput", "Latency", "Packet Loss", "Back-to-back"};
  const int w = canvas_->PageWidth();
  canvas_->DrawCoverBackground();
  x_ = 150;
  y_ = kTop + 232;
  canvas_->SelectFont(PdfFont::Title, 24);
  canvas_->TextBox(x_, y_, w - 15, y_ + 24, "QoApps-2544-Kd Test Report");
  y_ += 115;
  canvas_->SelectFont(PdfFont::Title, 18);
  canvas_->TextBox(x_, y_, w - 15, y_ + 18, "Content:");
  x_ += 18;
  y_ += 46;
  canvas_->SelectFont(PdfFont::Title, 14.4);
  int n = 0;
  for (int b = 0; b < kBenchmarks; ++b) {
    if (!snapshot_.Selected(b)) continue;
    // The number counts listed benchmarks: with latency and back-to-back selected they become 1
    // and 2.
    canvas_->TextBox(x_, y_, w - 15, y_ + 18, ContentLine(++n, kContents[b]));
    y_ += 23;
  }
  const SnapshotTime& t = snapshot_.testTime;
  char time[96];
  std::snprintf(time, sizeof time, "Test Time: %d/%02d/%02d-%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  x_ = 150;
  y_ += 46;
  canvas_->SelectFont(PdfFont::Title, 12);
  canvas_->TextBox(x_, y_, w - 15, y_ + 18, time);
  y_ += 23;
  canvas_->SelectFont(PdfFont::Title, 12);
  canvas_->TextBox(x_, y_, w - 15, y_ + 18, std::string("Software Version: ") + kReportSoftwareVersion);
  y_ += 23;
}

void CPdfReport::WriteBenchmarkSection(int benchmark) {
  const int b = benchmark & 3;
  const SnapshotBenchmark& bench = snapshot_.benchmarks[static_cast<std::size_t>(b)];
  BenchmarkPage page;
  page.title = LayoutOf(b).title;
  char subtitle[256];
  // snprintf cuts the line at 255 characters, so a long topology name shortens the subtitle
  // instead of overrunning the buffer.
  std::snprintf(subtitle, sizeof subtitle, "Benchmark : %s, Topology : %s, Duration : %u sec.",
                model::GetTestItemName(b), snapshot_.topologyName.c_str(), static_cast<unsigned>(bench.duration));
  page.subtitle = subtitle;
  page.chartPicture = pictures_.SummaryChartPicture(b, 800, 320, false);
  // The width comes from the page before this section's own, the cover or an earlier benchmark, so
  // the table fits only while those share its portrait width.
  page.table = BenchmarkTable(snapshot_, b, canvas_->PageWidth());
  RenderBenchmarkPage(page);
}

// Takes over the chart picture's file and deletes it at the end. An empty path means no picture,
// and its area stays blank.
void CPdfReport::RenderBenchmarkPage(const BenchmarkPage& page) {
  canvas_->NewPage(landscape_ = false);
  canvas_->SelectFont(PdfFont::Text, 12);
  y_ = kTop;
  x_ = kLeft;
  TitleBar(PdfFont::Heading, page.title);
  canvas_->SelectFont(PdfFont::Text, 10);
  DrawTextRow(12, 5, {page.subtitle});
  canvas_->SelectFont(PdfFont::Heading, 12);
  DrawTextRow(12, 6, {kShortRule});
  canvas_->SelectFont(PdfFont::Heading, 12);
  DrawTextRow(12, 7, {"", "", "", "Chart Report", "", "", ""});
  y_ = static_cast<int>(y_ + 93.5);
  if (!page.chartPicture.empty()) canvas_->DrawImage(page.chartPicture, x_, y_, 560, 220);
  canvas_->SelectFont(PdfFont::Heading, 12);
  DrawTextRow(12, 21, {kShortRule});
  canvas_->SelectFont(PdfFont::Heading, 12);
  DrawTextRow(12, 22, {"", "", "Summary Table", "", ""});
  DrawTable(page.table, kLeft, kBenchmarkTableTop);
  // Runs after the drawing, so DrawImage must have finished reading the file by the time it
  // returns.
  if (!page.chartPicture.empty()) std::remove(page.chartPicture.c_str());
}

void CPdfReport::WriteCounterReport() {
  static const char* const kSingleCellMarks[] = {"Benchmark", "Source", "Destination", "Unconformity"};
  // One more than monitorRow, for the heading, which is drawn as n = 0 from grid row -1.
  const int rows = snapshot_.monitorRow + 1;
  canvas_->NewPage(landscape_ = true);
  canvas_->SelectFont(PdfFont::Text, 12);
  y_ = kTop;
  x_ = kLeft;
  const int w = canvas_->PageWidth();
  TitleBar(PdfFont::Text, "Counter Report");
  DrawTextRow(12, 4, {kLongRule});
  y_ += 68;

  // 191 is the sum of the five fixed widths set below (55, 32, 32, 36, 36) and 30 the two margins;
  // the other 21 columns share the rest. The total therefore equals the title bar's width, which
  // the single-cell rows also use.
  std::vector<double> widths(26, (w - 191 - 30) / 21.0);
  widths[0] = 55;
  widths[1] = widths[2] = 32;
  widths[3] = widths[4] = 36;
  double total = 0;
  for (double width : widths) total += width;

  const GridTexts& grid = snapshot_.counterGrid;
  for (int n = 0; n < rows; ++n) {
    // Tests where the row starts, not where it ends, so a row may reach into the bottom margin.
    // The heading row is not repeated on the new page, unlike in DrawTable.
    if (y_ > BottomLimit()) {
      canvas_->NewPage(true);
      canvas_->SelectFont(PdfFont::Text, 8);
      x_ = kLeft;
      y_ = kTop;
    }
    const int gridRow = n - 1;
    std::string first = grid.At(0, gridRow);
    // The text of such a row is spread over two grid columns; joined, it goes into one wide cell.
    if (Contains(first, "Unconformity")) first += "        " + grid.At(1, gridRow);
    // Rows with an empty first column or one of the marks in it span the full width; the others
    // are split into 26 cells.
    bool single = first.empty();
    for (const char* mark : kSingleCellMarks) single = single || Contains(first, mark);
    PdfTable row;
    row.font = PdfFont::Text;
    row.size = 8;
    if (single) {
      row.Resize(1, 1);
      row.widths[0] = total;
      row.heights[0] = 18;
      row.Cell(0, 0) = first;
    } else {
      row.Resize(26, 1);
      row.widths = widths;
      row.heights[0] = n == 0 ? 34 : 18;
      row.Cell(0, 0) = first;
      // Grid column 1 is skipped, so table column 1 shows grid column 2 and column 25 shows grid
      // column 26.
      for (int c = 1; c < 26; ++c) row.Cell(c, 0) = grid.At(c + 1, gridRow);
    }
    canvas_->DrawTable(row, x_, y_);
    y_ += n == 0 ? 34 : 18;
    // The row limit keeps rows / 10 from being zero. The value runs from 50 to at most 60: with
    // 500 rows, n = 250 gives 55.
    if (rows > 99 && n % 50 == 0) progress_.Set(n / (rows / 10) + 50);
  }
}

// Starts a portrait page with the title bar from 40 to 62 and a rule at 68, which leaves room for
// a table at kTableTop.
void CPdfReport::ConfigurationPageHead(const std::string& title) {
  canvas_->NewPage(landscape_ = false);
  canvas_->SelectFont(PdfFont::Text, 12);
  y_ = kTop;
  x_ = kLeft;
  TitleBar(PdfFont::Text, title);
  DrawTextRow(12, 4, {kShortRule});
}

void CPdfReport::WritePortConfiguration() {
  static const int kColumns[] = {-1, 0, 1, 3, 4, 6, 9, 11};
  ConfigurationPageHead("Port Configuration");
  model::CIntList rows = PortRows(snapshot_);
  PdfTable table;
  table.Resize(8, rows.Count());
  const int width = (canvas_->PageWidth() - 30) / 8;
  for (int c = 0; c < 8; ++c) table.widths[static_cast<std::size_t>(c)] = width;
  for (int r = 0; r < table.Rows(); ++r) {
    table.heights[static_cast<std::size_t>(r)] = r == 0 ? 29 : 17;
    // The list entry, not r, is the grid row, since ports outside the test are skipped.
    for (int c = 0; c < 8; ++c) table.Cell(c, r) = snapshot_.portGrid.At(kColumns[c], *rows.GetNode(r));
  }
  DrawTable(table, kLeft, kTableTop);
}

void CPdfReport::WriteProtocolConfiguration() {
  // Measured before ConfigurationPageHead adds the page; the port configuration page written just
  // before is portrait as well.
  const int w = canvas_->PageWidth();
  const int protocol = snapshot_.testProtocol;
  std::vector<int> columns;
  std::vector<double> widths;
  if (protocol == 1 && snapshot_.enableUdp) {
    columns = {-1, 0, 1, 3, 4, 5, 6, 9, 10, 14, 18, 20};
    // The last column takes what is left: the eleven others add up to 530, so with w - 560 the
    // table is w - 30 wide. The other two layouts with listed widths also come to w - 30, apart
    // from a unit that halving may lose.
    widths = {45, 45, 65, 35, 30, 35, 35, 70, 70, 70, 30, static_cast<double>(w - 560)};
  } else if (protocol == 1) {
    columns = {-1, 0, 1, 3, 4, 5, 6, 9, 10, 14, 20};
    widths = {45, 45, 65, 35, 35, 35, 35, 75, 75, 75, static_cast<double>(w - 550)};
  } else if (protocol == 2) {
    columns = {-1, 0, 1, 3, 4, 5, 6, 15, 16, 17};
    const double half = static_cast<double>((w - 335) / 2);
    widths = {40, 50, 65, 35, 20, 35, 35, half, half, 25};
  } else {
    columns = {-1, 0, 1, 3, 4, 5, 6, 7};
    widths.assign(8, static_cast<double>((w - 30) / 8));
  }
  ConfigurationPageHead("Protocol Configuration");
  model::CIntList rows = PortRows(snapshot_);
  PdfTable table;
  table.Resize(static_cast<int>(columns.size()), rows.Count());
  // Replaces the widths set by Resize; the list must be as long as columns, or Columns() and the
  // cell positions would no longer agree.
  table.widths = widths;
  for (int r = 0; r < table.Rows(); ++r) {
    const int gridRow = *rows.GetNode(r);
    table.heights[static_cast<std::size_t>(r)] = protocol == 2 ? 34 : 17;
    for (int c = 0; c < table.Columns(); ++c) {
      const int gridColumn = columns[static_cast<std::size_t>(c)];
      std::string text = snapshot_.protocolGrid.At(gridColumn, gridRow);
      // The report puts its own captions over the grid's for these columns.
      if (r == 0 && gridColumn == 6 && protocol != 0) text = "Priority";
      if (r == 0 && gridColumn == 17 && protocol == 2) text = "Mask";
      if (r > 0 && gridColumn == 20 && protocol == 1) {
        // Undoes the + 1 of PortRows, so grid row 1 reads port 0. The value comes from the port's
        // dhcp flag instead of the grid text.
        const std::size_t port = static_cast<std::size_t>(gridRow - 1);
        const bool dhcp = port < snapshot_.ports.size() && snapshot_.ports[port].dhcp;
        text = dhcp ? "True" : "False";
      }
      table.Cell(c, r) = std::move(text);
    }
  }
  DrawTable(table, kLeft, kTableTop);
}

void CPdfReport::WriteChassisInformation() {
  static const int kColumns[] = {0, 1, 2, 3, 4, 5, 7, 8, 9};
  constexpr int kChassisRow = 18;
  ConfigurationPageHead("Chassis Information");
  // The count includes the heading and the closing chassis row. With 10 the rows between are grid
  // rows 0 to 7, with 20 they are 0 to 17.
  const int count = snapshot_.chassisType != 0 ? 10 : 20;
  PdfTable table;
  table.Resize(9, count);
  const int width = (canvas_->PageWidth() - 30) / 9;
  for (int c = 0; c < 9; ++c) table.widths[static_cast<std::size_t>(c)] = width;
  for (int r = 0; r < count; ++r) {
    // The last table row jumps to grid row 18 whatever the count, so the chassis row closes the
    // short table too.
    const int gridRow = r == 0 ? -1 : r == count - 1 ? kChassisRow : r - 1;
    table.heights[static_cast<std::size_t>(r)] = r == 0 || r == count - 1 ? 22 : 17;
    for (int c = 0; c < 9; ++c) {
      std::string text = snapshot_.moduleGrid.At(kColumns[c], gridRow);
      // The replacement is limited to the heading; module texts are shown as they are.
      table.Cell(c, r) = r == 0 ? ReplaceAll(std::move(text), "Ver.", "Version") : std::move(text);
    }
  }
  DrawTable(table, kLeft, kTableTop);
}

void CPdfReport::WriteDutInformation() {
  ConfigurationPageHead("DUT Information");
  const std::pair<const char*, const std::string*> kRows[] = {
      {"Tester Name:", &snapshot_.testerName},       {"DUT Name:", &snapshot_.dutName},
      {"Main Description:", &snapshot_.mainDescription}, {"Note #1:", &snapshot_.note1},
      {"Note #2:", &snapshot_.note2}};
  PdfTable table;
  // There is no heading row here, so DrawTable treats the tester name as one. That has no visible
  // effect while the five rows, 85 units high, fit on one page.
  table.Resize(2, 5);
  table.widths.assign(2, (canvas_->PageWidth() - 30) / 2);
  for (int r = 0; r < 5; ++r) {
    table.heights[static_cast<std::size_t>(r)] = 17;
    table.Cell(0, r) = kRows[r].first;
    table.Alignment(0, r) = PdfAlign::Right;
    table.Cell(1, r) = *kRows[r].second;
  }
  DrawTable(table, kLeft, kTableTop);
}

}  // namespace qo::reports
