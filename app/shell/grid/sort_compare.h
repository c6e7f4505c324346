#pragma once
// Sort comparison of the program's grids: absent cells last, numbers as numbers,
// cells without text after cells with text.
#include "grid/grid_cell.h"

namespace qo::shell {

constexpr int kSortAscending = 1;
constexpr int kSortDescending = 2;

// Negative, 0 or positive; either cell may be absent (null).
int CompareCells(const GridCell* a, const GridCell* b, int flags);

}  // namespace qo::shell
