/*
 * Orders two cells by presence first, then by the data type of the leading one: numeric types by
 * value, others by case-sensitive text.
 */
#include "grid/sort_compare.h"

#include <utility>

namespace qo::shell {

namespace {

bool IsNumeric(CellDataType type) {
  return type == CellDataType::Number || type == CellDataType::Boolean ||
         type == CellDataType::Currency;
}

int CompareText(const GridCell& a, const GridCell& b) {
  if (!a.HasText()) return 1;
  if (!b.HasText()) return -1;
  const int order = QString::compare(a.text, b.text, Qt::CaseSensitive);
  return (order > 0) - (order < 0);
}

}  // namespace

int CompareCells(const GridCell* a, const GridCell* b, int flags) {
  if (!a && !b) return 0;
  if (!a) return 1;
  if (!b) return -1;
  // Swapping after the null checks keeps absent cells last in both directions.
  if (flags & kSortDescending) std::swap(a, b);
  const CellDataType type = a->dataType.value_or(CellDataType::Text);
  if (type == CellDataType::Text && !a->HasText() && !b->HasText()) return 0;
  if (IsNumeric(type)) {
    // Text that does not parse gives 0, so it ties with a real 0.
    const double x = a->text.toDouble();
    const double y = b->text.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return CompareText(*a, *b);
}

}  // namespace qo::shell
