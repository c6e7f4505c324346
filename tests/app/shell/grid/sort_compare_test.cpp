/*
 * Checks the order of two grid cells under presence, text, data type and sort direction. Each case
 * holds its cells as optionals, which the loop turns into the pointers the comparison takes, null
 * standing for an absent cell. Only the sign of the result is compared.
 */
#include "grid/sort_compare.h"

#include <gtest/gtest.h>

#include <optional>

namespace qo::shell {
namespace {

GridCell Text(const char* text) {
  GridCell cell;
  cell.text = QString::fromUtf8(text);
  return cell;
}

// Starts from a plain text cell, so the two kinds differ in nothing but the data type.
GridCell Typed(CellDataType type, const char* text) {
  GridCell cell = Text(text);
  cell.dataType = type;
  return cell;
}

struct CompareCase {
  const char* name;
  std::optional<GridCell> a;
  std::optional<GridCell> b;
  int flags;
  int expected;  // sign only
};

// Reduces a result of any size to -1, 0 or 1, so 7 becomes 1 and the comparison stays free to
// return any magnitude.
int Sign(int v) { return (v > 0) - (v < 0); }

// Absent cells stay last in both directions, whereas cells without text change ends when
// descending. "2.50" equals "2.5" only as a number, and "9:00" follows "10:00" because times
// compare as text.
TEST(SortCompareTest, TableOfCases) {
  const GridCell empty = Text("");
  const CompareCase cases[] = {
      {"both absent", std::nullopt, std::nullopt, kSortAscending, 0},
      {"first absent sorts last", std::nullopt, Text("a"), kSortAscending, 1},
      {"second absent sorts last", Text("a"), std::nullopt, kSortAscending, -1},
      {"absent stays last when descending", std::nullopt, Text("a"), kSortDescending, 1},
      {"ordinal text", Text("a"), Text("b"), kSortAscending, -1},
      {"ordinal is by code point", Text("B"), Text("a"), kSortAscending, -1},
      {"descending swaps", Text("a"), Text("b"), kSortDescending, 1},
      {"equal texts", Text("x"), Text("x"), kSortAscending, 0},
      {"no text after text", empty, Text("a"), kSortAscending, 1},
      {"text before no text", Text("a"), empty, kSortAscending, -1},
      {"no text first when descending", empty, Text("a"), kSortDescending, -1},
      {"neither holds text", empty, empty, kSortAscending, 0},
      {"numbers as numbers", Typed(CellDataType::Number, "9"), Typed(CellDataType::Number, "10"),
       kSortAscending, -1},
      {"numbers descending", Typed(CellDataType::Number, "9"), Typed(CellDataType::Number, "10"),
       kSortDescending, 1},
      {"equal numbers", Typed(CellDataType::Number, "2.50"), Typed(CellDataType::Number, "2.5"),
       kSortAscending, 0},
      {"currency as number", Typed(CellDataType::Currency, "100"),
       Typed(CellDataType::Currency, "20"), kSortAscending, 1},
      {"boolean as number", Typed(CellDataType::Boolean, "0"), Typed(CellDataType::Boolean, "1"),
       kSortAscending, -1},
      {"time sorts as text", Typed(CellDataType::Time, "9:00"), Typed(CellDataType::Time, "10:00"),
       kSortAscending, 1},
      {"type of the first cell decides", Typed(CellDataType::Number, "9"), Text("10"),
       kSortAscending, -1},
  };
  for (const auto& c : cases) {
    // The pointers refer into the table's own optionals, which outlive the call.
    const GridCell* a = c.a ? &*c.a : nullptr;
    const GridCell* b = c.b ? &*c.b : nullptr;
    EXPECT_EQ(Sign(CompareCells(a, b, c.flags)), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace qo::shell
