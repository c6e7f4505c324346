/*
 * Supplies the default behaviour of a registered cell type: input is left unhandled, and the text
 * is drawn inside a small margin. OnDraw goes through DrawCellText, which takes its room from
 * InsetTextRect, the same rectangle TextRect reports, so measuring and drawing agree unless a
 * subclass overrides just one of them.
 */
#include "grid/grid_cell_type.h"

#include <QFontMetrics>

#include "grid/grid_model.h"

namespace qo::shell {

bool GridCellType::OnLClicked(int, int, bool, const QRect&, const QPoint&) { return false; }
bool GridCellType::OnRClicked(int, int, bool, const QRect&, const QPoint&) { return false; }
bool GridCellType::OnDClicked(int, int, const QRect&, const QPoint&) { return false; }
bool GridCellType::OnKeyDown(int, int, int) { return false; }

void GridCellType::OnDraw(QPainter& painter, const QRect& rect, int, int, const GridCell& cell,
                          bool, bool) {
  DrawCellText(painter, rect, cell);
}

QSize GridCellType::BestSize(const GridCell& cell, const QFont& font) const {
  const QFontMetrics metrics(cell.font.value_or(font));
  return {metrics.horizontalAdvance(cell.text) + 8, metrics.height() + 4};
}

QRect GridCellType::TextRect(const QRect& rect, const GridCell&) const { return InsetTextRect(rect); }

QFont GridCellType::TextFont(const GridCell& cell, const QFont& gridFont) const {
  return cell.font.value_or(gridFont);
}

QRect InsetTextRect(const QRect& rect) {
  constexpr int kMargin = 2;
  return rect.adjusted(kMargin, 0, -kMargin, 0);
}

void DrawCellText(QPainter& painter, const QRect& rect, const GridCell& cell) {
  if (cell.text.isEmpty()) return;
  // The painter is the caller's, so the font and pen set here are undone by restore and do not
  // reach what is drawn next.
  painter.save();
  if (cell.font) painter.setFont(*cell.font);
  painter.setPen(cell.textColor.value_or(QColor(Qt::black)));
  const QRect inner = InsetTextRect(rect);
  const Qt::Alignment align = ToQtAlignment(cell.alignment.value_or(kAlignLeft | kAlignVCenter));
  // Text with line breaks is passed on whole, because eliding treats its input as a single line.
  const bool multiLine = cell.text.contains(QLatin1Char('\n'));
  const QString shown =
      multiLine || cell.rule ? cell.text
                : painter.fontMetrics().elidedText(cell.text, Qt::ElideRight, inner.width());
  painter.drawText(inner, static_cast<int>(align), shown);
  painter.restore();
}

}  // namespace qo::shell
