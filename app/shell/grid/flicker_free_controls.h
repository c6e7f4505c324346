#pragma once
// The program's tab, tree and tool bar classes. Qt paints widgets double-buffered; the tree
// keeps its items whole and scrolls sideways, the tool bar is drawn without borders.
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>

namespace qo::shell {

class CMyTabCtrl : public QTabBar {
  Q_OBJECT

 public:
  explicit CMyTabCtrl(QWidget* parent = nullptr) : QTabBar(parent) {}
  // Every tab of one fixed size (larger only where its title needs it), the tabs not
  // stretched to the bar's width; an empty size gives each tab its natural size.
  void SetItemSize(const QSize& size);
  QSize ItemSize() const { return itemSize_; }

 protected:
  QSize tabSizeHint(int index) const override;
  QSize minimumTabSizeHint(int index) const override;

 private:
  QSize itemSize_;
};

class CMyTreeCtrl : public QTreeWidget {
  Q_OBJECT

 public:
  // Items are never elided: the column is as wide as its widest item, and a horizontal
  // scroll bar shows where the items are wider than the tree.
  explicit CMyTreeCtrl(QWidget* parent = nullptr);
};

class CMyToolBar : public QToolBar {
  Q_OBJECT

 public:
  explicit CMyToolBar(const QString& title, QWidget* parent = nullptr);
  explicit CMyToolBar(QWidget* parent = nullptr);
};

}  // namespace qo::shell
