/*
 * Stands in for the live monitor grid by keeping written texts in a map and counting writes and
 * redraws.
 */
#pragma once
#include <map>
#include <string>
#include <utility>

#include "state/live_monitor_rows.h"

namespace qo::view::testing {

// A live monitor grid that records its cells and refuses nothing, so tests can see which
// cells a writer touched.
class FakeLiveMonitor final : public LiveMonitorGrid {
 public:
  explicit FakeLiveMonitor(int rows) : rows_(rows) {}
  int RowCount() override { return rows_; }
  // A cell never written reads as empty, just like one set to empty text; RowTouched tells them
  // apart.
  std::string CellText(int column, int row) override {
    auto it = cells_.find({column, row});
    return it == cells_.end() ? std::string{} : it->second;
  }
  void SetText(int column, int row, const std::string& text) override {
    cells_[{column, row}] = text;
    // Counts repeated writes of the same text too.
    ++writes_;
  }
  void RedrawAll() override { ++redraws_; }

  std::string Cell(int column, int row) const {
    auto it = cells_.find({column, row});
    return it == cells_.end() ? std::string{} : it->second;
  }
  bool RowTouched(int row) const {
    // Keys sort by column first, so a row's cells are scattered and the whole map is searched.
    for (const auto& [key, text] : cells_) {
      if (key.second == row) return true;
    }
    return false;
  }
  int writes() const { return writes_; }
  int redraws() const { return redraws_; }

 private:
  int rows_;
  std::map<std::pair<int, int>, std::string> cells_;
  int writes_ = 0;
  int redraws_ = 0;
};

}  // namespace qo::view::testing
