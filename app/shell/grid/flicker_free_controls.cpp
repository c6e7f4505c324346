#include "grid/flicker_free_controls.h"

#include <QHeaderView>

namespace qo::shell {

namespace {
void RemoveBorders(QToolBar& bar) {
  bar.setContentsMargins(0, 0, 0, 0);
  bar.setStyleSheet(QStringLiteral("QToolBar { border: 0px; }"));
}
}  // namespace

CMyToolBar::CMyToolBar(const QString& title, QWidget* parent) : QToolBar(title, parent) {
  RemoveBorders(*this);
}

CMyToolBar::CMyToolBar(QWidget* parent) : QToolBar(parent) { RemoveBorders(*this); }

CMyTreeCtrl::CMyTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
  setTextElideMode(Qt::ElideNone);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void CMyTabCtrl::SetItemSize(const QSize& size) {
  itemSize_ = size;
  setElideMode(Qt::ElideNone);
  // Fixed tabs keep their size however wide the bar is.
  setExpanding(size.isEmpty());
  updateGeometry();
  update();
}

QSize CMyTabCtrl::tabSizeHint(int index) const {
  // A title that needs more than the fixed size gets what it needs.
  return itemSize_.isEmpty() ? QTabBar::tabSizeHint(index) : itemSize_.expandedTo(QTabBar::tabSizeHint(index));
}

QSize CMyTabCtrl::minimumTabSizeHint(int index) const {
  return itemSize_.isEmpty() ? QTabBar::minimumTabSizeHint(index) : tabSizeHint(index);
}

}  // namespace qo::shell
