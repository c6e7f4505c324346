// The device under test: settings, forwarding tables, delivery arithmetic and latency.
#include "device.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qoemu {

namespace {

constexpr long double kUnitsPerMicrosecond = 25;  // reports count latency in 40 ns units

// floor(n x ratio) for a ratio from 0 to 1. Products that are whole in exact arithmetic
// may come out a hair below in floating point; the allowance is far below one frame.
std::uint64_t FloorOf(std::uint64_t n, long double ratio) {
  // A product that should be 7 but comes out as 6.9999999999999 still floors to 7, while 6.9 stays
  // 6.
  const long double exact = static_cast<long double>(n) * ratio;
  const long double allowance = static_cast<long double>(n) * 1e-15L + 1e-9L;
  const long double floored = std::floor(exact + allowance);
  // Written as a negation so that NaN also ends here; casting NaN or a negative value to an
  // unsigned type is undefined.
  if (!(floored > 0)) return 0;
  // Rounding and the allowance must not yield more frames than were put in.
  return std::min(n, static_cast<std::uint64_t>(floored));
}

// NaN fails both comparisons, so it counts as outside any range.
bool Within(double value, double low, double high) { return value >= low && value <= high; }

}  // namespace

// The first failed check supplies the reason; `error` may be null. Jitter values may be negative,
// because NextReportLatency stops the sum at 0.
bool ValidateDeviceSettings(const DeviceSettings& s, std::string* error) {
  const char* why = nullptr;
  if (!Within(s.capacity_percent, 0, 100)) {
    why = "capacity must be from 0 to 100 (%)";
  } else if (!Within(s.loss_percent, 0, 100)) {
    why = "loss must be from 0 to 100 (%)";
  } else if (s.buffer_frames < 0) {
    why = "buffer must not be negative";
  } else if (!(s.latency_us >= 0) || !std::isfinite(s.latency_us)) {
    why = "latency must not be negative";
  } else if (!std::all_of(s.jitter_us.begin(), s.jitter_us.end(), [](double j) { return std::isfinite(j); })) {
    why = "jitter values must be numbers of microseconds";
  }
  if (why != nullptr && error != nullptr) *error = why;
  return why == nullptr;
}

// Takes six pairs of hex digits in either case, separated by ':' or '-', which may be mixed. `out`
// is written only on success.
bool ParseMacAddress(const std::string& text, MacAddress* out) {
  // 6 x 2 digits + 5 separators = 17. This check keeps each index below in range; the last pair
  // sits at 15 and 16.
  if (text.size() != 17) return false;
  MacAddress mac{};
  for (std::size_t i = 0; i < mac.size(); ++i) {
    const std::size_t at = i * 3;
    if (i > 0 && text[at - 1] != ':' && text[at - 1] != '-') return false;
    unsigned value = 0;
    for (std::size_t k = 0; k < 2; ++k) {
      const char c = text[at + k];
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return false;
      value = value * 16 + static_cast<unsigned>(digit);
    }
    mac[i] = static_cast<std::uint8_t>(value);
  }
  *out = mac;
  return true;
}

// Takes four decimal numbers from 0 to 255 separated by dots. Leading zeros are read as decimal,
// so "010" is 10; `out` is written only on success.
bool ParseIpv4Address(const std::string& text, std::array<std::uint8_t, 4>* out) {
  std::array<std::uint8_t, 4> address{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < address.size(); ++i) {
    if (i > 0 && (at >= text.size() || text[at++] != '.')) return false;
    unsigned value = 0;
    std::size_t digits = 0;
    // Stopping after three digits keeps `value` at 999 or less. A fourth digit is left over and
    // then fails the dot check or the end check.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 3; ++at, ++digits) {
      value = value * 10 + static_cast<unsigned>(text[at] - '0');
    }
    if (digits == 0 || value > 255) return false;
    address[i] = static_cast<std::uint8_t>(value);
  }
  if (at != text.size()) return false;
  *out = address;
  return true;
}

// The 24 bytes in the numerator are the frame's overhead at the smallest gap of 96 bits. Length 60
// with gap 96 gives 100 x 84 / 84 = 100%; with gap 768 it gives 100 x 84 / 168 = 50%.
double OfferedLoadPercent(std::uint16_t length, std::uint32_t gapBits) {
  const double bytesPerFrame = static_cast<double>(length) + 12 + static_cast<double>(gapBits) / 8;
  return 100.0 * (static_cast<double>(length) + 24) / bytesPerFrame;
}

Device::Device(const DeviceSettings& settings) {
  std::string ignored;
  if (!Apply(settings, &ignored)) Apply(DeviceSettings{}, &ignored);
}

// Validation comes before any assignment, so a refusal leaves everything as it was. The MAC table,
// the ARP entries and the jitter positions survive a change of settings.
bool Device::Apply(const DeviceSettings& settings, std::string* error) {
  if (!ValidateDeviceSettings(settings, error)) return false;
  settings_ = settings;
  link_down_ = {settings.link_down.begin(), settings.link_down.end()};
  media_never_ = {settings.media_never.begin(), settings.media_never.end()};
  no_tx_end_ = {settings.no_tx_end.begin(), settings.no_tx_end.end()};
  // The sets now hold the switches. Lists kept here would go stale at the next SetSwitch;
  // Settings() rebuilds them from the sets.
  settings_.link_down.clear();
  settings_.media_never.clear();
  settings_.no_tx_end.clear();
  return true;
}

// The port lists come back in set order and without duplicates, not necessarily as they were given
// to Apply.
DeviceSettings Device::Settings() const {
  DeviceSettings s = settings_;
  s.link_down.assign(link_down_.begin(), link_down_.end());
  s.media_never.assign(media_never_.begin(), media_never_.end());
  s.no_tx_end.assign(no_tx_end_.begin(), no_tx_end_.end());
  return s;
}

// Reuses the const overload so that the mapping from switch to set exists once. The cast is valid
// because this object is not const here.
std::set<PortAddress>& Device::SwitchSet(Switch which) {
  return const_cast<std::set<PortAddress>&>(static_cast<const Device*>(this)->SwitchSet(which));
}

const std::set<PortAddress>& Device::SwitchSet(Switch which) const {
  switch (which) {
    case Switch::kLinkDown:
      return link_down_;
    case Switch::kMediaNever:
      return media_never_;
    case Switch::kNoTxEnd:
      break;
  }
  return no_tx_end_;
}

void Device::SetSwitch(Switch which, PortAddress port, bool on) {
  if (on) {
    SwitchSet(which).insert(port);
  } else {
    SwitchSet(which).erase(port);
  }
}

bool Device::IsOn(Switch which, PortAddress port) const { return SwitchSet(which).contains(port); }

// A group address belongs to no single port and is not stored. An address seen on another port
// moves there, since the latest assignment wins.
void Device::Learn(const MacAddress& mac, PortAddress port) {
  if (!IsGroupAddress(mac)) mac_table_[mac] = port;
}

void Device::StoreArpEntry(PortAddress port, std::size_t index, const ArpEntry& entry) {
  arp_[port][index] = entry;
  Learn(entry.mac, port);
}

// Scans ports in order, then entry indexes, so the lowest port wins when two ports hold the same
// address.
std::optional<PortAddress> Device::OwnerOfIpv4(const std::array<std::uint8_t, 4>& address) const {
  for (const auto& [port, entries] : arp_) {
    for (const auto& [index, entry] : entries) {
      if (entry.ipv4 == address) return port;
    }
  }
  return std::nullopt;
}

std::optional<PortAddress> Device::OwnerOfIpv6(const std::array<std::uint8_t, 16>& address) const {
  for (const auto& [port, entries] : arp_) {
    for (const auto& [index, entry] : entries) {
      if (entry.ipv6 == address) return port;
    }
  }
  return std::nullopt;
}

// For IPv4 only the first 4 of the 16 address bytes are compared. When several entries match, the
// one with the lowest index is returned, as a copy.
std::optional<ArpEntry> Device::EntryFor(PortAddress port, const std::array<std::uint8_t, 16>& address,
                                         bool ipv6) const {
  const auto it = arp_.find(port);
  if (it == arp_.end()) return std::nullopt;
  for (const auto& [index, entry] : it->second) {
    const bool match = ipv6 ? entry.ipv6 == address : std::equal(entry.ipv4.begin(), entry.ipv4.end(), address.begin());
    if (match) return entry;
  }
  return std::nullopt;
}

std::optional<PortAddress> Device::Route(const FrameInfo& frame) const {
  if (settings_.drop_all || !frame.has_addresses || IsGroupAddress(frame.destination)) return std::nullopt;
  // Tested before the table lookup, so a port that sent from the device's own MAC cannot draw
  // routed frames to itself.
  if (frame.destination == settings_.mac) {
    if (frame.ipv4) {
      if (!frame.ipv4_checksum_ok || frame.ttl < 2) return std::nullopt;
      return OwnerOfIpv4(frame.ipv4_destination);
    }
    if (frame.ipv6 && frame.hop_limit >= 2) return OwnerOfIpv6(frame.ipv6_destination);
    return std::nullopt;
  }
  const auto it = mac_table_.find(frame.destination);
  if (it == mac_table_.end()) return std::nullopt;
  return it->second;
}

// With capacity 50, load 80, buffer 100 and loss 10, 1000 frames become floor(1000 x 50 / 80) =
// 625, then 625 - floor(62.5) = 563.
std::uint64_t Device::Deliver(std::uint64_t frames, double egressLoadPercent) const {
  const long double capacity = settings_.capacity_percent;
  const long double load = egressLoadPercent;
  // Loads that add up to the capacity exactly may come out a hair above it.
  const bool overloaded = load > capacity * (1 + 1e-12L) + 1e-12L;
  std::uint64_t n = frames;
  // Validation keeps the buffer at 0 or more, so the cast keeps its value. An overload implies a
  // load above 0, so the division is defined.
  if (overloaded && frames > static_cast<std::uint64_t>(settings_.buffer_frames)) n = FloorOf(frames, capacity / load);
  return n - FloorOf(n, static_cast<long double>(settings_.loss_percent) / 100);
}

// With latency 2, no offset and the jitter pattern {0, 0.5}, successive reports of a port give 50,
// 63 (62.5 rounded away from zero), 50 and so on.
std::uint32_t Device::NextReportLatency(PortAddress port, double offsetUs) {
  long double us = settings_.latency_us;
  if (offsetUs > 0) us += offsetUs;
  if (!settings_.jitter_us.empty()) {
    std::size_t& step = jitter_step_[port];
    // The position may come from a longer pattern that Apply has since replaced, hence the modulo
    // on reading as well as on stepping.
    us += settings_.jitter_us[step % settings_.jitter_us.size()];
    step = (step + 1) % settings_.jitter_us.size();
  }
  const long double units = std::round(us * kUnitsPerMicrosecond);
  // Both limits are tested before the cast, which is undefined for values outside the target type:
  // negative sums give 0, huge ones the largest 32-bit value.
  if (!(units > 0)) return 0;
  return units >= std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                            : static_cast<std::uint32_t>(units);
}

}  // namespace qoemu
