/*
 * Holds the result pages: a chart with zoom, scroll bar and grid per benchmark, a counter page
 * with its column chooser, and the tabbed sheet that contains them. Pages reach the rest of the
 * program through ResultPageServices, whose callbacks may be unset. Zooming changes the store's
 * shown entry count and the viewer's view port together and then asks for a redraw; scrolling
 * moves the view port, and view port changes in turn set the scroll bar. Page layout waits until
 * startupComplete, if set, reports true.
 */
#include "results/qt/result_pages.h"

#include "qo/shell/control_drawing.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cstdlib>

#include "grid/grid_updates.h"
#include "qo/resources/string_table.h"
#include "results/display/page_logic.h"

namespace qo::results {
namespace {

constexpr int kZoomButton = 26;

QRect ToQRect(const PageRect& r) { return {r.x, r.y, r.width, r.height}; }

// Translates Qt slider actions into the codes ScrollPosition takes; -1 marks an action that
// OnScrollAction ignores.
int ScrollCode(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return 0;
    case QAbstractSlider::SliderSingleStepAdd: return 1;
    case QAbstractSlider::SliderPageStepSub: return 2;
    case QAbstractSlider::SliderPageStepAdd: return 3;
    case QAbstractSlider::SliderMove: return 5;
    case QAbstractSlider::SliderToMinimum: return 6;
    case QAbstractSlider::SliderToMaximum: return 7;
    default: return -1;
  }
}

QString Tr(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

constexpr int kZoomPicture = 20;

}  // namespace

void PaintGridPage(QWidget& page, const QWidget* grid) {
  QPainter p(&page);
  p.fillRect(page.rect(), Qt::white);
  // The page paints the frame around the grid, so it follows the grid's geometry and is left out
  // while there is no grid.
  if (grid != nullptr) shell::DrawSunkenFrame(p, grid->geometry());
}

QPixmap ZoomButtonPicture(bool zoomIn) {
  QPixmap picture(kZoomPicture, kZoomPicture);
  picture.fill(Qt::white);
  {
    // Scoped so that the painter has ended before the mask is set on the same pixmap.
    QPainter p(&picture);
    const QColor ring(20, 52, 104);
    p.setPen(QPen(ring, 2));
    p.setBrush(QColor(206, 224, 246));
    p.drawEllipse(QRect(2, 2, 11, 11));
    p.setPen(QPen(ring, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPoint(13, 13), QPoint(17, 17));
    p.setPen(QPen(ring, 2));
    p.drawLine(QPoint(5, 8), QPoint(10, 8));
    // The second stroke turns the minus into a plus.
    if (zoomIn) p.drawLine(QPoint(8, 5), QPoint(8, 10));
  }
  // Pure white becomes transparent, so nothing that should stay visible may be drawn in it.
  picture.setMask(picture.createMaskFromColor(Qt::white));
  return picture;
}

CRFC2544PageResult::CRFC2544PageResult(int benchmark, ResultPageServices services, QWidget* parent)
    : QWidget(parent),
      benchmark_(benchmark),
      services_(std::move(services)),
      viewer_(new shell::ChartViewer(this)),
      scroll_(new QScrollBar(Qt::Horizontal, this)),
      zoomIn_(new QToolButton(this)),
      zoomOut_(new QToolButton(this)) {
  // This emits gridReplaced while the page is still being constructed, when no outside receiver
  // can be connected; the owner has to fetch the first grid itself.
  CreateGrid();
  // The width before any zooming, which ZoomIn and ZoomOut take as their reference.
  initialWidth_ = viewer_->ViewPortWidth();
  for (QToolButton* button : {zoomIn_, zoomOut_}) {
    button->setIcon(ZoomButtonPicture(button == zoomIn_));
    button->setIconSize(QSize(kZoomPicture, kZoomPicture));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(false);
  }
  // Sets tool tips and grid labels, so it comes after the buttons and the grid exist.
  ReText();
  connect(zoomIn_, &QToolButton::clicked, this, &CRFC2544PageResult::OnZoomIn);
  connect(zoomOut_, &QToolButton::clicked, this, &CRFC2544PageResult::OnZoomOut);
  connect(viewer_, &shell::ChartViewer::viewPortChanged, this, &CRFC2544PageResult::OnViewPortChanged);
  connect(scroll_, &QScrollBar::actionTriggered, this, &CRFC2544PageResult::OnScrollAction);
  connect(scroll_, &QScrollBar::valueChanged, this, &CRFC2544PageResult::OnScrollValue);
  connect(scroll_, &QScrollBar::sliderReleased, this, [this] { Redraw(); });
}

CRFC2544PageResult::~CRFC2544PageResult() = default;

void CRFC2544PageResult::CreateGrid() {
  grid_ = new CRFC2544GridReport(this);
  // The last laid-out place, so a recreated grid appears where the old one was.
  grid_->setGeometry(gridRect_);
  grid_->SetLatencyGrid(benchmark_ == model::kLatency);
  grid_->show();
  emit gridReplaced(grid_);
}

// The new grid starts without the old one's callbacks and noted labels. Whoever handles
// gridReplaced must set latencyShape, describeCell and makeStreamChart again.
void CRFC2544PageResult::RecreateGrid() {
  delete grid_;
  // Cleared at once, since painting and ReText test this pointer.
  grid_ = nullptr;
  CreateGrid();
}

void CRFC2544PageResult::Redraw() {
  if (services_.redrawChart) services_.redrawChart(benchmark_);
}

void CRFC2544PageResult::OnZoomIn() {
  if (services_.store == nullptr) return;
  {
    // The lock covers the shown count and the view port width, which must change together. It ends
    // before Redraw, because drawing through ChartSnapshot takes the same lock.
    auto lock = services_.store->Lock();
    const auto b = static_cast<std::size_t>(benchmark_);
    const ZoomState next = ZoomIn({services_.store->ShownEntryCount[b], viewer_->ViewPortWidth()},
                                  services_.store->ChartScaleCount[b], initialWidth_);
    services_.store->ShownEntryCount[b] = next.shown;
    viewer_->SetViewPortWidth(next.width);
  }
  Redraw();
  viewer_->SetMouseUsage(shell::ChartViewer::kMouseScroll);
  // The chart has just been redrawn, so this update asks for no further drawing.
  viewer_->UpdateViewPort(false, false);
}

void CRFC2544PageResult::OnZoomOut() {
  if (services_.store == nullptr) return;
  {
    // As in OnZoomIn, the lock must be gone before Redraw.
    auto lock = services_.store->Lock();
    const auto b = static_cast<std::size_t>(benchmark_);
    const ZoomState next =
        ZoomOut({services_.store->ShownEntryCount[b], viewer_->ViewPortWidth()}, services_.store->EntryCount[b],
                services_.store->ChartScaleCount[b], initialWidth_);
    services_.store->ShownEntryCount[b] = next.shown;
    viewer_->SetViewPortWidth(next.width);
  }
  Redraw();
  viewer_->SetMouseUsage(shell::ChartViewer::kMouseScroll);
  viewer_->UpdateViewPort(false, false);
}

void CRFC2544PageResult::OnViewPortChanged(bool needUpdateChart, bool) {
  const double width = viewer_->ViewPortWidth();
  // At full width there is nothing to scroll, and the bar keeps its last settings.
  if (width < 1) {
    const ScrollBarState bar = ViewPortScrollBar(viewer_->ViewPortLeft(), width);
    // setRange and setValue can emit valueChanged; without this flag OnScrollValue would write the
    // rounded bar position back into the view port.
    settingScroll_ = true;
    // Qt's maximum is the last reachable position, not the end of the page: a range of 0 to 1000
    // with page 250 becomes 0 to 750.
    scroll_->setRange(bar.minimum, bar.maximum - bar.page);
    scroll_->setPageStep(bar.page);
    // A tenth of the page, so 25 for page 250, but at least 1.
    scroll_->setSingleStep(bar.page > 10 ? bar.page / 10 : 1);
    scroll_->setValue(bar.position);
    settingScroll_ = false;
    if (services_.debugLog) {
      services_.debugLog("nPage = " + std::to_string(bar.page) + ", nPos = " + std::to_string(bar.position) + "\n");
    }
  }
  if (needUpdateChart) Redraw();
}

void CRFC2544PageResult::OnScrollAction(int action) {
  const int code = ScrollCode(action);
  if (code < 0) return;
  const ScrollBarState bar{scroll_->minimum(), scroll_->maximum(), scroll_->pageStep(), scroll_->value(),
                           scroll_->sliderPosition()};
  // Qt emits actionTriggered after moving the slider position but before taking it over as the
  // value, so setting it here decides where the bar ends up.
  scroll_->setSliderPosition(ScrollPosition(bar, code));
}

void CRFC2544PageResult::OnScrollValue(int value) {
  // The change came from OnViewPortChanged, so the view port already has this position.
  if (settingScroll_) return;
  // With view port width 0.4, a bar at half its range gives a left edge of 0.5 × 0.6 = 0.3.
  const ScrollBarState bar{scroll_->minimum(), scroll_->maximum(), scroll_->pageStep(), value, value};
  // The bar's range leaves out the page: scale back to the view port's free range.
  viewer_->SetViewPortLeft(ScrollFraction(bar) * (1 - viewer_->ViewPortWidth()));
  viewer_->UpdateViewPort(true, false);
}

void CRFC2544PageResult::OnSize() {
  // An unset callback counts as start-up being complete.
  if (services_.startupComplete && !services_.startupComplete()) return;
  const ResultPageGeometry g = LayOutResultPage(width(), height());
  viewer_->setGeometry(ToQRect(g.viewer));
  scroll_->setGeometry(ToQRect(g.scrollBar));
  zoomIn_->setGeometry(ToQRect(g.zoomIn));
  zoomOut_->setGeometry(ToQRect(g.zoomOut));
  // Handed on before the redraw below, so that the chart can be drawn at the new size.
  if (services_.setChartSize) services_.setChartSize(g.chartWidth, g.chartHeight);
  bool allocated = false;
  if (services_.store != nullptr) {
    // The flag is copied under the lock, which is released before Redraw because drawing takes it
    // again.
    auto lock = services_.store->Lock();
    allocated = services_.store->ResultsAllocated[static_cast<std::size_t>(benchmark_)];
  }
  if (allocated) Redraw();
  // Kept for CreateGrid, which may run again without a resize.
  gridRect_ = ToQRect(g.grid);
  if (grid_ != nullptr) grid_->setGeometry(gridRect_);
}

void CRFC2544PageResult::paintEvent(QPaintEvent*) { PaintGridPage(*this, grid_); }

void CRFC2544PageResult::ReText() {
  zoomIn_->setToolTip(Tr("CRFC2544PageResult", "Zoom-In"));
  zoomOut_->setToolTip(Tr("CRFC2544PageResult", "Zoom-Out"));
  if (grid_ != nullptr) grid_->ReTextLabels();
  if (viewer_->ChartCount() > 0) Redraw();  // the chart's own texts follow the language too
}

void CRFC2544PageResult::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  OnSize();
}

// Lets the user choose which counter columns are shown. No choice is stored in the dialog: a box
// starts ticked if its column has a width, and a click changes that width. It holds the page by
// reference, so the page must outlive it.
CRFC2544CntrptConfig::CRFC2544CntrptConfig(CRFC2544PageCntrpt& page) : QDialog(nullptr), page_(page) {
  // The dialog deletes itself when closed, which is why the page tracks it by QPointer.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  heading_ = new QLabel(this);
  layout->addWidget(heading_);
  // The column numbers are grid column indexes in display order. Columns 0, 11 and 12 are in no
  // group, so they have no box and code that walks the boxes must allow for null.
  const struct {
    const char* title;
    std::vector<int> columns;
  } groups[] = {
      {QT_TRANSLATE_NOOP("CRFC2544CntrptConfig", " Baisc Info."), {1, 2, 3, 4, 5}},
      {QT_TRANSLATE_NOOP("CRFC2544CntrptConfig", " Counter View "), {6, 7, 8, 9, 10, 14, 15, 17, 18, 13, 16}},
      {QT_TRANSLATE_NOOP("CRFC2544CntrptConfig", " Size of Packet "), {20, 21, 22, 23, 24, 25, 26, 19}},
  };
  const CGridCntrpt* grid = page_.Grid();
  for (const auto& group : groups) {
    auto* box = new QGroupBox(this);
    // The untranslated title is kept with its box, so ReText can translate it afresh for each
    // language.
    groups_.emplace_back(box, group.title);
    auto* grid_layout = new QGridLayout(box);
    int i = 0;
    for (int column : group.columns) {
      auto* check = new QCheckBox(box);
      check->setChecked(grid != nullptr && grid->Model().GetColWidth(column) > 0);
      // Uses clicked, not toggled: setChecked does not emit clicked, so OnDefault can tick the
      // boxes without running OnBox for each.
      connect(check, &QCheckBox::clicked, this, [this, column](bool on) { OnBox(column, on); });
      boxes_[static_cast<std::size_t>(column)] = check;
      // Three boxes to a row: the fifth one, i = 4, goes to row 1, column 1.
      grid_layout->addWidget(check, i / 3, i % 3);
      ++i;
    }
    layout->addWidget(box);
  }
  autoScroll_ = new QCheckBox(this);
  autoScroll_->setChecked(page_.AutoScroll());
  // Connected after the initial setChecked, so opening the dialog does not write the setting back
  // to the page.
  connect(autoScroll_, &QCheckBox::toggled, this, [this](bool on) { page_.SetAutoScroll(on); });
  layout->addWidget(autoScroll_);
  auto* buttons = new QHBoxLayout;
  default_ = new QPushButton(this);
  ok_ = new QPushButton(this);
  connect(default_, &QPushButton::clicked, this, &CRFC2544CntrptConfig::OnDefault);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(default_);
  buttons->addWidget(ok_);
  layout->addLayout(buttons);
  ReText();
}

void CRFC2544CntrptConfig::ReText() {
  setWindowTitle(Tr("CRFC2544CntrptConfig", "Counter Configuration"));
  heading_->setText(Tr("CRFC2544CntrptConfig", "Counter Config :"));
  for (const auto& [box, title] : groups_) box->setTitle(Tr("CRFC2544CntrptConfig", title));
  for (const ChooserBox& b : ChooserBoxes()) {
    if (QCheckBox* check = Box(b.column)) check->setText(Tr("CRFC2544CntrptConfig", b.caption));
  }
  autoScroll_->setText(Tr("CRFC2544CntrptConfig", "Auto Scroll"));
  default_->setText(Tr("CRFC2544CntrptConfig", "Default"));
  ok_->setText(Tr("CRFC2544CntrptConfig", "OK"));
}

// Gives null both for a column out of range and for one without a box.
QCheckBox* CRFC2544CntrptConfig::Box(int column) const {
  return column >= 0 && column < kCounterColumnCount ? boxes_[static_cast<std::size_t>(column)] : nullptr;
}

void CRFC2544CntrptConfig::OnBox(int column, bool checked) {
  // Tracked by QPointer, as the page can replace its grid; the repaint below is skipped if it is
  // gone.
  QPointer<shell::GridCtrl> grid(page_.Grid());
  const int width = ChooserWidth(column, checked);
  shell::GridCall(grid, [column, width](shell::GridCtrl& g) { return shell::GridApplyColWidth(g, column, width); });
  if (grid) grid->viewport()->update();
}

void CRFC2544CntrptConfig::OnDefault() {
  QPointer<shell::GridCtrl> grid(page_.Grid());
  // Goes over the whole grid, so the columns without a box get their shown width back too.
  for (int c = 0; c < kCounterColumnCount; ++c) {
    const int width = ChooserWidth(c, true);
    shell::GridCall(grid, [c, width](shell::GridCtrl& g) { return shell::GridApplyColWidth(g, c, width); });
  }
  if (grid) grid->viewport()->update();
  page_.SetAutoScroll(true);
  for (QCheckBox* box : boxes_) {
    if (box != nullptr) box->setChecked(true);
  }
  autoScroll_->setChecked(true);
}

CRFC2544PageCntrpt::CRFC2544PageCntrpt(std::atomic<std::uint8_t>& autoScroll, ResultPageServices services,
                                       QWidget* parent)
    : QWidget(parent),
      autoScroll_(autoScroll),
      services_(std::move(services)),
      config_(new QPushButton(this)) {
  CreateGrid();
  // With the filter on the button as well, the wheel scrolls the grid while the pointer is over
  // it.
  config_->installEventFilter(this);
  connect(config_, &QPushButton::clicked, this, [this] { OpenChooser(); });
  ReText();
}

void CRFC2544PageCntrpt::ReText() {
  config_->setText(resources::LoadString(3066));
  if (grid_ != nullptr) {
    grid_->SetColumnHeaders();
    grid_->RedrawAll();
  }
  // Choosers that were closed have left null pointers, which must go before the loop calls into
  // the rest.
  std::erase_if(choosers_, [](const QPointer<CRFC2544CntrptConfig>& chooser) { return chooser.isNull(); });
  for (const QPointer<CRFC2544CntrptConfig>& chooser : choosers_) chooser->ReText();
}

void CRFC2544PageCntrpt::CreateGrid() {
  grid_ = new CGridCntrpt(this);
  // The viewport and the scroll bars receive wheel events of their own, so each needs the filter.
  // It belongs to the widgets, so each new grid has to get it again.
  for (QObject* part : {static_cast<QObject*>(grid_), static_cast<QObject*>(grid_->viewport()),
                        static_cast<QObject*>(grid_->verticalScrollBar()),
                        static_cast<QObject*>(grid_->horizontalScrollBar())}) {
    part->installEventFilter(this);
  }
  // The page may still be smaller than the margins when the grid is made, so the size is kept from
  // going negative.
  grid_->setGeometry(10, 10, std::max(width() - 22, 0), std::max(height() - 35, 0));
  grid_->show();
  emit gridReplaced(grid_);
}

// Open choosers stay valid, because they ask the page for its grid at each click; their ticks,
// however, were read from the old grid's widths.
void CRFC2544PageCntrpt::RecreateGrid() {
  delete grid_;
  grid_ = nullptr;
  CreateGrid();
}

CRFC2544CntrptConfig* CRFC2544PageCntrpt::OpenChooser() {
  auto* chooser = new CRFC2544CntrptConfig(*this);
  std::erase_if(choosers_, [](const QPointer<CRFC2544CntrptConfig>& open) { return open.isNull(); });
  choosers_.emplace_back(chooser);
  chooser->show();
  return chooser;
}

void CRFC2544PageCntrpt::PlaceControls() {
  if (grid_ != nullptr) grid_->setGeometry(10, 10, width() - 22, height() - 35);
  // Places the button at the lower right: on a 400 by 300 page it starts at (300, 278), just below
  // the grid, which ends at 275.
  config_->setGeometry(width() - 100, height() - 22, 95, 22);
}

void CRFC2544PageCntrpt::OnWheel(QWheelEvent* event) {
  // Accepted even without a grid, so the event does not travel on to the parent.
  event->accept();
  if (grid_ == nullptr) return;
  const int rows = CounterWheelRows(event->angleDelta().y(), QApplication::wheelScrollLines());
  // The sign gives the direction and the size the number of steps: -3 moves up by three single
  // steps.
  const auto action = rows < 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
  for (int i = 0; i < std::abs(rows); ++i) grid_->verticalScrollBar()->triggerAction(action);
}

void CRFC2544PageCntrpt::wheelEvent(QWheelEvent* event) { OnWheel(event); }

void CRFC2544PageCntrpt::paintEvent(QPaintEvent*) { PaintGridPage(*this, grid_); }

bool CRFC2544PageCntrpt::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel) return QWidget::eventFilter(watched, event);
  OnWheel(static_cast<QWheelEvent*>(event));
  // Stops the event here; otherwise the grid would also handle the wheel and scroll twice.
  return true;
}

void CRFC2544PageCntrpt::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (services_.startupComplete && !services_.startupComplete()) return;
  PlaceControls();
}

// Throughput, latency, frame loss, back-to-back, counters.
constexpr int kReportTabWidth = 110;
constexpr int kReportTabHeight = 30;
// String table ids in tab order, so the index is also the page number.
constexpr std::array<int, 5> kReportTabTitles = {3037, 3038, 3039, 3004, 3040};

CRFC2544Report::CRFC2544Report(std::atomic<std::uint8_t>& autoScroll, ResultPageServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), sheet_(new shell::CMyPropSheet(this)) {
  RegisterPdfComponent();
  for (int b = 0; b < 4; ++b) {
    // The page index, the benchmark number and the tab index are the same, which ResultPage and
    // ResizePage rely on. Each page gets its own copy of the services.
    pages_[static_cast<std::size_t>(b)] = new CRFC2544PageResult(b, services_);
    sheet_->AddPage(pages_[static_cast<std::size_t>(b)], resources::LoadString(kReportTabTitles[static_cast<std::size_t>(b)]));
  }
  counter_ = new CRFC2544PageCntrpt(autoScroll, services_);
  sheet_->AddPage(counter_, resources::LoadString(kReportTabTitles[4]));
  sheet_->LoadTabPictures();
  sheet_->TabCtrl().SetItemSize(QSize(kReportTabWidth, kReportTabHeight));
  // Makes each page active once before the result pages are disabled below; the last one stays
  // active.
  for (int p = 0; p < kReportPageCount; ++p) sheet_->SetActivePage(p);
  for (int p = 0; p < 4; ++p) sheet_->EnablePage(p, false);
  sheet_->EnablePage(kCounterPage, true);
  sheet_->setGeometry(rect().adjusted(5, 5, -5, -5));
}

void CRFC2544Report::ReText() {
  for (int p = 0; p < kReportPageCount; ++p) {
    sheet_->TabCtrl().setTabText(p, resources::LoadString(kReportTabTitles[static_cast<std::size_t>(p)]));
  }
  for (CRFC2544PageResult* page : pages_) page->ReText();
  counter_->ReText();
}

CRFC2544PageResult* CRFC2544Report::ResultPage(int benchmark) const {
  return benchmark >= 0 && benchmark < 4 ? pages_[static_cast<std::size_t>(benchmark)] : nullptr;
}

void CRFC2544Report::ResizePage(int page) {
  if (page < 0 || page >= kReportPageCount) return;
  const results::PageRect r = ReportPageRect(width(), height());
  pageRect_ = QRect(r.x, r.y, r.width, r.height);
  // Only result pages are laid out from here; the counter page places its controls in its own
  // resizeEvent.
  if (page < 4) pages_[static_cast<std::size_t>(page)]->OnSize();
}

void CRFC2544Report::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (services_.startupComplete && !services_.startupComplete()) return;
  // The sheet takes its new size before the active page is laid out, since OnSize reads the page's
  // width and height.
  sheet_->setGeometry(rect().adjusted(5, 5, -5, -5));
  ResizePage(sheet_->GetActiveIndex());
}

}  // namespace qo::results
