#pragma once
// The custom frame-size editor's working lists: copies of the four lists that reach the page
// only on OK, the ranges of their cells, the row count and the defaults. The grid widget only
// shows and edits what this holds.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "qo/testconfig/config_data.h"

namespace qo::testconfig {

inline constexpr int kMaxCustomRows = kMaxCustomEntries;
inline constexpr const char* kShortLong = "Short-Long";

// The hints of the grid's cells.
inline constexpr const char* kHintFrameSize = "frame size ( %1 ~ %2 )";
inline constexpr const char* kHintInitRate = "init. rate ( %1 ~ %2 )";
inline constexpr const char* kHintInitRateOnly = "init. rate ( %1 )";
inline constexpr const char* kHintMinRate = "min. rate ( %1 ~ %2 )";
inline constexpr const char* kHintMinRateOnly = "min. rate ( %1 )";
inline constexpr const char* kHintStepRate = "step rate ( %1 ~ %2 )";
inline constexpr const char* kHintStepRateOnly = "step rate ( %1 )";
inline constexpr const char* kHintMaxRate = "max. rate ( %1 ~ %2 )";
inline constexpr const char* kHintMaxRateOnly = "max. rate ( %1 )";
inline constexpr const char* kHintResolution = "resolution ( %1 ~ %2 )";
inline constexpr const char* kHintAcceptLoss = "accept loss";

struct CellRange {
  double min = 0;
  double max = 0;  // negative: no upper bound
};

class CustomSizeLists {
 public:
  // Copies of the page's lists; `protocol` picks the smallest frame size.
  CustomSizeLists(const BenchmarkSettings& settings, int benchmark, int protocol);

  int Benchmark() const { return benchmark_; }
  // 6 columns for throughput, 4 for the others.
  int ColumnCount() const;
  // Data rows (the grid shows them as rows 1 to n under row 0).
  int RowCount() const;
  // The cell's text: frame size "%u" or "Short-Long" for 0, rates "%.2f", loss plain. Row 0
  // shows the first entry with an empty frame size; an empty list shows a blank row 0.
  std::string CellText(int column, int row) const;
  double CellValue(int column, int row) const;  // data rows only
  std::optional<CellRange> Range(int column, int row) const;
  // A cell's hint before its numbers are filled in: the text with %1 for the minimum and %2
  // for the maximum, each shown with `decimals` decimals. No text for a cell without a range.
  struct HintText {
    const char* text = nullptr;
    double min = 0;
    double max = 0;
    int decimals = 2;
  };
  HintText HintOf(int column, int row) const;
  // "frame size ( 60 ~ 16100 )" and the like.
  std::string Hint(int column, int row) const;

  // The end of a cell edit: an empty text brings back `previous`; a value outside the cell's
  // range is corrected into it. Either way the edit is not accepted and the editor shows
  // `editorText`. An accepted value of row 0 goes into every data row. A data row's frame
  // size may be given as "Short-Long".
  struct EditResult {
    bool accepted = false;
    std::string editorText;
  };
  EditResult FinishEdit(int column, int row, const std::string& text, const std::string& previous);
  void SetShortLong(int row);

  // 1 to 50 rows: removed from the end, or copies of the last entry appended (default
  // entries when the list is empty).
  void SetRowCount(int rows);
  // The seven default entries, the first with the benchmark's smallest size.
  void Defaults();
  // The working lists into the page's lists (OK).
  void Commit(BenchmarkSettings& settings) const;

 private:
  void SetValue(int column, int row, double value);

  int benchmark_;
  int protocol_;
  std::vector<CustomThroughputEntry> throughput_;
  std::array<std::vector<CustomLoadEntry>, 3> load_;
};

// Text to number as the grid reads it: commas dropped, empty 0.
double CellNumber(const std::string& text);

}  // namespace qo::testconfig
