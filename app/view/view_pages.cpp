/*
 * Switches the visible page and fills the description pane. A benchmark index selects a fixed
 * record of a text, a bitmap and a caption position, and the caption itself is looked up only when
 * the description is shown. The captions are one table shared by the whole process, so a renamed
 * caption reaches the pane at the next display, not at once.
 */
#include "view/view_pages.h"

#include <utility>

namespace qo::view {
namespace {

constexpr DescriptionContent kGeneralDescription = {3001, 202, 0};
constexpr DescriptionContent kBenchmarkDescriptions[] = {
    {2900, 202, 1},  // throughput
    {2901, 201, 2},  // latency
    {2902, 203, 3},  // packet loss rate
    {2903, 200, 4},  // back-to-back
};

}  // namespace

DescriptionContent DescriptionFor(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kBenchmarkDescriptions))) return kGeneralDescription;
  return kBenchmarkDescriptions[index];
}

namespace {

std::array<std::string, 6>& Captions() {
  static std::array<std::string, 6> captions = {
      "QoApps-2544-Kd",        "Throughput Definition :",   "Latency Definition :",
      "Packet Loss Rate Definition :", "Back-to-back Definition :", "",
  };
  return captions;
}

}  // namespace

const std::array<std::string, 6>& DescriptionCaptions() { return Captions(); }

void SetBenchmarkCaption(int benchmark, std::string caption) {
  if (benchmark < 0 || benchmark >= 4) return;
  // Entry 0 is the general caption, so benchmark 0 writes entry 1 and benchmark 3 writes entry 4.
  Captions()[static_cast<std::size_t>(benchmark) + 1] = std::move(caption);
}

bool ViewNavigation::ShowPage(int page) {
  if (page < 0 || page >= kPageCount || page == currentPage_) return false;
  currentPage_ = page;
  pages_.PlacePage(page, pageRect_);
  pages_.SetPageVisible(page, true);
  for (int other = 0; other < kPageCount; ++other) {
    if (other != page) pages_.SetPageVisible(other, false);
  }
  return true;
}

bool ViewNavigation::OnTestConfigPage(int selectedBenchmarkTab) {
  // When the page is already showing, the description is left alone, even for a different tab.
  if (!ShowPage(kTestConfigPage)) return false;
  ShowTestDescription(selectedBenchmarkTab);
  return true;
}

void ViewNavigation::ShowTestDescription(int index, bool forceRefresh) {
  // The last index starts at -1, so a first request for -1 shows nothing unless it is forced.
  if (!forceRefresh && index == lastDescriptionIndex_) return;
  lastDescriptionIndex_ = index;
  const DescriptionContent content = DescriptionFor(index);
  description_.ShowDescription(content.textStringId, content.bitmapId,
                               DescriptionCaptions()[static_cast<std::size_t>(content.captionIndex)]);
}

}  // namespace qo::view
