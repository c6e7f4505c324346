#pragma once
// The rules of the connect dialog without its widgets: which address texts are valid, when
// Connect may be pressed, what the caller gets back, and how a refresh merges the found
// addresses into a list.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qoapi_hardwarecheck.h"

namespace qo::util {

// The kinds the dialog offers, in the order of its groups and of the record's entries.
inline constexpr std::array<std::uint32_t, 4> kConnectKinds{KindQoServer, KindBrell, KindQoPOE, KindTolvik};
inline constexpr const char* kLocalhostAddress = "127.0.0.1";

// A kinds mask without any of the four kinds means all of them.
std::uint32_t OfferedKinds(std::uint32_t kinds);

// Exactly four "."-separated pieces, none empty, each a decimal integer in 0..255 read from its
// leading characters (blanks and a sign may come first, "10a" reads 10).
bool IsValidIPv4Text(std::string_view text);

struct KindChoice {
  bool checked = false;
  std::string address;  // the list's text
};

// What the dialog's controls hold.
struct ConnectChoices {
  std::uint32_t kinds = 0;  // offered
  bool remote = false;      // the chassis server: Remote rather than Localhost
  std::array<KindChoice, 4> choices;  // by position in kConnectKinds
};

// The address of a kind when it is offered and checked; the chassis server on Localhost is
// 127.0.0.1.
std::optional<std::string> ChosenAddress(const ConnectChoices& choices, std::size_t position);

// Connect may be pressed: some kind is chosen and every chosen address is valid.
bool ValidateChoices(const ConnectChoices& choices);

// The record zeroed, then one entry per chosen kind in kind order.
void WriteChoices(const ConnectChoices& choices, DiscoveryResult* result);

// The found addresses as texts, by position in kConnectKinds, in the record's order.
std::array<std::vector<std::string>, 4> FoundAddressTexts(const DiscoveryResult& found);

// How a list's items follow a refresh: items no longer found go (exact comparison), found
// texts that the list lacks (compared without case) are appended.
struct ListMerge {
  std::vector<std::size_t> removals;  // item positions, highest first
  std::vector<std::string> additions;
};
ListMerge PlanListMerge(const std::vector<std::string>& items, const std::vector<std::string>& found);

}  // namespace qo::util
