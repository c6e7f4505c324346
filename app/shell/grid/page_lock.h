#pragma once
// Locked pages of a tab sheet: a change to a locked page springs back to the page that
// was active when the change began.
#include <set>

namespace qo::shell {

class PageLock {
 public:
  // enable false locks the page, true unlocks it.
  void EnablePage(int page, bool enable);
  bool IsLocked(int page) const { return locked_.count(page) > 0; }

  void SelectionChanging(int activePage) { remembered_ = activePage; }
  // The page that counts as selected after the change.
  int SelectionChanged(int selectedPage) const;
  int Remembered() const { return remembered_; }

 private:
  std::set<int> locked_;
  int remembered_ = 0;
};

}  // namespace qo::shell
