#pragma once
// The connect dialog's choice as plain logic: the discovered server list and the typed
// remote address, which is checked here (an empty or malformed text is refused rather than
// repaired into 0.0.0.0, which would reach this computer).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "view/startup/startup_services.h"

namespace qo::view {

inline constexpr char kLoopbackText[] = "127.0.0.1";

// A strict dotted IPv4 text: four decimal numbers 0..255, no other characters (surrounding
// blanks allowed); not 0.0.0.0 and not the broadcast address. Nothing when refused.
std::optional<std::string> CheckRemoteAddress(const std::string& text);

// The choice for Connect: Local gives 127.0.0.1; Remote checks the text, and a remote
// "127.0.0.1" counts as the local server. Nothing when the remote text is refused.
std::optional<ConnectChoice> ChoiceForConnect(bool localChecked, const std::string& remoteText);

// Discovered servers as the list shows them, in the order found.
struct DiscoveredServer {
  std::uint8_t address[4];
  std::uint8_t kind;
};
std::vector<std::string> ServerListTexts(const std::vector<DiscoveredServer>& servers);

}  // namespace qo::view
