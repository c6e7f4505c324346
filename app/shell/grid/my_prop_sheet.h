#pragma once
// The tab sheet of the result pages: pages can be locked so that their tabs cannot be
// chosen, and the tabs show small pictures.
#include <QImage>
#include <QStackedWidget>
#include <QWidget>

#include "grid/flicker_free_controls.h"
#include "grid/page_lock.h"

namespace qo::shell {

class CMyPropSheet : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kTabPictureSize = 16;
  static constexpr int kTabPicturesBitmap = 239;  // throughput, latency, loss, back-to-back, counters
  static constexpr int kEdgeMargin = 5;

  explicit CMyPropSheet(QWidget* parent = nullptr);

  int AddPage(QWidget* page, const QString& title);
  QWidget* GetPage(int index) const;
  int GetPageCount() const;
  int GetActiveIndex() const { return active_; }
  bool SetActivePage(int index);
  // enable false locks the page, true unlocks it at once.
  void EnablePage(int page, bool enable);
  bool IsPageLocked(int page) const { return lock_.IsLocked(page); }

  // Tab i shows picture i of the strip (16 x 16 pictures side by side, white transparent).
  void SetTabPictures(const QImage& strip);
  // The same with the program's own strip, once the pages are added.
  void LoadTabPictures();
  // Until start-up is complete, resizing the sheet leaves its tab control where it is.
  void SetStartupComplete(bool complete);

  CMyTabCtrl& TabCtrl() { return *tabs_; }

 signals:
  // A different page became active; its owner lays it out.
  void PageActivated(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void OnTabChanged(int index);
  void LayOut();

  CMyTabCtrl* tabs_;
  QStackedWidget* pages_;
  PageLock lock_;
  int active_ = -1;
  bool startupComplete_ = false;
  bool reverting_ = false;
};

}  // namespace qo::shell
