#pragma once
// The media grid's entries: one wanted medium per port, the rows shown and their entries,
// and the media-reached tracking. The caller holds the data lock around each call.
#include <cstdint>
#include <vector>

#include "qo/model/linked_list.h"
#include "qo/model/port_info.h"
#include "qo/model/temp_mediatype.h"

namespace qo::ports {

class PortMediaList {
 public:
  PortMediaList() = default;
  // Copies every field of every entry (a queued copy keeps neither the mark nor the desire).
  PortMediaList(const PortMediaList& other) { *this = other; }
  PortMediaList& operator=(const PortMediaList& other);

  // Fresh entries from the port records; the desired media of each holds no code.
  void Reload(const std::vector<model::PortInfo_T>& ports);
  // The entry of the port (its list index), or -1.
  int EntryOfPort(int portIndex) const;
  // The entry at a list index; null outside the list.
  model::CTempMediatype* Entry(int entry) { return TempMediaList.GetNode(entry); }
  const model::CTempMediatype* Entry(int entry) const { return TempMediaList.GetNode(entry); }
  // Records the entry's media code as desired; false for a bad index or settings without code.
  bool UpdateDesireMediatype(int entry, const std::vector<model::PortInfo_T>& ports);
  // A link report of `code` on the port: sets MediaReached when it is the desired media.
  void CheckDesiredMediaReached(int portIndex, std::uint8_t code, std::vector<model::PortInfo_T>& ports) const;

  model::CLinkedList<model::CTempMediatype> TempMediaList;
  model::CLinkedList<long> ShownRowList;   // grid rows of the ports selected for the test
  model::CLinkedList<int> ShownEntryList;  // their entries
};

}  // namespace qo::ports
