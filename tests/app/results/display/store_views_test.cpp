/*
 * Follows one ResultStore from allocation to release and checks what ChartSnapshot reads from it
 * at each stage. The steps build on each other: throughput exists before latency does, samples are
 * added and removed, then everything is freed.
 */
#include "results/display/store_views.h"

#include <gtest/gtest.h>

namespace qo::results {
namespace {

TEST(ChartSnapshot, CopiesTheBenchmarksValues) {
  ResultStore store;
  BenchmarkValues values;
  // 64 to 1464 in steps of 100 makes 15 sizes, and the stop size 1518 is added as the 16th, so
  // index 15 is the last entry.
  values.config.FrameSize_Start = 64;
  values.config.FrameSize_Step = 100;
  values.config.FrameSize_Stop = 1518;
  store.AllocThroughputResults(values, 2);
  double* rate = At(store.dataThroughput, 15, 1);
  double* expected = At(store.dataExpect_tt, 15, 1);
  ASSERT_NE(rate, nullptr);
  ASSERT_NE(expected, nullptr);
  *rate = *expected = 81274;
  const ChartStoreView view = ChartSnapshot(store, 0);
  ASSERT_TRUE(view.allocated);
  EXPECT_EQ(view.shownEntryCount, 16);
  EXPECT_EQ(view.labels.back(), "1518");
  EXPECT_DOUBLE_EQ(view.values[15][1].bar, 81274);
  EXPECT_FALSE(ChartSnapshot(store, 1).allocated);

  BenchmarkValues latency;
  latency.benchmark = 1;
  latency.config.FrameSize_Start = latency.config.FrameSize_Stop = 64;
  latency.config.Rate_Init = latency.config.Rate_Max = 100;
  store.AllocLatencyResults(latency, 1);
  model::CDoubleList* samples = At(store.dataLatencyCT, 0, 0);
  ASSERT_NE(samples, nullptr);
  for (double v : {9.56, 10.06, 10.56}) samples->AddTail(v);
  const ChartStoreView lt = ChartSnapshot(store, 1);
  EXPECT_DOUBLE_EQ(lt.values[0][0].ctMax, 10.56);
  EXPECT_NEAR(lt.values[0][0].ctAvg, 10.06, 1e-12);
  EXPECT_TRUE(lt.values[0][0].latencySampled);
  // The sample list itself decides latencySampled, so a new snapshot after emptying it reports no
  // samples, though the benchmark stays allocated.
  samples->RemoveAll();
  EXPECT_FALSE(ChartSnapshot(store, 1).values[0][0].latencySampled);

  int chartPair = 0;
  store.FreeAllDataMemSpace(chartPair);
  const ChartStoreView freed = ChartSnapshot(store, 0);
  EXPECT_FALSE(freed.allocated);
  ChartRequest request;
  EXPECT_TRUE(DescribeResultChart(request, freed).xLabels.empty());
}

}  // namespace
}  // namespace qo::results
