/*
 * Checks how a report's settings and port pairs become a grid of headings and result blocks. The
 * layout function writes to a sink, which here records shape, texts, joins and expand groups, and
 * it returns one entry for each frame size or load to be filled in. Tests compare cells at row
 * numbers worked out from the header height, the block height and the number of flows.
 */
#include "results/display/report_layout.h"

#include <gtest/gtest.h>

#include <map>

namespace qo::results {
namespace {

class SinkGrid final : public ReportGridSink {
 public:
  // Must come before any text, because Text checks its row and column against this shape.
  void SetShape(const std::vector<int>& w, int r) override {
    widths = w;
    rows = r;
  }
  void Text(int column, int row, const std::string& text) override {
    EXPECT_GE(row, 0);
    EXPECT_LT(row, rows) << text;
    EXPECT_LT(column, static_cast<int>(widths.size()));
    cells[{column, row}] = text;
  }
  void Align(int column, int row, int align) override { aligns[{column, row}] = align; }
  void Join(int c0, int r0, int c1, int r1) override { joins.push_back({c0, r0, c1, r1}); }
  void Expand(int column, int row, int count) override { expands[{column, row}] = count; }
  void PostRedraw() override { ++redraws; }
  // A cell that was never written reads as an empty string, just like one written empty.
  std::string At(int column, int row) const {
    const auto it = cells.find({column, row});
    return it != cells.end() ? it->second : std::string();
  }

  std::vector<int> widths;
  int rows = 0;
  std::map<std::pair<int, int>, std::string> cells;
  std::map<std::pair<int, int>, int> aligns;
  std::map<std::pair<int, int>, int> expands;
  std::vector<std::array<int, 4>> joins;
  int redraws = 0;
};

LayoutInput RangeThroughput(int pairs) {
  LayoutInput input;
  input.benchmark = 0;
  input.config.FrameSize_Start = 64;
  input.config.FrameSize_Step = 100;
  input.config.FrameSize_Stop = 1518;
  for (int p = 0; p < pairs; ++p) input.pairs.push_back({{1, 2, 1 + p}, {1, 3, 1 + p}});
  return input;
}

TEST(ReportLayout, ThroughputRangeBlocks) {
  SinkGrid grid;
  const LayoutInput input = RangeThroughput(2);
  const std::vector<LayoutEntry> entries = LayOutReportGrid(input, grid);
  // Sizes 64 to 1464 in steps of 100 make 15, and the stop size 1518 is added as the sixteenth. At
  // seven to a block this needs three blocks, the last with two entries: 12 + 3 * 18 = 66 rows.
  ASSERT_EQ(entries.size(), 16u);
  EXPECT_EQ(grid.rows, 66);
  EXPECT_EQ(grid.widths, std::vector<int>(8, 150));
  // Block height for two flows: four rows for each flow and ten fixed ones. Block b starts at row
  // 12 + b * height.
  const int height = 4 * 2 + 10;
  EXPECT_EQ(grid.At(1, 12 + 1), "64");
  EXPECT_EQ(grid.At(7, 12 + 1), "664");
  EXPECT_EQ(grid.At(1, 12 + height + 1), "764");
  EXPECT_EQ(grid.At(1, 12 + 2 * height + 1), "1464");
  EXPECT_EQ(grid.At(2, 12 + 2 * height + 1), "1518");
  EXPECT_EQ(grid.At(3, 12 + 2 * height + 1), "");
  EXPECT_EQ(grid.At(1, 12 + 2), "1.00");
  EXPECT_EQ(grid.At(1, 12 + 3), "0");
  EXPECT_EQ(grid.At(0, 0), "QoApps-2544-Kd  Throughput Test Result   - One to One");
  EXPECT_EQ(grid.At(4, 8), "50.00/100.00/10.00");
  EXPECT_EQ(grid.At(4, 5), "2");
  // Sub-table titles with their expand groups; the Mbps group holds the total.
  EXPECT_EQ(grid.expands.at({0, 12 + 4}), 2);
  // Two flow rows plus the total row make three.
  EXPECT_EQ(grid.expands.at({0, 12 + 7 + 3 * 2}), 3);
  EXPECT_EQ(grid.At(0, 12 + 8 + 4 * 2), "Total Rate(Mbps)");
  EXPECT_EQ(grid.At(0, 12 + 5), "(1,2,1)->(1,3,1)");
  EXPECT_EQ(grid.redraws, 1);
}

TEST(ReportLayout, BidirectionalFlowsSwapTheTriples) {
  SinkGrid grid;
  LayoutInput input = RangeThroughput(1);
  input.config.Select_Bidirect = 1;
  LayOutReportGrid(input, grid);
  EXPECT_EQ(grid.At(0, 12 + 5), "(1,2,1)->(1,3,1)");
  EXPECT_EQ(grid.At(0, 12 + 6), "(1,3,1)->(1,2,1)");
  // One pair in both directions counts as two flows, the same figure as two pairs in one
  // direction.
  EXPECT_EQ(grid.At(4, 5), "2");
}

TEST(ReportLayout, CustomShortLongSize) {
  SinkGrid throughput;
  LayoutInput input = RangeThroughput(1);
  input.config.Select_Custom = 1;
  // Frame size 0 stands for the short-long mix. The last two numbers of an entry show up in the
  // second and third rows of its result column, as "0.50" and "3".
  input.customThroughput = {{0, 100, 10, 100, 0.5, 3}, {1518, 90, 10, 100, 1, 0}};
  LayOutReportGrid(input, throughput);
  EXPECT_EQ(throughput.At(0, 10), "S.L.");
  EXPECT_EQ(throughput.At(0, 11), "1,518");
  // The custom table adds one row for each entry, so the blocks start at 13 + 2 = 15 instead of
  // 12.
  const int h = 13 + 2;
  EXPECT_EQ(throughput.At(0, h - 1), "Summary");
  EXPECT_EQ(throughput.At(1, h + 1), "0");
  EXPECT_EQ(throughput.At(1, h + 2), "0.50");
  EXPECT_EQ(throughput.At(1, h + 3), "3");
  EXPECT_EQ(throughput.rows, 2 + (4 + 10) + 13);

  SinkGrid latency;
  input.benchmark = 1;
  // Loads run from 10 to 20 in steps of 10, so a single line yields two entries.
  input.customLoad = {{0, 10, 10, 20}};
  const std::vector<LayoutEntry> entries = LayOutReportGrid(input, latency);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(latency.At(0, 10), "Short Long");
  EXPECT_EQ(latency.At(2, 9), "Step Rate (%)");
  EXPECT_EQ(latency.At(1, 14 + 1), "Short Long");
  EXPECT_EQ(latency.At(2, 14 + 2), "20.00%");
  EXPECT_EQ(latency.At(0, 14 + 3), "Cut through (\xCE\xBCs)");
  EXPECT_EQ(latency.expands.at({0, 14 + 3}), 2);
}

TEST(ReportLayout, SevenEntriesPerBlock) {
  // Stop 124 gives seven sizes and fits one block; stop 134 gives an eighth, which opens a second.
  // Equal initial and maximum rates keep it to one load for each size.
  for (const auto& [stop, blocks] : {std::pair{64 + 6 * 10, 1}, std::pair{64 + 7 * 10, 2}}) {
    SinkGrid grid;
    LayoutInput input;
    input.benchmark = 2;
    input.config.FrameSize_Start = 64;
    input.config.FrameSize_Step = 10;
    input.config.FrameSize_Stop = static_cast<std::uint16_t>(stop);
    input.config.Rate_Init = input.config.Rate_Max = 100;
    input.pairs.push_back({{1, 2, 1}, {1, 3, 1}});
    LayOutReportGrid(input, grid);
    EXPECT_EQ(grid.rows, 12 + blocks * (1 + 4)) << stop;
    EXPECT_EQ(grid.widths[0], 140);
    EXPECT_EQ(grid.widths[1], 80);
  }
}

TEST(ReportLayout, LoadWalkNeverPassesTheCount) {
  LayoutInput input;
  input.benchmark = 1;
  input.config.FrameSize_Start = 64;
  input.config.FrameSize_Stop = 128;
  input.config.FrameSize_Step = 64;
  input.config.Rate_Init = 10;
  input.config.Rate_Min = 10;
  input.config.Rate_Max = 95;
  const std::vector<LayoutEntry> entries = ReportEntries(input);
  // Rate_Min is the step here: 10, 20 and so on to 90, then the maximum 95, make ten loads for
  // each of two sizes. Loads vary fastest, so entry 10 is the first of size 128.
  ASSERT_EQ(entries.size(), 20u);
  EXPECT_DOUBLE_EQ(entries[9].load, 95);
  EXPECT_EQ(entries[10].frameSize, 128);

  input.config.Rate_Init = 10;
  // 0.1 has no exact binary form, so repeated adding drifts. The walk must still yield exactly as
  // many entries as were counted beforehand.
  input.config.Rate_Min = 0.1;
  input.config.Rate_Max = 100;
  EXPECT_EQ(ReportEntries(input).size(), static_cast<std::size_t>(ReportEntryCount(input)));
}

}  // namespace
}  // namespace qo::results
