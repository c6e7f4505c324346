/*
 * Checks how the snapshot hands out text and how progress reaches the status display. The grid and
 * row tests read at and past the edges, where an empty string is the answer instead of a failure.
 * The progress test records each status call in one list, so the order of line edits and bar moves
 * is compared as well as their content.
 */
#include "reports/report_snapshot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qo::reports {
namespace {

TEST(GridTextsTest, HeadingsAndBodyAreAddressedFromMinusOneAndOutsideReadsEmpty) {
  GridTexts grid(3, 2);
  grid.Set(-1, -1, "corner");
  grid.Set(0, -1, "Port No.");
  grid.Set(-1, 1, "side");
  grid.Set(2, 1, "last");
  grid.Set(3, 0, "ignored");
  EXPECT_EQ(grid.At(-1, -1), "corner");
  EXPECT_EQ(grid.At(0, -1), "Port No.");
  EXPECT_EQ(grid.At(-1, 1), "side");
  EXPECT_EQ(grid.At(2, 1), "last");
  EXPECT_EQ(grid.At(3, 0), "");
  EXPECT_EQ(grid.At(0, 2), "");   // a row past the grid reads as empty
  EXPECT_EQ(grid.At(-2, 0), "");
  EXPECT_EQ(GridTexts().At(0, 0), "");
}

TEST(ReportSnapshotTest, RowTextStopsAtTheEntryCount) {
  ReportSnapshot s;
  s.throughputRows.resize(2);
  s.throughputRows[0].frmsize = 64;
  s.throughputRows[1].frmsize = 128;
  // Two rows exist but only one counts, so row 1 reads empty although its frame size is 128.
  s.benchmarks[0].entryCount = 1;
  EXPECT_EQ(s.RowText(0, 0, 2), "64");
  EXPECT_EQ(s.RowText(0, 1, 2), "");
  EXPECT_EQ(s.RowText(5, 0, 2), "");
}

struct RecordingStatus final : ReportStatus {
  std::vector<std::string> calls;
  void AddString(const std::string& text) override { calls.push_back("add " + text); }
  void EditLastString(const std::string& text) override { calls.push_back("edit " + text); }
  void SetProgressPos(int percent) override { calls.push_back("pos " + std::to_string(percent)); }
};

TEST(ReportProgressTest, ShowsEveryPercentOnceAndTheDoneLineAt100) {
  RecordingStatus status;
  std::vector<double> pauses;
  ReportProgress progress(status, "saving XLS file ...", "saving XLS file completed!",
                          [&](double ms) { pauses.push_back(ms); });
  progress.Set(0);
  progress.Set(3);
  EXPECT_EQ(status.calls, (std::vector<std::string>{"add saving XLS file ... 0%", "edit saving XLS file ... 0%", "pos 0",
                                                    "edit saving XLS file ... 1%", "pos 1", "edit saving XLS file ... 2%",
                                                    "pos 2", "edit saving XLS file ... 3%", "pos 3"}));
  // One pause for each percent shown, 0 to 3.
  EXPECT_EQ(pauses.size(), 4u);
  status.calls.clear();
  progress.Set(100);
  // Going from 3 to 100 takes 97 steps of one edit and one bar move each, and the done line adds
  // one call: 195.
  EXPECT_EQ(status.calls.size(), 2u * 97 + 1);
  EXPECT_EQ(status.calls.back(), "edit saving XLS file completed!");
  EXPECT_EQ(progress.Last(), 100);
}

}  // namespace
}  // namespace qo::reports
