#pragma once
// A benchmark's check box in the navigation tree was clicked (WM_SELECT_TEST_PAGE): the
// selected benchmarks, the description and the test configuration page follow it, unless
// the user keeps unsaved results.
#include "qo/model/benchmark_config.h"
#include "state/shared_test_data.h"
#include "state/view_log.h"
#include "view/view_pages.h"

namespace qo::view {

inline constexpr int kFirstBenchmarkItem = 5;  // navigation item data 5 to 8
using model::kBenchmarkCount;

// The windows the selection touches.
class BenchmarkSelectionUi {
 public:
  virtual ~BenchmarkSelectionUi() = default;
  // Message 3107 (unsaved results will be lost); true for Yes.
  virtual bool ConfirmDiscardResults() = 0;
  // The report's sheet locks its four result pages.
  virtual void LockResultPages() = 0;
  virtual void SelectItem(int itemData) = 0;
  // Puts the item's box back: ticked or not.
  virtual void SetItemTicked(int itemData, bool ticked) = 0;
  virtual int ShownBenchmarkTab() const = 0;
  // Selects the test configuration page's tab and runs its tab-change handling.
  virtual void SelectBenchmarkTab(int benchmark) = 0;
  // Command 32777: shows the test configuration page.
  virtual void ShowTestConfigPage() = 0;
};

// The status text of ticking a benchmark (0 to 3).
const char* BenchmarkConfigurationText(int benchmark);

// `itemData` 5 to 8; `ticked` the box's state after the click. Returns whether the click
// was taken (false: refused, the box is put back and nothing else changes).
bool OnSelectBenchmarkItem(int itemData, bool ticked, SharedTestData& data, ViewNavigation& navigation,
                           BenchmarkSelectionUi& ui, ViewLog& log);

}  // namespace qo::view
