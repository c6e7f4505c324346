/*
 * Gives bounds-checked access to the copied texts and rows, and drives a writer's progress line.
 * GridTexts stores its headings and body cells in one flat vector addressed through Index. RowText
 * picks the row vector of a benchmark and formats a single field on demand. ReportProgress turns
 * coarse percent steps into single ones and blocks its caller during the pauses.
 */
#include "reports/report_snapshot.h"

#include <chrono>
#include <thread>

#include "qo/shell/timing.h"

namespace qo::reports {

namespace {

// At returns a reference, so it needs an empty string that outlives the call.
const std::string kEmpty;

template <class Row>
std::string TextOf(const std::vector<Row>& rows, int row, int column) {
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size() || column < 0) return {};
  // Formatting works on a copy, which keeps the snapshot's own row unchanged.
  Row copy = rows[static_cast<std::size_t>(row)];
  return results::ResultRowText(copy, static_cast<std::uint16_t>(column));
}

}  // namespace

// columns_ and rows_ are declared before texts_, so the vector's size is computed from the clamped
// values. Negative sizes count as 0.
GridTexts::GridTexts(int columns, int rows)
    : columns_(columns > 0 ? columns : 0),
      rows_(rows > 0 ? rows : 0),
      texts_(static_cast<std::size_t>(rows_ + 1) * static_cast<std::size_t>(columns_ + 1)) {}

int GridTexts::Index(int column, int row) const {
  if (column < -1 || column >= columns_ || row < -1 || row >= rows_) return -1;
  // The +1 offsets move heading index -1 to 0. With 8 columns a row takes 9 places: the corner
  // (-1, -1) is 0 and body cell (0, 0) is 1 * 9 + 0 + 1 = 10.
  return (row + 1) * (columns_ + 1) + column + 1;
}

const std::string& GridTexts::At(int column, int row) const {
  const int i = Index(column, row);
  return i < 0 ? kEmpty : texts_[static_cast<std::size_t>(i)];
}

void GridTexts::Set(int column, int row, std::string text) {
  const int i = Index(column, row);
  if (i >= 0) texts_[static_cast<std::size_t>(i)] = std::move(text);
}

std::string ReportSnapshot::RowText(int benchmark, int row, int column) const {
  if (benchmark < 0 || benchmark >= kBenchmarks) return {};
  // Rows past entryCount are hidden even if the vector holds more; TextOf rejects negative rows.
  if (row >= benchmarks[static_cast<std::size_t>(benchmark)].entryCount) return {};
  switch (benchmark) {
    case 0: return TextOf(throughputRows, row, column);
    case 1: return TextOf(latencyRows, row, column);
    case 2: return TextOf(packetLossRows, row, column);
    default: return TextOf(backtobackRows, row, column);
  }
}

ReportProgress::ReportProgress(ReportStatus& status, std::string text, std::string doneText, Pause pause)
    : status_(status), text_(std::move(text)), doneText_(std::move(doneText)), pause_(std::move(pause)) {
  if (!pause_) {
    pause_ = [](double ms) { std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms)); };
  }
  status_.AddString(text_ + " 0%");
}

void ReportProgress::Show(int value) {
  status_.EditLastString(text_ + " " + std::to_string(value) + "%");
  status_.SetProgressPos(value);
  pause_(shell::Timing::kReportProgressStep.Ms());
}

void ReportProgress::Set(int percent) {
  // Fills in the skipped percents: after 10, Set(13) shows 11, 12 and 13. A repeated or lower
  // value skips the loop and is shown once.
  for (int v = last_ + 1; v < percent; ++v) Show(v);
  Show(percent);
  if (percent >= 100) {
    status_.EditLastString(doneText_);
    pause_(shell::Timing::kReportProgressDone.Ms());
  }
  last_ = percent;
}

}  // namespace qo::reports
