// The PDF report as a file: its text and page sizes as a reader sees them, the summary
// chart pictures drawn on the GUI thread for a worker, and the failures that leave nothing.
#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "qo/platform/timing.h"
#include "recording_canvas.h"
#include "report_fixture.h"
#include "reports/qt/chart_pictures.h"
#include "reports/qt/pdf_document.h"

namespace qo::reports {
namespace {

using testing::MakeSnapshot;
using testing::RecordingStatus;

// Summary charts drawn for real, on the GUI thread.
class GuiPictures final : public ReportPictures {
 public:
  explicit GuiPictures(const ReportSnapshot& snapshot) : snapshot_(snapshot) {}
  std::string ResultChartPicture(int, int, int, int) override { return {}; }
  std::string SummaryChartPicture(int benchmark, int width, int height, bool forExcel) override {
    std::string path = DrawSummaryChartPicture(snapshot_, benchmark, width, height, forExcel);
    if (!path.empty() && QFile::exists(QString::fromStdString(path))) drawn.push_back(path);
    return path;
  }
  std::vector<std::string> drawn;

 private:
  const ReportSnapshot& snapshot_;
};

struct Saved {
  bool ok = false;
  std::string error;
  RecordingStatus status;
};

// Saves on a worker thread while this (the GUI) thread keeps its events flowing.
void SaveOnWorker(const std::string& path, const ReportSnapshot& snapshot, ReportPictures& pictures, Saved& saved) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    saved.ok = SavePdfReport(path, snapshot, pictures, saved.status, saved.error, [](double) {});
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  worker.join();
}

QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000)) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList Entries(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

class PdfFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetTimeScale(0.01);
    ASSERT_TRUE(folder_.isValid());
    snapshot_ = MakeSnapshot(7, 4, 40);
    snapshot_.reportFolder = folder_.path().toStdString() + "/";
    GridTexts& counter = snapshot_.counterGrid;
    counter.Set(0, 0, "Benchmark: Throughput");
    counter.Set(0, 1, "Unconformity");
    counter.Set(1, 1, "rx differs");
  }
  std::string PathOf(const char* name) const { return folder_.filePath(name).toStdString(); }

  QTemporaryDir folder_;
  ReportSnapshot snapshot_;
};

TEST_F(PdfFileTest, ReaderSeesEveryPageAndTheCounterPagesLandscape) {
  GuiPictures pictures(snapshot_);
  Saved saved;
  const std::string path = PathOf("run.pdf");
  SaveOnWorker(path, snapshot_, pictures, saved);
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_EQ(saved.status.lines.back(), "saving PDF file completed!");
  EXPECT_EQ(saved.status.positions.back(), 100);

  // The four summary charts were drawn under their names and deleted after use.
  ASSERT_EQ(pictures.drawn.size(), 4u);
  EXPECT_EQ(pictures.drawn[0], PathOf("sumrpt_tt_pdf.jpg"));
  EXPECT_EQ(pictures.drawn[3], PathOf("sumrpt_bb_pdf.jpg"));
  EXPECT_EQ(Entries(folder_.path()), QStringList{"run.pdf"});

  const QString text = RunTool("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  ASSERT_FALSE(text.isEmpty());
  for (const char* expected :
       {"QoApps-2544-Kd Test Report", "Content:", "1. Throughput", "4. Back-to-back", "Test Time: 2021/11/05-14:03:09",
        "Software Version: v1.3v004", "Throughput Test Result", "Latency Test Result", "Packet Loss Test Result",
        "Back-to-back Test Result", "Benchmark : Throughput, Topology : Pair, Duration : 60 sec.", "Chart Report",
        "Summary Table", "Trial", "Counter Report", "Benchmark: Throughput",
        "r39c26", "Port Configuration", "port1.11", "Protocol Configuration", "Chassis Information",
        "Firmware Version", "slot18.9", "DUT Information", "Tester Name:", "New_DUT_Device", "second note"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  }
  // The eight spaces are the recorded test's; a reader shows some space.
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Unconformity\\s+rx differs"))));
  // Every result row is in its table (frame sizes 64 .. 448 of the throughput table).
  EXPECT_TRUE(text.contains(QString::fromStdString(snapshot_.RowText(0, 6, 7))));
  EXPECT_TRUE(text.contains(QString::fromStdString(snapshot_.RowText(3, 6, 4))));

  // Cover, four benchmark pages, the counter report (40 rows: two pages), four more pages.
  const QString info = RunTool("pdfinfo", {"-f", "1", "-l", "99", QString::fromStdString(path)});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+11")));
  const auto size = [&](int page) {
    const QRegularExpression line(QStringLiteral("Page\\s+%1 size:\\s+([0-9.]+) x ([0-9.]+)").arg(page));
    const QRegularExpressionMatch m = line.match(info);
    return m.hasMatch() ? m.captured(1).toDouble() > m.captured(2).toDouble() : false;
  };
  const bool landscape[] = {false, false, false, false, false, true, true, false, false, false, false};
  for (int page = 1; page <= 11; ++page) EXPECT_EQ(size(page), landscape[page - 1]) << page;

  if (const char* out = std::getenv("QO_TEST_OUTPUT_DIR"); out != nullptr && *out != '\0') {
    QFile::remove(QDir(QString::fromUtf8(out)).filePath("report.pdf"));
    QFile::copy(QString::fromStdString(path), QDir(QString::fromUtf8(out)).filePath("report.pdf"));
  }
}

// Real byte counters run to 11 digits, in columns sized for far fewer: a reader still finds
// every value whole on the counter page, the losses with all their decimals.
TEST_F(PdfFileTest, CounterPageKeepsEveryDigit) {
  snapshot_.benchmarkMask = 0;
  GridTexts& counter = snapshot_.counterGrid;
  counter = GridTexts(27, 3);
  for (int c = 0; c < 27; ++c) counter.Set(c, -1, "H" + std::to_string(c));
  counter.Set(13, -1, "Frame Loss Count");  // reaches the smallest size and wraps
  counter.Set(0, 0, "Benchmark: Throughput");
  std::vector<std::string> values;
  for (int r = 1; r <= 2; ++r) {
    counter.Set(0, r, "(1, 2, " + std::to_string(r) + ")");
    counter.Set(1, r, "alias");
    counter.Set(2, r, "1518");
    counter.Set(3, r, "12");
    counter.Set(4, r, "100.00");
    counter.Set(5, r, "81274");
    for (int c = 6; c < 27; ++c) {
      const std::string value = c == 12 ? "0.000000" : std::to_string(14285632100LL + 100 * r + c);
      counter.Set(c, r, value);
      values.push_back(value);
    }
  }
  snapshot_.monitorRow = 3;
  testing::NamedPictures pictures;
  Saved saved;
  const std::string path = PathOf("counters.pdf");
  SaveOnWorker(path, snapshot_, pictures, saved);
  ASSERT_TRUE(saved.ok) << saved.error;
  const QString text = RunTool("pdftotext", {"-layout", "-f", "2", "-l", "2", QString::fromStdString(path), "-"});
  ASSERT_TRUE(text.contains("Counter Report")) << text.toStdString();
  for (const std::string& value : values) {
    const QRegularExpression whole(QStringLiteral("(?<![0-9.])%1(?![0-9])")
                                       .arg(QRegularExpression::escape(QString::fromStdString(value))));
    EXPECT_TRUE(text.contains(whole)) << value;
  }
  EXPECT_EQ(text.count(QStringLiteral("0.000000")), 2);

  // A reader extracts clipped glyphs too: each value must also be drawn within its cell, the
  // landscape page's (842 - 221) / 21 points less the padding.
  const QString boxes = RunTool("pdftotext", {"-bbox", "-f", "2", "-l", "2", QString::fromStdString(path), "-"});
  const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
  int measured = 0;
  for (auto m = word.globalMatch(boxes); m.hasNext();) {
    const QRegularExpressionMatch w = m.next();
    if (std::find(values.begin(), values.end(), w.captured(3).toStdString()) == values.end()) continue;
    ++measured;
    EXPECT_LE(w.captured(2).toDouble() - w.captured(1).toDouble(), (842 - 221) / 21.0 - 4) << w.captured(3).toStdString();
  }
  EXPECT_EQ(measured, static_cast<int>(values.size()));
  // The wrapped heading keeps its words whole.
  QStringList heading;
  for (auto m = word.globalMatch(boxes); m.hasNext();) {
    const QString w = m.next().captured(3);
    if (QStringList{"Frame", "Loss", "Count"}.contains(w) || (w.startsWith("Cou") && w != "Counter")) {
      heading << w;
    }
  }
  EXPECT_EQ(heading, (QStringList{"Frame", "Loss", "Count"}));
}

// The lowest inked row (in points) of a page region, from the page rendered at 288 dpi.
double LowestInk(const QImage& page, const QRectF& region) {
  constexpr double kScale = 4;
  for (int y = static_cast<int>(region.bottom() * kScale); y >= static_cast<int>(region.top() * kScale); --y) {
    for (int x = static_cast<int>(region.left() * kScale); x < static_cast<int>(region.right() * kScale); ++x) {
      if (qGray(page.pixel(x, y)) < 128) return (y + 1) / kScale;
    }
  }
  return -1;
}

// A text box lower than its font's line, as the page headings are, still shows every
// descender: its text ends where the same text in a tall box ends.
TEST(PdfCanvasTest, TextBoxKeepsTheFontsDescent) {
  const struct {
    PdfFont font;
    double size;
    double boxHeight;
    bool lowerThanTheLine;
  } cases[] = {{PdfFont::Heading, 12, 12, true},
               {PdfFont::Text, 10, 12, false},
               {PdfFont::Title, 24, 24, true},
               {PdfFont::Title, 18, 18, true}};
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QByteArray document;
  {
    QtPdfCanvas canvas;
    double top = 100;
    for (const auto& c : cases) {
      canvas.SelectFont(c.font, c.size);
      canvas.TextBox(15, top, 280, top + c.boxHeight, "Summary Table y");
      canvas.TextBox(300, top, 580, top + 80, "Summary Table y");
      top += 100;
    }
    ASSERT_TRUE(canvas.Finish(document));
  }
  QFile file(folder.filePath("boxes.pdf"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(document);
  file.close();
  RunTool("pdftoppm", {"-r", "288", "-png", "-singlefile", file.fileName(), folder.filePath("boxes")});
  const QImage page(folder.filePath("boxes.png"));
  ASSERT_FALSE(page.isNull());
  double top = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const double low = LowestInk(page, QRectF(15, top, 265, 80));
    if (c.lowerThanTheLine) EXPECT_GT(low, top + c.boxHeight + 0.5);
    EXPECT_NEAR(low, LowestInk(page, QRectF(300, top, 280, 80)), 0.5);
    top += 100;
  }
}

// At the smallest size a cell's text breaks between words; only a word wider than the cell
// breaks inside.
TEST(PdfCanvasTest, WrapsBetweenWordsFirst) {
  const QtPdfCanvas canvas;
  const QFont font = PdfQFont(PdfFont::Text, 4);
  const double counterCell = (842 - 221) / 21.0 - 4;
  const struct {
    const char* text;
    double width;
    QStringList lines;
  } cases[] = {
      {"Frame Loss Count", counterCell, {"Frame Loss", "Count"}},
      {"Frame Loss\nRate(%)", counterCell, {"Frame Loss", "Rate(%)"}},
      {"Frame Loss Count", 12, {"Frame", "Loss", "Count"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(canvas.WrapCellText(font, QString::fromUtf8(c.text), c.width), c.lines);
  }
  // A single word wider than the cell: its pieces, each within the width, make the word.
  const QStringList pieces = canvas.WrapCellText(font, QStringLiteral("Throughput"), 8);
  EXPECT_GT(pieces.size(), 1);
  EXPECT_EQ(pieces.join(QString()), QStringLiteral("Throughput"));
  QImage page(1, 1, QImage::Format_RGB32);  // 72 dpi, as the document's pages
  page.setDotsPerMeterX(2835);
  page.setDotsPerMeterY(2835);
  const QFontMetricsF metrics(font, &page);
  for (const QString& piece : pieces) EXPECT_LE(metrics.horizontalAdvance(piece), 8.25) << piece.toStdString();
}

TEST_F(PdfFileTest, FolderUnderARegularFileFails) {
  QFile plain(folder_.filePath("plain"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  testing::NamedPictures pictures;
  Saved saved;
  SaveOnWorker(PathOf("plain") + "/run.pdf", snapshot_, pictures, saved);
  EXPECT_FALSE(saved.ok);
  EXPECT_FALSE(saved.error.empty());
  EXPECT_NE(saved.status.lines.back(), "saving PDF file completed!");
  EXPECT_LT(saved.status.positions.back(), 100);
  EXPECT_EQ(Entries(folder_.path()), QStringList{"plain"});
}

TEST_F(PdfFileTest, WriteFailingPartWayLeavesNothing) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit limited = old;
  limited.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  GuiPictures pictures(snapshot_);
  Saved saved;
  SaveOnWorker(PathOf("run.pdf"), snapshot_, pictures, saved);
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_FALSE(saved.ok);
  EXPECT_FALSE(saved.error.empty());
  EXPECT_NE(saved.status.lines.back(), "saving PDF file completed!");
  // No report, no temporary, no picture.
  EXPECT_TRUE(Entries(folder_.path()).isEmpty()) << Entries(folder_.path()).join(",").toStdString();
}

}  // namespace
}  // namespace qo::reports
