#pragma once
// The view's page area and description pane: which page is shown and which description.
#include <array>
#include <string>

namespace qo::view {

enum ViewPage : int {
  kNoPage = -1,
  kWelcomePage = 0,
  kSystemInfoPage = 1,
  kPortConfigPage = 2,
  kTestConfigPage = 3,
  kReportPage = 4,
};
inline constexpr int kPageCount = 5;

struct PageRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The five page windows.
class PageHost {
 public:
  virtual ~PageHost() = default;
  // Moves the page to (left, top) with the rectangle's width and height, repainted.
  virtual void PlacePage(int page, const PageRect& rect) = 0;
  virtual void SetPageVisible(int page, bool visible) = 0;
};

struct DescriptionContent {
  int textStringId;
  int bitmapId;
  int captionIndex;  // into DescriptionCaptions
};

// The description of index -1 (the general text) or 0 to 3 (a benchmark).
DescriptionContent DescriptionFor(int index);

// The six captions of the description pane.
const std::array<std::string, 6>& DescriptionCaptions();
// A language switch renames the captions of the benchmarks (0 to 3).
void SetBenchmarkCaption(int benchmark, std::string caption);

class DescriptionPane {
 public:
  virtual ~DescriptionPane() = default;
  virtual void ShowDescription(int textStringId, int bitmapId, const std::string& caption) = 0;
};

class ViewNavigation {
 public:
  ViewNavigation(PageHost& pages, DescriptionPane& description) : pages_(pages), description_(description) {}

  int CurrentPage() const { return currentPage_; }
  int LastDescriptionIndex() const { return lastDescriptionIndex_; }
  void SetPageRect(const PageRect& rect) { pageRect_ = rect; }
  const PageRect& GetPageRect() const { return pageRect_; }

  // Shows one page and hides the four others; nothing happens when it is already shown.
  // Returns whether the page changed.
  bool ShowPage(int page);
  // Command 32777: the test configuration page, then the description of its selected tab.
  bool OnTestConfigPage(int selectedBenchmarkTab);
  // `forceRefresh`: a language is being applied, so the same description is loaded again.
  void ShowTestDescription(int index, bool forceRefresh = false);

 private:
  PageHost& pages_;
  DescriptionPane& description_;
  int currentPage_ = kNoPage;
  int lastDescriptionIndex_ = -1;
  PageRect pageRect_;
};

}  // namespace qo::view
