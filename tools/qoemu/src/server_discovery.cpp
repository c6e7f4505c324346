// Answers to discovery probes.
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>

#include "qo/platform/clock.h"
#include "qo/wire/discovery.h"
#include "server.h"
#include "sockets.h"

namespace qoemu {

namespace wire = qo::wire;
using qo::platform::MonotonicMs;

// Handles one datagram; poll reports the socket again if more are waiting. The datagram is
// recorded before the checks, so probes that get no answer show up in the recorder too.
void Emulator::Impl::OnDiscovery(int fd) {
  std::uint8_t buffer[512];
  sockaddr_in from{};
  socklen_t fromLen = sizeof from;
  const ssize_t n = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
  if (n < 0) return;
  const auto length = static_cast<std::size_t>(n);
  recorder.Add(RecordedPacket{Channel::kDiscovery, 0, MonotonicMs(), Packet(buffer, buffer + length)});
  if (!wire::discovery::IsDiscoveryDatagram(buffer, length) || discoveryMode == DiscoveryMode::kMute || terminating) {
    return;
  }
  wire::discovery::Datagram probe{};
  std::copy_n(buffer, probe.size(), probe.begin());
  const auto answer = wire::discovery::BuildAnswer(probe, commandPort, receivePort);
  int sender = fd;
  if (discoveryMode == DiscoveryMode::kForeignAddress) {
    // Opened on the first probe that needs it and kept for later ones. If binding fails the
    // descriptor stays negative, so this probe goes unanswered and the next one tries again.
    if (foreignUdp < 0) {
      std::string why;
      std::uint16_t ignored = 0;
      foreignUdp = BindSocket(SOCK_DGRAM, options.foreign_address, 0, &ignored, &why);
    }
    if (foreignUdp < 0) return;
    sender = foreignUdp;
  }
  ::sendto(sender, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLen);
}

}  // namespace qoemu
