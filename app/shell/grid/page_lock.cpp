/*
 * Redirects a change to a locked page to the page SelectionChanging stored, so that call comes
 * first.
 */
#include "grid/page_lock.h"

namespace qo::shell {

void PageLock::EnablePage(int page, bool enable) {
  if (enable)
    locked_.erase(page);
  else
    locked_.insert(page);
}

int PageLock::SelectionChanged(int selectedPage) const {
  return IsLocked(selectedPage) ? remembered_ : selectedPage;
}

}  // namespace qo::shell
