/*
 * Runs the result grids, pages, stream windows and chart painter as live Qt widgets. Input comes
 * from a ResultStore, a FixedSource or callbacks in ResultPageServices, and the tests read back
 * the grid model, the viewer's chart, grabbed pixels or log text. Several tests call in from a
 * worker thread while the GUI thread handles events, as grid and chart updates may come from
 * either side. The tests that switch the language return to English at their end, because others
 * compare English texts.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "grid/grid_updates.h"
#include "qo/resources/language.h"
#include "results/qt/result_chart_painter.h"
#include "results/qt/result_grids.h"
#include "results/qt/result_pages.h"
#include "../../shell/test_support.h"
#include "results/display/store_views.h"
#include "results/qt/stream_chart_window.h"

namespace qo::results {
namespace {

// Runs f on a worker thread while the GUI thread keeps handling events.
template <class F>
void OnWorker(F f) {
  // Written by the worker and read by the loop below, so it has to be atomic. The loop stands in
  // front of the join because a worker waiting for the GUI thread would otherwise wait on a thread
  // that is blocked in join.
  std::atomic<bool> done{false};
  std::thread worker([&] {
    f();
    done = true;
  });
  while (!done) QApplication::processEvents(QEventLoop::AllEvents, 5);
  worker.join();
}

// The sizes run from 64 to 1464 in steps of 100 with 1518 added, 16 in all, for two port pairs.
LayoutInput ThroughputInput() {
  LayoutInput input;
  input.config.FrameSize_Start = 64;
  input.config.FrameSize_Step = 100;
  input.config.FrameSize_Stop = 1518;
  input.pairs = {{{1, 2, 1}, {1, 3, 1}}, {{1, 2, 2}, {1, 3, 2}}};
  return input;
}

TEST(ResultGridWidgets, LayoutFromAWorkerFillsTheGrid) {
  CRFC2544GridReport grid;
  ReportGridSinkQt sink(&grid);
  OnWorker([&] { LayOutReportGrid(ThroughputInput(), sink); });
  // Handles whatever is still queued for the GUI thread before the model is read.
  QApplication::processEvents();
  // 66 rows are 12 rows at the top and three blocks of 18. The cell checked below lies in the
  // third block, at row 12 + 36 + 1 = 49.
  EXPECT_EQ(grid.Model().GetNumberRows(), 66);
  EXPECT_EQ(grid.Model().GetNumberCols(), 8);
  EXPECT_EQ(grid.Model().QuickGetText(2, 12 + 2 * 18 + 1), QStringLiteral("1518"));
  EXPECT_EQ(grid.ExpandType().StateOf(0, 12 + 4).groupSize, 2);
  EXPECT_EQ(grid.Model().GetCell(0, 12 + 4).Type(), grid.ExpandTypeIndex());
}

TEST(ResultGridWidgets, CounterGridSendersFromAWorker) {
  CGridCntrpt grid;
  // A QPointer turns null when its widget is destroyed, so a call made from another thread does
  // not have to hold a dangling grid pointer.
  QPointer<shell::GridCtrl> target(&grid);
  EXPECT_EQ(grid.Model().GetNumberCols(), 27);
  EXPECT_EQ(grid.Model().GetNumberRows(), 100);
  EXPECT_EQ(grid.Model().GetColWidth(7), 150);
  // Starts as true so that the check after the worker fails if the calls below were not reached.
  bool refused = true;
  OnWorker([&] {
    EXPECT_TRUE(shell::GridCall(target, [](shell::GridCtrl& g) { return shell::GridApplyText(g, 0, 99, "last"); }));
    EXPECT_EQ(grid.Model().QuickGetText(0, 99), QStringLiteral("last"));  // changed before the call returned
    // Every one of these has to return false: row 100 is past the last row, 99, and a row count of
    // 50 is under the present 100. A true result ends the || chain and stays in refused.
    refused = shell::GridCall(target, [](shell::GridCtrl& g) { return shell::GridApplyText(g, 0, 100, "x"); }) ||
              shell::GridCall(target, [](shell::GridCtrl& g) { return shell::GridApplyRedraw(g, 3, 0); }) ||
              shell::GridCall(target, [](shell::GridCtrl& g) { return shell::GridApplyRowCount(g, 50); });
    // 0 is a valid width, the one that hides a column, so this call is accepted where the three
    // above are not.
    EXPECT_TRUE(shell::GridCall(target, [](shell::GridCtrl& g) { return shell::GridApplyColWidth(g, 7, 0); }));
  });
  EXPECT_FALSE(refused);
  EXPECT_EQ(grid.Model().GetNumberRows(), 100);
  EXPECT_EQ(grid.Model().GetColWidth(7), 0);
  // From the GUI thread the same call runs at once.
  EXPECT_TRUE(shell::GridCall(target, [](shell::GridCtrl& g) { return shell::GridApplyColWidth(g, 7, 150); }));
  EXPECT_EQ(grid.Model().GetColWidth(7), 150);
}

// A stream source whose rows are finished from the start and whose points are all zero, leaving
// the duration as the one thing a test varies. A duration of d gives d + 1 points.
class FixedSource final : public StreamChartSource {
 public:
  explicit FixedSource(int duration) : duration_(duration) {}
  RowState State(int) override { return RowState::kCompleted; }
  int Duration() override { return duration_; }
  StreamPoints Points(int, int, int) override { return ZeroPoints(duration_); }
  std::string Caption(int, int, int) override { return "(1, 2, 1)->(1, 3, 1), 64 bytes, 100.00%"; }

 private:
  int duration_;
};

TEST(StreamChartWindow, ZoomControlsFromThirtySeconds) {
  // 30 and 29 seconds lie on the two sides of the zoom limit, with 31 and 30 points.
  CDlgStreamLTChart wide(std::make_shared<FixedSource>(30), 0, 0, 0);
  EXPECT_EQ(wide.PointCount(), 31);
  EXPECT_TRUE(wide.ZoomMode());
  // The window is not shown in this test, so isVisible would be false in any case; isVisibleTo
  // tells whether the button would appear along with its window.
  EXPECT_TRUE(wide.ZoomInButton()->isVisibleTo(&wide));
  // Five steps lead from 31 points down to 5, and the button switches itself off at that bound.
  // The way back works alike.
  for (int i = 0; i < 5; ++i) wide.OnZoomIn();
  EXPECT_EQ(wide.Visible(), 5);
  EXPECT_FALSE(wide.ZoomInButton()->isEnabled());
  for (int i = 0; i < 5; ++i) wide.OnZoomOut();
  EXPECT_EQ(wide.Visible(), 31);
  EXPECT_FALSE(wide.ZoomOutButton()->isEnabled());
  // The source reports a completed row, so there is nothing left to poll.
  EXPECT_FALSE(wide.RefreshRunning());

  CDlgStreamLTChart narrow(std::make_shared<FixedSource>(29), 0, 0, 0);
  EXPECT_FALSE(narrow.ZoomMode());
  EXPECT_FALSE(narrow.ZoomInButton()->isVisibleTo(&narrow));
  EXPECT_EQ(narrow.windowTitle(), QStringLiteral("(1, 2, 1)->(1, 3, 1), 64 bytes, 100.00%"));
}

// A double click passes three gates: the grid must be the latency grid, the cell must belong to a
// stream, and that stream must not have a window yet. The counter made shows how often the factory
// was reached.
TEST(LatencyGridDoubleClick, OpensOneWindowPerStream) {
  CRFC2544GridReport grid;
  int made = 0;
  grid.latencyShape = [] { return CRFC2544GridReport::LatencyShape{12, 2, 9, true}; };
  grid.makeStreamChart = [&made](const StreamCell& cell) {
    ++made;
    return new CDlgStreamLTChart(std::make_shared<FixedSource>(5), cell.entry, cell.pair, cell.flow);
  };
  grid.OnDClicked(1, 16, {}, {});
  EXPECT_EQ(made, 0);  // not the latency grid
  grid.SetLatencyGrid(true);
  // None of these five cells belongs to a stream; column 0 and the rows between the stream rows
  // must be ignored.
  for (const auto& [column, row] : {std::pair{0, 16}, {1, 13}, {1, 15}, {1, 18}, {3, 36}}) {
    grid.OnDClicked(column, row, {}, {});
  }
  EXPECT_EQ(made, 0);
  // Column 3 is entry 2, as the entries start at column 1, and row 17 is flow 1 of pair 0. The
  // second click finds the open window and makes no new one.
  grid.OnDClicked(3, 17, {}, {});
  grid.OnDClicked(3, 17, {}, {});
  EXPECT_EQ(made, 1);
  EXPECT_EQ(grid.ChartWindowCount(), 1);
  ASSERT_NE(grid.OpenChartWindow(2, 1), nullptr);
  EXPECT_EQ(grid.OpenChartWindow(2, 1)->Pair(), 0);
}

// The chooser's boxes change the page's grid directly: clearing a box sets the column width to 0,
// and ticking it restores the width from CounterReportColumns. The box number is the column
// number.
TEST(CounterChooser, BoxesDefaultAndANewGrid) {
  // An atomic cannot be copied, so the page works on this very object, which must outlive it.
  std::atomic<std::uint8_t> autoScroll{1};
  CRFC2544PageCntrpt page(autoScroll, {});
  CRFC2544CntrptConfig* chooser = page.OpenChooser();
  QCheckBox* txByte = chooser->Box(7);
  ASSERT_NE(txByte, nullptr);
  EXPECT_TRUE(txByte->isChecked());
  // Columns 0 and 11 have no box, so callers of Box must expect a null pointer.
  EXPECT_EQ(chooser->Box(0), nullptr);
  EXPECT_EQ(chooser->Box(11), nullptr);
  txByte->click();
  EXPECT_EQ(page.Grid()->Model().GetColWidth(7), 0);
  QPointer<shell::GridCtrl> grid(page.Grid());
  // The width is changed behind the chooser's back; ticking the box must still bring back 150, not
  // the 40 set here.
  shell::GridCall(grid, [](shell::GridCtrl& g) { return shell::GridApplyColWidth(g, 7, 40); });
  txByte->click();
  EXPECT_EQ(page.Grid()->Model().GetColWidth(7), 150);

  chooser->AutoScrollBox()->click();
  EXPECT_FALSE(page.AutoScroll());
  // Hides another column, so that OnDefault has both a width and the cleared auto-scroll to
  // restore.
  chooser->Box(2)->click();
  chooser->OnDefault();
  EXPECT_TRUE(page.AutoScroll());
  for (int c = 0; c < kCounterColumnCount; ++c) {
    EXPECT_EQ(page.Grid()->Model().GetColWidth(c), CounterReportColumns()[static_cast<std::size_t>(c)].width) << c;
  }

  // The old grid is gone after this, so the check below asks the page for its grid again.
  page.RecreateGrid();  // a Run: the open chooser now acts on the new grid
  chooser->Box(9)->click();
  EXPECT_EQ(page.Grid()->Model().GetColWidth(9), 0);
  chooser->close();
}

TEST(ResultPageZoomButtons, OwnPicturesWithWhiteTransparent) {
  CRFC2544PageResult page(model::kThroughput, {});
  const QImage in = ZoomButtonPicture(true).toImage();
  const QImage out = ZoomButtonPicture(false).toImage();
  EXPECT_EQ(qAlpha(in.pixel(0, 0)), 0);  // the white ground
  EXPECT_EQ(qAlpha(in.pixel(19, 0)), 0);
  EXPECT_EQ(qAlpha(in.pixel(2, 7)), 255);  // the lens ring
  // The pixel at (8, 6) is on the upright stroke; (6, 8) is on the crossbar, which "+" and "-"
  // share.
  EXPECT_NE(in.pixel(8, 6), out.pixel(8, 6));  // only zoom-in has the upright stroke of "+"
  EXPECT_EQ(in.pixel(6, 8), out.pixel(6, 8));
  for (QToolButton* button : {page.ZoomInButton(), page.ZoomOutButton()}) {
    EXPECT_TRUE(button->text().isEmpty());
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_FALSE(button->autoRaise());
  }
  // The buttons show no text, so the tool tip is the one place where they are named.
  EXPECT_EQ(page.ZoomInButton()->toolTip(), "Zoom-In");
  EXPECT_EQ(page.ZoomOutButton()->toolTip(), "Zoom-Out");
}

// A wheel turn over the grid, its scroll bar or the page's button scrolls the grid by whole rows,
// and the event counts as taken even when nothing moves. Scrolling needs a laid-out page, hence
// show and processEvents first.
TEST(CounterPageWheel, TheGridScrollsByRowsAndEveryWheelIsTaken) {
  std::atomic<std::uint8_t> autoScroll{1};
  CRFC2544PageCntrpt page(autoScroll, {});
  page.resize(600, 300);
  page.show();
  QApplication::processEvents();
  QScrollBar* bar = page.Grid()->verticalScrollBar();
  // Two notches are scrolled below. With a shorter range the bar would stop at its end and the
  // values would not match.
  ASSERT_GT(bar->maximum(), 10);
  // The page's ground: white with a sunken frame round the grid at (10, 10).
  const QImage shot = page.grab().toImage();
  EXPECT_EQ(shot.pixel(4, 4), qRgb(255, 255, 255));
  EXPECT_EQ(shot.pixel(9, 100), qRgb(150, 150, 150));
  EXPECT_EQ(shot.pixel(100, 9), qRgb(150, 150, 150));
  EXPECT_EQ(shot.pixel(600 - 12, 100), qRgb(255, 255, 255));
  const int lines = QApplication::wheelScrollLines();
  // Sends a wheel event at the middle of the target and returns whether it was accepted. An angle
  // of 120 is one notch, negative towards the user. sendEvent delivers at once, so the scroll bar
  // can be read right afterwards.
  const auto wheel = [](QWidget* target, int delta) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
  };
  EXPECT_TRUE(wheel(page.Grid()->viewport(), -120));
  EXPECT_EQ(bar->value(), lines);
  EXPECT_TRUE(wheel(page.Grid()->viewport(), -240));  // not one notch: taken, nothing scrolls
  EXPECT_EQ(bar->value(), lines);
  EXPECT_TRUE(wheel(page.ConfigButton(), -120));  // over the page's button too
  EXPECT_EQ(bar->value(), 2 * lines);
  // Even over the horizontal bar the wheel moves the rows: one notch up, from 2 x lines back to
  // lines, while the horizontal value stays 0.
  EXPECT_TRUE(wheel(page.Grid()->horizontalScrollBar(), 120));
  EXPECT_EQ(bar->value(), lines);
  EXPECT_EQ(page.Grid()->horizontalScrollBar()->value(), 0);
  page.RecreateGrid();
  // The variable bar belonged to the former grid and must not be used from here on. The new grid
  // gets a size of its own so that it has rows to scroll.
  page.Grid()->resize(580, 250);
  QApplication::processEvents();
  EXPECT_TRUE(wheel(page.Grid()->viewport(), -120));  // the new grid is watched as well
  EXPECT_EQ(page.Grid()->verticalScrollBar()->value(), lines);
}

TEST(ResultPageViewPort, ANarrowViewPortSetsTheScrollBarAndLogsIt) {
  std::string log;
  int redraws = 0;
  // Two callbacks are set and the others left empty; the page has to work without them.
  ResultPageServices services;
  services.debugLog = [&log](const std::string& text) { log += text; };
  services.redrawChart = [&redraws](int) { ++redraws; };
  CRFC2544PageResult page(model::kThroughput, services);
  page.Viewer()->SetViewPortWidth(0.25);
  page.Viewer()->SetViewPortLeft(0.5);
  page.Viewer()->UpdateViewPort(true, false);
  // page = ceil(0.25 x 536870911), position = (int)(0.5 x 536870911 + 0.5)
  EXPECT_EQ(page.ScrollBar()->pageStep(), 134217728);
  EXPECT_EQ(page.ScrollBar()->value(), 268435456);
  EXPECT_EQ(log, "nPage = 134217728, nPos = 268435456\n");
  // A lower bound, because the number of redraws per update is not part of what is checked.
  EXPECT_GE(redraws, 1);

  log.clear();
  page.Viewer()->SetViewPortWidth(1);
  page.Viewer()->SetViewPortLeft(0);
  page.Viewer()->UpdateViewPort(true, false);
  EXPECT_EQ(log, "");  // the full width leaves the scroll bar alone
}

// Until results exist, the four result pages are locked and the counter page is the active one.
// Resizing moves the sheet once startupComplete answers true.
TEST(ReportSheet, OnlyTheCounterTabBeforeResults) {
  std::atomic<std::uint8_t> autoScroll{1};
  // Captured by reference, so the test can complete the start-up later without building the report
  // again.
  bool started = false;
  ResultPageServices services;
  services.startupComplete = [&started] { return started; };
  CRFC2544Report report(autoScroll, services);
  report.show();
  QApplication::processEvents();
  for (int p = 0; p < 4; ++p) EXPECT_TRUE(report.Sheet().IsPageLocked(p)) << p;
  EXPECT_FALSE(report.Sheet().IsPageLocked(kCounterPage));
  EXPECT_EQ(report.Sheet().GetActiveIndex(), kCounterPage);
  // Passes if the call is refused or if the page does not change; what must not happen is both
  // success and page 0 in front.
  EXPECT_FALSE(report.Sheet().SetActivePage(0) && report.Sheet().GetActiveIndex() == 0);
  EXPECT_EQ(CRFC2544Report::RegisterPdfComponent(), 1);

  const QRect before = report.Sheet().geometry();
  report.resize(900, 700);
  EXPECT_EQ(report.Sheet().geometry(), before);  // start-up not complete: nothing moves
  started = true;
  // One pixel wider than before, because resizing a widget to the size it already has triggers no
  // resize event. The sheet keeps 5 pixels free on every side: 901 - 10 = 891 and 700 - 10 = 690.
  report.resize(901, 700);
  EXPECT_EQ(report.Sheet().geometry(), QRect(5, 5, 891, 690));
}

// The five tabs are 110 x 30 each in the laid-out sheet (its tab bar as wide as the sheet),
// side by side from the left, in either language, and every title with its picture fits.
TEST(ReportSheet, TabsOfOneFixedSizeShowTheirWholeTitles) {
  std::atomic<std::uint8_t> autoScroll{1};
  ResultPageServices services;
  services.startupComplete = [] { return true; };
  CRFC2544Report report(autoScroll, services);
  report.resize(900, 700);
  report.show();
  report.Sheet().SetStartupComplete(true);
  QApplication::processEvents();
  for (int language : {resources::kLanguageEnglish, resources::kLanguageSimplifiedChinese}) {
    ASSERT_TRUE(resources::InstallLanguage(language));
    // The titles are read again for the new language; installing it does not count on the report
    // noticing by itself.
    report.ReText();
    for (const QSize size : {QSize(900, 700), QSize(1600, 1000)}) {
      report.resize(size);
      QApplication::processEvents();
      shell::CMyTabCtrl& tabs = report.Sheet().TabCtrl();
      ASSERT_EQ(tabs.count(), 5);
      EXPECT_GE(tabs.width(), size.width() - 20);  // the bar spans the sheet
      for (int i = 0; i < tabs.count(); ++i) {
        SCOPED_TRACE(tabs.tabText(i).toStdString());
        EXPECT_EQ(tabs.tabRect(i), QRect(110 * i, 0, 110, 30));
        // The room a title needs: its text, its picture and 12 pixels for the gaps. The text width
        // depends on the language, the tab width does not.
        const int needed = tabs.fontMetrics().horizontalAdvance(tabs.tabText(i)) + tabs.iconSize().width() + 12;
        EXPECT_LE(needed, 110);
      }
    }
  }
  // The language outlives this test, so it is set back for those that compare English texts.
  ASSERT_TRUE(resources::InstallLanguage(resources::kLanguageEnglish));
}

// A double click on a latency cell writes the cell and its samples to the debug log.
TEST(LatencyGridDoubleClick, LogsTheCellAndItsSamples) {
  model::CDoubleList ct;
  model::CDoubleList sf;
  for (double v : {10.5, 12.0, 11.0}) ct.AddTail(v);
  sf.AddTail(9.25);
  // The text does not follow the order of the cell's members: the second, 3, is printed after pair
  // and the third, 1, after rela. Under the samples stand the count and maximum/minimum/average,
  // here 33.5 / 3 = 11.166667.
  const std::string text = LatencyCellLog(StreamCell{2, 3, 1, true}, ct, sf);
  EXPECT_EQ(text,
            "(OnDClicked) arrayXIndex[2], rela[1], pair[3], DtoS[1]\n"
            "10.500000, 12.000000, 11.000000, \n"
            "3 (12.000000/10.500000/11.166667)\n"
            "9.250000, \n"
            "1 (9.250000/9.250000/9.250000)\n");
  // With empty lists the sample line stays blank and the three figures are 0, with no division by
  // the count.
  model::CDoubleList none;
  EXPECT_EQ(LatencyCellLog(StreamCell{0, 0, 0, false}, none, none),
            "(OnDClicked) arrayXIndex[0], rela[0], pair[0], DtoS[0]\n\n0 (0.000000/0.000000/0.000000)\n\n"
            "0 (0.000000/0.000000/0.000000)\n");
}

TEST(ResultGridLogs, DoubleClickAndCounterGridSetUpWriteTheDebugLog) {
  // The capture has to exist before the grid does, because the grid writes its set-up steps while
  // it is being constructed.
  shell::testing::CapturedLog log;
  CGridCntrpt counter;
  EXPECT_NE(log.Text().find("GridDefault->headcolwidth->headrowheight->numbercols->numberrows->headdefault->"
                            "headtext->colwidth->rowheight->"),
            std::string::npos)
      << log.Text();
  EXPECT_EQ(counter.Model().GetNumberRows(), 100);

  CRFC2544GridReport grid;
  grid.SetLatencyGrid(true);
  grid.latencyShape = [] { return CRFC2544GridReport::LatencyShape{12, 2, 9, true}; };
  std::vector<StreamCell> described;
  grid.describeCell = [&described](const StreamCell& cell) {
    described.push_back(cell);
    return std::string("cell samples\n");
  };
  grid.OnDClicked(0, 16, {}, {});  // no stream cell: nothing logged
  grid.OnDClicked(3, 17, {}, {});
  ASSERT_EQ(described.size(), 1u);
  // Column 3, row 17 of a two-pair layout: entry 2, flow 1, pair 0, running in reverse.
  EXPECT_EQ(described[0], (StreamCell{2, 1, 0, true}));
  EXPECT_NE(log.Text().find("cell samples\n"), std::string::npos);
}

// Holds a store with all four benchmarks allocated, two flows each and 16 frame sizes, plus a
// temporary report folder. Context reads width and height at the time of each call, so a test that
// changes them changes the next chart.
class ChartFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    BenchmarkValues values;
    values.config.FrameSize_Start = 64;
    values.config.FrameSize_Step = 100;
    values.config.FrameSize_Stop = 1518;
    for (int b = 0; b < 4; ++b) {
      values.benchmark = b;
      store.AllocResults(values, 2);
    }
    ASSERT_TRUE(folder.isValid());
  }

  std::optional<ChartContext> Context(int) {
    ChartContext context;
    context.width = width;
    context.height = height;
    // QTemporaryDir::path has no closing slash, so it is added here.
    context.reportFolder = (folder.path() + "/").toStdString();
    return context;
  }

  ResultStore store;
  QTemporaryDir folder;
  int width = 525;
  int height = 263;
};

// With the last argument true the chart is written as a picture into the report folder; with false
// it goes to the viewer. The viewer's count stays at 1 through four pictures, which shows that the
// two paths do not mix.
TEST_F(ChartFixture, PicturesGoToTheReportFolderAndLeaveTheViewer) {
  ResultChartPainter painter(store, [this](int b) { return Context(b); });
  shell::ChartViewer viewer;
  painter.SetViewer(0, &viewer);
  painter.DrawResultChart(0, false, false);
  EXPECT_EQ(viewer.ChartCount(), 1);
  const char* const names[] = {"throughput_test.jpg", "latency_test.jpg", "packetloss_test.jpg",
                               "backtoback_test.jpg"};
  OnWorker([&] {
    for (int b = 0; b < 4; ++b) painter.DrawResultChart(b, false, true);
  });
  for (const char* name : names) {
    const QImage image(folder.filePath(name));
    EXPECT_EQ(image.size(), QSize(525, 263)) << name;
  }
  EXPECT_EQ(viewer.ChartCount(), 1);
  // A benchmark number without a chart is ignored and leaves the viewer's chart in place.
  painter.DrawResultChart(7, false, false);
  EXPECT_EQ(viewer.ChartCount(), 1);
}

TEST_F(ChartFixture, ChartsOnScreenFollowTheLanguage) {
  ResultChartPainter painter(store, [this](int b) { return Context(b); });
  shell::ChartViewer throughput;
  shell::ChartViewer latency;
  painter.SetViewer(0, &throughput);
  painter.SetViewer(1, &latency);
  CDlgStreamLTChart stream(std::make_shared<FixedSource>(30), 0, 0, 0);
  const auto legend = [](const shell::ChartViewer& viewer) {
    std::vector<std::string> texts;
    for (const shell::ChartLegendKey& key : viewer.Chart().legend) texts.push_back(key.text);
    return texts;
  };
  const auto line = [&stream](int i) { return stream.Viewer()->Chart().lines.at(static_cast<std::size_t>(i)).name; };

  ASSERT_TRUE(resources::InstallLanguage(resources::kLanguageSimplifiedChinese));
  // Looks a text up in the language installed at the moment of the call, so the table below must
  // be filled after the switch to Chinese.
  const auto zh = [](const char* text) { return QCoreApplication::translate("ResultChart", text).toStdString(); };
  const std::string pair = "(0,0,0)->(0,0,0)";
  const struct {
    const char* english;
    std::string chinese;
  } words[] = {{"QoApps-2544-Kd Throughput Test", zh("QoApps-2544-Kd Throughput Test")},
               {"Rate pkts/sec", zh("Rate pkts/sec")},
               {"Frame Size", zh("Frame Size")},
               {"Maximum Performance Value", zh("Maximum Performance Value")},
               {"Latency(\xC2\xB5s)", zh("Latency(\xC2\xB5s)")},
               {"Cut-Through", zh("Cut-Through")},
               {"Store-and-Forward", zh("Store-and-Forward")},
               {"Time(s)", zh("Time(s)")},
               {"title='{dataSetName} : {value} pkts/sec'", zh("title='{dataSetName} : {value} pkts/sec'")}};
  // translate returns its input when it finds no translation. Without this check a missing entry
  // would let the comparisons below pass with English on both sides.
  for (const auto& w : words) EXPECT_NE(w.chinese, w.english) << w.english;
  painter.DrawResultChart(0, false, false);
  painter.DrawResultChart(1, false, false);
  QApplication::processEvents();  // an open stream window redraws on the switch
  EXPECT_EQ(throughput.Chart().title, words[0].chinese);
  EXPECT_EQ(throughput.Chart().yTitle, words[1].chinese);
  EXPECT_EQ(throughput.Chart().xTitle, words[2].chinese);
  EXPECT_EQ(throughput.Chart().toolTip, words[8].chinese);
  // Pair texts stay; the words after them are translated.
  EXPECT_EQ(legend(throughput), (std::vector<std::string>{pair, words[3].chinese}));
  EXPECT_EQ(latency.Chart().yTitle, words[4].chinese);
  EXPECT_EQ(legend(latency), (std::vector<std::string>{pair + words[5].chinese, pair + words[6].chinese}));
  EXPECT_EQ(stream.Viewer()->Chart().xTitle, words[7].chinese);
  EXPECT_EQ(line(0), words[5].chinese);
  EXPECT_EQ(line(1), zh("Store-and-Foward"));

  // The pictures for the reports keep the English texts.
  painter.DrawResultChart(3, false, true);
  // Read into memory before the second drawing overwrites the file of the same name. Equal images
  // then mean that the language left no trace in the picture.
  const QImage chinesePicture(folder.filePath("backtoback_test.jpg"));
  resources::InstallLanguage(resources::kLanguageEnglish);
  painter.DrawResultChart(3, false, true);
  EXPECT_EQ(QImage(folder.filePath("backtoback_test.jpg")), chinesePicture);

  // Back in English the charts on screen show the English texts again.
  painter.DrawResultChart(0, false, false);
  painter.DrawResultChart(1, false, false);
  QApplication::processEvents();
  EXPECT_EQ(throughput.Chart().title, "QoApps-2544-Kd Throughput Test");
  EXPECT_EQ(legend(throughput), (std::vector<std::string>{pair, "Maximum Performance Value"}));
  EXPECT_EQ(legend(latency), (std::vector<std::string>{pair + "Cut-Through", pair + "Store-and-Forward"}));
  EXPECT_EQ(line(1), "Store-and-Foward");
}

// The worker draws 40 charts while the page is resized on the GUI thread, and each resize passes a
// new chart size through setChartSize. The zoom checks run after the join, when the worker has
// finished.
TEST_F(ChartFixture, WorkerRedrawsWhileThePageResizes) {
  ResultChartPainter owned(store, [this](int b) { return Context(b); });
  ResultChartPainter* painter = &owned;
  ResultPageServices services;
  services.store = &store;
  services.startupComplete = [] { return true; };
  services.setChartSize = [this](int w, int h) {
    width = w;
    height = h;
  };
  services.redrawChart = [&painter](int b) { painter->DrawResultChart(b, false, false); };
  CRFC2544PageResult page(0, services);
  owned.SetViewer(0, page.Viewer());
  page.show();
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    for (int i = 0; i < 40; ++i) owned.DrawResultChart(0, false, false);
    stop = true;
  });
  int size = 0;
  while (!stop) {
    // The size changes on each round, so each call is a real resize. The events handled in between
    // let work reach the GUI thread while the worker draws.
    page.resize(600 + size % 50, 500 + size % 30);
    ++size;
    QApplication::processEvents(QEventLoop::AllEvents, 2);
  }
  worker.join();
  // 40 charts come from the worker, so more than 40 means that the page's own resizing drew as
  // well.
  EXPECT_GT(page.Viewer()->ChartCount(), 40);
  EXPECT_EQ(width, page.width() - 40);

  // Zoom: 16 entries shown, a tenth of the scale is 1.
  page.OnZoomIn();
  // Zooming in halves the entries shown, and the view port follows as their share of the scale: 8
  // / 16 = 0.5. Zooming out must restore both together.
  EXPECT_EQ(store.ShownEntryCount[0], 8);
  EXPECT_DOUBLE_EQ(page.Viewer()->ViewPortWidth(), 0.5);
  page.OnZoomOut();
  EXPECT_EQ(store.ShownEntryCount[0], 16);
  EXPECT_DOUBLE_EQ(page.Viewer()->ViewPortWidth(), 1);
}

}  // namespace
}  // namespace qo::results
