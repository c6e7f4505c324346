/*
 * Holds the custom frame size lists while they are edited in a grid, and supplies the grid's
 * texts, limits and hints. The constructor copies the lists from the settings, edits change the
 * copies, and nothing goes back until Commit. Row 0 of the grid stands for all entries at once and
 * rows from 1 on for single entries, so entry i is in row i + 1. The chosen benchmark decides
 * between the throughput list with 6 columns and a load list with 4.
 */
#include "qo/testconfig/custom_sizes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qo::testconfig {
namespace {

constexpr double kRateFloor = 0.01;
constexpr double kRateCeiling = 100.0;

// Columns 1 to 4 are rates with two decimals; frame size and accepted loss are whole numbers.
std::string Format(int column, double value) {
  char text[64];
  if (column == 1 || column == 2 || column == 3 || column == 4) {
    std::snprintf(text, sizeof text, "%.2f", value);
  } else {
    std::snprintf(text, sizeof text, "%.0f", value);
  }
  return text;
}

std::uint16_t FrameSizeOf(double value) {
  // Rounds first and then clamps, so the cast cannot wrap: 1518.5 gives 1519 and 70000 gives
  // 65535.
  return static_cast<std::uint16_t>(std::clamp(std::llround(value), 0LL, 65535LL));
}

}  // namespace

// Commas count as thousands separators and are dropped: "1,518" reads as 1518. Text that does not
// start with a number gives 0, and anything after the number is ignored.
double CellNumber(const std::string& text) {
  std::string digits;
  for (const char c : text) {
    if (c != ',') digits.push_back(c);
  }
  if (digits.empty()) return 0;
  return std::strtod(digits.c_str(), nullptr);
}

// The clamp keeps benchmark - 1 a valid index into the load lists in every method that uses it.
CustomSizeLists::CustomSizeLists(const BenchmarkSettings& settings, int benchmark, int protocol)
    : benchmark_(std::clamp(benchmark, 0, model::kBenchmarkCount - 1)),
      protocol_(protocol),
      throughput_(settings.customThroughput),
      load_(settings.customLoad) {}

int CustomSizeLists::ColumnCount() const { return benchmark_ == model::kThroughput ? 6 : 4; }

int CustomSizeLists::RowCount() const {
  return static_cast<int>(benchmark_ == model::kThroughput ? throughput_.size()
                                                          : load_[static_cast<std::size_t>(benchmark_ - 1)].size());
}

double CustomSizeLists::CellValue(int column, int row) const {
  // Row 0 borrows the values of the first entry, so it reads the same as row 1. An empty list
  // gives 0.
  const int index = row == 0 ? 0 : row - 1;
  if (index < 0 || index >= RowCount()) return 0;
  const auto i = static_cast<std::size_t>(index);
  if (benchmark_ == model::kThroughput) {
    const CustomThroughputEntry& e = throughput_[i];
    switch (column) {
      case 0: return e.Frame_Size;
      case 1: return e.Initial_Rate;
      case 2: return e.Min_Rate;
      case 3: return e.Max_Rate;
      case 4: return e.Resolution_Rate;
      case 5: return static_cast<double>(e.AcceptLoss_Rate);
      default: return 0;
    }
  }
  const CustomLoadEntry& e = load_[static_cast<std::size_t>(benchmark_ - 1)][i];
  switch (column) {
    case 0: return e.Frame_Size;
    case 1: return e.Initial_Rate;
    case 2: return e.Step_Rate;
    case 3: return e.Max_Rate;
    default: return 0;
  }
}

std::string CustomSizeLists::CellText(int column, int row) const {
  if (column < 0 || column >= ColumnCount() || row < 0 || row > RowCount()) return {};
  if (row == 0 && (column == 0 || RowCount() == 0)) return {};
  // Read straight from the entry, since a double from CellValue would lose digits above 2 to the
  // power of 53. Column 5 passes the check above only for throughput, and an empty list has been
  // turned away by now.
  if (column == 5) {
    const std::size_t i = static_cast<std::size_t>(row == 0 ? 0 : row - 1);
    return std::to_string(throughput_[i].AcceptLoss_Rate);
  }
  const double value = CellValue(column, row);
  // A stored frame size of 0 is a marker, not a size, and shows as its own text.
  if (column == 0 && value == 0) return kShortLong;
  return Format(column, value);
}

// Limits depend on the other cells of the same row, which keeps minimum, initial and maximum rate
// in order. For row 0 they come from the first entry.
std::optional<CellRange> CustomSizeLists::Range(int column, int row) const {
  const double initial = CellValue(1, row);
  const double second = CellValue(2, row);
  const double max = CellValue(3, row);
  const bool throughput = benchmark_ == model::kThroughput;
  switch (column) {
    case 0: return CellRange{protocol_ == model::kLayer3IPv6 ? 80.0 : 60.0, 16100.0};
    case 1: return CellRange{throughput ? second : kRateFloor, max};
    case 2:
      if (throughput) return CellRange{kRateFloor, initial};
      // A step may be as large as the gap: from 20 to 100 it may be up to 80. If the gap is below
      // 0.01, the ceiling of 100 applies, as the range would otherwise be empty. Column 4 works
      // the same way from the minimum rate.
      return CellRange{kRateFloor, max - initial >= kRateFloor ? max - initial : kRateCeiling};
    case 3: return CellRange{initial, kRateCeiling};
    case 4: return CellRange{kRateFloor, max - second >= kRateFloor ? max - second : kRateCeiling};
    // A maximum below the minimum cannot serve as a limit; FinishEdit does not ask for the range
    // of this column.
    case 5: return CellRange{0, -1};
    default: return std::nullopt;
  }
}

CustomSizeLists::HintText CustomSizeLists::HintOf(int column, int row) const {
  const std::optional<CellRange> range = Range(column, row);
  if (!range) return {};
  // When both limits are equal a different text is used, for a cell that allows just one value.
  const bool single = range->min == range->max;
  HintText hint{nullptr, range->min, range->max, 2};
  switch (column) {
    case 0:
      hint.text = kHintFrameSize;
      hint.decimals = 0;
      break;
    case 1: hint.text = single ? kHintInitRateOnly : kHintInitRate; break;
    case 2:
      if (ColumnCount() == 6) {
        hint.text = single ? kHintMinRateOnly : kHintMinRate;
      } else {
        hint.text = single ? kHintStepRateOnly : kHintStepRate;
      }
      break;
    case 3: hint.text = single ? kHintMaxRateOnly : kHintMaxRate; break;
    case 4: hint.text = kHintResolution; break;
    default: hint.text = kHintAcceptLoss; break;
  }
  return hint;
}

std::string CustomSizeLists::Hint(int column, int row) const {
  const HintText hint = HintOf(column, row);
  if (hint.text == nullptr) return {};
  std::string text = hint.text;
  // Replaces the first occurrence of a two-character mark. A text without the mark stays
  // unchanged, so hints with one number or none go through the same calls.
  const auto fill = [&text, &hint](const char* mark, double value) {
    const std::size_t at = text.find(mark);
    if (at == std::string::npos) return;
    char number[64];
    std::snprintf(number, sizeof number, "%.*f", hint.decimals, value);
    text.replace(at, 2, number);
  };
  fill("%1", hint.min);
  fill("%2", hint.max);
  return text;
}

// Stores without checking: the row must be from 1 to RowCount, as row 0 would wrap to a huge
// index, and limits are the caller's task.
void CustomSizeLists::SetValue(int column, int row, double value) {
  const std::size_t i = static_cast<std::size_t>(row - 1);
  if (benchmark_ == model::kThroughput) {
    CustomThroughputEntry& e = throughput_[i];
    switch (column) {
      case 0: e.Frame_Size = FrameSizeOf(value); break;
      case 1: e.Initial_Rate = value; break;
      case 2: e.Min_Rate = value; break;
      case 3: e.Max_Rate = value; break;
      case 4: e.Resolution_Rate = value; break;
      // Converting a negative double to an unsigned type is undefined, so such values become 0
      // first.
      case 5: e.AcceptLoss_Rate = value <= 0 ? 0 : static_cast<std::uint64_t>(value); break;
      default: break;
    }
    return;
  }
  CustomLoadEntry& e = load_[static_cast<std::size_t>(benchmark_ - 1)][i];
  switch (column) {
    case 0: e.Frame_Size = FrameSizeOf(value); break;
    case 1: e.Initial_Rate = value; break;
    case 2: e.Step_Rate = value; break;
    case 3: e.Max_Rate = value; break;
    default: break;
  }
}

// On refusal the result carries the text the cell should show instead: the previous one for empty
// input or a bad cell, or the nearest limit if the number is out of range. That limit is not
// stored here.
CustomSizeLists::EditResult CustomSizeLists::FinishEdit(int column, int row, const std::string& text,
                                                        const std::string& previous) {
  if (column < 0 || column >= ColumnCount() || row < 0 || row > RowCount() || RowCount() == 0) return {false, previous};
  std::string trimmed;
  for (const char c : text) {
    if (c != ' ') trimmed.push_back(c);
  }
  if (trimmed.empty()) return {false, previous};
  // Must come before the number is parsed, because the stored 0 lies below the smallest allowed
  // frame size. It works on single rows, not on row 0.
  if (column == 0 && row > 0 && text == kShortLong) {
    SetValue(0, row, 0);
    return {true, {}};
  }
  double value = CellNumber(trimmed);
  if (column == 5) {
    // Whole frames only; the editor takes digits alone.
    value = std::floor(std::max(value, 0.0));
  } else {
    // The range is used without a test for a value, since columns 0 to 4 all have one.
    const std::optional<CellRange> range = Range(column, row);
    if (value < range->min) return {false, Format(column, range->min)};
    if (value > range->max) return {false, Format(column, range->max)};
  }
  if (row == 0) {
    for (int r = 1; r <= RowCount(); ++r) SetValue(column, r, value);
  } else {
    SetValue(column, row, value);
  }
  return {true, {}};
}

void CustomSizeLists::SetShortLong(int row) {
  if (row >= 1 && row <= RowCount()) SetValue(0, row, 0);
}

// New rows repeat the last entry: going from 3 rows to 5, rows 4 and 5 equal row 3. An empty list
// starts from a default entry with the protocol's smallest frame size. Shrinking drops entries
// from the end, and at least one row remains.
void CustomSizeLists::SetRowCount(int rows) {
  rows = std::clamp(rows, 1, kMaxCustomRows);
  const auto n = static_cast<std::size_t>(rows);
  const std::uint16_t smallest = model::MinFrameSize(protocol_);
  if (benchmark_ == model::kThroughput) {
    CustomThroughputEntry filler = throughput_.empty() ? CustomThroughputEntry{} : throughput_.back();
    if (throughput_.empty()) filler.Frame_Size = smallest;
    throughput_.resize(n, filler);
    return;
  }
  auto& list = load_[static_cast<std::size_t>(benchmark_ - 1)];
  CustomLoadEntry filler = list.empty() ? CustomLoadEntry{} : list.back();
  if (list.empty()) filler.Frame_Size = smallest;
  list.resize(n, filler);
}

// Resets the list of the current benchmark; the other lists keep their edits.
void CustomSizeLists::Defaults() {
  if (benchmark_ == model::kThroughput) {
    throughput_ = model::DefaultCustomThroughputList(protocol_);
  } else {
    load_[static_cast<std::size_t>(benchmark_ - 1)] = model::DefaultCustomLoadList(protocol_);
  }
}

// Writes back all lists, not just the one on display. Rates pass through their cell text, so
// 33.333 is stored as 33.33, while the whole-number fields are copied unchanged.
void CustomSizeLists::Commit(BenchmarkSettings& settings) const {
  // The grid shows rates with two decimals, and that is what it stores.
  const auto shown = [](double value) { return CellNumber(Format(1, value)); };
  settings.customThroughput = throughput_;
  for (CustomThroughputEntry& e : settings.customThroughput) {
    e.Initial_Rate = shown(e.Initial_Rate);
    e.Min_Rate = shown(e.Min_Rate);
    e.Max_Rate = shown(e.Max_Rate);
    e.Resolution_Rate = shown(e.Resolution_Rate);
  }
  settings.customLoad = load_;
  for (auto& list : settings.customLoad) {
    for (CustomLoadEntry& e : list) {
      e.Initial_Rate = shown(e.Initial_Rate);
      e.Step_Rate = shown(e.Step_Rate);
      e.Max_Rate = shown(e.Max_Rate);
    }
  }
}

}  // namespace qo::testconfig
