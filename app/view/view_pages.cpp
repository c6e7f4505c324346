#include "view/view_pages.h"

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

const std::array<std::string, 6>& DescriptionCaptions() {
  static const std::array<std::string, 6> captions = {
      "QoApps-2544-Kd",        "Throughput Definition :",   "Latency Definition :",
      "Packet Loss Rate Definition :", "Back-to-back Definition :", "",
  };
  return captions;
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
  if (!ShowPage(kTestConfigPage)) return false;
  ShowTestDescription(selectedBenchmarkTab);
  return true;
}

void ViewNavigation::ShowTestDescription(int index, bool forceRefresh) {
  if (!forceRefresh && index == lastDescriptionIndex_) return;
  lastDescriptionIndex_ = index;
  const DescriptionContent content = DescriptionFor(index);
  description_.ShowDescription(content.textStringId, content.bitmapId,
                               DescriptionCaptions()[static_cast<std::size_t>(content.captionIndex)]);
}

}  // namespace qo::view
