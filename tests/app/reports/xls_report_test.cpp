/*
 * Tests the workbook report at two levels. Most tests run the cell rules or WriteBook against
 * recording sheets, which keep each call as text, so positions, formats and order can be compared
 * as strings. The last tests save a real file through SaveXLS, read its XML parts back with unzip,
 * and force failures to see what stays on disk. Picture sources write small files into a folder
 * made for each test; the report takes them in and has to delete them.
 */
#include "reports/xls_report.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace qo::reports {
namespace {

namespace fs = std::filesystem;

// Turns a format into a short code, in the fixed order heading fill, alignment, number format,
// wrap. A centred heading with fill 24 gives "H24C", a right-aligned cell "R", number format 10
// "N10". No format at all gives "-", while a format with nothing set gives an empty text, so the
// two can be told apart.
std::string FormatText(const XlsFormat* f) {
  if (f == nullptr) return "-";
  std::ostringstream out;
  if (f->heading) out << "H" << f->fillColour;
  if (f->align == XlsAlign::Left) out << "L";
  if (f->align == XlsAlign::Centre) out << "C";
  if (f->align == XlsAlign::Right) out << "R";
  if (f->numberFormat != 0) out << "N" << f->numberFormat;
  if (f->wrap) out << "W";
  return out.str();
}

// Keeps two views of the same writes: cells holds the last value at each position, calls the full
// sequence. A cell written twice shows only in calls.
struct RecordingSheet final : XlsSheet {
  std::vector<std::string> calls;
  std::map<std::pair<int, int>, std::string> cells;  // "text|fmt" or "=number|fmt"
  void WriteText(int row, int column, const std::string& text, const XlsFormat* format) override {
    cells[{row, column}] = text + "|" + FormatText(format);
    calls.push_back("text " + std::to_string(row) + " " + std::to_string(column));
  }
  void WriteNumber(int row, int column, double value, const XlsFormat* format) override {
    std::ostringstream v;
    // The stream prints six significant digits: 1234.5 stays "=1234.5", but 1000000 would come out
    // as "=1e+06". Expected values must be written with that in mind.
    v << "=" << value << "|" << FormatText(format);
    cells[{row, column}] = v.str();
    calls.push_back("number " + std::to_string(row) + " " + std::to_string(column));
  }
  void SetColumnWidth(int first, int last, double width) override {
    // The cast cuts the fraction, so a width of 12.75 is logged as 12; row heights are treated the
    // same way.
    calls.push_back("width " + std::to_string(first) + "-" + std::to_string(last) + " " + std::to_string(int(width)));
  }
  void SetRowHeight(int row, double height) override {
    calls.push_back("height " + std::to_string(row) + " " + std::to_string(int(height)));
  }
  void Merge(int r0, int r1, int c0, int c1) override {
    calls.push_back("merge " + std::to_string(r0) + "-" + std::to_string(r1) + " " + std::to_string(c0) + "-" +
                    std::to_string(c1));
  }
  void InsertPicture(int row, int column, const std::string& jpeg) override {
    calls.push_back("picture " + std::to_string(row) + " " + std::to_string(column) + " " + jpeg);
  }
  void Split(int row, int column) override { calls.push_back("split " + std::to_string(row) + " " + std::to_string(column)); }
  std::string Cell(int row, int column) const {
    auto it = cells.find({row, column});
    // An empty result means the cell was not written: a written one holds at least the bar between
    // text and format.
    return it == cells.end() ? "" : it->second;
  }
  int Count(const std::string& prefix) const {
    int n = 0;
    // Matches at the start of the call only. "picture 1" would also count "picture 13 1", so pass
    // enough of the call to be unambiguous.
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
};

// The map sorts sheets by name, so the order of adding is kept apart in names. The book owns the
// sheets and hands out plain pointers; adding a second sheet under the same name would destroy the
// first and leave its pointer dangling.
struct RecordingBook final : XlsBook {
  std::vector<std::string> names;
  std::map<std::string, std::unique_ptr<RecordingSheet>> sheets;
  XlsSheet* AddSheet(const std::string& name) override {
    names.push_back(name);
    return (sheets[name] = std::make_unique<RecordingSheet>()).get();
  }
  bool Close(std::string&) override { return true; }
  // Throws when no sheet has this name, which fails the test instead of creating an empty sheet.
  RecordingSheet& Sheet(const std::string& name) { return *sheets.at(name); }
};

struct NullStatus final : ReportStatus {
  std::vector<std::string> lines;
  int position = 0;
  void AddString(const std::string& text) override { lines.push_back(text); }
  // Needs an earlier AddString, because back() on an empty vector is undefined.
  void EditLastString(const std::string& text) override { lines.back() = text; }
  void SetProgressPos(int percent) override { position = percent; }
};

// Pictures written as small files into a folder, named like the writers' ones.
struct FilePictures final : ReportPictures {
  fs::path folder;
  std::vector<std::string> made;
  std::string Write(const std::string& name, const std::string& content) {
    const std::string path = (folder / name).string();
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before its path is returned.
    std::ofstream(path, std::ios::binary) << content;
    made.push_back(path);
    return path;
  }
  // The name leaves out the pair, so pair 1 overwrites the file of pair 0 while the content still
  // tells them apart. A report that read its files only at the end would show "R0p1" twice.
  std::string ResultChartPicture(int benchmark, int pair, int width, int height) override {
    return Write("chart" + std::to_string(benchmark) + ".jpg",
                 "R" + std::to_string(benchmark) + "p" + std::to_string(pair) + "@" + std::to_string(width) + "x" +
                     std::to_string(height));
  }
  // The content ends in "x" for the workbook and "p" otherwise, which lets a test see the forExcel
  // flag: benchmark 0 at 618 by 280 gives "S0@618x280x".
  std::string SummaryChartPicture(int benchmark, int width, int height, bool forExcel) override {
    return Write("sum" + std::to_string(benchmark) + ".jpg", "S" + std::to_string(benchmark) + "@" +
                                                                 std::to_string(width) + "x" + std::to_string(height) +
                                                                 (forExcel ? "x" : "p"));
  }
};

class XlsReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together give each test its own folder, so parallel runs don't
    // delete each other's files.
    folder_ = fs::temp_directory_path() / ("xls_report_test_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a crashed run with the same process id may have left; the tests that list the
    // folder expect nothing but their own files.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    pictures_.folder = folder_;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs WriteBook into a recording book and returns the sheets, without saving a file. The caller
  // owns the returned map and must keep it while using a reference to one of its sheets. The pause
  // does nothing, so the progress steps take no time.
  std::map<std::string, std::unique_ptr<RecordingSheet>> Write(const ReportSnapshot& s, std::vector<std::string>* names = nullptr) {
    RecordingBook book;
    CXlsReport report(s, pictures_, status_);
    ReportProgress progress(status_, "saving XLS file ...", "done", [](double) {});
    report.WriteBook(book, progress);
    if (names != nullptr) *names = book.names;
    return std::move(book.sheets);
  }

  fs::path folder_;
  FilePictures pictures_;
  NullStatus status_;
};

// A result grid with the title, the parameter rows and one body row of texts.
GridTexts ResultGrid(const std::vector<std::string>& body) {
  GridTexts g(8, 12);
  g.Set(0, 0, "QoApps-2544-Kd  Throughput Test Result");
  // Body texts go to grid row 10, below the title and parameter rows; texts beyond the eight
  // columns are dropped.
  for (int c = 0; c < 8 && c < static_cast<int>(body.size()); ++c) g.Set(c, 10, body[static_cast<std::size_t>(c)]);
  return g;
}

// The benchmark and column choose the rule, so the same text can end differently. "99.50%" is
// divided by 100 to 0.995 on throughput but stays text on latency. "Average" is a heading word on
// latency, while on throughput it is read as a number and gives 0.
TEST_F(XlsReportTest, CellRulesTurnTextsIntoNumbersOrTextsByBenchmarkAndColumn) {
  struct Case {
    int benchmark;
    int column;
    std::string text;
    std::string cell;
  } cases[] = {
      {0, 3, "99.50%", "=0.995|N10"},   // percent on throughput: a number in format 10
      {1, 3, "99.50%", "99.50%|-"},     // the same on latency stays text
      {0, 3, "1,234", "1,234|R"},       // thousands separators: right-aligned text
      {0, 0, "1234", "=1234|-"},        // column 0: integer
      {0, 0, "12.75", "=12|-"},
      {0, 3, "1234", "=1234|N4"},       // elsewhere two decimals
      {2, 5, "1234", "=1234|N4"},
      {1, 5, "12.345", "12.345|R"},     // latency numbers stay right-aligned text
      {1, 2, "Auto", "Auto|R"},
      {0, 2, "S.L.", "Short-Long|R"},
      {0, 2, "Tx / Rx", "Tx / Rx|-"},
      {0, 2, "Frame Size", "Frame Size|-"},
      {1, 2, "Average", "Average|-"},
      {0, 2, "Average", "=0|N4"},
  };
  for (const Case& c : cases) {
    RecordingSheet sheet;
    // True tells the caller to go on with the next column of the row.
    EXPECT_TRUE(WriteResultCell(sheet, c.benchmark, 5, c.column, c.text));
    EXPECT_EQ(sheet.Cell(5, c.column), c.cell) << c.benchmark << " " << c.column << " " << c.text;
  }
}

// A false result ends the row, because the merged rule already covers it. Dashes and the
// percentage line move to column 0, whereas a "=====" line stays in the column where it was found.
TEST_F(XlsReportTest, RuleRowsMergeAcrossTheSheetAndEndTheRow) {
  RecordingSheet sheet;
  EXPECT_FALSE(WriteResultCell(sheet, 1, 4, 2, "-------"));
  EXPECT_EQ(sheet.Cell(4, 0), "-------------------------------------------------------------|-");
  EXPECT_FALSE(WriteResultCell(sheet, 0, 5, 3, "===== Pair 1"));
  EXPECT_EQ(sheet.Cell(5, 3), "===== Pair 1============|-");
  EXPECT_TRUE(WriteResultCell(sheet, 1, 6, 3, "===== Pair 1"));  // the latency row goes on
  EXPECT_FALSE(WriteResultCell(sheet, 2, 7, 4, "Summary as percentage"));
  EXPECT_EQ(sheet.Cell(7, 0), "Summary as percentage|-");
  // This heading is merged only with itself, 8-8 and 2-2, and the row goes on.
  EXPECT_TRUE(WriteResultCell(sheet, 0, 8, 2, "Initial Rate (%)"));
  EXPECT_EQ(sheet.calls, (std::vector<std::string>{"text 4 0", "merge 4-4 0-7", "text 5 3", "merge 5-5 0-7", "text 6 3",
                                                   "merge 6-6 0-7", "text 7 0", "merge 7-7 0-7", "text 8 2",
                                                   "merge 8-8 2-2"}));
}

TEST_F(XlsReportTest, BenchmarkSheetPlacesOnePicturePerPairBelowTheGridAndDeletesTheFiles) {
  ReportSnapshot s;
  s.benchmarkMask = 1;
  s.pairCount = 2;
  s.benchmarks[0].grid = ResultGrid({"1", "64", "99.50%"});
  const auto sheets = Write(s);
  const RecordingSheet& sheet = *sheets.at("Throughput Test");
  // The grid's row count, from which the picture rows follow: the first lands at 12 + 1 = 13 and
  // the second at 12 + 18 = 30, which leaves 17 rows for each chart.
  const int nR = 12;
  EXPECT_EQ(sheet.Count("picture"), 2);
  EXPECT_EQ(sheet.Count("picture " + std::to_string(nR + 1) + " 1 R0p0@525x263"), 1);
  EXPECT_EQ(sheet.Count("picture " + std::to_string(nR + 18) + " 1 R0p1@525x263"), 1);
  EXPECT_EQ(sheet.Cell(0, 0), "QoApps-2544-Kd  Throughput Test Result|H24C");
  EXPECT_EQ(sheet.Cell(10, 0), "=1|-");
  // Grid rows keep their number on a benchmark sheet, so body row 10 is sheet row 10.
  EXPECT_EQ(sheet.Cell(10, 2), "=0.995|N10");
  EXPECT_EQ(sheet.Count("height " + std::to_string(nR) + " 15"), 1);  // the row past the grid
  // Without this check the loop below would pass even if no picture had been asked for.
  EXPECT_FALSE(pictures_.made.empty());
  for (const std::string& file : pictures_.made) EXPECT_FALSE(fs::exists(file)) << file;
}

// Seven sheets are always there; each set mask bit adds one between the chassis sheet and the
// counter sheet, so 0xF gives 11 with the benchmarks at indexes 1 to 4.
TEST_F(XlsReportTest, SheetsComeInOrderAndOnlySelectedBenchmarksGetOne) {
  ReportSnapshot s;
  std::vector<std::string> names;
  s.benchmarkMask = 0;
  Write(s, &names);
  EXPECT_EQ(names, (std::vector<std::string>{"Chassis Information", "Counter Report", "Test Summary", "Port Configuration",
                                             "Protocol Configuration", "System Information", "DUT Information"}));
  s.benchmarkMask = 0xF;
  Write(s, &names);
  EXPECT_EQ(names.size(), 11u);
  EXPECT_EQ(names[1], "Throughput Test");
  EXPECT_EQ(names[4], "Back-to-back Test");
  // WriteBook leaves the bar at 90, short of the end, because the file itself is not saved yet.
  EXPECT_EQ(status_.position, 90);
}

// The heading row -1 takes sheet row 0, so grid row r lands in sheet row r + 1. Each cell's text
// decides its form: a plain number becomes a number with format 4, text containing "n/a" shrinks
// to "n/a", and a text with "(Bytes)" stays as it is.
TEST_F(XlsReportTest, CounterSheetFreezesItsHeadingAndReadsCellsByTheirText) {
  ReportSnapshot s;
  s.counterGrid = GridTexts(27, 3);
  s.counterGrid.Set(0, -1, "Port");
  s.counterGrid.Set(0, 0, "Benchmark : Throughput");
  s.counterGrid.Set(3, 0, "ignored");
  s.counterGrid.Set(0, 1, "1-2-1");
  s.counterGrid.Set(1, 1, "Alias");
  s.counterGrid.Set(2, 1, "3 n/a");
  s.counterGrid.Set(3, 1, "1234.5");
  s.counterGrid.Set(4, 1, "64 (Bytes)");
  // Two of the grid's three rows are to be written.
  s.monitorRow = 2;
  const auto sheets = Write(s);
  const RecordingSheet& sheet = *sheets.at("Counter Report");
  // The split comes before the first cell and holds one row and no column.
  EXPECT_EQ(sheet.calls.front(), "split 1 0");
  EXPECT_EQ(sheet.Cell(0, 0), "Port|H24");
  EXPECT_EQ(sheet.Cell(1, 0), "Benchmark : Throughput|-");
  EXPECT_EQ(sheet.Cell(1, 3), "");  // the rest of a Benchmark row is skipped
  EXPECT_EQ(sheet.Cell(2, 1), "Alias|R");
  EXPECT_EQ(sheet.Cell(2, 2), "n/a|R");
  EXPECT_EQ(sheet.Cell(2, 3), "=1234.5|N4");
  EXPECT_EQ(sheet.Cell(2, 4), "64 (Bytes)|-");
  EXPECT_EQ(sheet.Cell(3, 0), "");  // only MonitorRow rows
}

// The sheet closes the gap left by unused grid columns: grid column 18 goes to sheet column 10 and
// grid column 20 to 11. The port name comes from grid column -1 and goes to column 0.
TEST_F(XlsReportTest, ProtocolSheetWithUdpHasTheUdpColumnAtTenAndDhcpAtEleven) {
  ReportSnapshot s;
  s.testProtocol = 1;
  s.enableUdp = true;
  s.protocolGrid = GridTexts(21, 3);
  s.protocolGrid.Set(18, -1, "UDP");
  s.protocolGrid.Set(20, -1, "DHCP");
  s.protocolGrid.Set(18, 2, "On");
  s.protocolGrid.Set(-1, 2, "1-2-2");
  s.ports = {{false, false}, {true, true}};
  const auto sheets = Write(s);
  const RecordingSheet& sheet = *sheets.at("Protocol Configuration");
  EXPECT_EQ(sheet.Cell(0, 10), "UDP|H44");
  EXPECT_EQ(sheet.Cell(0, 11), "DHCP|H44");
  // Port index 1 sits in grid row 2, but port 0 is not in the test and takes up no row, so it
  // lands in sheet row 1.
  EXPECT_EQ(sheet.Cell(1, 0), "1-2-2|-");  // only the port in the test
  EXPECT_EQ(sheet.Cell(1, 10), "On|-");
  // The grid cell for DHCP was left empty; "True" comes from the port's flag.
  EXPECT_EQ(sheet.Cell(1, 11), "True|-");
  EXPECT_EQ(sheet.Cell(2, 0), "");
}

TEST_F(XlsReportTest, SummarySheetStacksChartSubtitleHeadingsAndRowsPerSelectedBenchmark) {
  ReportSnapshot s;
  // Bits 0 and 2: throughput and packet loss, so the second block must follow the first without a
  // gap for latency.
  s.benchmarkMask = 0b0101;
  s.topologyName = "One to One";
  s.benchmarks[0].duration = 3;
  s.benchmarks[0].entryCount = 2;
  s.throughputRows.resize(2);
  s.throughputRows[1].frmsize = 128;
  s.benchmarks[2].entryCount = 1;
  s.packetLossRows.resize(1);
  const auto sheets = Write(s);
  const RecordingSheet& sheet = *sheets.at("Test Summary");
  EXPECT_EQ(sheet.Count("picture 1 1 S0@618x280x"), 1);
  // The first block starts with its picture at row 1; the subtitle is at 20, the headings at 21
  // and the entries from 22.
  EXPECT_EQ(sheet.Cell(20, 0), "Benchmark : Throughput, Topology : One to One, Duration : 3 sec.|-");
  EXPECT_EQ(sheet.Count("merge 20-20 0-8"), 1);
  EXPECT_EQ(sheet.Cell(21, 10), "Frame Loss Rate(%)|H24C");
  EXPECT_EQ(sheet.Cell(23, 1), "128|R");
  // The second block's subtitle keeps the same distance of 19 rows from its picture: 26 + 19 = 45.
  EXPECT_EQ(sheet.Count("picture 26 1 S2@618x280x"), 1);  // 22 + 2 entries + 2
  EXPECT_EQ(sheet.Count("merge 45-45 0-6"), 1);
}

// The real book: the file read back as a zip.
std::string Unzip(const fs::path& file, const std::string& member) {
  const std::string command = "unzip -p '" + file.string() + "' '" + member + "' 2>/dev/null";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

std::string TinyJpeg() {
  // A 1 x 1 baseline JPEG with a JFIF header at 72 dpi.
  static const unsigned char kJpeg[] = {
      0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x01, 0x00, 0x48, 0x00, 0x48, 0x00,
      0x00, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x08, 0x06, 0x06, 0x07, 0x06, 0x05, 0x08, 0x07, 0x07, 0x07, 0x09, 0x09, 0x08,
      0x0A, 0x0C, 0x14, 0x0D, 0x0C, 0x0B, 0x0B, 0x0C, 0x19, 0x12, 0x13, 0x0F, 0x14, 0x1D, 0x1A, 0x1F, 0x1E, 0x1D, 0x1A,
      0x1C, 0x1C, 0x20, 0x24, 0x2E, 0x27, 0x20, 0x22, 0x2C, 0x23, 0x1C, 0x1C, 0x28, 0x37, 0x29, 0x2C, 0x30, 0x31, 0x34,
      0x34, 0x34, 0x1F, 0x27, 0x39, 0x3D, 0x38, 0x32, 0x3C, 0x2E, 0x33, 0x34, 0x32, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00,
      0x01, 0x00, 0x01, 0x01, 0x01, 0x11, 0x00, 0xFF, 0xC4, 0x00, 0x14, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0xFF, 0xC4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xDA, 0x00, 0x08, 0x01,
      0x01, 0x00, 0x00, 0x3F, 0x00, 0x2A, 0x9F, 0xFF, 0xD9};
  // The length is passed because the table contains zero bytes, where a plain C string would end.
  return std::string(reinterpret_cast<const char*>(kJpeg), sizeof kJpeg);
}

// Writes real JPEG data, for the tests that build an actual workbook. Each kind of picture reuses
// one file name, so count is the only record of how many were asked for.
struct JpegPictures final : ReportPictures {
  fs::path folder;
  int count = 0;
  std::string Make(const std::string& name) {
    ++count;
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << TinyJpeg();
    return path;
  }
  std::string ResultChartPicture(int, int, int, int) override { return Make("throughput_test.jpg"); }
  std::string SummaryChartPicture(int, int, int, bool) override { return Make("sumrpt_tt_xls.jpg"); }
};

ReportSnapshot FullSnapshot(int counterRows) {
  ReportSnapshot s;
  s.benchmarkMask = 0xF;
  s.pairCount = 2;
  s.benchmarks[0].grid = ResultGrid({"1", "64", "99.50%", "1,234", "1234"});
  // This cell is merged only with itself, and the save test checks that no such merge reaches the
  // file.
  s.benchmarks[0].grid.Set(0, 2, "Initial Rate (%)");
  for (int b = 1; b < 4; ++b) s.benchmarks[static_cast<std::size_t>(b)].grid = GridTexts(8, 12);
  s.counterGrid = GridTexts(27, counterRows);
  for (int c = 0; c < 27; ++c) s.counterGrid.Set(c, -1, "Counter " + std::to_string(c));
  for (int r = 0; r < counterRows; ++r) {
    // Each cell gets its own number, from 1000000 up; row 1, column 0 is 1000027. With 2000 rows
    // that makes 54000 different values, which keeps the file large even after compression.
    for (int c = 0; c < 27; ++c) s.counterGrid.Set(c, r, std::to_string(r * 27 + c + 1000000));
  }
  s.monitorRow = counterRows;
  s.testerName = "NewTester";
  return s;
}

TEST_F(XlsReportTest, SavedWorkbookHoldsTheSheetsValuesFormatsMergesFrozenHeadingAndPictures) {
  JpegPictures pictures;
  pictures.folder = folder_;
  const ReportSnapshot s = FullSnapshot(3);
  CXlsReport report(s, pictures, status_);
  // The pause and the path are set between construction and SaveXLS; the empty pause keeps the
  // test fast.
  report.pause = [](double) {};
  report.path = (folder_ / "run.xlsx").string();
  ASSERT_TRUE(report.SaveXLS()) << report.Error();
  EXPECT_EQ(status_.lines.back(), s.status.savingXlsDone);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(folder_)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"run.xlsx"});  // no picture, no temporary

  const fs::path file = folder_ / "run.xlsx";
  const std::string workbook = Unzip(file, "xl/workbook.xml");
  const char* order[] = {"Chassis Information", "Throughput Test", "Latency Test", "Packet Loss Test",
                         "Back-to-back Test", "Counter Report", "Test Summary", "Port Configuration",
                         "Protocol Configuration", "System Information", "DUT Information"};
  std::size_t at = 0;
  for (const char* name : order) {
    // Each search starts at the previous match, so the names must appear in this order and not
    // merely somewhere.
    const std::size_t next = workbook.find(std::string("name=\"") + name + "\"", at);
    ASSERT_NE(next, std::string::npos) << name;
    at = next;
  }
  // Sheets are numbered from 1 in the order they were added: the chassis sheet is 1, throughput 2
  // and the counter report 6.
  const std::string tt = Unzip(file, "xl/worksheets/sheet2.xml");
  // C11 is column 2, row 10 counted from zero, the cell with "99.50%"; its stored value is 0.995
  // and the percent sign comes from the format.
  EXPECT_NE(tt.find("<c r=\"C11\" s=\""), std::string::npos);
  EXPECT_NE(tt.find("<v>0.995</v>"), std::string::npos);
  EXPECT_NE(tt.find("<v>1234</v>"), std::string::npos);
  EXPECT_NE(tt.find("<mergeCell ref=\"A1:H1\"/>"), std::string::npos);
  EXPECT_EQ(tt.find("ref=\"A3:A3\""), std::string::npos);  // a cell merged with itself stays plain
  const std::string styles = Unzip(file, "xl/styles.xml");
  // 10 and 4 are built-in spreadsheet formats: a percentage with two decimals, and thousands
  // separators with two decimals.
  EXPECT_NE(styles.find("numFmtId=\"10\""), std::string::npos);
  EXPECT_NE(styles.find("numFmtId=\"4\""), std::string::npos);
  EXPECT_NE(styles.find("FF9999FF"), std::string::npos);
  EXPECT_NE(styles.find("FF99CCFF"), std::string::npos);
  EXPECT_NE(styles.find("FFC0C0C0"), std::string::npos);
  const std::string counter = Unzip(file, "xl/worksheets/sheet6.xml");
  // One row is held in place and scrolling begins at A2, which is what Split(1, 0) asks for.
  EXPECT_NE(counter.find("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"),
            std::string::npos);
  // 4 benchmarks x 2 pairs and 4 summary charts.
  EXPECT_EQ(pictures.count, 12);
  int placed = 0;
  // Only five sheets carry pictures, the four benchmarks and the summary; a drawing that does not
  // exist reads as empty and adds nothing to the count.
  for (int i = 1; i <= 6; ++i) {
    const std::string drawing = Unzip(file, "xl/drawings/drawing" + std::to_string(i) + ".xml");
    for (std::size_t p = drawing.find("<xdr:pic>"); p != std::string::npos; p = drawing.find("<xdr:pic>", p + 1)) ++placed;
  }
  EXPECT_EQ(placed, 12);
  EXPECT_FALSE(Unzip(file, "xl/media/image1.jpeg").empty());
  // Drawing columns count from zero, so 1 is column B, the column passed to InsertPicture.
  EXPECT_NE(Unzip(file, "xl/drawings/drawing2.xml").find("<xdr:col>1</xdr:col>"), std::string::npos);
}

TEST_F(XlsReportTest, JpegDensityBecomes96Dpi) {
  const std::string jpeg = JpegAt96Dpi(TinyJpeg());
  // In a JFIF header byte 13 is the density unit, where 1 means dots per inch. Bytes 15 and 17 are
  // the low halves of the horizontal and vertical density.
  EXPECT_EQ(static_cast<unsigned char>(jpeg[13]), 1);
  EXPECT_EQ(static_cast<unsigned char>(jpeg[15]), 96);
  EXPECT_EQ(static_cast<unsigned char>(jpeg[17]), 96);
  // Data without a JPEG header comes back unchanged.
  EXPECT_EQ(JpegAt96Dpi("not a jpeg"), "not a jpeg");
}

TEST_F(XlsReportTest, FailuresLeaveNoFileAndNoTemporary) {
  JpegPictures pictures;
  pictures.folder = folder_;
  // A folder below a regular file cannot exist, for root too.
  std::ofstream(folder_ / "plain") << "x";
  const ReportSnapshot small = FullSnapshot(1);
  CXlsReport blocked(small, pictures, status_);
  blocked.pause = [](double) {};
  blocked.path = (folder_ / "plain" / "run.xlsx").string();
  EXPECT_FALSE(blocked.SaveXLS());
  EXPECT_FALSE(blocked.Error().empty());

  // A write that fails part-way: the file-size limit is far below the workbook's size.
  const ReportSnapshot big = FullSnapshot(2000);
  CXlsReport limited(big, pictures, status_);
  limited.pause = [](double) {};
  limited.path = (folder_ / "big.xlsx").string();
  // Going over the file-size limit raises SIGXFSZ, which by default ends the process. Ignored, it
  // lets the write return an error that SaveXLS can report.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit low = old;
  // Only the soft limit is lowered; the hard one stays, so the old value can be restored without
  // special rights.
  low.rlim_cur = 16 * 1024;
  ::setrlimit(RLIMIT_FSIZE, &low);
  // The limit holds for the whole process, so nothing but the save runs under it and the checks
  // wait until limit and signal handler are back.
  const bool saved = limited.SaveXLS();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(saved);
  // The done line may appear only after a successful save.
  EXPECT_NE(status_.lines.back(), big.status.savingXlsDone);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(folder_)) left.push_back(e.path().filename().string());
  // Only the regular file made by the test remains: pictures, temporary file and half-written
  // workbook are gone after both failures.
  EXPECT_EQ(left, std::vector<std::string>{"plain"});
}

}  // namespace
}  // namespace qo::reports
