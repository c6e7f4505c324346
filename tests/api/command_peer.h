#pragma once
// A loopback peer on the library's command connection that records every packet and
// acknowledges it (0x8000 | command, same port) unless told to stay mute. Once a group
// responder is set, a packet to the system address (a group command) is acknowledged from
// each port it names instead. The port table is given to the library directly, as its dispatcher would take it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "loopback_peer.h"
#include "test_packets.h"

namespace qo::test {

class CommandPeer {
 public:
  // Connects the library's command connection and installs the port table.
  explicit CommandPeer(std::initializer_list<PortEntry> table);
  ~CommandPeer();

  // Decides per received packet whether it is acknowledged (default: always).
  void SetAcknowledge(std::function<bool(const std::vector<std::uint8_t>&)> acknowledge);
  using GroupResponder = std::function<std::vector<PortEntry>(const std::vector<std::uint8_t>&)>;
  void SetGroupResponder(GroupResponder responder);
  // Packets sent back per received packet ahead of its acknowledgement (default: none).
  void SetAnswers(std::function<std::vector<std::vector<std::uint8_t>>(const std::vector<std::uint8_t>&)> answers);
  std::vector<std::vector<std::uint8_t>> Packets() const;
  std::size_t Count() const;

 private:
  void Serve();

  LoopbackListener listener_;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::function<bool(const std::vector<std::uint8_t>&)> acknowledge_;
  std::function<std::vector<std::vector<std::uint8_t>>(const std::vector<std::uint8_t>&)> answers_;
  std::vector<std::vector<std::uint8_t>> packets_;
  GroupResponder groupResponder_;
  std::thread thread_;
};

}  // namespace qo::test
