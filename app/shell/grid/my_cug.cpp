#include "grid/my_cug.h"

#include <QHeaderView>
#include <QPainter>

namespace qo::shell {

MyCug::MyCug(QWidget* parent) : GridCtrl(parent) {
  // White for every section, the headings included.
  for (QWidget* section : {static_cast<QWidget*>(horizontalHeader()),
                           static_cast<QWidget*>(verticalHeader()), viewport()}) {
    QPalette white = section->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Button, Qt::white);
    white.setColor(QPalette::Window, Qt::white);
    section->setPalette(white);
  }
}

int MyCug::OnSortEvaluate(const GridCell* a, const GridCell* b, int flags) {
  return CompareCells(a, b, flags);
}

QColor MyCug::OnGetDefBackColor() const { return QColor(255, 255, 255); }

void MyCug::OnDrawFocusRect(QPainter& painter, const QRect& rect) {
  painter.save();
  painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  // Right and bottom edges one pixel in, so the rectangle stays inside the cell.
  painter.drawRect(rect.adjusted(0, 0, -2, -2));
  painter.restore();
}

}  // namespace qo::shell
