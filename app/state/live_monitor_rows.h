#pragma once
// The live monitor's counter rows: which rows a port's counter report writes (by topology)
// and what it writes into them.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "state/counter_record.h"
#include "state/port_address.h"
#include "state/test_page.h"

namespace qo::view {

// The grid of the live monitor: data rows 0 .. RowCount() - 1 (the heading row is not addressed).
// The demo counters call it from the run worker: an implementation forwards those calls to
// the GUI thread and waits for them (a blocking queued call).
class LiveMonitorGrid {
 public:
  virtual ~LiveMonitorGrid() = default;
  virtual int RowCount() = 0;
  virtual std::string CellText(int column, int row) = 0;
  virtual void SetText(int column, int row, const std::string& text) = 0;
  virtual void RedrawAll() = 0;
};

struct PairPorts {
  PortAddress source;
  PortAddress destination;
};

enum class CounterRowWriter { kOwnRow, kFannedRow, kRotateRows };

struct CounterRowTarget {
  int row = 0;
  CounterRowWriter writer = CounterRowWriter::kOwnRow;

  friend bool operator==(const CounterRowTarget&, const CounterRowTarget&) = default;
};

struct MonitorLayout {
  int topology = kOneToOne;
  int monitorRowCount = 0;  // M: the last row the engine added for this iteration
  int meshPortCount = 0;    // N, Fully Meshed only
};

// The rows a report of `reporter` writes, in order. Empty when the port is in no pair or the
// formula gives a row its topology does not write.
std::vector<CounterRowTarget> LocateCounterRows(const MonitorLayout& layout, std::span<const PairPorts> pairs,
                                                const PortAddress& reporter);

struct CounterRowRules {
  int topology = kOneToOne;
  int monitorRowCount = 0;
  bool relearnEnabled = false;
  bool bidirectional = false;
  bool reporterIsSource = false;  // the reporting port is the source of some pair (FillLiveMonitor sets it)
};

// The row writers. Rows outside the grid are skipped. With `txAsZero` the Tx Packets and
// Tx Bytes cells show "0" (a port that sent only learning frames).
void FillCounterRow(LiveMonitorGrid& grid, int row, const CounterRecord& record, bool txAsZero);
void FillCounterRowFanned(LiveMonitorGrid& grid, int row, const CounterRecord& record, bool txAsZero);
// Every row from `startRow` down to startRow - 2 * pairCount + 1 whose port is the reporter's.
void FillCounterRowsRotate(LiveMonitorGrid& grid, int startRow, int pairCount, const PortAddress& reporter,
                           const CounterRecord& record);

// Writes one report at one target, choosing the writer and its "0" rule.
void WriteCounterRow(LiveMonitorGrid& grid, const CounterRowTarget& target, const CounterRowRules& rules,
                     const PortAddress& reporter, int pairCount, const CounterRecord& record);

// Locates and writes every row of one report.
void FillLiveMonitor(LiveMonitorGrid& grid, const MonitorLayout& layout, const CounterRowRules& rules,
                     std::span<const PairPorts> pairs, const PortAddress& reporter, const CounterRecord& record);

}  // namespace qo::view
