/*
 * Keeps the port lists of the pairing page, the relation table and the per-class port counts in
 * step for one topology at a time. Ports travel between lists as text such as "(1, 2, 3)", which
 * is parsed back to numbers whenever a port record is needed. Choosing a topology empties and
 * refills its lists; the add and remove methods then move texts between lists and change the
 * relations and counts, which are reached through pointers in data_, under the shared lock. Public
 * removals ask the host first and leave the work to "Unasked" helpers, so that a loop over many
 * entries asks once. Loading a configuration goes the other way: the lists are derived from the
 * loaded pairs, then relations and counts are rebuilt.
 */
#include "qo/testconfig/pairing.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "qo/model/card_types.h"
#include "qo/testconfig/loaded_config_apply.h"

namespace qo::testconfig {
namespace {

constexpr const char* kSelectSourceFirst = "The Source Port should be selected first";
constexpr const char* kSelectDestinationFirst = "The Destination Port should be selected first";
constexpr const char* kNoAvailableSelected = "No Available Ports has been selected";
constexpr const char* kManyToOneLimit = "In Many to One Test, The limitation of Source ports are less than 32 ports";
constexpr const char* kRotateNeedsTwo = "At least two Ports nedded to make a rotate combination";
constexpr const char* kNoGroupSelected = "No Group has been selected to cancel";

// Decimal value with leading blanks skipped, up to the first non-digit; 0 without digits.
unsigned long Decimal(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  unsigned long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + static_cast<unsigned long>(text[i] - '0');
  return value;
}

// Cuts off whatever follows the first closing parenthesis; text without one comes back whole.
std::string UpToParen(const std::string& text) {
  const std::size_t close = text.find(')');
  return close == std::string::npos ? text : text.substr(0, close + 1);
}

// The group number of a "Group %d" line: the number after its first "p".
std::uint8_t GroupNumber(const std::string& line) {
  // For "Group 12" the first "p" is at index 4, the rest is " 12", and Decimal skips the blank and
  // gives 12. A line without a "p" gives 0, a number AddPair does not hand out because its groups
  // start at 1.
  const std::size_t p = line.find('p');
  return static_cast<std::uint8_t>(p == std::string::npos ? 0 : Decimal(line.substr(p + 1)));
}

std::string GroupLine(int group) { return "Group " + std::to_string(group); }

std::string SourceText(const PortRelation_T& r) { return PortText(r.S_Chassis, r.S_Slot, r.S_Port); }
std::string DestinationText(const PortRelation_T& r) { return PortText(r.D_Chassis, r.D_Slot, r.D_Port); }

}  // namespace

// The lists are searched by comparing this text exactly, so the format, blanks included, must stay
// the same wherever a port is written. The longest result, "(65535, 255, 255)", is 17 characters
// and fits the buffer.
std::string PortText(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  char text[40];
  std::snprintf(text, sizeof text, "(%d, %d, %d)", chassis, slot, port);
  return text;
}

std::string PortText(const PortInfo_T& port) { return PortText(port.Chassis_ID, port.Board_ID, port.Port_ID); }

// Reverses PortText: "(1, 2, 3)" loses its parentheses and is split at the commas into 1, 2 and 3.
// Fields that are absent stay 0, and text after the last number is ignored because Decimal stops
// at the first non-digit.
PortAddress3 ParsePortText(const std::string& text) {
  std::string bare;
  for (const char c : text) {
    if (c != '(' && c != ')') bare.push_back(c);
  }
  std::array<unsigned long, 3> parts{};
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t comma = bare.find(',', start);
    parts[static_cast<std::size_t>(i)] = Decimal(bare.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    // No further comma means this was the last field; the remaining parts keep their 0.
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return {static_cast<std::uint16_t>(parts[0]), static_cast<std::uint8_t>(parts[1]), static_cast<std::uint8_t>(parts[2])};
}

// Returns the index of the first record matching all three numbers, or -1. Relations store this
// index in Infoid, so it depends on the order of the port table.
int FindPortInfo(const std::vector<PortInfo_T>& ports, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  for (std::size_t i = 0; i < ports.size(); ++i) {
    if (ports[i].Chassis_ID == chassis && ports[i].Board_ID == slot && ports[i].Port_ID == port) return static_cast<int>(i);
  }
  return -1;
}

// Adds delta to the count of the port's class. An index of -1 from FindPortInfo is ignored, so
// callers need not test for an unknown port.
void CountPort(const std::vector<PortInfo_T>& ports, int index, int delta, ConfigPortCountArray& counts) {
  if (index < 0 || index >= static_cast<int>(ports.size())) return;
  const PortInfo_T& port = ports[static_cast<std::size_t>(index)];
  const model::PortCountKind kind = model::PortCountClass(port.Cardtype, port.Port_ID);
  if (kind == model::kCountNone) return;
  // Classes are numbered from 1 while the array starts at 0: class 1 is counted in element 0. This
  // is why kCountNone has to be turned away first.
  counts[static_cast<std::size_t>(kind - 1)] += delta;
}

// ---------------------------------------------------------------- PortList

int PortList::Find(const std::string& text) const {
  const auto it = std::find(lines.begin(), lines.end(), text);
  return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

void PortList::RemoveAt(int index) {
  if (index < 0 || index >= Size()) return;
  lines.erase(lines.begin() + index);
  if (selected == index) {
    selected = -1;
  } else if (selected > index) {
    --selected;
  }
}

// An absent text gives index -1, which RemoveAt ignores, so callers may remove a port without
// checking that it is listed. Of equal texts the first goes.
void PortList::Remove(const std::string& text) { RemoveAt(Find(text)); }

// Orders by slot, then port; the chassis number is not compared. The selection is remembered as
// text, since its index means nothing once the lines have moved.
void PortList::Sort() {
  const bool had = HasSelection();
  const std::string remembered = SelectedText();
  // Parsed once up front and swapped together with the lines, so keys[i] belongs to lines[i]
  // throughout.
  std::vector<PortAddress3> keys;
  for (const std::string& line : lines) keys.push_back(ParsePortText(line));
  const std::size_t n = lines.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i; j < n; ++j) {
      if (keys[j].slot < keys[i].slot || (keys[j].slot == keys[i].slot && keys[j].port < keys[i].port)) {
        std::swap(keys[i], keys[j]);
        std::swap(lines[i], lines[j]);
      }
    }
  }
  selected = -1;
  if (!had) return;
  for (std::size_t i = 0; i < n; ++i) {
    if (lines[i] == remembered) selected = static_cast<int>(i);
  }
}

// ---------------------------------------------------------------- PairingModel

PairingModel::PairingModel(PairingData data, PairingHost& host) : data_(data), host_(host) {}

// Gives a held lock, or an empty one when no mutex was supplied. The mutex is recursive because
// methods holding it call Find and Count, which lock again. The result must be kept in a named
// variable, or the lock ends with the statement.
std::unique_lock<std::recursive_mutex> PairingModel::Guard() const {
  return data_.lock != nullptr ? std::unique_lock(*data_.lock) : std::unique_lock<std::recursive_mutex>();
}

// Both arrows are three characters long and end in '>'; RemovePairUnasked relies on that to split
// the line again.
std::string PairingModel::PairLine(const std::string& source, const std::string& destination, bool bidirection) {
  return UpToParen(source) + (bidirection ? "<->" : "-->") + UpToParen(destination);
}

// Works out the button states afresh from the lists and flags, so nothing has to be updated when a
// port moves.
PairingButtons PairingModel::Buttons() const {
  PairingButtons b;
  switch (topology_) {
    case model::kOneToOne:
      b.addPair = sources_.HasSelection() && destinations_.HasSelection();
      b.removePair = pairLines_.HasSelection();
      b.removeAllPairs = pairLines_.Size() > 0;
      b.clearChoice = sources_.HasSelection() || destinations_.HasSelection();
      break;
    case model::kOneToMany:
    case model::kManyToOne:
      b.removeMany = many_.Size() > 0;
      break;
    case model::kRotate:
      // Adding is possible after SelectRotatePort has set the flag and while no stored group is on
      // view. The two-port minimum is not tested here; AddPair answers that with a message.
      b.addPair = rotateAddEnabled_ && !groupViewMode_;
      b.removePair = groups_.Size() > 0;
      b.removeAllPairs = groups_.Size() > 0;
      b.memberButtons = !groupViewMode_;
      break;
    case model::kFullyMeshed:
      b.meshAll = meshPortCount_ < static_cast<int>(mesh_.size());
      b.meshNone = meshPortCount_ > 0;
      break;
    default: break;
  }
  return b;
}

// The mesh takes any non-zero SelectedForTest, the other topologies exactly 1 or a RemapTarget of
// 1. A port with SelectedForTest 2 and RemapTarget 0 is therefore offered to the mesh alone.
std::vector<std::string> PairingModel::OfferedPorts(bool meshTree) const {
  auto lock = Guard();
  std::vector<std::string> texts;
  for (const PortInfo_T& port : *data_.portInfo) {
    const bool offered = meshTree ? port.SelectedForTest != 0 : (port.SelectedForTest == 1 || port.RemapTarget == 1);
    if (offered) texts.push_back(PortText(port));
  }
  return texts;
}

// Takes the lock for the search only. A caller that goes on to use the index must hold the lock
// itself, so that the table cannot change in between.
int PairingModel::Find(const std::string& text) const {
  const PortAddress3 a = ParsePortText(text);
  auto lock = Guard();
  return FindPortInfo(*data_.portInfo, a.chassis, a.slot, a.port);
}

void PairingModel::Count(const std::string& text, int delta) {
  auto lock = Guard();
  CountPort(*data_.portInfo, Find(text), delta, *data_.counts);
}

// Builds the record for one directed pair without touching lists, relations or counts. Callers
// test the result before moving ports about, so a refused pair leaves everything as it was.
std::optional<PortRelation_T> PairingModel::MakeRelation(const std::string& source, const std::string& destination,
                                                         std::uint8_t group) const {
  const int s = Find(source);
  const int d = Find(destination);
  // Infoid keeps each table index in one byte, so a port beyond index 255 cannot be referred to;
  // 256 would be stored as 0 and point at another port.
  if (s < 0 || d < 0 || s > 255 || d > 255) {
    host_.Log("No port record for the pair " + source + " to " + destination + ": not paired\n");
    return std::nullopt;
  }
  PortRelation_T r;
  const PortAddress3 sa = ParsePortText(source);
  const PortAddress3 da = ParsePortText(destination);
  r.S_Chassis = sa.chassis;
  r.S_Slot = sa.slot;
  r.S_Port = sa.port;
  r.D_Chassis = da.chassis;
  r.D_Slot = da.slot;
  r.D_Port = da.port;
  r.Infoid[model::kInfoidSource] = static_cast<std::uint8_t>(s);
  r.Infoid[model::kInfoidDestination] = static_cast<std::uint8_t>(d);
  r.Group_ID = group;
  return r;
}

// Empties the lists of the given topology together with the remembered texts and flags that
// describe them. Relations and counts are left to the caller.
void PairingModel::ClearTopologyLists(int topology) {
  switch (topology) {
    case model::kOneToOne:
      pairLines_.Clear();
      sources_.Clear();
      destinations_.Clear();
      sourceText_.clear();
      destinationText_.clear();
      break;
    case model::kOneToMany:
    case model::kManyToOne:
      onePort_.Clear();
      many_.Clear();
      available_.Clear();
      oneText_.clear();
      break;
    case model::kRotate:
      members_.Clear();
      rotatePorts_.Clear();
      groups_.Clear();
      groupViewMode_ = false;
      rotateAddEnabled_ = false;
      break;
    case model::kFullyMeshed:
      mesh_.clear();
      meshPortCount_ = 0;
      break;
    default: break;
  }
}

// Appends the offered ports whose text is not in used. It does not clear anything, so the lists
// must be emptied beforehand or the ports would appear twice. Except for Rotate and the mesh, a
// port goes into two lists, since it may still take either role.
void PairingModel::FillOffered(const std::vector<std::string>& used) {
  const auto unused = [&](const std::string& text) { return std::find(used.begin(), used.end(), text) == used.end(); };
  switch (topology_) {
    case model::kOneToOne:
      for (const std::string& text : OfferedPorts(false)) {
        if (!unused(text)) continue;
        sources_.Append(text);
        destinations_.Append(text);
      }
      break;
    case model::kOneToMany:
    case model::kManyToOne:
      for (const std::string& text : OfferedPorts(false)) {
        if (!unused(text)) continue;
        available_.Append(text);
        onePort_.Append(text);
      }
      break;
    case model::kRotate:
      for (const std::string& text : OfferedPorts(false)) {
        if (unused(text)) rotatePorts_.Append(text);
      }
      break;
    case model::kFullyMeshed:
      for (const std::string& text : OfferedPorts(true)) {
        if (unused(text)) mesh_.push_back({text, false});
      }
      break;
    default: break;
  }
}

// Returns false with nothing changed when the topology is already current, is out of range or the
// user declines. Otherwise all pairs are dropped and the ports offered anew.
bool PairingModel::SelectTopology(int topology) {
  if (topology == topology_ || topology < 0 || topology >= model::kTopologyCount) return false;
  if (!host_.ConfirmDiscardResults(true)) return false;
  // Has to run before topology_ changes, because SelectNoMeshPorts returns at once under any other
  // topology.
  if (topology_ == model::kFullyMeshed) SelectNoMeshPorts();
  topology_ = topology;
  {
    auto lock = Guard();
    data_.counts->fill(0);
    ClearTopologyLists(previousTopology_);
    ClearTopologyLists(topology_);
    data_.relations->clear();
    FillOffered({});
  }
  previousTopology_ = topology_;
  return true;
}

// Starts the current topology over from the port table without asking the host; existing pairs are
// lost.
void PairingModel::OfferPorts() {
  auto lock = Guard();
  data_.counts->fill(0);
  ClearTopologyLists(topology_);
  data_.relations->clear();
  FillOffered({});
}

// Adds one port to the lists of the current topology unless it is already in use or on show. It is
// appended at the end, without sorting.
void PairingModel::OfferPort(const std::string& text) {
  const auto shown = [&](const PortList& list) { return list.Find(text) >= 0; };
  {
    auto lock = Guard();
    // A port paired One to One is in neither the source nor the destination list, so the lists
    // alone would not show that it is taken.
    for (const PortRelation_T& r : *data_.relations) {
      if (SourceText(r) == text || DestinationText(r) == text) return;
    }
  }
  switch (topology_) {
    case model::kOneToOne:
      if (shown(sources_) || shown(destinations_)) return;
      sources_.Append(text);
      destinations_.Append(text);
      break;
    case model::kOneToMany:
    case model::kManyToOne:
      if (shown(onePort_) || shown(many_) || shown(available_)) return;
      onePort_.Append(text);
      available_.Append(text);
      break;
    case model::kRotate:
      if (shown(rotatePorts_) || shown(members_)) return;
      rotatePorts_.Append(text);
      break;
    case model::kFullyMeshed:
      if (std::any_of(mesh_.begin(), mesh_.end(), [&](const MeshItem& i) { return i.text == text; })) return;
      mesh_.push_back({text, false});
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- One to One

void PairingModel::SelectSource(int index) {
  // The chosen source leaves the destination list, so that a port cannot be paired with itself,
  // and the source chosen before returns to it. Going from port A to port B takes B out of the
  // destinations and puts A back. Choosing the same port again must not add a second copy, hence
  // the comparison with sourceText_.
  if (index < 0 || index >= sources_.Size()) return;
  sources_.selected = index;
  const std::string s = sources_.SelectedText();
  destinations_.Remove(s);
  if (!sourceText_.empty() && sourceText_ != s) destinations_.Append(sourceText_);
  sourceText_ = s;
  destinations_.Sort();
}

// Mirror of SelectSource, with destinationText_ remembering the earlier choice. The selected
// source survives the changes to its list, because RemoveAt shifts the selection and Sort finds it
// again by text.
void PairingModel::SelectDestination(int index) {
  if (index < 0 || index >= destinations_.Size()) return;
  destinations_.selected = index;
  const std::string d = destinations_.SelectedText();
  sources_.Remove(d);
  sources_.Sort();
  if (!destinationText_.empty() && destinationText_ != d) {
    sources_.Append(destinationText_);
    sources_.Sort();
  }
  destinationText_ = d;
}

void PairingModel::SelectPairLine(int index) {
  if (index >= -1 && index < pairLines_.Size()) pairLines_.selected = index;
}

// One to One joins the selected source and destination; Rotate closes the collected members into a
// ring and stores it as a new group. Under the other topologies nothing happens.
void PairingModel::AddPair(bool bidirection) {
  if (topology_ == model::kOneToOne) {
    if (!sources_.HasSelection() || !destinations_.HasSelection()) return;
    if (!host_.ConfirmDiscardResults(false)) return;
    const std::string src = sources_.SelectedText();
    const std::string dst = destinations_.SelectedText();
    const std::optional<PortRelation_T> relation = MakeRelation(src, dst, 0);
    if (!relation) return;
    // Both ports leave both lists. Selecting them has normally taken each out of the opposite list
    // already, and Remove does nothing then.
    sources_.RemoveAt(sources_.selected);
    destinations_.RemoveAt(destinations_.selected);
    destinations_.Remove(src);
    sources_.Remove(dst);
    {
      auto lock = Guard();
      Count(src, +1);
      Count(dst, +1);
      data_.relations->push_back(*relation);
    }
    pairLines_.Append(PairLine(src, dst, bidirection));
    pairLines_.selected = pairLines_.Size() - 1;
    // The remembered texts must be emptied before the next ports are selected, or SelectSource and
    // SelectDestination would put the ports just paired back into the lists.
    sourceText_.clear();
    destinationText_.clear();
    if (sources_.Size() > 0) SelectSource(0);
    if (destinations_.Size() > 0) SelectDestination(0);
    return;
  }
  if (topology_ != model::kRotate || groupViewMode_) return;
  if (!host_.ConfirmDiscardResults(false)) return;
  if (members_.Size() < 2) {
    host_.ShowMessage(kRotateNeedsTwo);
    return;
  }
  // Groups are numbered from 1 without gaps, as RemovePairUnasked closes the gap a removed group
  // leaves, so the next number is the count plus one.
  const auto group = static_cast<std::uint8_t>(groups_.Size() + 1);
  std::vector<PortRelation_T> ring;
  const std::size_t k = members_.lines.size();
  // Each member sends to the next and the last to the first: A, B, C give A to B, B to C and C to
  // A. The relations are collected in ring first, so one that fails leaves the stored data and the
  // member list alone.
  for (std::size_t i = 0; i < k; ++i) {
    const std::optional<PortRelation_T> relation = MakeRelation(members_.lines[i], members_.lines[(i + 1) % k], group);
    if (!relation) return;
    ring.push_back(*relation);
  }
  {
    auto lock = Guard();
    // Every member is the source of exactly one relation in the ring, so counting sources counts
    // each port once.
    for (const PortRelation_T& r : ring) {
      Count(SourceText(r), +1);
      data_.relations->push_back(r);
    }
  }
  members_.Clear();
  groups_.Append(GroupLine(group));
}

void PairingModel::RemovePair() {
  if (topology_ != model::kOneToOne && topology_ != model::kRotate) return;
  // Read before the question is put, because accepting it can drop the mark that is restored below
  // when no group was selected.
  const bool wasUnsaved = host_.ResultsUnsaved();
  if (!host_.ConfirmDiscardResults(true)) return;
  if (topology_ == model::kRotate && !groups_.HasSelection()) {
    host_.ShowMessage(kNoGroupSelected);
    if (wasUnsaved) host_.MarkResultsUnsaved();  // nothing was discarded
    return;
  }
  RemovePairUnasked();
}

// Does the removal without asking, for RemovePair after its question and for RemoveAllPairs in a
// loop.
void PairingModel::RemovePairUnasked() {
  if (topology_ == model::kOneToOne) {
    if (!pairLines_.HasSelection()) return;
    const int index = pairLines_.selected;
    const std::string line = pairLines_.SelectedText();
    pairLines_.RemoveAt(index);
    // Keeps the selection at the same place, or on the new last line: removing the last of three
    // lines selects index 1.
    if (pairLines_.Size() > 0) pairLines_.selected = std::min(index, pairLines_.Size() - 1);
    // In "(1, 2, 3)-->(1, 2, 4)" the '>' is at index 11; the source is the 9 characters before the
    // arrow and the destination starts at 12. "<->" has the same length and splits alike.
    const std::size_t arrow = line.find('>');
    const std::string src = arrow == std::string::npos || arrow < 2 ? line : line.substr(0, arrow - 2);
    const std::string dst = arrow == std::string::npos ? std::string() : line.substr(arrow + 1);
    sources_.Append(dst);
    sources_.Append(src);
    destinations_.Append(dst);
    destinations_.Append(src);
    sources_.Sort();
    destinations_.Sort();
    auto lock = Guard();
    Count(src, -1);
    const PortAddress3 a = ParsePortText(src);
    auto& relations = *data_.relations;
    // The source alone identifies the pair, since AddPair takes a paired port out of both lists
    // and so uses it once.
    for (auto it = relations.begin(); it != relations.end(); ++it) {
      if (it->S_Chassis == a.chassis && it->S_Slot == a.slot && it->S_Port == a.port) {
        relations.erase(it);
        break;
      }
    }
    Count(dst, -1);
    return;
  }
  if (topology_ != model::kRotate || !groups_.HasSelection()) return;
  const std::uint8_t group = GroupNumber(groups_.SelectedText());
  std::vector<std::string> memberTexts;
  {
    auto lock = Guard();
    auto& relations = *data_.relations;
    for (const PortRelation_T& r : relations) {
      // Each member is the source of one ring relation, so the sources give back all members and
      // undo the counts made by AddPair.
      if (r.Group_ID != group) continue;
      memberTexts.push_back(SourceText(r));
      Count(SourceText(r), -1);
    }
    std::erase_if(relations, [group](const PortRelation_T& r) { return r.Group_ID == group; });
    // Closes the gap in the numbering: when group 2 of three goes, group 3 becomes group 2.
    for (PortRelation_T& r : relations) {
      if (r.Group_ID > group) --r.Group_ID;
    }
  }
  for (const std::string& text : memberTexts) {
    rotatePorts_.Append(text);
    rotatePorts_.Sort();
  }
  // A group being formed goes back to the port list rather than out of every list.
  if (!groupViewMode_) {
    // Applies when RemoveAllPairs selects a group while members are still being collected. On
    // view, members_ merely repeats a stored group whose ports were returned above, and adding
    // them again would double them.
    for (const std::string& text : members_.lines) rotatePorts_.Append(text);
    rotatePorts_.Sort();
  }
  // The last label goes whichever group was removed, because the groups above it have just moved
  // down by one and the labels must still run from 1 to the count.
  groups_.RemoveAt(groups_.Size() - 1);
  groups_.selected = -1;
  members_.Clear();
}

// Asks once, then removes line by line. clearAccepted_ keeps the answer for ClearForReset.
void PairingModel::RemoveAllPairs() {
  clearAccepted_ = true;
  if (!host_.ConfirmDiscardResults(true)) {
    clearAccepted_ = false;
    return;
  }
  PortList& lines = topology_ == model::kOneToOne ? pairLines_ : groups_;
  if (topology_ != model::kOneToOne && topology_ != model::kRotate) return;
  // Each pass must select a line, as RemovePairUnasked does nothing without a selection and the
  // loop would not end.
  while (lines.Size() > 0) {
    lines.selected = 0;
    RemovePairUnasked();
  }
}

// Undoes the choice of source and destination: each goes back into the opposite list, from which
// selecting had removed it. The remembered texts are emptied too, so the next selection does not
// add the port again.
void PairingModel::ClearPortChoice() {
  if (sources_.HasSelection()) {
    destinations_.Append(sources_.SelectedText());
    destinations_.Sort();
    sources_.selected = -1;
    sourceText_.clear();
  }
  if (destinations_.HasSelection()) {
    sources_.Append(destinations_.SelectedText());
    sources_.Sort();
    destinations_.selected = -1;
    destinationText_.clear();
  }
}

// ---------------------------------------------------------------- One to Many, Many to One

void PairingModel::SelectOnePort(int index) {
  // Changes the one port that all pairs share. It stays in its own list but leaves the available
  // ports, and the port chosen before returns there.
  if (index < 0 || index >= onePort_.Size()) return;
  onePort_.selected = index;
  const std::string c = onePort_.SelectedText();
  available_.Remove(c);
  available_.Sort();
  if (!oneText_.empty() && oneText_ != c) {
    available_.Append(oneText_);
    available_.Sort();
  }
  auto lock = Guard();
  // The old port is uncounted here and the new one counted below, so choosing the same port twice
  // leaves the count unchanged. The one port is counted even before any pair exists.
  if (!oneText_.empty()) Count(oneText_, -1);
  const int info = Find(c);
  const PortAddress3 a = ParsePortText(c);
  // Existing pairs are kept and their shared end is rewritten: with three destinations in One to
  // Many, all three relations get the new source.
  for (PortRelation_T& r : *data_.relations) {
    if (topology_ == model::kOneToMany) {
      r.S_Chassis = a.chassis, r.S_Slot = a.slot, r.S_Port = a.port;
      r.Infoid[model::kInfoidSource] = static_cast<std::uint8_t>(info);
    } else {
      r.D_Chassis = a.chassis, r.D_Slot = a.slot, r.D_Port = a.port;
      r.Infoid[model::kInfoidDestination] = static_cast<std::uint8_t>(info);
    }
  }
  Count(c, +1);
  oneText_ = c;
}

void PairingModel::SelectAvailable(int index) {
  if (index >= -1 && index < available_.Size()) available_.selected = index;
}

void PairingModel::SelectMany(int index) {
  if (index >= -1 && index < many_.Size()) many_.selected = index;
}

// Pairs the selected available port with the one port. The question to the host comes before the
// checks, so the messages appear after it has been accepted.
void PairingModel::AddManyPort() {
  if (topology_ != model::kOneToMany && topology_ != model::kManyToOne) return;
  if (!host_.ConfirmDiscardResults(true)) return;
  if (!onePort_.HasSelection()) {
    host_.ShowMessage(topology_ == model::kOneToMany ? kSelectSourceFirst : kSelectDestinationFirst);
    return;
  }
  if (!available_.HasSelection()) {
    host_.ShowMessage(kNoAvailableSelected);
    return;
  }
  if (topology_ == model::kManyToOne && many_.Size() >= kManyToOneSourceLimit) {
    host_.ShowMessage(kManyToOneLimit);
    return;
  }
  const std::string c = UpToParen(onePort_.SelectedText());
  const std::string a = available_.SelectedText();
  const std::optional<PortRelation_T> relation =
      topology_ == model::kOneToMany ? MakeRelation(c, a, 0) : MakeRelation(a, c, 0);
  if (!relation) return;
  available_.Remove(a);
  available_.Sort();
  many_.Append(a);
  many_.Sort();
  // A port on the many side must not be offered as the one port as well, or it could be paired
  // with itself.
  onePort_.Remove(a);
  onePort_.Sort();
  {
    auto lock = Guard();
    // Only the added port is counted; SelectOnePort has already counted the shared one.
    Count(a, +1);
    data_.relations->push_back(*relation);
  }
  many_.selected = 0;
  // Selecting the first remaining port lets repeated adds work through the list without a new
  // choice.
  available_.selected = available_.Size() > 0 ? 0 : -1;
}

void PairingModel::RemoveManyPort() {
  if (topology_ != model::kOneToMany && topology_ != model::kManyToOne) return;
  if (!host_.ConfirmDiscardResults(true)) return;
  RemoveManyPortUnasked();
}

// Needs a selection in many_ and does nothing without one. The port becomes available for both
// roles again, and its record, count and relation are put back.
void PairingModel::RemoveManyPortUnasked() {
  if (!many_.HasSelection()) return;
  const std::string m = many_.SelectedText();
  many_.RemoveAt(many_.selected);
  many_.Sort();
  onePort_.Append(m);
  onePort_.Sort();
  available_.Append(m);
  available_.Sort();
  {
    auto lock = Guard();
    const int index = Find(m);
    if (index >= 0) {
      // The port's link settings return to fixed values, whatever was set for the test. A card
      // type that is not found is treated as able to auto-negotiate.
      PortInfo_T& port = (*data_.portInfo)[static_cast<std::size_t>(index)];
      const model::CardTypeInfo* card = model::FindCardType(port.Cardtype);
      port.Duplex = 1;
      port.flowcontrol = 0;
      // Forced-only modules keep auto-negotiation off.
      port.autonegotiation = card != nullptr && !card->autoNegotiation ? 0 : 1;
      port.Is8023Enable = 0;
    }
    Count(m, -1);
    const PortAddress3 a = ParsePortText(m);
    auto& relations = *data_.relations;
    for (auto it = relations.begin(); it != relations.end(); ++it) {
      // The removed port is the destination in One to Many and the source in Many to One; the
      // other end is the same in all relations and would not tell them apart.
      const bool match = topology_ == model::kOneToMany
                             ? it->D_Chassis == a.chassis && it->D_Slot == a.slot && it->D_Port == a.port
                             : it->S_Chassis == a.chassis && it->S_Slot == a.slot && it->S_Port == a.port;
      if (match) {
        relations.erase(it);
        break;
      }
    }
  }
  if (many_.Size() > 0) many_.selected = 0;
}

// Empties the many side only: the one port stays selected and counted, and ClearForReset releases
// it afterwards.
void PairingModel::RemoveAllManyPorts() {
  clearAccepted_ = true;
  if (!host_.ConfirmDiscardResults(true)) {
    clearAccepted_ = false;
    return;
  }
  while (many_.Size() > 0) {
    many_.selected = 0;
    RemoveManyPortUnasked();
  }
}

// ---------------------------------------------------------------- Rotate

void PairingModel::SelectRotatePort(int index) {
  if (index < 0 || index >= rotatePorts_.Size()) return;
  rotatePorts_.selected = index;
  // Members on view belong to a stored group and are just wiped; members being collected stay, so
  // that picking the next port does not lose them. The flag must therefore be tested before it is
  // reset.
  if (groupViewMode_) members_.Clear();
  groupViewMode_ = false;
  rotateAddEnabled_ = true;
  groups_.selected = -1;
}

void PairingModel::SelectMember(int index) {
  if (index >= -1 && index < members_.Size()) members_.selected = index;
}

void PairingModel::SelectGroup(int index) {
  if (index < 0 || index >= groups_.Size()) return;
  // A half-formed group is given up here, and its ports go back to the port list before members_
  // is overwritten. In view mode the members belong to a stored group and must not be offered.
  if (!groupViewMode_) {
    for (const std::string& text : members_.lines) rotatePorts_.Append(text);
  }
  rotatePorts_.Sort();
  groupViewMode_ = true;
  rotateAddEnabled_ = false;
  rotatePorts_.selected = -1;
  members_.Clear();
  groups_.selected = index;
  const std::uint8_t group = GroupNumber(groups_.SelectedText());
  auto lock = Guard();
  // The ring was stored in member order, so the sources come out in the order in which the ports
  // were added.
  for (const PortRelation_T& r : *data_.relations) {
    if (r.Group_ID == group) members_.Append(SourceText(r));
  }
}

// Members are kept in the order of adding and not sorted, because that order decides who sends to
// whom when AddPair closes the ring.
void PairingModel::AddMember() {
  if (groupViewMode_ || !rotatePorts_.HasSelection()) return;
  const std::string text = rotatePorts_.SelectedText();
  rotatePorts_.RemoveAt(rotatePorts_.selected);
  rotatePorts_.Sort();
  members_.Append(text);
  rotatePorts_.selected = rotatePorts_.Size() > 0 ? 0 : -1;
}

void PairingModel::RemoveMember() {
  if (groupViewMode_) return;
  if (!host_.ConfirmDiscardResults(true)) return;
  RemoveMemberUnasked();
}

// Returns the selected member to the port list. Counts and relations are untouched, as members
// have none until AddPair stores the group.
void PairingModel::RemoveMemberUnasked() {
  if (!members_.HasSelection()) return;
  const std::string text = members_.SelectedText();
  members_.RemoveAt(members_.selected);
  rotatePorts_.Append(text);
  rotatePorts_.Sort();
}

void PairingModel::RemoveAllMembers() {
  if (groupViewMode_) return;
  if (!host_.ConfirmDiscardResults(true)) return;
  while (members_.Size() > 0) {
    members_.selected = 0;
    RemoveMemberUnasked();
  }
}

// ---------------------------------------------------------------- Fully Meshed

void PairingModel::BuildMeshedRelations() {
  // Rebuilds relations and counts from the ticks alone. Every ordered pair of different ticked
  // ports gets a relation, source by source: three ports give six, four give twelve.
  host_.Log("Setting ports relation\n");
  std::vector<std::string> checked;
  for (const MeshItem& item : mesh_) {
    if (item.checked) checked.push_back(item.text);
  }
  auto lock = Guard();
  auto& relations = *data_.relations;
  relations.clear();
  for (std::size_t a = 0; a < checked.size(); ++a) {
    for (std::size_t b = 0; b < checked.size(); ++b) {
      if (a == b) continue;
      if (std::optional<PortRelation_T> r = MakeRelation(checked[a], checked[b], 0)) relations.push_back(*r);
    }
  }
  data_.counts->fill(0);
  // A single ticked port has no partner and no relation, so it is not counted either.
  if (checked.size() > 1) {
    for (const std::string& text : checked) Count(text, +1);
  }
  host_.Log("Finish ports relation\n");
}

// A click beside the check box changes no tick, but the tick count and the relations are still
// rebuilt.
void PairingModel::ClickMeshItem(int index, bool onCheckBox) {
  if (topology_ != model::kFullyMeshed) return;
  if (onCheckBox && index >= 0 && index < static_cast<int>(mesh_.size())) {
    const std::string text = mesh_[static_cast<std::size_t>(index)].text;
    for (MeshItem& item : mesh_) {
      if (item.text == text) {
        item.checked = !item.checked;
        break;
      }
    }
  }
  meshPortCount_ = static_cast<int>(std::count_if(mesh_.begin(), mesh_.end(), [](const MeshItem& i) { return i.checked; }));
  BuildMeshedRelations();
}

void PairingModel::SelectAllMeshPorts() {
  if (topology_ != model::kFullyMeshed) return;
  meshPortCount_ = 0;
  for (MeshItem& item : mesh_) {
    item.checked = true;
    ++meshPortCount_;
  }
  BuildMeshedRelations();
}

// Asks nothing, so it reports acceptance to ClearForReset at once. It works only while the mesh is
// the current topology, which SelectTopology has to respect.
void PairingModel::SelectNoMeshPorts() {
  if (topology_ != model::kFullyMeshed) return;
  clearAccepted_ = true;
  for (MeshItem& item : mesh_) item.checked = false;
  meshPortCount_ = 0;
  BuildMeshedRelations();
}

// ---------------------------------------------------------------- Reset, load, counts

bool PairingModel::ClearForReset() {
  // Clears the pairs of the current topology and returns whether that was accepted; the called
  // methods leave the answer in clearAccepted_.
  switch (topology_) {
    case model::kOneToOne:
    case model::kRotate: RemoveAllPairs(); break;
    case model::kOneToMany:
    case model::kManyToOne:
      RemoveAllManyPorts();
      if (!clearAccepted_) break;
      // The one port goes back among the available ports, uncounted.
      if (onePort_.HasSelection()) {
        available_.Append(onePort_.SelectedText());
        available_.Sort();
      }
      // The remembered text is still needed for this count, so it is emptied only at the end of
      // the case.
      if (!oneText_.empty()) Count(oneText_, -1);
      onePort_.Clear();
      for (const std::string& text : OfferedPorts(false)) onePort_.Append(text);
      onePort_.Sort();
      oneText_.clear();
      break;
    case model::kFullyMeshed: SelectNoMeshPorts(); break;
    default: clearAccepted_ = true; break;
  }
  return clearAccepted_;
}

// Replaces lists, relations and counts by those of a loaded configuration, under the topology
// already set. Pairs naming a port without a record are logged and left out.
void PairingModel::ApplyLoadedPairs(const LoadedConfig& loaded, bool bidirection) {
  std::vector<PortRelation_T> usable;
  {
    auto lock = Guard();
    for (const PortRelation_T& r : loaded.relationsLoad) {
      if (FindPortInfo(*data_.portInfo, r.S_Chassis, r.S_Slot, r.S_Port) >= 0 &&
          FindPortInfo(*data_.portInfo, r.D_Chassis, r.D_Slot, r.D_Port) >= 0) {
        usable.push_back(r);
      } else {
        host_.Log("No port record for the loaded pair " + SourceText(r) + " to " + DestinationText(r) +
                  ": not paired\n");
      }
    }
  }
  std::vector<std::string> used;
  for (const PortRelation_T& r : usable) {
    // Both ends are marked as used, so FillOffered does not offer them again.
    used.push_back(SourceText(r));
    used.push_back(DestinationText(r));
  }
  // Held to the end of the method, so that other holders of the lock do not find the relation
  // table emptied but not yet rebuilt.
  auto lock = Guard();
  ClearTopologyLists(topology_);
  data_.relations->clear();
  switch (topology_) {
    case model::kOneToOne:
      for (const PortRelation_T& r : usable) pairLines_.Append(PairLine(SourceText(r), DestinationText(r), bidirection));
      break;
    case model::kOneToMany:
    case model::kManyToOne: {
      const bool oneToMany = topology_ == model::kOneToMany;
      for (const PortRelation_T& r : usable) {
        many_.Append(oneToMany ? DestinationText(r) : SourceText(r));
        many_.Sort();
      }
      // All pairs share the one port, so the first usable pair is enough to name it.
      if (!usable.empty()) oneText_ = oneToMany ? SourceText(usable.front()) : DestinationText(usable.front());
      break;
    }
    case model::kRotate: {
      int groups = 0;
      // The highest group number sets the number of lines: pairs in groups 1 and 3 give the lines
      // Group 1, Group 2 and Group 3.
      for (const PortRelation_T& r : usable) groups = std::max<int>(groups, r.Group_ID);
      for (int g = 1; g <= groups; ++g) groups_.Append(GroupLine(g));
      break;
    }
    case model::kFullyMeshed: {
      // The file's pairs come source by source: each source once, ticked.
      const int step = std::max(loaded.portNumber - 1, 1);
      used.clear();
      // With portNumber 4 each source has three pairs in a row, so entries 0, 3, 6 and 9 name the
      // four sources. The full loaded list is walked, not usable, because left-out pairs would
      // upset the stride. The step is at least 1, so the loop always advances.
      for (std::size_t i = 0; i < loaded.relationsLoad.size(); i += static_cast<std::size_t>(step)) {
        const PortRelation_T& r = loaded.relationsLoad[i];
        if (FindPortInfo(*data_.portInfo, r.S_Chassis, r.S_Slot, r.S_Port) < 0) continue;
        mesh_.push_back({SourceText(r), true});
        used.push_back(SourceText(r));
      }
      break;
    }
    default: break;
  }
  // Must follow the switch, which decides what counts as used. For the mesh this adds the
  // remaining offered ports unticked.
  FillOffered(used);
  if (topology_ == model::kOneToMany || topology_ == model::kManyToOne) {
    // The combo holds the one port and every port not in the many list.
    if (!oneText_.empty()) onePort_.Append(oneText_);
    onePort_.Sort();
    // Without a usable pair oneText_ is empty, Find gives -1 and nothing is selected.
    onePort_.selected = onePort_.Find(oneText_);
  }
  if (topology_ == model::kFullyMeshed) {
    meshPortCount_ = static_cast<int>(used.size());
    BuildMeshedRelations();
  } else {
    *data_.relations = RebuildRelations(usable, *data_.portInfo, [this](const std::string& line) { host_.Log(line); });
  }
  *data_.counts = Recount();
}

// Counts from the relations instead of step by step, by the same rules as the add methods: both
// ends One to One, the one port plus each many port, and each distinct source for Rotate and the
// mesh.
ConfigPortCountArray PairingModel::Recount() const {
  ConfigPortCountArray counts{};
  auto lock = Guard();
  const auto& ports = *data_.portInfo;
  const auto count = [&](const std::string& text) {
    const PortAddress3 a = ParsePortText(text);
    CountPort(ports, FindPortInfo(ports, a.chassis, a.slot, a.port), +1, counts);
  };
  const auto& relations = *data_.relations;
  switch (topology_) {
    case model::kOneToOne:
      for (const PortRelation_T& r : relations) count(SourceText(r)), count(DestinationText(r));
      break;
    case model::kOneToMany:
    case model::kManyToOne:
      // Counted once however many pairs share it, and also when there are none, as SelectOnePort
      // does.
      if (!oneText_.empty()) count(oneText_);
      for (const PortRelation_T& r : relations) count(topology_ == model::kOneToMany ? DestinationText(r) : SourceText(r));
      break;
    case model::kRotate:
    case model::kFullyMeshed: {
      // In a mesh a port is the source of several relations: four ports have twelve relations but
      // four distinct sources.
      std::set<std::string> sources;
      for (const PortRelation_T& r : relations) sources.insert(SourceText(r));
      for (const std::string& text : sources) count(text);
      break;
    }
    default: break;
  }
  return counts;
}

}  // namespace qo::testconfig
