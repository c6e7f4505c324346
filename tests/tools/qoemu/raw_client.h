#pragma once
// A client written from the protocol alone, on plain sockets: what the emulator's tests
// talk to it with, so that they do not lean on the library they help to test.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "qo/wire/port_table.h"
#include "qo/wire/protocol.h"

namespace qoemu::test {

using Packet = std::vector<std::uint8_t>;

// Generous: a wait that should succeed ends far sooner.
inline constexpr std::uint32_t kWaitMs = 5000;
// How long a test listens to be sure that something does not come.
inline constexpr std::uint32_t kQuietMs = 150;

class RawConnection {
 public:
  RawConnection() = default;
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Connect(std::uint16_t port);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  std::uint16_t LocalPort() const;
  bool Send(const std::uint8_t* data, std::size_t length);
  bool Send(const Packet& packet) { return Send(packet.data(), packet.size()); }

  // The next packet, split by the length field (at least 24 bytes); nothing on time-out,
  // close or a broken length field.
  std::optional<Packet> Next(std::uint32_t timeoutMs = kWaitMs);
  // Reads packets until one matches; those before it are dropped.
  std::optional<Packet> WaitFor(const std::function<bool(const Packet&)>& match, std::uint32_t timeoutMs = kWaitMs);
  std::optional<Packet> WaitForCommand(std::uint16_t cmd, std::uint32_t timeoutMs = kWaitMs);
  // One read() worth of bytes, as they arrived; empty on time-out or close.
  Packet ReadChunk(std::uint32_t timeoutMs = kWaitMs);
  // True when the peer closed the connection within the time (pending bytes are dropped).
  bool WaitClosed(std::uint32_t timeoutMs = kWaitMs);

 private:
  bool Fill(std::uint32_t timeoutMs);
  int fd_ = -1;
  Packet buffer_;
};

// A client of both connections, greeted as the library greets.
class RawClient {
 public:
  // Connects the command connection, says hello, reads its table; then the same on the
  // receive connection. False when any step fails.
  bool Connect(std::uint16_t commandPort, std::uint16_t receivePort);
  std::uint16_t ClientId() const { return client_id_; }
  const std::vector<qo::wire::PortTableEntry>& Table() const { return table_; }
  // Sends a packet on the command connection as the library's SendPacket does.
  bool SendCommand(Packet packet);

  RawConnection command;
  RawConnection receive;

 private:
  std::uint16_t client_id_ = 0;
  std::vector<qo::wire::PortTableEntry> table_;
};

// Decodes a port table reply; nothing when it is none.
std::optional<std::vector<qo::wire::PortTableEntry>> ParsePortTable(const Packet& packet);

// A module command to one port: header and zero payload of `length` bytes.
Packet ModuleCommand(std::uint16_t cmd, std::uint16_t subcmd, std::uint16_t chassis, std::uint8_t slot,
                     std::uint8_t port, std::size_t length = qo::wire::kMinSendSize, std::uint32_t seq = 0);
// A reservation request (lock modes of qo/wire/reservation.h).
Packet Reservation(std::uint32_t chassis, std::uint8_t slot, std::vector<std::uint8_t> ports, std::uint16_t mode,
                   bool forced);

}  // namespace qoemu::test
