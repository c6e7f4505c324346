/*
 * Handles a click on a benchmark's box: it settles the fate of unsaved results first, then updates
 * the shared mask, and last brings the description, tab and page into line.
 */
#include "view/benchmark_selection.h"

namespace qo::view {
namespace {

constexpr const char* kConfigurationTexts[kBenchmarkCount] = {
    "throughput Configuration",
    "latency Configuration",
    "packet loss Configuration",
    "Back-to-back Configuration",
};
constexpr int kMainPane = 0;

}  // namespace

const char* BenchmarkConfigurationText(int benchmark) {
  return benchmark >= 0 && benchmark < kBenchmarkCount ? kConfigurationTexts[benchmark] : "";
}

bool OnSelectBenchmarkItem(int itemData, bool ticked, SharedTestData& data, ViewNavigation& navigation,
                           BenchmarkSelectionUi& ui, ViewLog& log) {
  // Item 7 becomes benchmark 2, whose mask bit is 4.
  const int benchmark = itemData - kFirstBenchmarkItem;
  if (benchmark < 0 || benchmark >= kBenchmarkCount) return false;
  if (data.ResultsUnsaved != 0) {
    // A saved report skips the question, but the pages are still locked and the flag cleared.
    if (data.ReportSaved == 0 && !ui.ConfirmDiscardResults()) {
      ui.SetItemTicked(itemData, !ticked);
      return false;
    }
    ui.LockResultPages();
    data.ResultsUnsaved = 0;
  }
  ui.SelectItem(itemData);
  int mask;
  {
    auto lock = data.Lock();
    if (ticked) {
      data.BenchmarkMask |= 1 << benchmark;
    } else {
      data.BenchmarkMask &= ~(1 << benchmark);
    }
    // Copied under the lock, so the log line below shows the mask this click produced.
    mask = data.BenchmarkMask;
  }
  if (ticked) data.SetStatusText(kConfigurationTexts[benchmark], kMainPane);
  LogPrintf(log, "(View_treeview) testItem = %d\n", mask);
  navigation.ShowTestDescription(benchmark);
  // Selecting a tab also runs its change handling, so a tab already shown is left alone.
  if (ui.ShownBenchmarkTab() != benchmark) ui.SelectBenchmarkTab(benchmark);
  if (navigation.CurrentPage() != kTestConfigPage) ui.ShowTestConfigPage();
  return true;
}

}  // namespace qo::view
