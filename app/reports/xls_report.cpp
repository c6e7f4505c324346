/*
 * Writes the snapshot out as a workbook, one sheet per topic. SaveXLS creates a temporary file,
 * has WriteBook fill the sheets in their final order, closes the book and only then commits the
 * file to its path. The sheet writers read grid texts through GridTexts::At and rows through
 * RowText, and pass pictures through TakePicture, which also removes the picture file.
 * WriteResultCell decides from a cell's text alone whether it becomes text, a number or a merged
 * line. Progress is reported between the sheets and, for charts, within them.
 */
#include "reports/xls_report.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>

#include "qo/model/benchmark_config.h"
#include "qo/model/linked_list.h"
#include "qo/shell/atomic_file.h"

namespace qo::reports {

namespace {

constexpr int kThroughput = 0;
constexpr int kLatency = 1;
constexpr int kResultColumns = 8;
constexpr int kCounterColumns = 27;

// rfind with position 0 compares only at the start and does not search the rest of the text.
bool StartsWith(const std::string& t, const char* s) { return t.rfind(s, 0) == 0; }
bool Contains(const std::string& t, const char* s) { return t.find(s) != std::string::npos; }
// The search starts at the second character, so a mark that opens the text doesn't count, and an
// empty text never matches.
bool ContainsAfterStart(const std::string& t, const char* s) { return t.find(s, 1) != std::string::npos; }
bool StartsWithAny(const std::string& t, std::initializer_list<const char*> list) {
  for (const char* s : list) {
    if (StartsWith(t, s)) return true;
  }
  return false;
}
bool ContainsAny(const std::string& t, std::initializer_list<const char*> list) {
  for (const char* s : list) {
    if (Contains(t, s)) return true;
  }
  return false;
}

XlsFormat Heading(int fill) { return XlsFormat{true, fill, XlsAlign::None, 0, false}; }
XlsFormat Aligned(XlsAlign align) { return XlsFormat{false, 0, align, 0, false}; }
XlsFormat Number(int numberFormat) { return XlsFormat{false, 0, XlsAlign::None, numberFormat, false}; }

const XlsFormat kLeft = Aligned(XlsAlign::Left);
const XlsFormat kRight = Aligned(XlsAlign::Right);
const XlsFormat kPercent = Number(kXlsNumberPercent);
const XlsFormat kTwoDecimals = Number(kXlsNumberTwoDecimals);

const char* const kSheetNames[] = {"Throughput Test", "Latency Test", "Packet Loss Test", "Back-to-back Test"};

std::string Subtitle(const ReportSnapshot& s, int b) {
  char text[256];
  // snprintf cuts the line to 255 characters if the topology name is very long.
  std::snprintf(text, sizeof text, "Benchmark : %s, Topology : %s, Duration : %u sec.", model::GetTestItemName(b),
                s.topologyName.c_str(), s.benchmarks[static_cast<std::size_t>(b)].duration);
  return text;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // is not replaced again. The searched text must not be empty, because an empty one matches
  // everywhere.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The Port_Info records the configuration sheets list, in ascending order.
model::CIntList ListedPorts(const ReportSnapshot& s) {
  model::CIntList list;
  for (std::size_t i = 0; i < s.ports.size(); ++i) {
    // Demo mode lists every port, whether it is selected or not.
    if (s.demoMode || s.ports[i].selectedForTest) list.AddTail(static_cast<int>(i));
  }
  return list;
}

}  // namespace

// Returns true when the caller should go on with the next column, and false when this cell takes
// up the rest of the row. The tests run from special to general and the first match wins, so their
// order matters: many texts would also satisfy a later test.
bool WriteResultCell(XlsSheet& sheet, int b, int r, int c, const std::string& t) {
  const bool throughput = b == kThroughput;
  const bool latency = b == kLatency;
  if (StartsWith(t, "-------")) {
    // A separator is lengthened to span the merged width and goes into column 0 whatever column it
    // was found in.
    sheet.WriteText(r, 0, t + "------------------------------------------------------", nullptr);
    sheet.Merge(r, r, 0, kResultColumns - 1);
    return false;
  }
  if (StartsWith(t, "=====")) {
    sheet.WriteText(r, c, t + "============", nullptr);
    sheet.Merge(r, r, 0, kResultColumns - 1);
    // For throughput this line ends the row; for the other benchmarks the remaining columns are
    // still visited.
    return !throughput;
  }
  if (StartsWith(t, "Summary")) {
    sheet.WriteText(r, 0, t, nullptr);
    sheet.Merge(r, r, 0, kResultColumns - 1);
    return false;
  }
  // The different spellings are unified to "Short-Long", so anything that follows the mark in the
  // cell is dropped.
  if (StartsWithAny(t, {"S.L.", "Short Long"}) || (latency && StartsWith(t, "Short-Long"))) {
    sheet.WriteText(r, c, "Short-Long", &kRight);
    return true;
  }
  if (latency && StartsWith(t, "Auto")) {
    sheet.WriteText(r, c, "Auto", &kRight);
    return true;
  }
  if (throughput ? StartsWithAny(t, {"Initial Rate", "Min. Rate", "Max. Rate"})
                 : StartsWithAny(t, {"Initial Rate", "Step Rate", "Max. Rate"})) {
    sheet.WriteText(r, c, t, nullptr);
    sheet.Merge(r, r, c, c);
    return true;
  }
  if (throughput && StartsWithAny(t, {"Resolution", "Accept Loss"})) {
    sheet.WriteText(r, 0, t, nullptr);
    return true;
  }
  // Has to come before the "/ " and "%" tests, as these headings contain such characters but need
  // the merged row.
  if (throughput && StartsWithAny(t, {"Last passed percentage(%)", "Frame Loss Count / Rate(%)"})) {
    sheet.WriteText(r, c, t, nullptr);
    sheet.Merge(r, r, 0, kResultColumns - 1);
    return false;
  }
  // Has to come before the percent test: a pair such as "3 / 0.5%" would otherwise be parsed from
  // its first number and lose the second.
  if (throughput && Contains(t, "/ ")) {
    sheet.WriteText(r, c, t, nullptr);
    return true;
  }
  if (ContainsAfterStart(t, "%")) {
    if (throughput) {
      // Percent cells hold a fraction, so "99.50%" is cut to "99.50" and stored as 0.995 with the
      // percent format.
      sheet.WriteNumber(r, c, std::atof(t.substr(0, t.find('%', 1)).c_str()) / 100, &kPercent);
    } else {
      sheet.WriteText(r, c, t, nullptr);
    }
    return true;
  }
  if (ContainsAny(t, {"(", "Frame", "Per"}) || (latency && ContainsAny(t, {"Cut ", "Store ", "Jitter (", "Average"}))) {
    sheet.WriteText(r, c, t, nullptr);
    return true;
  }
  // Texts with a comma stay text because atof stops at it: "1,234" would become 1.
  if (ContainsAfterStart(t, ",")) {
    sheet.WriteText(r, c, t, &kRight);
    return true;
  }
  // An empty cell is left unwritten, but the columns after it still count.
  if (t.empty()) return true;
  // What is left is a plain value. Latency keeps it as text; the others store a whole number in
  // column 0 and a number with two decimals elsewhere.
  if (latency) {
    sheet.WriteText(r, c, t, &kRight);
  } else if (c == 0) {
    sheet.WriteNumber(r, c, static_cast<double>(std::atoll(t.c_str())), nullptr);
  } else {
    sheet.WriteNumber(r, c, std::atof(t.c_str()), &kTwoDecimals);
  }
  return true;
}

CXlsReport::CXlsReport(const ReportSnapshot& snapshot, ReportPictures& pictures, ReportStatus& status)
    : s_(snapshot), pictures_(pictures), status_(status) {}

// Returns false at the first step that fails. The done text appears only through Set(100) after a
// successful commit, so a failed save leaves the progress line at its last percent.
bool CXlsReport::SaveXLS() {
  error_.clear();
  ReportProgress progress(status_, s_.status.savingXls, s_.status.savingXlsDone, pause);
  progress.Set(0);
  shell::TemporaryFile file;
  if (!file.Create(path, error_)) return false;
  // A supplied openBook takes the place of the standard workbook and gets the same temporary name.
  std::unique_ptr<XlsBook> book = openBook ? openBook(file.Name()) : CreateXlsxBook(file.Name());
  if (!book) {
    error_ = "the workbook could not be made";
    return false;
  }
  WriteBook(*book, progress);
  // The order is close, destroy, commit: the workbook must be complete, and its object gone,
  // before the file is put in place.
  if (!book->Close(error_)) return false;
  book.reset();
  if (!file.Commit(error_)) return false;
  progress.Set(100);
  return true;
}

// The order of the AddSheet calls is the order of the sheets. A sheet that can't be added is
// skipped, and the percent still advances so that the following steps fit.
void CXlsReport::WriteBook(XlsBook& book, ReportProgress& progress) {
  if (XlsSheet* sheet = book.AddSheet("Chassis Information")) WriteChassisSheet(*sheet);
  progress.Set(10);
  for (int b = 0; b < kBenchmarks; ++b) {
    if (s_.Selected(b)) {
      if (XlsSheet* sheet = book.AddSheet(kSheetNames[b])) WriteBenchmarkSheet(*sheet, b, progress);
    }
    // Closes the range used inside the benchmark sheet: benchmark 0 moves from 10 towards 20,
    // benchmark 3 from 40 towards 50. Unselected benchmarks advance it too.
    progress.Set(20 + 10 * b);
  }
  if (XlsSheet* sheet = book.AddSheet("Counter Report")) WriteCounterSheet(*sheet);
  progress.Set(60);
  // The pointer is passed on even when null, because the function also reports the progress steps
  // from 62 to 70.
  WriteSummarySheet(book.AddSheet("Test Summary"), progress);
  if (XlsSheet* sheet = book.AddSheet("Port Configuration")) WritePortSheet(*sheet);
  progress.Set(80);
  if (XlsSheet* sheet = book.AddSheet("Protocol Configuration")) WriteProtocolSheet(*sheet);
  progress.Set(90);
  if (XlsSheet* sheet = book.AddSheet("System Information")) WriteSystemSheet(*sheet);
  if (XlsSheet* sheet = book.AddSheet("DUT Information")) WriteDutSheet(*sheet);
}

void CXlsReport::WriteChassisSheet(XlsSheet& sheet) {
  const XlsFormat heading = Heading(kXlsFillSky);
  const GridTexts& g = s_.moduleGrid;
  // Number of slot rows to list, which depends on the chassis type.
  const int n = s_.chassisType != 0 ? 8 : 18;
  // Grid columns in sheet order; 6 and 7 are left out, so sheet column 6 shows grid column 8.
  const int columns[] = {0, 1, 2, 3, 4, 5, 8, 9};
  for (int i = 0; i < 8; ++i) {
    const int c = columns[i];
    sheet.WriteText(0, i, ReplaceAll(g.At(c, -1), "Ver.", "Version"), &heading);
    // Sheet row 0 holds the headings, so slot r - 1 of the grid lands in sheet row r.
    for (int r = 1; r <= n; ++r) {
      sheet.WriteText(r, i, g.At(c, r - 1), nullptr);
      sheet.SetRowHeight(r, 15);
    }
    // The chassis line always comes from grid row 18 but directly follows the listed slots, in
    // sheet row 9 or 19.
    sheet.WriteText(n + 1, i, g.At(c, 18), nullptr);
    sheet.SetColumnWidth(i, i, 18);
  }
}

void CXlsReport::WriteBenchmarkSheet(XlsSheet& sheet, int b, ReportProgress& progress) {
  const SnapshotBenchmark& bench = s_.benchmarks[static_cast<std::size_t>(b)];
  const GridTexts& grid = bench.grid;
  const int nR = grid.Rows();
  XlsFormat heading = Heading(kXlsFillPeriwinkle);
  heading.align = XlsAlign::Centre;
  sheet.WriteText(0, 0, grid.At(0, 0), &heading);
  sheet.Merge(0, 0, 0, kResultColumns - 1);
  sheet.Merge(1, 1, 0, kResultColumns - 1);
  sheet.SetColumnWidth(0, 0, 24);
  sheet.SetColumnWidth(1, kResultColumns - 1, b == 0 ? 22 : b == 1 ? 20 : 12);
  // Last row of the settings block, which is two rows shorter with a custom selection. The result
  // rows begin right after it, at 8 or 10.
  const int v = bench.selectCustom ? 7 : 9;
  for (int r = 2; r <= v; ++r) {
    // Each setting is a pair: the name spans columns 0 to 3 and the value, taken from grid column
    // 4, spans 4 to 7.
    sheet.WriteText(r, 0, grid.At(0, r), &kRight);
    sheet.Merge(r, r, 0, 3);
    sheet.WriteText(r, 4, grid.At(4, r), &kLeft);
    sheet.Merge(r, r, 4, 7);
    sheet.SetRowHeight(r, 15);
  }
  // Grid and sheet rows have the same numbers here. The last pass, r == nR, is past the grid, so
  // At returns "" and only the row height is set.
  for (int r = v + 1; r <= nR; ++r) {
    for (int c = 0; c < kResultColumns; ++c) {
      // False means that the cell has claimed the whole row; going on would write into merged
      // columns.
      if (!WriteResultCell(sheet, b, r, c, grid.At(c, r))) break;
    }
    sheet.SetRowHeight(r, 15);
  }
  const int pairs = s_.pairCount;
  for (int p = 0; p < pairs; ++p) {
    const std::string file = pictures_.ResultChartPicture(b, p, kXlsChartWidth, kXlsChartHeight);
    const std::string jpeg = TakePicture(file);
    // Charts are stacked below the grid, 17 rows apart: with nR = 40 they start at rows 41, 58,
    // 75. A missing picture leaves its place empty, so the others don't move.
    if (!jpeg.empty()) sheet.InsertPicture(nR + 17 * p + 1, 1, jpeg);
    // The division is reached only with at least one pair. For b = 1 and 4 pairs the steps are 20,
    // 22, 25 and 27.
    progress.Set(10 * p / pairs + 10 * (b + 1));
  }
}

void CXlsReport::WriteCounterSheet(XlsSheet& sheet) {
  const XlsFormat heading = Heading(kXlsFillPeriwinkle);
  const GridTexts& g = s_.counterGrid;
  sheet.Split(1, 0);
  for (int c = 0; c < kCounterColumns; ++c) {
    sheet.WriteText(0, c, g.At(c, -1), &heading);
    sheet.SetColumnWidth(c, c, 24);
  }
  // monitorRow limits the output to the filled rows, and sheet row e shows grid row e - 1 below
  // the headings.
  for (int e = 1; e <= s_.monitorRow; ++e) {
    for (int c = 0; c < kCounterColumns; ++c) {
      std::string t = g.At(c, e - 1);
      for (const char* mark : {"n/a", "Short-Long", "Auto"}) {
        // Drops what stands before the mark, so "0.00 n/a" becomes "n/a". Searching from position
        // 1 leaves a text that already begins with the mark alone, and the first mark found ends
        // the loop.
        const std::size_t at = t.find(mark, 1);
        if (at != std::string::npos) {
          t.erase(0, at);
          break;
        }
      }
      if (ContainsAny(t, {"(", "Benchmark", "Source Port", "Destination Port", "Unconformity"})) {
        sheet.WriteText(e, c, t, nullptr);
      } else if (Contains(t, "n/a") || c == 1 || c == 12) {
        // Columns 1 and 12 stay text even when they look like numbers.
        sheet.WriteText(e, c, t, &kRight);
      } else if (!t.empty()) {
        sheet.WriteNumber(e, c, std::atof(t.c_str()), &kTwoDecimals);
      }
      // These are heading lines inside the grid: the text fills the row on its own, so the
      // remaining columns are skipped.
      if (ContainsAny(t, {"Benchmark", "Source Port", "Destination Port"})) break;
    }
  }
}

void CXlsReport::WriteSummarySheet(XlsSheet* sheet, ReportProgress& progress) {
  // Each list must have the same length and order as its counterpart in kColumns, since heading c
  // stands above field kColumns[b][c].
  static const std::vector<std::string> kHeadings[kBenchmarks] = {
      {"Trial", "Frame", "Maximum Load", "Minimum Load", "Average Load", "Theoretical", "Throughput", "Tx Packets",
       "Rx Packets", "Frame Loss Count", "Frame Loss Rate(%)"},
      {"Trial", "Frame", "Rate", "CT Maximum", "CT Minimum", "CT Average", "SF Maximum", "SF Minimum", "SF Average",
       "Jitter Maximum", "Jitter Minimum", "Jitter Average", "Tx Packets", "Rx Packets"},
      {"Trial", "Frame", "Rate", "Maximum", "Minimum", "Average", "Tx Packets", "Rx Packets"},
      {"Trial", "Frame", "Rate", "Maximum", "Minimum", "Average", "Tx Packets", "Rx Packets"}};
  // Field numbers for RowText. Field 1 is left out for all four benchmarks, and field 8 for the
  // first one as well.
  static const std::vector<int> kColumns[kBenchmarks] = {{0, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12},
                                                         {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
                                                         {0, 2, 3, 4, 5, 6, 7, 8},
                                                         {0, 2, 3, 4, 5, 6, 7, 8}};
  const int kProgress[kBenchmarks] = {62, 65, 68, 70};
  XlsFormat heading = Heading(kXlsFillPeriwinkle);
  heading.align = XlsAlign::Centre;
  const XlsFormat body = kRight;
  // The first free row; each selected benchmark moves it past its own block.
  int r = 1;
  if (sheet != nullptr) {
    sheet->SetColumnWidth(0, 2, 6);
    sheet->SetColumnWidth(3, 13, 17);
  }
  for (int b = 0; b < kBenchmarks; ++b) {
    if (s_.Selected(b) && sheet != nullptr) {
      const std::string file = pictures_.SummaryChartPicture(b, kXlsSummaryWidth, kXlsSummaryHeight, true);
      const std::string jpeg = TakePicture(file);
      if (!jpeg.empty()) sheet->InsertPicture(r, 1, jpeg);
      // Reserves 19 rows for the chart, whether or not a picture was inserted.
      r += 19;
      sheet->WriteText(r, 0, Subtitle(s_, b), nullptr);
      sheet->Merge(r, r, 0, b == 0 ? 8 : 6);
      const auto& headings = kHeadings[b];
      for (std::size_t c = 0; c < headings.size(); ++c) sheet->WriteText(r + 1, static_cast<int>(c), headings[c], &heading);
      const int first = r + 2;
      const int entries = s_.benchmarks[static_cast<std::size_t>(b)].entryCount;
      for (int m = 0; m < entries; ++m) {
        const auto& columns = kColumns[b];
        for (std::size_t c = 0; c < columns.size(); ++c) {
          sheet->WriteText(first + m, static_cast<int>(c), s_.RowText(b, m, columns[c]), &body);
        }
      }
      // Leaves two empty rows before the next block. Starting at r = 1, the subtitle is in row 20,
      // the headings in 21 and the entries from 22; with 7 entries the next chart starts at row
      // 31.
      r = first + entries + 2;
    }
    // Outside the condition, so the percent also advances for unselected benchmarks and without a
    // sheet.
    progress.Set(kProgress[b]);
  }
}

void CXlsReport::WritePortSheet(XlsSheet& sheet) {
  XlsFormat heading = Heading(kXlsFillSky);
  heading.wrap = true;
  const GridTexts& q = s_.portGrid;
  const int columns[] = {0, 1, 3, 4, 6, 9, 11};
  for (int i = 0; i < 7; ++i) sheet.WriteText(0, i + 1, q.At(columns[i], -1), &heading);
  sheet.SetRowHeight(0, 30);
  int row = 1;
  model::CIntList listed = ListedPorts(s_);
  // Listed ports are packed without gaps: if only records 0 and 3 are listed, they fill sheet rows
  // 1 and 2 from grid rows 1 and 4. The grid row is i + 1 because grid row 0 is the command row.
  for (int n = 0; n < listed.Count(); ++n) {
    const int i = *listed.GetNode(n);
    sheet.WriteText(row, 0, q.At(-1, i + 1), nullptr);
    for (int k = 0; k < 7; ++k) sheet.WriteText(row, k + 1, q.At(columns[k], i + 1), nullptr);
    sheet.SetRowHeight(row, 15);
    ++row;
  }
  sheet.SetColumnWidth(1, 1, 15);
  sheet.SetColumnWidth(2, 2, 25);
  sheet.SetColumnWidth(3, 7, 15);
}

void CXlsReport::WriteProtocolSheet(XlsSheet& sheet) {
  const XlsFormat heading = Heading(kXlsFillSky);
  const GridTexts& z = s_.protocolGrid;
  std::vector<int> headingColumns = {0, 1, 3, 4, 5, 6};
  // Headings and body start from the same columns and are extended side by side, so entry k of
  // both must mean the same sheet column.
  std::vector<int> bodyColumns = headingColumns;
  switch (s_.testProtocol) {
    case 0:
      headingColumns.push_back(7);
      bodyColumns.push_back(7);
      break;
    case 1:
      headingColumns.insert(headingColumns.end(), {9, 10, 14});
      bodyColumns.insert(bodyColumns.end(), {9, 10, 14});
      if (s_.enableUdp) {
        headingColumns.push_back(18);
        bodyColumns.push_back(18);
      }
      // Only the heading comes from grid column 20. The body has no such entry, because the True
      // or False below it is written from the port records.
      headingColumns.push_back(20);
      break;
    default:
      headingColumns.insert(headingColumns.end(), {15, 16, 17, 20});
      bodyColumns.insert(bodyColumns.end(), {15, 16, 17});
      break;
  }
  for (std::size_t k = 0; k < headingColumns.size(); ++k) {
    sheet.WriteText(0, static_cast<int>(k) + 1, z.At(headingColumns[k], -1), &heading);
  }
  int row = 1;
  model::CIntList listed = ListedPorts(s_);
  for (int n = 0; n < listed.Count(); ++n) {
    const int i = *listed.GetNode(n);
    sheet.WriteText(row, 0, z.At(-1, i + 1), nullptr);
    for (std::size_t k = 0; k < bodyColumns.size(); ++k) {
      sheet.WriteText(row, static_cast<int>(k) + 1, z.At(bodyColumns[k], i + 1), nullptr);
    }
    if (s_.testProtocol != 0) {
      const bool dhcp = s_.ports[static_cast<std::size_t>(i)].dhcp;
      // Lands one column after the body, under the extra heading. For IPv4 with UDP the body has 6
      // + 3 + 1 = 10 columns, so this is column 11, where the eleventh heading stands.
      sheet.WriteText(row, static_cast<int>(bodyColumns.size()) + 1, dhcp ? "True" : "False", nullptr);
    }
    sheet.SetRowHeight(row, 16);
    ++row;
  }
  sheet.SetColumnWidth(1, 1, 15);
  sheet.SetColumnWidth(2, 2, 25);
  sheet.SetColumnWidth(3, 6, 15);
  if (s_.testProtocol == 0) {
    sheet.SetColumnWidth(7, 7, 15);
  } else if (s_.testProtocol == 1) {
    sheet.SetColumnWidth(7, 15, 15);
  } else {
    sheet.SetColumnWidth(7, 8, 39);
    sheet.SetColumnWidth(9, 15, 15);
  }
}

void CXlsReport::WriteSystemSheet(XlsSheet& sheet) {
  const XlsFormat heading = Heading(kXlsFillPeriwinkle);
  // This grid keeps its labels in the heading column, so the sheet's first column reads grid
  // column -1. Rows match one to one.
  for (int r = 0; r <= 8; ++r) {
    sheet.WriteText(r, 0, s_.systemGrid.At(-1, r), &heading);
    sheet.WriteText(r, 1, s_.systemGrid.At(0, r), nullptr);
    sheet.SetRowHeight(r, 20);
  }
  sheet.SetColumnWidth(0, 0, 20);
  sheet.SetColumnWidth(1, 1, 25);
}

void CXlsReport::WriteDutSheet(XlsSheet& sheet) {
  const XlsFormat heading = Heading(kXlsFillPeriwinkle);
  // The pairs point at the snapshot's strings instead of copying them, which works because the
  // table lives only during this call.
  const std::pair<const char*, const std::string*> rows[] = {{"Tester Name :", &s_.testerName},
                                                             {"DUT Name :", &s_.dutName},
                                                             {"Main Description :", &s_.mainDescription},
                                                             {"Note #1 :", &s_.note1},
                                                             {"Note #2 :", &s_.note2}};
  for (int r = 0; r < 5; ++r) {
    sheet.WriteText(r, 0, rows[r].first, &heading);
    sheet.WriteText(r, 1, *rows[r].second, nullptr);
    sheet.SetRowHeight(r, 20);
  }
  sheet.SetColumnWidth(0, 0, 25);
  sheet.SetColumnWidth(1, 1, 55);
}

// Returns the picture's bytes and deletes its file, so the caller must use the returned data. No
// file name, or a file that can't be read, gives "", which the callers treat as no picture.
std::string CXlsReport::TakePicture(const std::string& file) {
  if (file.empty()) return {};
  std::string bytes;
  {
    // The inner block closes the stream before the removal; on Windows an open file generally
    // can't be deleted.
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::remove(file.c_str());
  return bytes;
}

}  // namespace qo::reports
