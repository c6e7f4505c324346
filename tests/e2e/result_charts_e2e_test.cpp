// The result pages' charts on the program's real window (offscreen) after a demo run of all
// four benchmarks: at the smallest and at a large window size every viewer is as tall as its
// chart, the chart's bottom axis and legend are in view, and the grab shows the marks and the
// bars where their values put them. No shown text of the window is cut after the run.
#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QTabWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <memory>
#include <qcustomplot.h>

#include "chart/chart_plot.h"
#include "chart_checks.h"
#include "cut_texts.h"
#include "e2e_support.h"
#include "qo/resources/language.h"
#include "qo/shell/commands.h"
#include "results/qt/result_pages.h"
#include "run_e2e_support.h"
#include "view/startup/qt/startup_program.h"

namespace qo::e2e {
namespace {

constexpr char kCompleted[] = "All tests completed. Click \"OK\" to view result and report.";
constexpr shell::ChartColor kMarkColour = 0x00AA00;

class ResultChartsOnScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureApplication();
    frame_ = new shell::CMainFrame;
    program_ = new view::StartupProgram(*frame_, [] { return std::vector<view::DiscoveredServer>{}; });
    ModalDriver driver([](view::CConnectServerDlg& d) { d.DemoButton()->click(); }, true);
    if (program_->Start() != view::StartupOutcome::Ready) return;
    shell::WaitWithPump(50);
    view::CQoApps2544KdView& view = program_->View();
    SetUpOneToOneRun(view, 1, {5, 6, 7, 8});
    // Three frame sizes: bars of different heights side by side.
    testconfig::CRFC2544TestSettingDlg& page = view.TestConfigPageWidget();
    testconfig::BenchmarkSettings settings = page.Benchmarks();
    for (model::TestConfig& c : settings.configs) {
      c.FrameSize_Stop = 1024;
      c.FrameSize_Step = 480;
    }
    page.SetBenchmarks(settings);
    BoxAnswerer boxes;
    frame_->CommandAction(shell::cmd::kRun)->trigger();
    ran_ = PumpUntil([&] { return boxes.Saw(kCompleted); }, 120000) &&
           PumpUntil([&] { return !view.Run().Worker().Active(); }, 5000);
    shell::WaitWithPump(50);
  }
  static void TearDownTestSuite() {
    delete program_;
    delete frame_;
  }
  void SetUp() override { ASSERT_TRUE(ran_) << "the demo run did not complete"; }

  static view::CQoApps2544KdView& View() { return program_->View(); }
  static results::CRFC2544Report& Report() { return *View().Results().Report(); }

  // Shows page b of the report in a frame of the given size; false when its chart was not
  // drawn at the viewer's size.
  static bool ShowPage(const QSize& frameSize, int b) {
    frame_->resize(frameSize);
    View().OnReportPage();
    Report().Sheet().SetActivePage(b);
    shell::ChartViewer* viewer = Report().ResultPage(b)->Viewer();
    const bool drawn = PumpUntil(
        [&] { return viewer->isVisible() && viewer->Chart().height == viewer->height() && viewer->height() > 0; }, 3000);
    shell::WaitWithPump(50);  // the queued replot
    // The page area scrolls where the page does not fit: the viewer scrolled into view.
    for (QWidget* w = viewer->parentWidget(); w != nullptr; w = w->parentWidget()) {
      if (auto* area = qobject_cast<QScrollArea*>(w)) area->ensureWidgetVisible(viewer, 0, 0);
    }
    shell::WaitWithPump(20);
    return drawn;
  }

  static shell::CMainFrame* frame_;
  static view::StartupProgram* program_;
  static bool ran_;
};

shell::CMainFrame* ResultChartsOnScreen::frame_ = nullptr;
view::StartupProgram* ResultChartsOnScreen::program_ = nullptr;
bool ResultChartsOnScreen::ran_ = false;

bool Near(QRgb pixel, const QColor& colour, int tolerance) {
  return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
         std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// The mark colour within two pixels of height y at column x.
bool MarkAt(const QImage& image, double x, double y) {
  const int column = static_cast<int>(x);
  for (int dy = -2; dy <= 2; ++dy) {
    const int row = static_cast<int>(std::lround(y)) + dy;
    if (row >= 0 && row < image.height() && column >= 0 && column < image.width() &&
        (image.pixel(column, row) & 0xFFFFFF) == kMarkColour) {
      return true;
    }
  }
  return false;
}

// The bar's height in the grab: from the value axis' zero up to the highest of the rows at
// column x whose colour is the bar's colour laid over the plot area's ground (read at column
// `ground`, between entries). The entry axis' line covers the rows just over zero.
int MeasuredBarHeight(const QImage& image, int x, int ground, int zeroRow, const QColor& bar) {
  const double alpha = bar.alphaF();
  const auto isBar = [&](int row) {
    const QRgb under = image.pixel(ground, row);
    const QColor expected(static_cast<int>(std::lround(alpha * bar.red() + (1 - alpha) * qRed(under))),
                          static_cast<int>(std::lround(alpha * bar.green() + (1 - alpha) * qGreen(under))),
                          static_cast<int>(std::lround(alpha * bar.blue() + (1 - alpha) * qBlue(under))));
    return Near(image.pixel(x, row), expected, 8);
  };
  constexpr int kAxisLine = 2;
  int top = zeroRow;
  for (int row = zeroRow - 1 - kAxisLine; row >= 0 && isBar(row); --row) top = row;
  return zeroRow - top;
}

TEST_F(ResultChartsOnScreen, EachViewerShowsItsWholeChartAtTheSmallestAndALargeSize) {
  for (const QSize frameSize : {QSize(920, 700), QSize(1600, 1000)}) {
    for (int b = 0; b < 4; ++b) {
      SCOPED_TRACE(::testing::Message() << frameSize.width() << "x" << frameSize.height() << ", benchmark " << b);
      ASSERT_TRUE(ShowPage(frameSize, b));
      ASSERT_EQ(frame_->size(), frameSize);
      results::CRFC2544PageResult& page = *Report().ResultPage(b);
      shell::ChartViewer& viewer = *page.Viewer();
      const shell::ChartDescription& chart = viewer.Chart();
      // The viewer takes the chart's size; the scroll bar lies under it.
      EXPECT_EQ(viewer.height(), program_->Data().ChartHeight);
      EXPECT_EQ(viewer.size(), QSize(chart.width, chart.height));
      EXPECT_GT(page.ScrollBar()->y(), viewer.geometry().bottom());
      ASSERT_FALSE(chart.xLabels.empty());

      // What the user sees of the viewer, in its own coordinates.
      const QRect visible = viewer.visibleRegion().boundingRect();
      ASSERT_FALSE(visible.isEmpty());
      const QRect plot = viewer.axisRect()->rect();
      const int axisBottom = plot.bottom() + viewer.axisRect()->margins().bottom();
      EXPECT_GE(plot.top(), visible.top());
      // The entry axis' labels and title lie in the axis rect's bottom margin.
      EXPECT_LE(axisBottom, visible.bottom());
      for (double tick : viewer.xAxis->tickVector()) {
        EXPECT_TRUE(visible.contains(QPoint(static_cast<int>(viewer.xAxis->coordToPixel(tick)), axisBottom)));
      }
      const int titleWidth = QFontMetrics(viewer.xAxis->labelFont()).horizontalAdvance(viewer.xAxis->label());
      EXPECT_GE(viewer.xAxis->label().size(), 1);
      EXPECT_LE(titleWidth, plot.width());
      EXPECT_GE(plot.center().x() - titleWidth / 2, visible.left());
      EXPECT_LE(plot.center().x() + titleWidth / 2, visible.right());
      EXPECT_TRUE(viewer.legend->visible());
      EXPECT_TRUE(visible.contains(viewer.legend->outerRect())) << viewer.legend->outerRect().bottom();
      EXPECT_GT(viewer.legend->outerRect().top(), axisBottom);
      // As drawn: three numbers or more on the value scale, every entry label whole in view.
      viewer.grab();
      EXPECT_EQ(reports::testing::LostFrom(viewer, chart, QRectF(visible)), "");

      if (b == 1) continue;  // latency draws no bars and no marks
      const QImage grab = viewer.grab().toImage();
      ASSERT_EQ(grab.size(), viewer.size());
      ASSERT_TRUE(chart.mark.has_value());
      const int zeroRow = static_cast<int>(std::lround(viewer.yAxis->coordToPixel(0)));
      ASSERT_LT(zeroRow, grab.height());
      const std::size_t sets = chart.bars.size();
      const double width = (1 - chart.barGap) / static_cast<double>(sets);
      for (std::size_t e = 0; e < chart.xLabels.size(); ++e) {
        SCOPED_TRACE(e);
        const auto i = static_cast<double>(e);
        const double markRow = viewer.yAxis->coordToPixel(chart.mark->values[e]);
        if (markRow < zeroRow - 3) {
          EXPECT_TRUE(MarkAt(grab, viewer.xAxis->coordToPixel(i + 0.35), markRow)) << markRow;
        } else {
          EXPECT_EQ(chart.mark->values[e], 0);  // on the entry axis, which is drawn over it
        }
        const int ground = static_cast<int>(viewer.xAxis->coordToPixel(i + 0.5));
        for (std::size_t j = 0; j < sets; ++j) {
          const double offset = -width * static_cast<double>(sets) / 2 + width * (static_cast<double>(j) + 0.5);
          const double value = chart.bars[j].values[e];
          // Beside the bar's centre, clear of its label's middle.
          const int x = static_cast<int>(viewer.xAxis->coordToPixel(i + offset - width / 4));
          const int expected = zeroRow - static_cast<int>(std::lround(viewer.yAxis->coordToPixel(value)));
          const int measured = MeasuredBarHeight(grab, x, ground, zeroRow, shell::ToQColor(chart.bars[j].color));
          EXPECT_NEAR(measured, expected, 2) << "set " << j << ", value " << value;
        }
      }
    }
  }
}

// The cut texts of the window now, after `where`.
std::string CutTextsOf(QWidget* window, const std::string& where) {
  shell::WaitWithPump(30);
  const std::vector<test::CutText> cut = test::FindCutTexts(window);
  return cut.empty() ? std::string() : "[" + where + "]\n" + test::Describe(cut);
}

// The pages as a run leaves them: the trees with the run's pairs, the filled result grids,
// the counters and the summary, the configuration pages, in both languages at both sizes.
TEST_F(ResultChartsOnScreen, NoShownTextIsCutAfterTheRun) {
  std::string failures;
  for (const int language : {resources::kLanguageEnglish, resources::kLanguageSimplifiedChinese}) {
    frame_->CommandAction(language == resources::kLanguageEnglish ? shell::cmd::kLanguageEnglish
                                                                  : shell::cmd::kLanguageChinese)
        ->trigger();
    ASSERT_EQ(resources::InstalledLanguage(), language);
    for (const QSize frameSize : {QSize(920, 700), QSize(1600, 1000)}) {
      frame_->resize(frameSize);
      const std::string at = (language == resources::kLanguageEnglish ? "English " : "Chinese ") +
                             std::to_string(frameSize.width()) + "x" + std::to_string(frameSize.height());
      View().OnReportPage();
      shell::CMyTabCtrl& tabs = Report().Sheet().TabCtrl();
      for (int tab = 0; tab < tabs.count(); ++tab) {
        tabs.setCurrentIndex(tab);
        failures += CutTextsOf(frame_, at + " report tab " + std::to_string(tab));
      }
      tabs.setCurrentIndex(0);
      View().ShowWelcomePage();
      failures += CutTextsOf(frame_, at + " welcome");
      frame_->CommandAction(shell::cmd::kPortConfig)->trigger();
      QTabWidget* portTabs = View().PortSettingsPageWidget().Tabs();
      for (int tab = 0; tab < portTabs->count(); ++tab) {
        portTabs->setCurrentIndex(tab);
        failures += CutTextsOf(frame_, at + " port page tab " + std::to_string(tab));
      }
      portTabs->setCurrentIndex(0);
      frame_->CommandAction(shell::cmd::kTestConfig)->trigger();
      failures += CutTextsOf(frame_, at + " test page");
    }
  }
  frame_->CommandAction(shell::cmd::kLanguageEnglish)->trigger();
  EXPECT_EQ(failures, "");
}

}  // namespace
}  // namespace qo::e2e
