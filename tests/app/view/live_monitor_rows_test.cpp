/*
 * Checks how one port's counter record becomes cell texts in the Live Monitor grid. The layout,
 * the port pairs and the reporting port give the target rows, each with the writer to use, and the
 * writer then fills the cells from the record. The first tests take these two steps apart; the
 * later ones run FillLiveMonitor, which takes the same inputs plus the record and the rules for
 * zeroed transmit cells. Rows are counted back from the layout's row count, so the expected
 * numbers change with both the row count and the number of pairs.
 */
#include "state/live_monitor_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "fake_live_monitor.h"

namespace qo::view {
namespace {

using testing::FakeLiveMonitor;

// Every port of these tests is on chassis 1, so only slot and port tell two addresses apart.
PortAddress Port(std::uint8_t slot, std::uint8_t port) { return {1, slot, port}; }

// Pairs of distinct ports: pair i runs from (1, 2, i+1) to (1, 3, i+1).
std::vector<PairPorts> DistinctPairs(int count) {
  std::vector<PairPorts> pairs;
  for (int i = 0; i < count; ++i) {
    // Port numbers are one byte and start at 1, so the pairs stay distinct up to a count of 255;
    // at 256 the last port number would wrap to 0.
    pairs.push_back({Port(2, static_cast<std::uint8_t>(i + 1)), Port(3, static_cast<std::uint8_t>(i + 1))});
  }
  return pairs;
}

// Fully Meshed over ports (1, 2, 1..n): the n - 1 pairs of each source, source by source.
std::vector<PairPorts> MeshPairs(int n) {
  std::vector<PairPorts> pairs;
  for (int s = 1; s <= n; ++s) {
    for (int d = 1; d <= n; ++d) {
      // A port never sends to itself, which leaves n - 1 pairs per source. For n = 3 the order is
      // 1-2, 1-3, 2-1, 2-3, 3-1, 3-2, so the sources start at pairs 0, 2 and 4. The mesh cases
      // below depend on this grouping.
      if (d != s) pairs.push_back({Port(2, static_cast<std::uint8_t>(s)), Port(2, static_cast<std::uint8_t>(d))});
    }
  }
  return pairs;
}

// One line of the table: the layout's three inputs and the pairs, the port that reports, and the
// rows expected for it. An empty expected list means that the report is shown nowhere.
struct RowCase {
  const char* name;
  int topology;
  std::vector<PairPorts> pairs;
  int monitorRows;
  int meshPorts;
  PortAddress reporter;
  std::vector<CounterRowTarget> expected;
};

using W = CounterRowWriter;

// One to One uses two rows per pair at the end of the grid. With 5 rows and 2 pairs the block
// starts at 5 - 4 + 1 = 2, so pair 0 has rows 2 and 3 and pair 1 has rows 4 and 5, source before
// destination.
TEST(LiveMonitorRows, RowFormulasPerTopology) {
  // One to Many and Many to One: one source (1, 2, 1) fanned to (1, 3, 1..3).
  std::vector<PairPorts> fanOut = {{Port(2, 1), Port(3, 1)}, {Port(2, 1), Port(3, 2)}, {Port(2, 1), Port(3, 3)}};
  // The same three pairs turned round. With 8 rows, source 1 is in row 5 and the shared
  // destination in the last row, 8. With only 3 rows the first source's row would not be above 0,
  // so no target is given.
  std::vector<PairPorts> fanIn = {{Port(3, 1), Port(2, 1)}, {Port(3, 2), Port(2, 1)}, {Port(3, 3), Port(2, 1)}};
  // Port (1, 2, 1) sources pairs 0 and 2, so it gets two targets. Both name the last row, 6,
  // because the rotate writer searches the rows itself.
  std::vector<PairPorts> rotate = {{Port(2, 1), Port(2, 2)}, {Port(2, 2), Port(2, 1)}, {Port(2, 1), Port(2, 3)}};
  // In the mesh cases a source has one row for all its pairs: with 9 rows and 3 ports, sources 1
  // to 3 have rows 7 to 9. One mesh port means zero pairs per source, a step the walk over the
  // pairs cannot use, so the result must be empty.
  const std::vector<RowCase> cases = {
      {"1to1 source of pair 0", kOneToOne, DistinctPairs(2), 5, 0, Port(2, 1), {{2, W::kOwnRow}}},
      {"1to1 destination of pair 0", kOneToOne, DistinctPairs(2), 5, 0, Port(3, 1), {{3, W::kOwnRow}}},
      {"1to1 source of pair 1", kOneToOne, DistinctPairs(2), 5, 0, Port(2, 2), {{4, W::kOwnRow}}},
      {"1to1 destination of pair 1", kOneToOne, DistinctPairs(2), 5, 0, Port(3, 2), {{5, W::kOwnRow}}},
      {"1to1 port in no pair", kOneToOne, DistinctPairs(2), 5, 0, Port(9, 1), {}},
      {"1toMany source", kOneToMany, fanOut, 8, 0, Port(2, 1), {{4, W::kFannedRow}}},
      {"1toMany destination 2", kOneToMany, fanOut, 8, 0, Port(3, 3), {{8, W::kFannedRow}}},
      {"Manyto1 source 1", kManyToOne, fanIn, 8, 0, Port(3, 2), {{5, W::kFannedRow}}},
      {"Manyto1 destination", kManyToOne, fanIn, 8, 0, Port(2, 1), {{8, W::kFannedRow}}},
      {"Manyto1 destination with M 0", kManyToOne, fanIn, 0, 0, Port(2, 1), {}},
      {"Manyto1 source row not above 0", kManyToOne, fanIn, 3, 0, Port(3, 1), {}},
      {"Rotate one row per pair sourced", kRotate, rotate, 6, 0, Port(2, 1),
       {{6, W::kRotateRows}, {6, W::kRotateRows}}},
      {"Rotate destination only", kRotate, rotate, 6, 0, Port(2, 3), {}},
      {"Mesh source of pair 0", kFullyMeshed, MeshPairs(3), 9, 3, Port(2, 1), {{7, W::kOwnRow}}},
      {"Mesh source of pair 2", kFullyMeshed, MeshPairs(3), 9, 3, Port(2, 2), {{8, W::kOwnRow}}},
      {"Mesh source of pair 4", kFullyMeshed, MeshPairs(3), 9, 3, Port(2, 3), {{9, W::kOwnRow}}},
      {"Mesh with one port walks nothing", kFullyMeshed, MeshPairs(3), 9, 1, Port(2, 1), {}},
      {"unknown topology", 7, DistinctPairs(2), 5, 0, Port(2, 1), {}},
  };
  for (const RowCase& c : cases) {
    const MonitorLayout layout{c.topology, c.monitorRows, c.meshPorts};
    // Comparing whole vectors checks the number and order of the targets too, so an extra or
    // repeated row fails as well as a wrong one.
    EXPECT_EQ(LocateCounterRows(layout, c.pairs, c.reporter), c.expected) << c.name;
  }
}

// Nearly all the values differ, so a counter shown in the wrong column is noticed. Undersize and
// oversize are small but not zero, because the good packet count is reduced by both.
CounterRecord SampleRecord() {
  CounterRecord r;
  using R = CounterRecord;
  const std::pair<std::size_t, std::uint64_t> values[] = {
      {R::kTransmittedFrames, 1000}, {R::kTransmittedBytes, 64000}, {R::kReceivedOther, 5},
      {R::kUndersize, 2},            {R::kOversize, 3},             {R::kReceivedBytes, 63000},
      {R::kReceivedFrames, 990},     {R::kVlanFrames, 7},           {R::kIPv4Frames, 8},
      {R::kIPv6Frames, 9},           {R::kCollisions, 10},          {R::kCrcErrors, 11},
      {R::kPauseFrames, 12},         {R::kRx64, 21},                {R::kRx65To127, 22},
      {R::kRx128To255, 23},          {R::kRx256To511, 24},          {R::kRx512To1023, 25},
      {R::kRx1024To1522, 26},
  };
  for (const auto& [offset, value] : values) r.SetU64(offset, value);
  return r;
}

TEST(LiveMonitorRows, OwnRowShowsEveryCounterColumn) {
  FakeLiveMonitor grid(10);
  // Column 10 is derived: 990 received frames less 2 undersize and 3 oversize give 985. Oversize
  // comes before undersize in the grid, in columns 19 and 20.
  FillCounterRow(grid, 4, SampleRecord(), false);
  const std::pair<int, const char*> expected[] = {
      {6, "1000"}, {7, "64000"}, {8, "10"},  {9, "63000"}, {10, "985"}, {13, "7"},  {14, "8"},
      {15, "9"},   {16, "10"},   {17, "11"}, {18, "12"},   {19, "3"},   {20, "2"},  {21, "21"},
      {22, "22"},  {23, "23"},   {24, "24"}, {25, "25"},   {26, "26"},
  };
  for (const auto& [column, text] : expected) EXPECT_EQ(grid.Cell(column, 4), text) << "column " << column;
  EXPECT_EQ(grid.Cell(11, 4), "");  // the engine's columns stay as they were
  EXPECT_EQ(grid.Cell(0, 4), "");
  // The whole row costs one redraw, not one per cell.
  EXPECT_EQ(grid.redraws(), 1);
}

// One received frame less two undersize ones is -1, which 64-bit unsigned arithmetic shows as 2^64
// - 1. The text must not become negative or be held at 0.
TEST(LiveMonitorRows, GoodPacketsWrapAsUnsigned) {
  CounterRecord r;
  r.SetU64(CounterRecord::kReceivedFrames, 1);
  r.SetU64(CounterRecord::kUndersize, 2);
  FakeLiveMonitor grid(3);
  FillCounterRow(grid, 1, r, false);
  EXPECT_EQ(grid.Cell(10, 1), "18446744073709551615");
}

TEST(LiveMonitorRows, RowsOutsideTheGridAreNeverWritten) {
  // A grid made with 5 rows ends at row 4, so 5 is the first row past the end. Each of the three
  // writers must check this itself, since they are called here without the row search.
  for (int row : {-3, -1, 5, 6, 100}) {
    FakeLiveMonitor grid(5);
    FillCounterRow(grid, row, SampleRecord(), false);
    FillCounterRowFanned(grid, row, SampleRecord(), false);
    FillCounterRowsRotate(grid, row, 1, Port(2, 1), SampleRecord());
    EXPECT_EQ(grid.writes(), 0) << row;
    EXPECT_EQ(grid.redraws(), 0) << row;
  }
  FakeLiveMonitor edge(5);
  FillCounterRow(edge, 4, SampleRecord(), false);  // the last data row
  // The row just inside the limit is written, which shows that the check above does not refuse too
  // much.
  EXPECT_TRUE(edge.RowTouched(4));
}

TEST(LiveMonitorRows, RelearnShowsZeroTxOnOneToOneDestinationRow) {
  const auto pairs = DistinctPairs(2);
  const MonitorLayout layout{kOneToOne, 5, 0};
  // The rules repeat the topology and row count of the layout; the two must agree, or the zero
  // rule would be judged for another row than the one written.
  CounterRowRules rules{kOneToOne, 5, true, false, false};
  FakeLiveMonitor grid(10);
  FillLiveMonitor(grid, layout, rules, pairs, Port(3, 1), SampleRecord());  // destination, row 3
  FillLiveMonitor(grid, layout, rules, pairs, Port(2, 1), SampleRecord());  // source, row 2
  // Only the transmit columns 6 and 7 become zero. The receive columns of the same row still come
  // from the record.
  EXPECT_EQ(grid.Cell(6, 3), "0");
  EXPECT_EQ(grid.Cell(7, 3), "0");
  EXPECT_EQ(grid.Cell(9, 3), "63000");
  EXPECT_EQ(grid.Cell(6, 2), "1000");
  EXPECT_EQ(grid.Cell(7, 2), "64000");

  // The rules object is changed in place and a new grid is used, so a text left by the first part
  // cannot satisfy the check.
  rules.bidirectional = true;  // both ends send test frames
  FakeLiveMonitor bidirectional(10);
  FillLiveMonitor(bidirectional, layout, rules, pairs, Port(3, 1), SampleRecord());
  EXPECT_EQ(bidirectional.Cell(6, 3), "1000");
}

TEST(LiveMonitorRows, FannedZeroTxOnlyForPortsThatSourceNoPair) {
  // With 6 rows and 2 pairs the source is in row 3 and the second destination in row 6. The source
  // keeps its transmit count although the same rule is on.
  std::vector<PairPorts> fanOut = {{Port(2, 1), Port(3, 1)}, {Port(2, 1), Port(3, 2)}};
  const MonitorLayout layout{kOneToMany, 6, 0};
  const CounterRowRules rules{kOneToMany, 6, true, false, false};
  FakeLiveMonitor grid(10);
  FillLiveMonitor(grid, layout, rules, fanOut, Port(2, 1), SampleRecord());  // source row 3
  FillLiveMonitor(grid, layout, rules, fanOut, Port(3, 2), SampleRecord());  // destination row 6
  EXPECT_EQ(grid.Cell(6, 3), "1000");
  EXPECT_EQ(grid.Cell(6, 6), "0");
}

TEST(LiveMonitorRows, RotateWritesEveryMatchingRowOfTheLastTwoPRows) {
  std::vector<PairPorts> rotate = {{Port(2, 1), Port(2, 2)}, {Port(2, 2), Port(2, 1)}};
  // The grid has 9 rows, so row 8, the layout's row count, is the last data row.
  FakeLiveMonitor grid(9);
  // Rows 5 to 8 are this iteration's (2P = 4); row 4 belongs to the previous one.
  const std::pair<int, std::pair<const char*, const char*>> rows[] = {
      {4, {"(1,2,1)", "64"}},  {5, {"(1,2,1)", "64"}}, {6, {"(1,2,2)", "n/a"}},
      {7, {"(1,2,2)", "64"}},  {8, {"(1,2,1)", "n/a"}},
  };
  for (const auto& [row, texts] : rows) {
    // A row is matched by its texts: column 0 names the port, and "n/a" in column 2 marks a
    // receiving row. Row 4 has the reporter's address on purpose, so only the row limit can keep
    // it out.
    grid.SetText(0, row, texts.first);
    grid.SetText(2, row, texts.second);
  }
  const MonitorLayout layout{kRotate, 8, 0};
  FillLiveMonitor(grid, layout, CounterRowRules{kRotate, 8}, rotate, Port(2, 1), SampleRecord());
  // Sending row 5.
  EXPECT_EQ(grid.Cell(6, 5), "1000");
  EXPECT_EQ(grid.Cell(7, 5), "64000");
  // The zeros of the unused direction differ in their text: columns 8 and 26 hold "0 " with a
  // space at the end, columns 9 and 25 a plain "0". The comparison is exact, so the space matters.
  EXPECT_EQ(grid.Cell(8, 5), "0 ");
  EXPECT_EQ(grid.Cell(9, 5), "0");
  EXPECT_EQ(grid.Cell(26, 5), "0 ");
  EXPECT_EQ(grid.Cell(25, 5), "0");
  // Receiving row 8.
  EXPECT_EQ(grid.Cell(6, 8), "0 ");
  // On a receiving row the transmit columns 6 and 7 are the ones set to zero, again one with a
  // space and one without.
  EXPECT_EQ(grid.Cell(7, 8), "0");
  EXPECT_EQ(grid.Cell(8, 8), "10");
  EXPECT_EQ(grid.Cell(26, 8), "26");
  // Another port's rows and the previous iteration's row are left alone.
  EXPECT_EQ(grid.Cell(6, 6), "");
  EXPECT_EQ(grid.Cell(6, 7), "");
  EXPECT_EQ(grid.Cell(6, 4), "");
}

}  // namespace
}  // namespace qo::view
