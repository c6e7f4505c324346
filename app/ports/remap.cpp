/*
 * Places a file's ports on free chassis ports and then rewrites the loaded configuration to match.
 * RemapSession pairs each waiting file port with a candidate and marks the chassis port taken
 * through RemapTarget, which IsFree reads before the next placement. Undoing a result clears its
 * mark again, so results and marks must change together on the same Port_Info. ApplyRemap then
 * uses configList as the table from old to new addresses, which is why that list's own addresses
 * change last.
 */
#include "ports/remap.h"

#include <algorithm>
#include <cstdio>

#include "qo/model/port_helpers.h"

namespace qo::ports {

namespace {

PortAddressKey KeyOf(const PortMap_T& m) { return {m.chassis, m.slot, m.port}; }

bool SameAddress(const PortMap_T& m, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  return m.chassis == chassis && m.slot == slot && m.port == port;
}

model::PortInfo_T* ChassisPort(std::vector<model::PortInfo_T>& portInfo, const PortAddressKey& a) {
  const auto index = model::FindPortIndex(portInfo, a.chassis, a.slot, a.port);
  return index ? &portInfo[*index] : nullptr;
}

const model::PortInfo_T* ChassisPort(const std::vector<model::PortInfo_T>& portInfo, const PortAddressKey& a) {
  return model::FindPort(portInfo, a.chassis, a.slot, a.port);
}

// An address the chassis does not have counts as not free, so a candidate missing from Port_Info
// is never placed.
bool IsFree(const model::PortInfo_T* p) { return p != nullptr && p->RemapTarget == 0 && p->PortLocked == 0; }

void SetMark(std::vector<model::PortInfo_T>& portInfo, const PortAddressKey& a, std::uint8_t mark) {
  if (model::PortInfo_T* p = ChassisPort(portInfo, a)) p->RemapTarget = mark;
}

// The first placed configuration entry with this address.
const PortMap_T* PlacedEntry(const std::vector<PortMap_T>& configList, std::uint16_t chassis, std::uint8_t slot,
                             std::uint8_t port) {
  // The match is on the entry's old address, so lookups by file address work only until the last
  // loop of ApplyRemap overwrites it.
  for (const PortMap_T& m : configList) {
    if (m.remapped == 1 && SameAddress(m, chassis, slot, port)) return &m;
  }
  return nullptr;
}

template <typename Chassis, typename Slot, typename Port>
void MoveEnd(const std::vector<PortMap_T>& configList, Chassis& chassis, Slot& slot, Port& port) {
  // The entry is found before any part is written; a half-changed address could match a different
  // entry or none. The casts fit the new address to the field types of the pair.
  if (const PortMap_T* m = PlacedEntry(configList, chassis, slot, port)) {
    chassis = static_cast<Chassis>(m->newChassis);
    slot = static_cast<Slot>(m->newSlot);
    port = static_cast<Port>(m->newPort);
  }
}

}  // namespace

std::string PortText(const PortAddressKey& a) {
  char text[48];
  std::snprintf(text, sizeof text, "(%d,%d,%d)", a.chassis, a.slot, a.port);
  return text;
}

std::string ResultText(const RemapResult& r) { return PortText(KeyOf(r.filePort)) + "->" + PortText(r.newPlace); }

RemapSession::RemapSession(const LoadedConfig& loaded, std::vector<PortMap_T> candidates)
    : candidates_(std::move(candidates)) {
  for (const PortMap_T& m : loaded.remapList) {
    // Complete() compares list sizes, so a repeated address would count as a second port to place.
    // The first entry of an address wins.
    const bool listed =
        std::any_of(toPlace_.begin(), toPlace_.end(), [&](const PortMap_T& t) { return KeyOf(t) == KeyOf(m); });
    if (!listed) toPlace_.push_back(m);
  }
}

std::vector<PortMap_T> RemapSession::Unplaced() const {
  std::vector<PortMap_T> unplaced;
  for (const PortMap_T& m : toPlace_) {
    const bool placed = std::any_of(results_.begin(), results_.end(),
                                    [&](const RemapResult& r) { return KeyOf(r.filePort) == KeyOf(m); });
    if (!placed) unplaced.push_back(m);
  }
  return unplaced;
}

void RemapSession::ClearResults(std::vector<model::PortInfo_T>& portInfo) {
  // The marks go first, because the results hold the only record here of which chassis ports to
  // free.
  for (const RemapResult& r : results_) SetMark(portInfo, r.newPlace, 0);
  results_.clear();
}

void RemapSession::AutoRemap(std::vector<model::PortInfo_T>& portInfo) {
  // Unplaced() returns a copy, so results_ can grow inside the loop. With two file ports of card
  // type 66 and free candidates A and B of that type, the first takes and marks A; the second
  // finds A marked and takes B. A file port with no match stays unplaced and Complete() stays
  // false.
  for (const PortMap_T& file : Unplaced()) {
    for (const PortMap_T& c : candidates_) {
      if (c.cardType != file.cardType || !IsFree(ChassisPort(portInfo, KeyOf(c)))) continue;
      results_.push_back({file, KeyOf(c)});
      SetMark(portInfo, KeyOf(c), 1);
      break;
    }
  }
}

std::vector<PortMap_T> RemapSession::FreeCandidatesFor(const PortMap_T& filePort,
                                                       const std::vector<model::PortInfo_T>& portInfo) const {
  std::vector<PortMap_T> offered;
  for (const PortMap_T& c : candidates_) {
    if (c.cardType == filePort.cardType && IsFree(ChassisPort(portInfo, KeyOf(c)))) offered.push_back(c);
  }
  return offered;
}

bool RemapSession::Map(const PortMap_T& filePort, const PortMap_T& candidate,
                       std::vector<model::PortInfo_T>& portInfo) {
  const std::vector<PortMap_T> unplaced = Unplaced();
  const bool waiting = std::any_of(unplaced.begin(), unplaced.end(),
                                   [&](const PortMap_T& m) { return KeyOf(m) == KeyOf(filePort); });
  const std::vector<PortMap_T> offered = FreeCandidatesFor(filePort, portInfo);
  const bool free = std::any_of(offered.begin(), offered.end(),
                                [&](const PortMap_T& c) { return KeyOf(c) == KeyOf(candidate); });
  if (!waiting || !free) return false;
  // The session's own entry is stored rather than the caller's copy. The search cannot miss, since
  // an unplaced port always comes from toPlace_.
  const auto file = std::find_if(toPlace_.begin(), toPlace_.end(),
                                 [&](const PortMap_T& m) { return KeyOf(m) == KeyOf(filePort); });
  results_.push_back({*file, KeyOf(candidate)});
  SetMark(portInfo, KeyOf(candidate), 1);
  return true;
}

bool RemapSession::Unmap(std::size_t index, std::vector<model::PortInfo_T>& portInfo) {
  if (index >= results_.size()) return false;
  // The mark is cleared while the index still names this result; after the erase, later results
  // move down by one.
  SetMark(portInfo, results_[index].newPlace, 0);
  results_.erase(results_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

void ApplyRemap(LoadedConfig& loaded, const std::vector<RemapResult>& results) {
  for (const RemapResult& r : results) {
    // There is no break, so repeated entries of one address all receive the new place.
    for (PortMap_T& m : loaded.configList) {
      if (!SameAddress(m, r.filePort.chassis, r.filePort.slot, r.filePort.port)) continue;
      m.remapped = 1;
      m.newChassis = r.newPlace.chassis;
      m.newSlot = r.newPlace.slot;
      m.newPort = r.newPlace.port;
    }
  }
  // For (1,5,2)->(1,7,3), the port at slot 5 port 2 moves to slot 7 port 3, and its IPv4 bytes 2
  // and 3 become 7 and 3.
  for (model::PortInfo_T& p : loaded.configPorts) {
    const PortMap_T* m = PlacedEntry(loaded.configList, p.Chassis_ID, p.Board_ID, p.Port_ID);
    if (m == nullptr) continue;
    p.Chassis_ID = m->newChassis;
    p.Board_ID = m->newSlot;
    p.Port_ID = m->newPort;
    p.Addr_IPv4.bytes[2] = m->newSlot;
    p.Addr_IPv4.bytes[3] = m->newPort;
  }
  // Each end is looked up on its own, so a pair may have one end moved and the other left in
  // place.
  for (model::PortRelation_T& r : loaded.relationsLoad) {
    MoveEnd(loaded.configList, r.S_Chassis, r.S_Slot, r.S_Port);
    MoveEnd(loaded.configList, r.D_Chassis, r.D_Slot, r.D_Port);
  }
  // This must stay after the port and pair loops, which still search by the old addresses.
  for (PortMap_T& m : loaded.configList) {
    if (m.remapped != 1) continue;
    m.chassis = m.newChassis;
    m.slot = m.newSlot;
    m.port = m.newPort;
  }
}

void ClearRemapMarks(std::vector<model::PortInfo_T>& portInfo) {
  for (model::PortInfo_T& p : portInfo) p.RemapTarget = 0;
}

}  // namespace qo::ports
