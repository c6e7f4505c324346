/*
 * Holds the list of ports offered for reservation and carries check changes over to the shared
 * test data. OpenNew or OpenFromFile fills the items and group counters. A later change goes
 * through SetState, which updates the item and, under the data lock, its reservation bit, test
 * flag and the selected count; the group counters are then brought into line separately.
 * ChosenWords and ChosenAddresses turn the chosen items into a lock request, and EvaluateLock
 * compares the requested addresses with the ports' lock states.
 */
#include "ports/reservation_model.h"

#include <cstdio>

#include "qo/model/card_types.h"
#include "qo/model/port_helpers.h"

namespace qo::ports {

namespace {

constexpr std::uint8_t kHeldByOther = 1;
constexpr std::uint8_t kHeldBySelf = 2;

std::uint32_t IndexOf(const std::vector<model::PortInfo_T>& ports, std::uint8_t slot, std::uint8_t port) {
  for (std::size_t i = 0; i < ports.size(); ++i) {
    if (ports[i].Board_ID == slot && ports[i].Port_ID == port) return static_cast<std::uint32_t>(i);
  }
  return 0;
}

}  // namespace

std::string FormatItemText(const ReservedPortItem& item) {
  char text[64];
  std::snprintf(text, sizeof text, "Board(%d),Port(%d) --", item.slot, item.port);
  return std::string(text) + model::GetModuleDisplayName(item.cardType);
}

// Both counters start with left equal to count, meaning nothing is checked yet. Invalid items are
// counted as well. Groups of a file configuration stay disabled, as its items cannot be changed.
void ReservationModel::AddItem(ReservedPortItem item) {
  if (GroupCounter* m = ModelCounterOf(item)) {
    ++m->count;
    m->left = m->count;
    m->enabled = !fromFile_;
  }
  if (GroupCounter* s = SlotCounterOf(item)) {
    ++s->count;
    s->left = s->count;
    s->enabled = !fromFile_;
  }
  items_.push_back(item);
}

void ReservationModel::OpenNew() {
  fromFile_ = false;
  items_.clear();
  models_ = {};
  slots_ = {};
  selectedCount_ = 0;
  auto lock = data_.Lock();
  for (std::size_t i = 0; i < data_.Port_Info.size(); ++i) {
    const model::PortInfo_T& p = data_.Port_Info[i];
    // Only ports held by nobody are listed, so an item's index is its place in Port_Info and not
    // its place in items_.
    if (p.PortLocked != 0) continue;
    AddItem({static_cast<std::uint32_t>(i), p.Cardtype, p.Board_ID, p.Port_ID,
             p.isvalidver != 0 ? ItemState::Unchecked : ItemState::Invalid, false});
  }
}

void ReservationModel::OpenFromFile(const std::vector<model::PortInfo_T>& configPorts) {
  fromFile_ = true;
  items_.clear();
  models_ = {};
  slots_ = {};
  selectedCount_ = 0;
  // The lock is held to the end of the function. The loop writes bit, flag and count itself
  // instead of calling ApplyItemCheck, which takes the lock on its own.
  auto lock = data_.Lock();
  for (const model::PortInfo_T& c : configPorts) {
    ReservedPortItem item{IndexOf(data_.Port_Info, c.Board_ID, c.Port_ID), c.Cardtype, c.Board_ID, c.Port_ID,
                          ItemState::Checked, true};
    const model::PortInfo_T* port = model::FindPort(data_.Port_Info, c.Chassis_ID, c.Board_ID, c.Port_ID);
    // Only the state changes; chosen stays true, so the port is still counted and still part of
    // the lock request. A port not found on the chassis keeps Checked.
    if (port != nullptr && port->isvalidver == 0) item.state = ItemState::Invalid;
    AddItem(item);
    ++selectedCount_;
    SetReservationBit(data_.membermap, item.slot, item.port, true);
    for (model::PortInfo_T& p : data_.Port_Info) {
      if (p.Board_ID == item.slot && p.Port_ID == item.port) p.SelectedForTest = 1;
    }
  }
}

// Null for a card type without a group, so callers test the pointer before counting.
GroupCounter* ReservationModel::ModelCounterOf(const ReservedPortItem& item) {
  const int group = ModelGroupOf(item.cardType);
  return group >= 0 ? &models_[static_cast<std::size_t>(group)] : nullptr;
}

GroupCounter* ReservationModel::SlotCounterOf(const ReservedPortItem& item) {
  const int group = SlotGroupOf(item.slot);
  return group >= 0 ? &slots_[static_cast<std::size_t>(group)] : nullptr;
}

void ReservationModel::ApplyItemCheck(const ReservedPortItem& item) {
  if (item.state != ItemState::Checked && item.state != ItemState::Unchecked) return;
  const bool on = item.state == ItemState::Checked;
  auto lock = data_.Lock();
  SetReservationBit(data_.membermap, item.slot, item.port, on);
  if (item.index < data_.Port_Info.size()) data_.Port_Info[item.index].SelectedForTest = on ? 1 : 0;
  // The count moves by one on each call, whatever the item's state was before. Callers must
  // therefore skip items that do not change, or reset the count as SelectAll and SelectNone do.
  selectedCount_ += on ? 1 : -1;
}

// Reads the item's new state, so it must run after SetState and once per real change. With count
// 3, three checks take left from 3 to 0 and the group shows checked; unchecking one makes left 1
// and clears it.
void ReservationModel::FollowCounter(GroupCounter& counter, const ReservedPortItem& item) {
  if (item.state == ItemState::Unchecked) {
    ++counter.left;
    counter.checked = false;
  } else if (item.state == ItemState::Checked) {
    --counter.left;
    counter.checked = counter.left == 0;
  }
}

void ReservationModel::SetState(ReservedPortItem& item, ItemState state) {
  item.state = state;
  item.chosen = state == ItemState::Checked;
  ApplyItemCheck(item);
}

bool ReservationModel::Toggle(std::size_t index) {
  if (fromFile_ || index >= items_.size()) return false;
  ReservedPortItem& item = items_[index];
  if (item.state == ItemState::Invalid) return false;
  SetState(item, item.state == ItemState::Checked ? ItemState::Unchecked : ItemState::Checked);
  if (GroupCounter* m = ModelCounterOf(item)) FollowCounter(*m, item);
  if (GroupCounter* s = SlotCounterOf(item)) FollowCounter(*s, item);
  return true;
}

void ReservationModel::SelectAll() {
  if (fromFile_) return;
  // Reset before the loop, because SetState adds one for each valid item, including those already
  // checked. The count ends as the number of valid items.
  selectedCount_ = 0;
  for (ReservedPortItem& item : items_) {
    if (item.state != ItemState::Invalid) SetState(item, ItemState::Checked);
  }
  // The two arrays differ in length, so the size is picked by comparing the data pointers.
  for (auto* counters : {models_.data(), slots_.data()}) {
    const std::size_t n = counters == models_.data() ? models_.size() : slots_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (counters[i].count == 0) continue;
      // Set outright instead of counted down, so a group of 3 with one invalid item also ends at 0
      // and shows checked.
      counters[i].left = 0;
      counters[i].checked = true;
    }
  }
}

void ReservationModel::SelectNone() {
  if (fromFile_) return;
  for (ReservedPortItem& item : items_) {
    if (item.state != ItemState::Invalid) SetState(item, ItemState::Unchecked);
  }
  // Reset after the loop, because SetState subtracts one even for items already unchecked: with 5
  // valid items and 2 checked, the count runs to -3 before this line.
  selectedCount_ = 0;
  for (auto* counters : {models_.data(), slots_.data()}) {
    const std::size_t n = counters == models_.data() ? models_.size() : slots_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (counters[i].count == 0) continue;
      counters[i].left = counters[i].count;
      counters[i].checked = false;
    }
  }
}

void ReservationModel::CheckModelGroup(int group, bool checked) {
  if (fromFile_ || group < 0 || group >= kModelGroupCount) return;
  const std::uint16_t cardType = ModelGroups()[static_cast<std::size_t>(group)].cardType;
  for (ReservedPortItem& item : items_) {
    if (item.cardType != cardType) continue;
    const ItemState wanted = checked ? ItemState::Checked : ItemState::Unchecked;
    // Items already in the wanted state are skipped, as they would otherwise be counted twice in
    // selectedCount_ and in both counters.
    if (item.state == ItemState::Invalid || item.state == wanted) continue;
    SetState(item, wanted);
    FollowCounter(models_[static_cast<std::size_t>(group)], item);
    if (GroupCounter* s = SlotCounterOf(item)) FollowCounter(*s, item);
  }
  // Overrides what FollowCounter left: in a group of 3 with one invalid item, checking the box
  // stops at left 1 with checked false, yet the box must stay as clicked.
  models_[static_cast<std::size_t>(group)].checked = checked;
}

void ReservationModel::CheckSlotGroup(int group, bool checked) {
  if (fromFile_ || group < 0 || group >= kSlotGroupCount) return;
  // Group 0 is slot 2 and group 15 is slot 17.
  const auto slot = static_cast<std::uint8_t>(kFirstTestSlot + group);
  for (ReservedPortItem& item : items_) {
    if (item.slot != slot) continue;
    const ItemState wanted = checked ? ItemState::Checked : ItemState::Unchecked;
    if (item.state == ItemState::Invalid || item.state == wanted) continue;
    SetState(item, wanted);
    FollowCounter(slots_[static_cast<std::size_t>(group)], item);
    if (GroupCounter* m = ModelCounterOf(item)) FollowCounter(*m, item);
  }
  // Set last for the same reason as in CheckModelGroup, since FollowCounter may have changed it
  // inside the loop.
  slots_[static_cast<std::size_t>(group)].checked = checked;
}

ReservationWords ReservationModel::ChosenWords() const {
  ReservationWords words{};
  for (const ReservedPortItem& item : items_) {
    // Goes by chosen and not by state, which keeps invalid items of a file configuration in the
    // request.
    if (item.chosen) SetReservationBit(words, item.slot, item.port, true);
  }
  return words;
}

std::vector<model::PortInfo_T> ReservationModel::ChosenAddresses() const {
  std::vector<model::PortInfo_T> chosen;
  auto lock = data_.Lock();
  for (const ReservedPortItem& item : items_) {
    if (!item.chosen) continue;
    model::PortInfo_T p;
    // Items carry no chassis, so each address gets the first listed chassis. EvaluateLock later
    // searches for the full address, chassis included.
    p.Chassis_ID = static_cast<std::uint16_t>(data_.ChassisIdList[0]);
    p.Board_ID = item.slot;
    p.Port_ID = item.port;
    p.Cardtype = item.cardType;
    chosen.push_back(p);
  }
  return chosen;
}

// Only the shared data is reset; the items and group counters stay as they are until the next open
// call.
void ReservationModel::Cancel() {
  auto lock = data_.Lock();
  data_.Ports_Relation.clear();
  data_.Ports_Relation_Load.clear();
  data_.ConfigPageStep = 0;
  for (model::PortInfo_T& p : data_.Port_Info) p.SelectedForTest = 0;
}

ReservationWords HeldPortWords(const std::vector<model::PortInfo_T>& ports) {
  ReservationWords words{};
  for (const model::PortInfo_T& p : ports) {
    if (p.PortLocked == kHeldBySelf) SetReservationBit(words, p.Board_ID, p.Port_ID, true);
  }
  return words;
}

LockCheck EvaluateLock(int outcome, const std::vector<model::PortInfo_T>& requested,
                       const std::vector<model::PortInfo_T>& ports) {
  // The pending value is tested first, then 0 for a refusal; any other outcome goes on to the port
  // reports.
  if (outcome == kLockPending) return LockCheck::Pending;
  if (outcome == 0) return LockCheck::Failed;
  // One failed port decides at once, while a port not yet reported only delays the answer. With
  // two requested ports at PortLocked 2 and 0 the result is Pending; if the second turns to 1 it
  // is Failed, and if it turns to 2, Granted. An empty request is Granted.
  bool allSelf = true;
  for (const model::PortInfo_T& r : requested) {
    const model::PortInfo_T* p = model::FindPort(ports, r.Chassis_ID, r.Board_ID, r.Port_ID);
    if (p == nullptr) return LockCheck::Failed;
    if (p->PortLocked == kHeldByOther) return LockCheck::Failed;
    if (p->PortLocked != kHeldBySelf) allSelf = false;
  }
  return allSelf ? LockCheck::Granted : LockCheck::Pending;
}

}  // namespace qo::ports
