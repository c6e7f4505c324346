// A demo run of all four benchmarks from the main window (offscreen, scaled time), run to its
// end box, then saved as both report files through the report page's Save: the PDF read back
// with pdftotext and pdfinfo, the workbook as a zip. With QO_TEST_OUTPUT_DIR set, the files
// stay there.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <map>
#include <iterator>
#include <regex>
#include <sstream>
#include <vector>

#include "e2e_support.h"
#include "picture_scan.h"
#include "reports/save_flow.h"
#include "results/qt/result_pages.h"
#include "run_e2e_support.h"
#include "view/startup/qt/startup_program.h"
#include "view/view_pages.h"

namespace qo::e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kCompleted[] = "All tests completed. Click \"OK\" to view result and report.";

// Runs a command through the shell and returns what it wrote to standard output. A pipe that can't
// be opened and a command that prints nothing both give an empty string, and the exit status is
// dropped, so a tool that is not installed shows up only as a failed expectation on the text.
std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// Overlapping hits count too, because the search resumes one character after the start of the last
// one: "aa" occurs twice in "aaa".
int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A sheet's cells by reference: style index (-1 without) and the value's text.
struct SheetCell {
  int style = -1;
  std::string type;
  std::string value;
};
// Reads the cells with regular expressions instead of an XML parser, so it depends on the writer's
// layout: `r` has to be the first attribute, and a value is picked up only where <v> directly
// follows the opening tag. A self-closed cell stays in the map with an empty value.
std::map<std::string, SheetCell> SheetCells(const std::string& xml) {
  std::map<std::string, SheetCell> cells;
  static const std::regex cell(R"re(<c r="([A-Z]+[0-9]+)"((?: [a-z]+="[^"]*")*)(?:/>|>(?:<v>([^<]*)</v>)?))re");
  static const std::regex style(R"re( s="([0-9]+)")re");
  static const std::regex type(R"re( t="([a-z]+)")re");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), cell); it != std::sregex_iterator(); ++it) {
    // For example <c r="B11" s="4"><v>0.995</v></c> gives the key B11, style 4, an empty type and
    // the value 0.995. With t="s" the value is an index into the shared strings, not the text
    // itself.
    SheetCell c;
    const std::string attributes = (*it)[2].str();
    std::smatch m;
    if (std::regex_search(attributes, m, style)) c.style = std::stoi(m[1].str());
    if (std::regex_search(attributes, m, type)) c.type = m[1].str();
    c.value = (*it)[3].str();
    cells[(*it)[1].str()] = c;
  }
  return cells;
}

// The number format of each cell style of styles.xml, in order.
std::vector<int> StyleNumberFormats(const std::string& styles) {
  std::vector<int> formats;
  // Only the cellXfs block is cut out: a cell's style index counts within it, and cellStyleXfs
  // holds <xf> elements of the same form that would shift the positions. Without the block the
  // list is empty.
  const std::size_t begin = styles.find("<cellXfs");
  const std::size_t end = styles.find("</cellXfs>");
  if (begin == std::string::npos || end == std::string::npos) return formats;
  const std::string xfs = styles.substr(begin, end - begin);
  // numFmtId has to be the first attribute of each <xf>. An element written otherwise would be
  // passed over, and the styles after it would move down by one.
  static const std::regex xf(R"re(<xf numFmtId="([0-9]+)")re");
  for (auto it = std::sregex_iterator(xfs.begin(), xfs.end(), xf); it != std::sregex_iterator(); ++it) {
    formats.push_back(std::stoi((*it)[1].str()));
  }
  return formats;
}

// Turns a zero-based column and row into a sheet reference: (2, 10) is "C11". One letter is all it
// can make, so columns 0 to 25 are the range.
std::string CellRef(int column, int row) { return std::string(1, static_cast<char>('A' + column)) + std::to_string(row + 1); }

// One long pass in which each stage feeds the next: the run fills the result grids, the save
// writes both files, and the grids then serve as the reference for what the files hold.
TEST(ReportSaveE2e, ADemoRunOfAllFourBenchmarksSavedAsBoth) {
  EnsureApplication();
  shell::CMainFrame frame;
  const auto discover = [] { return std::vector<view::DiscoveredServer>{}; };
  view::StartupProgram program(frame, discover);
  {
    // This driver lives for the start-up alone; the boxes of the run are answered by the
    // BoxAnswerer further down.
    ModalDriver driver([](view::CConnectServerDlg& d) { d.DemoButton()->click(); }, true);
    ASSERT_EQ(program.Start(), view::StartupOutcome::Ready);
  }
  shell::WaitWithPump(50);
  QTemporaryDir temporary;
  const QString kept = qEnvironmentVariable("QO_TEST_OUTPUT_DIR");
  // The trailing slash matters, as file names are appended to `folder` directly.
  const std::string folder = (kept.isEmpty() ? temporary.path() : kept).toStdString() + "/";
  fs::create_directories(folder);

  view::SharedTestData& data = program.Data();
  view::CQoApps2544KdView& mainView = program.View();
  constexpr int kPairs = 2;
  SetUpOneToOneRun(mainView, kPairs, {5, 6, 7, 8});  // all four benchmarks
  // The number of pictures expected further down is worked out from kPairs, so the pairing has to
  // be exact before the run starts.
  ASSERT_EQ(mainView.TestConfigPageWidget().Pairing().PairLines().Size(), kPairs);
  ASSERT_EQ(data.BenchmarkMask, 0xF);
  // The chart pictures' folder as the folder settings give it: no trailing separator, and not
  // made yet.
  const std::string pictureFolder = folder + "pictures";
  // A kept output folder may still hold this one from an earlier run. Removing it makes the later
  // is_directory check prove that this run created it.
  fs::remove_all(pictureFolder);
  data.ReportPath = pictureFolder;

  // The run, to its end box.
  BoxAnswerer boxes;
  frame.CommandAction(shell::cmd::kRun)->trigger();
  ASSERT_EQ(data.TestRunning, 1);
  ASSERT_TRUE(PumpUntil([&] { return boxes.Saw(kCompleted); }, 120000)) << "no end box";
  // The end box can be seen while the worker is still finishing, so the flags and the grids are
  // read only once it is inactive.
  ASSERT_TRUE(PumpUntil([&] { return !mainView.Run().Worker().Active(); }, 5000));
  shell::WaitWithPump(50);
  ASSERT_EQ(data.TestRunning, 0);
  ASSERT_EQ(data.ResultsUnsaved, 1);
  results::CRFC2544Report& report = *mainView.Results().Report();
  const auto cell = [&](int b, int column, int row) {
    return report.ResultPage(b)->Grid()->Model().QuickGetText(column, row).toStdString();
  };
  for (int b = 0; b < 4; ++b) {
    SCOPED_TRACE(b);
    ASSERT_FALSE(report.Sheet().IsPageLocked(b));
    // Row 6 is read further down for the time of the run, so a grid needs at least seven rows.
    ASSERT_GT(report.ResultPage(b)->Grid()->Model().GetNumberRows(), 6);
  }

  // The report page's Save, as Both, to a name of the test's own.
  reports::CRFC2544ReportSaver& saver = program.ReportSave().Saver();
  // Both questions of the save are answered by these functions, so no dialog waits for a user. The
  // chosen name ends in .xls, yet the files looked for below are demo_report.pdf and
  // demo_report.xlsx: the save puts its own extension for each kind.
  saver.Parts().chooseType = [] { return std::optional<int>(reports::kReportBoth); };
  saver.Parts().choosePath = [&](const std::string& proposed, const reports::ReportKindRow&) {
    // rfind with position 0 can match only at the start, which makes this a prefix check.
    EXPECT_EQ(proposed.rfind(pictureFolder + "/DEMO_", 0), 0u) << proposed;
    return std::optional<std::string>(folder + "demo_report.xls");
  };
  bool ok = false;
  int kind = -1;
  // The results are checked right after the Save trigger with no pumping between, so the signal
  // has to arrive before the trigger returns. If it never came, kind would still be -1 and ok
  // false.
  QObject::connect(&saver, &reports::CRFC2544ReportSaver::saveFinished, [&](int k, bool done, const QString& error) {
    kind = k;
    ok = done;
    EXPECT_TRUE(done) << error.toStdString();
  });
  frame.CommandAction(shell::cmd::kReport)->trigger();
  ASSERT_EQ(mainView.CurrentPage(), view::kReportPage);
  frame.CommandAction(shell::cmd::kFileSave)->trigger();
  EXPECT_EQ(kind, reports::kReportBoth);
  EXPECT_TRUE(ok);
  EXPECT_EQ(data.ReportSaved, 1);
  EXPECT_EQ(boxes.texts.size(), 1u);  // the end box only

  const std::string pdf = folder + "demo_report.pdf";
  const std::string xlsx = folder + "demo_report.xlsx";
  ASSERT_TRUE(fs::exists(pdf));
  ASSERT_TRUE(fs::exists(xlsx));
  // -layout keeps each table row on one line of text, which the row pattern below relies on, and
  // the "-" sends the text to standard output.
  const std::string text = Shell("pdftotext -layout '" + pdf + "' - 2>/dev/null");
  for (const char* expected :
       {"QoApps-2544-Kd Test Report", "1. Throughput", "2. Latency", "3. Packet Loss", "4. Back-to-back",
        "Throughput Test Result", "Latency Test Result", "Packet Loss Test Result", "Back-to-back Test Result",
        "Counter Report", "Port Configuration", "Protocol Configuration", "Chassis Information", "DUT Information",
        "NewTester", "(127,5,1)", "(127,12,1)", "Unconformity"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }

  // Each benchmark's table: one row per trial, frame size and load of the run's settings.
  const char* const titles[] = {"Throughput Test Result", "Latency Test Result", "Packet Loss Test Result",
                                "Back-to-back Test Result", "Counter Report"};
  const int tableRows[] = {1, 2, 2, 6};
  // Matches a row whose first two columns are 1 and 64, followed by a figure with two decimals.
  // The match stops before the end of the line, so the newline that the next row's match needs is
  // still there.
  static const std::regex tableRow(R"re((^|\n)1 +64 +[0-9]+\.[0-9]{2} )re");
  for (int b = 0; b < 4; ++b) {
    const std::size_t from = text.find(titles[b]);
    // A title that is missing makes `from` npos, and a search from there gives npos again, so the
    // one assertion covers both titles. It also requires the sections to come in this order.
    const std::size_t to = text.find(titles[b + 1], from);
    ASSERT_NE(to, std::string::npos) << titles[b];
    const std::string section = text.substr(from, to - from);
    const auto rows = std::distance(std::sregex_iterator(section.begin(), section.end(), tableRow), std::sregex_iterator());
    EXPECT_EQ(rows, tableRows[b]) << section;
    // Nothing lost in demo mode: as many frames received as sent, also between ports of
    // different speeds.
    for (auto it = std::sregex_iterator(section.begin(), section.end(), tableRow); it != std::sregex_iterator(); ++it) {
      // The match may begin with the newline before the row. Group 1 is one character long then
      // and empty at the start of the section, so adding its length lands on the row's first
      // digit.
      const std::size_t begin = static_cast<std::size_t>(it->position() + it->length(1));
      std::istringstream line(section.substr(begin, section.find('\n', begin) - begin));
      std::vector<std::string> fields{std::istream_iterator<std::string>(line), std::istream_iterator<std::string>()};
      ASSERT_GE(fields.size(), 8u);
      // The sent and received counts are fields 6 and 7 in the throughput table and the last two
      // fields in the others. The minimum of eight fields keeps both indexes in range.
      const std::size_t tx = b == 0 ? 6 : fields.size() - 2;
      EXPECT_EQ(fields[tx], fields[tx + 1]) << line.str();
    }
  }

  // The cover's test time is the start of the run's last benchmark, as its grid shows it.
  const engine::TestEngine::LocalTime start = mainView.Run().Engine().BenchmarkStartTime();
  ASSERT_GT(start.year, 2000);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%d/%02d/%02d-%02d:%02d:%02d", start.year, start.month, start.day, start.hour,
                start.minute, start.second);
  EXPECT_NE(text.find(std::string("Test Time: ") + stamp), std::string::npos) << stamp;
  // The grid holds the start and the end joined by " ~ ", so only the front of the cell is
  // compared.
  EXPECT_EQ(cell(3, 4, 6).rfind(std::string(stamp) + " ~ ", 0), 0u) << cell(3, 4, 6);
  // A start time left at zero would print like this in the same format.
  EXPECT_EQ(text.find("Test Time: 0/00/00"), std::string::npos);

  const std::string info = Shell("pdfinfo -f 1 -l 999 '" + pdf + "' 2>/dev/null");
  EXPECT_GE(CountOf(info, "size:  842 x 595"), 1) << info;  // the counter pages, landscape

  const std::string workbook = Shell("unzip -p '" + xlsx + "' xl/workbook.xml 2>/dev/null");
  std::size_t at = 0;
  for (const char* name : {"Chassis Information", "Throughput Test", "Latency Test", "Packet Loss Test",
                           "Back-to-back Test", "Counter Report", "Test Summary", "Port Configuration",
                           "Protocol Configuration", "System Information", "DUT Information"}) {
    // Each search goes on from the last hit, so the sheets have to appear in this order as well as
    // exist. The closing quote keeps a longer name from matching. The position in this list is
    // also the sheet number used below: throughput is sheet2, the counter report sheet6.
    const std::size_t next = workbook.find(std::string("name=\"") + name + "\"", at);
    ASSERT_NE(next, std::string::npos) << name;
    at = next;
  }
  int pictures = 0;
  for (int i = 1; i <= 6; ++i) {
    // A drawing that is not in the archive gives empty output and adds nothing.
    pictures += CountOf(Shell("unzip -p '" + xlsx + "' xl/drawings/drawing" + std::to_string(i) + ".xml 2>/dev/null"),
                        "<xdr:pic>");
  }
  // With two pairs that is 4 * 2 + 4 = 12.
  EXPECT_EQ(pictures, 4 * kPairs + 4);  // a result chart per pair and benchmark, the summary charts
  // Every picture's value scale shows three numbers or more, read off the saved pictures.
  const std::string media = folder + "media";
  // -o overwrites without asking, so no prompt can stall the test when the folder is kept between
  // runs.
  Shell("unzip -o -q '" + xlsx + "' 'xl/media/*' -d '" + media + "' 2>/dev/null");
  int read = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(media + "/xl/media")) {
    const QImage image(QString::fromStdString(entry.path().string()));
    ASSERT_FALSE(image.isNull()) << entry.path();
    EXPECT_GE(reports::testing::ValueAxisNumbers(image), 3) << entry.path().filename() << " " << image.width() << "x"
                                                            << image.height();
    ++read;
  }
  // Equal counts mean that each picture placed on a sheet has a media file of its own.
  EXPECT_EQ(read, pictures);
  EXPECT_NE(Shell("unzip -p '" + xlsx + "' xl/worksheets/sheet6.xml").find("state=\"frozen\""), std::string::npos);

  // The result values with their number formats: "99.50%" a fraction in "0.00%" on throughput
  // and text elsewhere, integers in column 0 plain, other figures in "#,##0.00".
  const std::vector<int> formats = StyleNumberFormats(Shell("unzip -p '" + xlsx + "' xl/styles.xml"));
  // A cell without a style, or with an index outside the list, counts as format 0. The numbers are
  // the built-in ids of the workbook format: 0 is General, 4 is "#,##0.00" and 10 is "0.00%".
  const auto formatOf = [&](const SheetCell& c) {
    return c.style >= 0 && c.style < static_cast<int>(formats.size()) ? formats[static_cast<std::size_t>(c.style)] : 0;
  };
  static const std::regex percent(R"re([0-9]+(\.[0-9]+)?%)re");
  static const std::regex integer("[0-9]+");
  static const std::regex number(R"re([0-9]+(\.[0-9]+)?)re");
  int percents = 0, decimals = 0;
  for (int b = 0; b < 4; ++b) {
    SCOPED_TRACE(b);
    const std::map<std::string, SheetCell> sheet =
        SheetCells(Shell("unzip -p '" + xlsx + "' xl/worksheets/sheet" + std::to_string(b + 2) + ".xml"));
    const auto& grid = report.ResultPage(b)->Grid()->Model();
    // Grid and sheet share their coordinates, so grid cell (0, 10) is looked up as A11. Rows above
    // that are not compared.
    for (int r = 10; r < grid.GetNumberRows(); ++r) {
      for (int c = 0; c < 8; ++c) {
        const std::string t = grid.QuickGetText(c, r).toStdString();
        SCOPED_TRACE(CellRef(c, r) + " " + t);
        const auto found = sheet.find(CellRef(c, r));
        if (std::regex_match(t, percent)) {
          ASSERT_NE(found, sheet.end());
          if (b == 0) {
            EXPECT_EQ(formatOf(found->second), 10);
            // stod stops at the percent sign: "99.50%" reads as 99.5 and has to be stored as
            // 0.995.
            EXPECT_NEAR(std::stod(found->second.value), std::stod(t) / 100, 1e-9);
            ++percents;
          } else {
            EXPECT_EQ(found->second.type, "s");
          }
        } else if (b != 1 && c == 0 && std::regex_match(t, integer)) {
          ASSERT_NE(found, sheet.end());
          EXPECT_EQ(found->second.type, "");
          EXPECT_EQ(formatOf(found->second), 0);
          EXPECT_EQ(found->second.value, t);
        } else if (b != 1 && c > 0 && std::regex_match(t, number)) {
          ASSERT_NE(found, sheet.end());
          EXPECT_EQ(found->second.type, "");
          EXPECT_EQ(formatOf(found->second), 4);
          EXPECT_NEAR(std::stod(found->second.value), std::stod(t), 1e-6);
          ++decimals;
        }
      }
    }
  }
  // The loops above would pass without checking anything if no cell matched, so both kinds must
  // have been met.
  EXPECT_GT(percents, 0);
  EXPECT_GT(decimals, 0);
  // Merged ranges: the title across the table, the settings rows in two halves; no cell merged
  // with itself.
  const std::string throughputXml = Shell("unzip -p '" + xlsx + "' xl/worksheets/sheet2.xml");
  for (const char* range : {"<mergeCell ref=\"A1:H1\"/>", "<mergeCell ref=\"A3:D3\"/>", "<mergeCell ref=\"E3:H3\"/>"}) {
    EXPECT_NE(throughputXml.find(range), std::string::npos) << range;
  }
  // The back-reference finds a range such as B5:B5. The quote after it keeps A1:A10 from matching.
  EXPECT_FALSE(std::regex_search(throughputXml, std::regex(R"re(<mergeCell ref="([A-Z]+[0-9]+):\1")re")));
  // The counter heading row frozen.
  EXPECT_NE(Shell("unzip -p '" + xlsx + "' xl/worksheets/sheet6.xml").find("<pane ySplit=\"1\" topLeftCell=\"A2\""),
            std::string::npos);
  // No picture left behind.
  ASSERT_TRUE(fs::is_directory(pictureFolder));
  // The listing does not go into subfolders, so the pictures unpacked under media are not looked
  // at.
  for (const std::string& place : {folder, pictureFolder}) {
    for (const auto& entry : fs::directory_iterator(place)) EXPECT_NE(entry.path().extension(), ".jpg") << entry.path();
  }
  fs::remove_all(pictureFolder);
}

}  // namespace
}  // namespace qo::e2e
