#pragma once
// The report page's sheet: four benchmark pages (chart viewer, scroll bar, zoom buttons and
// the result grid) and the counter page (the live monitor's grid and its column chooser).
// GUI thread only.
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "state/language_texts.h"
#include "chart/chart_viewer.h"
#include "grid/my_prop_sheet.h"
#include "results/qt/result_grids.h"
#include "results/store/result_store.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace qo::results {

inline constexpr int kCounterPage = 4;

// The zoom buttons' bitmaps (zoom in: a lens with "+", zoom out: with "-"), drawn on white
// that is then made transparent.
QPixmap ZoomButtonPicture(bool zoomIn);

// A page's ground: white, with a sunken frame (grey top and left, white bottom and right)
// just round the grid.
void PaintGridPage(QWidget& page, const QWidget* grid);
inline constexpr int kReportPageCount = 5;

// What the pages need of the view.
struct ResultPageServices {
  ResultStore* store = nullptr;
  std::function<bool()> startupComplete;
  std::function<void(int width, int height)> setChartSize;
  std::function<void(int benchmark)> redrawChart;  // DrawResultChart(b, false, false)
  std::function<void(const std::string& text)> debugLog;
};

class CRFC2544PageResult final : public QWidget {
  Q_OBJECT

 public:
  CRFC2544PageResult(int benchmark, ResultPageServices services, QWidget* parent = nullptr);
  ~CRFC2544PageResult() override;

  int Benchmark() const { return benchmark_; }
  CRFC2544GridReport* Grid() const { return grid_; }
  shell::ChartViewer* Viewer() const { return viewer_; }
  QScrollBar* ScrollBar() const { return scroll_; }
  QToolButton* ZoomInButton() const { return zoomIn_; }
  QToolButton* ZoomOutButton() const { return zoomOut_; }
  double InitialViewPortWidth() const { return initialWidth_; }

  void CreateGrid();
  void RecreateGrid();
  void OnZoomIn();
  void OnZoomOut();
  void OnViewPortChanged(bool needUpdateChart, bool needUpdateImageMap);
  // Lays the page out for its size (once the view's start-up is complete).
  void OnSize();
  // The zoom buttons' tool tips and the grid's labels in the current language.
  void ReText();

 signals:
  void gridReplaced(qo::results::CRFC2544GridReport* grid);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void OnScrollAction(int action);
  void OnScrollValue(int value);
  void Redraw();

  int benchmark_;
  ResultPageServices services_;
  CRFC2544GridReport* grid_ = nullptr;
  QRect gridRect_;
  shell::ChartViewer* viewer_;
  QScrollBar* scroll_;
  QToolButton* zoomIn_;
  QToolButton* zoomOut_;
  double initialWidth_ = 1;
  bool settingScroll_ = false;
};

class CRFC2544PageCntrpt;

// The column chooser: a box per optional column, "Default" and "Auto Scroll". Modeless; each
// click acts on the page's grid of that moment.
class CRFC2544CntrptConfig final : public QDialog {
  Q_OBJECT

 public:
  explicit CRFC2544CntrptConfig(CRFC2544PageCntrpt& page);
  QCheckBox* Box(int column) const;
  QCheckBox* AutoScrollBox() const { return autoScroll_; }
  QPushButton* DefaultButton() const { return default_; }
  void OnDefault();
  // Every text of the dialog in the current language.
  void ReText();

 private:
  void OnBox(int column, bool checked);

  CRFC2544PageCntrpt& page_;
  std::array<QCheckBox*, kCounterColumnCount> boxes_{};
  std::vector<std::pair<QGroupBox*, const char*>> groups_;
  QLabel* heading_;
  QCheckBox* autoScroll_;
  QPushButton* default_;
  QPushButton* ok_;
};

class CRFC2544PageCntrpt final : public QWidget {
  Q_OBJECT

 public:
  CRFC2544PageCntrpt(std::atomic<std::uint8_t>& autoScroll, ResultPageServices services, QWidget* parent = nullptr);

  CGridCntrpt* Grid() const { return grid_; }
  QPushButton* ConfigButton() const { return config_; }
  bool AutoScroll() const { return autoScroll_.load() != 0; }
  void SetAutoScroll(bool on) { autoScroll_ = on ? 1 : 0; }
  void CreateGrid();
  void RecreateGrid();
  // "Counter config": a new chooser each time.
  CRFC2544CntrptConfig* OpenChooser();
  // The grid's headings, the button and the open choosers in the current language.
  void ReText();

 signals:
  void gridReplaced(qo::results::CGridCntrpt* grid);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // Wheel over the page or its grid: the grid scrolls by rows, the page never.
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void PlaceControls();
  void OnWheel(QWheelEvent* event);

  std::atomic<std::uint8_t>& autoScroll_;
  ResultPageServices services_;
  CGridCntrpt* grid_ = nullptr;
  QPushButton* config_;
  std::vector<QPointer<CRFC2544CntrptConfig>> choosers_;
};

// The report dialog of the report page: the sheet with the five pages. Until a test has
// results only the counter page can be chosen.
class CRFC2544Report final : public QWidget, public view::LanguageTexts {
  Q_OBJECT

 public:
  CRFC2544Report(std::atomic<std::uint8_t>& autoScroll, ResultPageServices services, QWidget* parent = nullptr);
  // LanguageTexts: the page tabs' titles and every page's texts.
  void ReText() override;

  // Nothing to register: the PDF writer needs no outside component.
  static int RegisterPdfComponent() { return 1; }

  shell::CMyPropSheet& Sheet() { return *sheet_; }
  CRFC2544PageResult* ResultPage(int benchmark) const;
  CRFC2544PageCntrpt* CounterPage() const { return counter_; }
  void ResizePage(int page);
  QRect PageRect() const { return pageRect_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  ResultPageServices services_;
  shell::CMyPropSheet* sheet_;
  std::array<CRFC2544PageResult*, 4> pages_{};
  CRFC2544PageCntrpt* counter_;
  QRect pageRect_;
};

}  // namespace qo::results
