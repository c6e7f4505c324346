/*
 * Keeps a tab bar and a stack of pages in step. A change of tab, whether by the user or by
 * SetActivePage, arrives at OnTabChanged, where the page lock may send the bar to another tab
 * before the page is switched and PageActivated is sent.
 */
#include "grid/my_prop_sheet.h"

#include <QIcon>
#include <QPixmap>
#include <QResizeEvent>

#include "grid/pictures.h"

namespace qo::shell {

CMyPropSheet::CMyPropSheet(QWidget* parent)
    : QWidget(parent), tabs_(new CMyTabCtrl(this)), pages_(new QStackedWidget(this)) {
  connect(tabs_, &QTabBar::currentChanged, this, &CMyPropSheet::OnTabChanged);
}

int CMyPropSheet::AddPage(QWidget* page, const QString& title) {
  // The page goes in before its tab, because adding the first tab makes it current and runs
  // OnTabChanged at once.
  pages_->addWidget(page);
  return tabs_->addTab(title);
}

QWidget* CMyPropSheet::GetPage(int index) const { return pages_->widget(index); }
int CMyPropSheet::GetPageCount() const { return pages_->count(); }

bool CMyPropSheet::SetActivePage(int index) {
  if (index < 0 || index >= GetPageCount()) return false;
  tabs_->setCurrentIndex(index);
  // OnTabChanged has already run by now, so active_ tells whether the lock let the page through.
  return active_ == index;
}

void CMyPropSheet::EnablePage(int page, bool enable) { lock_.EnablePage(page, enable); }

void CMyPropSheet::OnTabChanged(int index) {
  if (reverting_ || index < 0) return;
  lock_.SelectionChanging(active_);
  int chosen = lock_.SelectionChanged(index);
  if (active_ < 0) chosen = index;  // the first page shown cannot spring back anywhere
  if (chosen != index) {
    // Moving the bar back emits currentChanged again; the flag makes that nested call return
    // before it asks the lock a second time.
    reverting_ = true;
    tabs_->setCurrentIndex(chosen);
    reverting_ = false;
  }
  if (chosen == active_) return;
  active_ = chosen;
  pages_->setCurrentIndex(chosen);
  emit PageActivated(chosen);
}

void CMyPropSheet::SetTabPictures(const QImage& strip) {
  const std::vector<QImage> pictures = SplitPictureStrip(strip, kTabPictureSize, qRgb(255, 255, 255));
  for (int i = 0; i < tabs_->count() && i < static_cast<int>(pictures.size()); ++i)
    tabs_->setTabIcon(i, QIcon(QPixmap::fromImage(pictures[i])));
}

void CMyPropSheet::LoadTabPictures() { SetTabPictures(LoadBitmapResource(kTabPicturesBitmap)); }

void CMyPropSheet::SetStartupComplete(bool complete) {
  startupComplete_ = complete;
  // Earlier resizes were skipped, so the present size is applied now.
  if (complete) LayOut();
}

void CMyPropSheet::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (startupComplete_) LayOut();
}

void CMyPropSheet::LayOut() {
  // A 300 by 200 sheet with tabs 20 high gets a bar of 295 by 20 and pages of 295 by 175 below it.
  // The lower bound of 0 covers a sheet smaller than the margin.
  const int usedWidth = std::max(width() - kEdgeMargin, 0);
  const int usedHeight = std::max(height() - kEdgeMargin, 0);
  const int tabHeight = tabs_->sizeHint().height();
  tabs_->setGeometry(0, 0, usedWidth, tabHeight);
  pages_->setGeometry(0, tabHeight, usedWidth, std::max(usedHeight - tabHeight, 0));
}

}  // namespace qo::shell
