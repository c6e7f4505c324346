/*
 * Decides which kinds of the connect dialog count as chosen, checks their addresses, writes them
 * as a discovery record and plans how a list of addresses follows a new search. A position in
 * kConnectKinds also indexes the choices and the found texts, and it sets the order of the written
 * entries. WriteChoices does not check addresses itself, so ValidateChoices belongs before it.
 */
#include "connect_choices.h"

#include <algorithm>
#include <cstring>

#include "addresses.h"
#include "numbers.h"
#include "texts.h"

namespace qo::util {
namespace {

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool SameWithoutCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

// A checked box counts only while its kind is also in the offered mask.
bool IsChosen(const ConnectChoices& choices, std::size_t position) {
  return (choices.kinds & kConnectKinds[position]) != 0 && choices.choices[position].checked;
}

}  // namespace

// Only the low four bits decide: 0x10 becomes 0xF, while 0x12 is returned unchanged.
std::uint32_t OfferedKinds(std::uint32_t kinds) { return (kinds & 0xFu) == 0 ? 0xFu : kinds; }

bool IsValidIPv4Text(std::string_view text) {
  std::vector<std::string> pieces;
  SplitString(std::string(text) + ".", pieces, '.');
  if (pieces.size() != 4) return false;
  for (const std::string& piece : pieces) {
    if (piece.empty()) return false;
    const std::int32_t value = LeadingInteger(piece);
    if (value < 0 || value > 255) return false;
  }
  return true;
}

std::optional<std::string> ChosenAddress(const ConnectChoices& choices, std::size_t position) {
  if (position >= kConnectKinds.size() || !IsChosen(choices, position)) return std::nullopt;
  // Without the remote option the server's address is the local host, whatever its address field
  // holds.
  if (kConnectKinds[position] == KindQoServer && !choices.remote) return std::string(kLocalhostAddress);
  return choices.choices[position].address;
}

bool ValidateChoices(const ConnectChoices& choices) {
  bool any = false;
  for (std::size_t position = 0; position < kConnectKinds.size(); ++position) {
    const std::optional<std::string> address = ChosenAddress(choices, position);
    if (!address) continue;
    any = true;
    if (!IsValidIPv4Text(*address)) return false;
  }
  // False when nothing is chosen, so an empty selection does not validate.
  return any;
}

void WriteChoices(const ConnectChoices& choices, DiscoveryResult* result) {
  std::memset(result, 0, sizeof *result);
  for (std::size_t position = 0; position < kConnectKinds.size(); ++position) {
    const std::optional<std::string> address = ChosenAddress(choices, position);
    if (!address) continue;
    // The count, zeroed above, doubles as the index of the next free entry, so skipped positions
    // leave no holes.
    DiscoveryEntry& entry = result->entries[result->count++];
    IPv4TextToBytes(*address, entry.address);
    entry.kind = static_cast<std::uint8_t>(kConnectKinds[position]);
  }
}

std::array<std::vector<std::string>, 4> FoundAddressTexts(const DiscoveryResult& found) {
  std::array<std::vector<std::string>, 4> texts;
  // The clamp keeps the loop inside the array even if the record carries a larger count.
  const std::uint32_t count = std::min<std::uint32_t>(found.count, QOHC_DISCOVERY_MAX_ENTRIES);
  for (std::uint32_t i = 0; i < count; ++i) {
    const DiscoveryEntry& entry = found.entries[i];
    for (std::size_t position = 0; position < kConnectKinds.size(); ++position) {
      if (entry.kind == kConnectKinds[position]) texts[position].push_back(FormatIPv4Bytes(entry.address));
    }
  }
  return texts;
}

ListMerge PlanListMerge(const std::vector<std::string>& items, const std::vector<std::string>& found) {
  ListMerge merge;
  std::vector<std::string> kept;
  // Indexes are collected from the highest down, so removing them in that order leaves the pending
  // ones valid: items A, B, C with only B found give 2, 0.
  for (std::size_t i = items.size(); i-- > 0;) {
    if (!Contains(found, items[i])) merge.removals.push_back(i);
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (Contains(found, items[i])) kept.push_back(items[i]);
  }
  for (const std::string& text : found) {
    const auto held = [&](const std::string& item) { return SameWithoutCase(item, text); };
    // Additions join kept as well, so a text found twice is added once. Case is ignored here but
    // not in Contains: an item that differs from a found text only in case is removed and the
    // found spelling added.
    if (std::none_of(kept.begin(), kept.end(), held)) {
      kept.push_back(text);
      merge.additions.push_back(text);
    }
  }
  return merge;
}

}  // namespace qo::util
