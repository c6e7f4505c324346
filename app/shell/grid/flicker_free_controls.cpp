#include "grid/flicker_free_controls.h"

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

}  // namespace qo::shell
