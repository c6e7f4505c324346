/*
 * Turns one port's counter report into cell text in the live monitor. FillLiveMonitor asks
 * LocateCounterRows for the target rows, and WriteCounterRow then picks the writer for each
 * target. Row positions are counted back from monitorRowCount, so the layout, the rules and the
 * pair list must describe the same iteration. The row writers check the grid's bounds themselves,
 * because the formulas work from the counts alone.
 */
#include "state/live_monitor_rows.h"

#include <algorithm>
#include <cinttypes>

#include "state/view_log.h"

namespace qo::view {
namespace {

using R = CounterRecord;

struct CounterColumn {
  int column;
  std::uint64_t (*value)(const CounterRecord&);
};

// WriteColumns recognises the transmit cells by these two numbers, so they must match the first
// two entries of kCounterColumns.
constexpr int kTxPacketsColumn = 6;
constexpr int kTxBytesColumn = 7;

// Sums and differences wrap as unsigned 64-bit values, as the monitor has always shown them.
constexpr CounterColumn kCounterColumns[] = {
    {6, [](const R& r) { return r.U64(R::kTransmittedFrames); }},
    {7, [](const R& r) { return r.U64(R::kTransmittedBytes); }},
    {8, [](const R& r) { return r.U64(R::kReceivedOther) + r.U64(R::kUndersize) + r.U64(R::kOversize); }},
    {9, [](const R& r) { return r.U64(R::kReceivedBytes); }},
    {10, [](const R& r) { return r.U64(R::kReceivedFrames) - r.U64(R::kUndersize) - r.U64(R::kOversize); }},
    {13, [](const R& r) { return r.U64(R::kVlanFrames); }},
    {14, [](const R& r) { return r.U64(R::kIPv4Frames); }},
    {15, [](const R& r) { return r.U64(R::kIPv6Frames); }},
    {16, [](const R& r) { return r.U64(R::kCollisions); }},
    {17, [](const R& r) { return r.U64(R::kCrcErrors); }},
    {18, [](const R& r) { return r.U64(R::kPauseFrames); }},
    {19, [](const R& r) { return r.U64(R::kOversize); }},
    {20, [](const R& r) { return r.U64(R::kUndersize); }},
    {21, [](const R& r) { return r.U64(R::kRx64); }},
    {22, [](const R& r) { return r.U64(R::kRx65To127); }},
    {23, [](const R& r) { return r.U64(R::kRx128To255); }},
    {24, [](const R& r) { return r.U64(R::kRx256To511); }},
    {25, [](const R& r) { return r.U64(R::kRx512To1023); }},
    {26, [](const R& r) { return r.U64(R::kRx1024To1522); }},
};

// A Rotate sending row: the receive columns show zero, in the two spellings the rows use.
constexpr int kRotateZeroWithBlank[] = {8, 10, 14, 16, 17, 20, 22, 24, 26};
// Together with kRotateZeroWithBlank this covers the 17 receive columns of kCounterColumns. A
// column added there needs an entry in one of the two lists, or Rotate sending rows keep their old
// text in it.
constexpr int kRotateZero[] = {9, 13, 15, 18, 19, 21, 23, 25};
constexpr const char* kNotApplicable = "n/a";
constexpr int kPortColumn = 0;
constexpr int kPacketSizeColumn = 2;

std::string CountText(std::uint64_t value) { return FormatText("%" PRIu64, value); }

bool RowInGrid(LiveMonitorGrid& grid, int row) { return row >= 0 && row < grid.RowCount(); }

// Without `includeTx` columns 6 and 7 are left untouched, so the caller has to write them itself.
void WriteColumns(LiveMonitorGrid& grid, int row, const CounterRecord& record, bool includeTx) {
  for (const CounterColumn& c : kCounterColumns) {
    const bool isTx = c.column == kTxPacketsColumn || c.column == kTxBytesColumn;
    if (isTx && !includeTx) continue;
    grid.SetText(c.column, row, CountText(c.value(record)));
  }
}

void WriteOwnRow(LiveMonitorGrid& grid, int row, const CounterRecord& record, bool txAsZero) {
  if (!RowInGrid(grid, row)) return;
  WriteColumns(grid, row, record, !txAsZero);
  if (txAsZero) {
    grid.SetText(kTxPacketsColumn, row, "0");
    grid.SetText(kTxBytesColumn, row, "0");
  }
  grid.RedrawAll();
}

bool IsSourceOfAnyPair(std::span<const PairPorts> pairs, const PortAddress& port) {
  return std::any_of(pairs.begin(), pairs.end(), [&](const PairPorts& p) { return p.source == port; });
}

// First pair in which the reporter takes part, the source compared first.
struct PairMatch {
  int index = -1;
  bool asSource = false;
};

// The earliest pair wins even if the reporter is its destination and is a source further on. An
// index of -1 means the port is in no pair.
PairMatch FirstPairOf(std::span<const PairPorts> pairs, const PortAddress& reporter) {
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i].source == reporter) return {static_cast<int>(i), true};
    if (pairs[i].destination == reporter) return {static_cast<int>(i), false};
  }
  return {};
}

}  // namespace

// The formulas assume that the rows of the current iteration are the last ones in the monitor,
// ending at row m. Pair order matters, since a pair's index decides its row.
std::vector<CounterRowTarget> LocateCounterRows(const MonitorLayout& layout, std::span<const PairPorts> pairs,
                                                const PortAddress& reporter) {
  const int m = layout.monitorRowCount;
  const int p = static_cast<int>(pairs.size());
  std::vector<CounterRowTarget> rows;
  switch (layout.topology) {
    case kOneToOne:
    case kOneToMany:
    case kManyToOne: {
      const PairMatch match = FirstPairOf(pairs, reporter);
      if (match.index < 0) break;
      const int i = match.index;
      if (layout.topology == kOneToOne) {
        // Two rows per pair, source first. With m = 10 and p = 2, pair 0 has rows 7 and 8, and
        // pair 1 has rows 9 and 10.
        rows.push_back({m - 2 * (p - i) + (match.asSource ? 1 : 2), CounterRowWriter::kOwnRow});
      } else if (layout.topology == kOneToMany) {
        // The shared source has one row above the destinations. With m = 10 and p = 3 the source
        // is row 6 and the destinations are rows 8 to 10; row 7 is not a target.
        rows.push_back({match.asSource ? m - p - 1 : m - p + 1 + i, CounterRowWriter::kFannedRow});
      } else {
        // Here the sources come first and the shared destination is last. With m = 10 and p = 3
        // the sources are rows 6 to 8 and the destination is row 10. A result of 0 or less,
        // possible when m is small against p, gives no target.
        const int row = match.asSource ? m - p + i - 1 : m;
        if (row > 0) rows.push_back({row, CounterRowWriter::kFannedRow});
      }
      break;
    }
    case kRotate:
      for (const PairPorts& pair : pairs) {
        // One target per pair the reporter sends in, all starting at m. A port that is only a
        // destination gets none, although the Rotate writer also fills receiving rows.
        if (pair.source == reporter) rows.push_back({m, CounterRowWriter::kRotateRows});
      }
      break;
    case kFullyMeshed: {
      // The first pair of each source; without two meshed ports there are no pairs to walk.
      const int step = layout.meshPortCount - 1;
      if (step < 1) break;
      // Pairs are expected in runs of N - 1 with the same source, so only the head of each run is
      // compared. With N = 3, p = 6 and m = 10, the heads 0, 2 and 4 give rows 8, 9 and 10.
      for (int i = 0; i < p; i += step) {
        if (pairs[static_cast<std::size_t>(i)].source == reporter) {
          rows.push_back({m - (p - i) / step + 1, CounterRowWriter::kOwnRow});
          break;
        }
      }
      break;
    }
    default:
      break;
  }
  return rows;
}

void FillCounterRow(LiveMonitorGrid& grid, int row, const CounterRecord& record, bool txAsZero) {
  WriteOwnRow(grid, row, record, txAsZero);
}

void FillCounterRowFanned(LiveMonitorGrid& grid, int row, const CounterRecord& record, bool txAsZero) {
  WriteOwnRow(grid, row, record, txAsZero);
}

void FillCounterRowsRotate(LiveMonitorGrid& grid, int startRow, int pairCount, const PortAddress& reporter,
                           const CounterRecord& record) {
  const std::string portText = MonitorPortText(reporter);
  // Walks upwards over two rows per pair: startRow 10 with 2 pairs visits 10, 9, 8 and 7. Port
  // text selects the reporter's rows among them, so it must match MonitorPortText exactly.
  for (int row = startRow; row > startRow - 2 * pairCount; --row) {
    if (!RowInGrid(grid, row)) continue;
    if (grid.CellText(kPortColumn, row) != portText) continue;
    // A packet size marks a sending row, which takes the transmit counters and zeros for the rest.
    // A row showing "n/a" is the receiving side and gets the reverse.
    if (grid.CellText(kPacketSizeColumn, row) != kNotApplicable) {
      grid.SetText(kTxPacketsColumn, row, CountText(record.U64(R::kTransmittedFrames)));
      grid.SetText(kTxBytesColumn, row, CountText(record.U64(R::kTransmittedBytes)));
      for (int column : kRotateZeroWithBlank) grid.SetText(column, row, "0 ");
      for (int column : kRotateZero) grid.SetText(column, row, "0");
    } else {
      grid.SetText(kTxPacketsColumn, row, "0 ");
      grid.SetText(kTxBytesColumn, row, "0");
      WriteColumns(grid, row, record, false);
    }
    grid.RedrawAll();
  }
}

void WriteCounterRow(LiveMonitorGrid& grid, const CounterRowTarget& target, const CounterRowRules& rules,
                     const PortAddress& reporter, int pairCount, const CounterRecord& record) {
  switch (target.writer) {
    case CounterRowWriter::kOwnRow: {
      // A One to One destination row (M - row even) sends only learning frames.
      const bool destinationRow = (rules.monitorRowCount - target.row) % 2 == 0;
      // If any of the four conditions fails, the reported transmit counters are shown. With M =
      // 10, row 8 is a destination row (difference 2) and row 7 a source row (difference 3).
      const bool txAsZero =
          rules.relearnEnabled && !rules.bidirectional && rules.topology == kOneToOne && destinationRow;
      FillCounterRow(grid, target.row, record, txAsZero);
      break;
    }
    case CounterRowWriter::kFannedRow:
      // Fanned rows do not alternate between source and destination, so the zero rule uses the
      // reporter's role instead of row parity.
      FillCounterRowFanned(grid, target.row, record, rules.relearnEnabled && !rules.reporterIsSource);
      break;
    case CounterRowWriter::kRotateRows:
      FillCounterRowsRotate(grid, target.row, pairCount, reporter, record);
      break;
  }
}

void FillLiveMonitor(LiveMonitorGrid& grid, const MonitorLayout& layout, const CounterRowRules& rules,
                     std::span<const PairPorts> pairs, const PortAddress& reporter, const CounterRecord& record) {
  // Works on a copy because the reporter's role is derived from the pairs here, replacing whatever
  // the caller put in that field.
  CounterRowRules effective = rules;
  effective.reporterIsSource = IsSourceOfAnyPair(pairs, reporter);
  for (const CounterRowTarget& target : LocateCounterRows(layout, pairs, reporter)) {
    WriteCounterRow(grid, target, effective, reporter, static_cast<int>(pairs.size()), record);
  }
}

}  // namespace qo::view
