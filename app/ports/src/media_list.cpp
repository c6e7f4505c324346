#include "qo/ports/media_list.h"

#include "qo/ports/media_rules.h"

namespace qo::ports {

PortMediaList& PortMediaList::operator=(const PortMediaList& other) {
  if (this == &other) return *this;
  TempMediaList.clear();
  TempMediaList.reserve(other.TempMediaList.size());
  for (const model::CTempMediatype& source : other.TempMediaList) {
    model::CTempMediatype& entry = TempMediaList.emplace_back();
    entry = source;
    entry.changed = source.changed;
    entry.desiredLinkMode = source.desiredLinkMode;
  }
  ShownRowList = other.ShownRowList;
  ShownEntryList = other.ShownEntryList;
  return *this;
}

void PortMediaList::Reload(const std::vector<model::PortInfo_T>& ports) {
  TempMediaList.clear();
  ShownRowList.clear();
  ShownEntryList.clear();
  // Entries are built in place: a copy of an entry belongs to no port and has no desire.
  TempMediaList.reserve(ports.size());
  for (std::size_t i = 0; i < ports.size(); ++i) {
    model::CTempMediatype& entry = TempMediaList.emplace_back();
    AssignFromPort(entry, ports[i]);
    entry.changed = 0;
    entry.portIndex = static_cast<std::int32_t>(i);
    entry.desiredLinkMode = kNoDesiredMedia;
    if (ports[i].SelectedForTest != 0) {
      ShownRowList.push_back(static_cast<int>(i) + 1);
      ShownEntryList.push_back(static_cast<int>(TempMediaList.size()) - 1);
    }
  }
}

int PortMediaList::EntryOfPort(int portIndex) const {
  for (std::size_t j = 0; j < TempMediaList.size(); ++j) {
    if (TempMediaList[j].portIndex == portIndex) return static_cast<int>(j);
  }
  return -1;
}

bool PortMediaList::UpdateDesireMediatype(int entry, const std::vector<model::PortInfo_T>& ports) {
  if (entry < 0 || static_cast<std::size_t>(entry) >= TempMediaList.size()) return false;
  model::CTempMediatype& e = TempMediaList[static_cast<std::size_t>(entry)];
  const std::uint16_t cardType =
      e.portIndex >= 0 && static_cast<std::size_t>(e.portIndex) < ports.size()
          ? ports[static_cast<std::size_t>(e.portIndex)].Cardtype
          : 0;
  const auto words = MediaCodeFor(e, cardType);
  if (!words || !IsValidMediaCode(static_cast<std::uint8_t>(words->media))) return false;
  e.desiredLinkMode = static_cast<std::uint8_t>(words->media);
  return true;
}

void PortMediaList::CheckDesiredMediaReached(int portIndex, std::uint8_t code,
                                             std::vector<model::PortInfo_T>& ports) const {
  if (portIndex < 0 || static_cast<std::size_t>(portIndex) >= ports.size()) return;
  const int entry = EntryOfPort(portIndex);
  if (entry < 0) return;
  if (TempMediaList[static_cast<std::size_t>(entry)].desiredLinkMode == code) {
    ports[static_cast<std::size_t>(portIndex)].MediaReached = 1;
  }
}

}  // namespace qo::ports
