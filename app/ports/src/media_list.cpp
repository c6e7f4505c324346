/*
 * Keeps one media entry per port, together with the media code each port should reach and the rows
 * on display. Reload rebuilds the three lists from the port table, UpdateDesireMediatype sets an
 * entry's target code, and CheckDesiredMediaReached compares a code with it. ShownEntryList holds
 * positions in TempMediaList, so the lists must be rebuilt or copied together.
 */
#include "qo/ports/media_list.h"

#include "qo/ports/media_rules.h"

namespace qo::ports {

PortMediaList& PortMediaList::operator=(const PortMediaList& other) {
  if (this == &other) return *this;
  TempMediaList = other.TempMediaList;
  // Queuing an entry marks it by its media and drops its desire; the copy keeps both.
  const int count = TempMediaList.Count();
  for (int j = 0; j < count; ++j) {
    model::CTempMediatype* entry = Entry(j);
    const model::CTempMediatype* from = other.Entry(j);
    if (entry == nullptr || from == nullptr) break;
    entry->changed = from->changed;
    entry->desiredLinkMode = from->desiredLinkMode;
  }
  ShownRowList = other.ShownRowList;
  ShownEntryList = other.ShownEntryList;
  return *this;
}

void PortMediaList::Reload(const std::vector<model::PortInfo_T>& ports) {
  TempMediaList.RemoveAll();
  ShownRowList.RemoveAll();
  ShownEntryList.RemoveAll();
  for (std::size_t i = 0; i < ports.size(); ++i) {
    model::CTempMediatype wanted;
    AssignFromPort(wanted, ports[i]);
    wanted.portIndex = static_cast<std::int32_t>(i);
    TempMediaList.AddTail(wanted);
    const int last = TempMediaList.Count() - 1;
    // Cleared on the stored entry after AddTail, because queuing marks the entry again.
    if (model::CTempMediatype* entry = Entry(last)) {
      entry->changed = 0;
      entry->desiredLinkMode = kNoDesiredMedia;
    }
    if (ports[i].SelectedForTest != 0) {
      // Rows count from 1 and entries from 0: if only the second port is selected, the lists hold
      // 2 and 1.
      ShownRowList.AddTail(static_cast<long>(i) + 1);
      ShownEntryList.AddTail(last);
    }
  }
}

int PortMediaList::EntryOfPort(int portIndex) const {
  const int count = TempMediaList.Count();
  for (int j = 0; j < count; ++j) {
    const model::CTempMediatype* entry = Entry(j);
    if (entry != nullptr && entry->portIndex == portIndex) return j;
  }
  return -1;
}

// On false the earlier target code stays. A port index outside the table is treated as card type
// 0.
bool PortMediaList::UpdateDesireMediatype(int entry, const std::vector<model::PortInfo_T>& ports) {
  model::CTempMediatype* e = Entry(entry);
  if (e == nullptr) return false;
  const std::uint16_t cardType =
      e->portIndex >= 0 && static_cast<std::size_t>(e->portIndex) < ports.size()
          ? ports[static_cast<std::size_t>(e->portIndex)].Cardtype
          : 0;
  const auto words = MediaCodeFor(*e, cardType);
  if (!words || !IsValidMediaCode(static_cast<std::uint8_t>(words->media))) return false;
  e->desiredLinkMode = static_cast<std::uint8_t>(words->media);
  return true;
}

// Only sets MediaReached; a code that differs leaves an earlier 1 in place.
void PortMediaList::CheckDesiredMediaReached(int portIndex, std::uint8_t code,
                                             std::vector<model::PortInfo_T>& ports) const {
  if (portIndex < 0 || static_cast<std::size_t>(portIndex) >= ports.size()) return;
  const model::CTempMediatype* entry = Entry(EntryOfPort(portIndex));
  if (entry != nullptr && entry->desiredLinkMode == code) {
    ports[static_cast<std::size_t>(portIndex)].MediaReached = 1;
  }
}

}  // namespace qo::ports
