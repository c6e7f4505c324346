#pragma once
// The port reservation page's state and rules: the listed port items with their check
// states, the model and slot group counters, the lock request words and the view's
// SelectedForTest flags. The dialog shows it and turns clicks into these calls.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ports/reservation_bits.h"
#include "state/shared_test_data.h"

namespace qo::ports {

enum class ItemState : std::uint8_t { Unchecked = 1, Checked = 2, Invalid = 3 };

// One listed port: its Port_Info index, card type and address, and its check state. An
// invalid (red) item of a configuration from a file stays chosen.
struct ReservedPortItem {
  std::uint32_t index = 0;
  std::uint16_t cardType = 0;
  std::uint8_t slot = 0;
  std::uint8_t port = 0;
  ItemState state = ItemState::Unchecked;
  bool chosen = false;
};

// "Board(%d),Port(%d) --" and the module's display name.
std::string FormatItemText(const ReservedPortItem& item);

// Counters wrap as bytes: a group with an unchoosable port never reaches 0 by clicks.
struct GroupCounter {
  std::uint8_t count = 0;
  std::uint8_t left = 0;
  bool enabled = false;
  bool checked = false;
};

class ReservationModel {
 public:
  explicit ReservationModel(view::SharedTestData& data) : data_(data) {}

  // A new configuration lists every free port (unchecked, or red when its module's versions
  // are too old); a configuration from a file lists `configPorts` (addresses) all chosen and
  // fixed. Both set the chosen ports' SelectedForTest flags and reservation bits.
  void OpenNew();
  void OpenFromFile(const std::vector<model::PortInfo_T>& configPorts);

  bool FromFile() const { return fromFile_; }
  const std::vector<ReservedPortItem>& Items() const { return items_; }
  int SelectedCount() const { return selectedCount_; }
  const GroupCounter& ModelCounter(int group) const { return models_[static_cast<std::size_t>(group)]; }
  const GroupCounter& SlotCounter(int group) const { return slots_[static_cast<std::size_t>(group)]; }

  // A click on the item's check image or the space bar: Unchecked <-> Checked; red items and
  // items of a file configuration do not change. Returns whether the item changed.
  bool Toggle(std::size_t item);
  void SelectAll();
  void SelectNone();
  // A group box clicked to `checked`: its items follow and every counter with them (its own
  // too, so later clicks still reach 0); the box keeps the user's state.
  void CheckModelGroup(int group, bool checked);
  void CheckSlotGroup(int group, bool checked);

  // The lock request: one bit per chosen item (rebuilt, so no stale bits of an earlier run).
  ReservationWords ChosenWords() const;
  std::vector<model::PortInfo_T> ChosenAddresses() const;
  // A confirmed Cancel: no pairs, no port selected for the test, ConfigPageStep 0.
  void Cancel();

 private:
  void AddItem(ReservedPortItem item);
  // The view's data follows the item's state: bit, flag and count.
  void ApplyItemCheck(const ReservedPortItem& item);
  void FollowCounter(GroupCounter& counter, const ReservedPortItem& item);
  GroupCounter* ModelCounterOf(const ReservedPortItem& item);
  GroupCounter* SlotCounterOf(const ReservedPortItem& item);
  void SetState(ReservedPortItem& item, ItemState state);

  view::SharedTestData& data_;
  std::vector<ReservedPortItem> items_;
  std::array<GroupCounter, kModelGroupCount> models_{};
  std::array<GroupCounter, kSlotGroupCount> slots_{};
  int selectedCount_ = 0;
  bool fromFile_ = false;
};

// Held ports of this client (PortLocked 2) as lock request words.
ReservationWords HeldPortWords(const std::vector<model::PortInfo_T>& ports);

// How the page reads the lock worker's outcome against the lock reports.
enum class LockCheck { Pending, Granted, Failed };
inline constexpr int kLockPending = -1;
// Granted once the library granted the lock and every requested port's report names this
// client; Failed when the library refused or a report names another client.
LockCheck EvaluateLock(int outcome, const std::vector<model::PortInfo_T>& requested,
                       const std::vector<model::PortInfo_T>& ports);

}  // namespace qo::ports
