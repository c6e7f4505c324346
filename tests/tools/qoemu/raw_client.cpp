/*
 * Talks to the emulator over loopback TCP and turns its byte streams into packets. Fill appends
 * whatever arrives to buffer_, Next cuts one packet off the front by its length field, and the
 * WaitFor calls discard packets until one fits, so the order of waits on a connection matters.
 * RawClient joins two such connections into one client and must connect before its id and table
 * mean anything. The builders at the end make packets that still have to be finalized, which
 * SendCommand does. Nothing here locks, so a connection belongs to one thread.
 */
#include "raw_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "qo/platform/clock.h"
#include "qo/wire/reservation.h"

namespace qoemu::test {

namespace wire = qo::wire;

RawConnection::~RawConnection() { Close(); }

// Can be called again on a used object: the old socket and its unread bytes go first, so they
// cannot be parsed as part of the new stream. After a failure the connection counts as not open.
bool RawConnection::Connect(std::uint16_t port) {
  Close();
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return false;
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
    Close();
    return false;
  }
  // Sends small packets at once instead of letting TCP hold them back to join them with later
  // ones.
  const int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return true;
}

void RawConnection::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buffer_.clear();
}

// The zeroed address makes this return 0 when there is no socket to ask.
std::uint16_t RawConnection::LocalPort() const {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len);
  return ntohs(sa.sin_port);
}

// send may take only part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a closed peer into a false result; without it SIGPIPE would end the test program. After
// false, part of the data may already have gone out.
bool RawConnection::Send(const std::uint8_t* data, std::size_t length) {
  while (length > 0) {
    const ssize_t w = ::send(fd_, data, length, MSG_NOSIGNAL);
    if (w <= 0) return false;
    data += w;
    length -= static_cast<std::size_t>(w);
  }
  return true;
}

// Makes one poll and at most one recv. Time-out, error and end of stream all give false, so
// callers cannot tell them apart.
bool RawConnection::Fill(std::uint32_t timeoutMs) {
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(timeoutMs)) <= 0) return false;
  std::uint8_t chunk[65536];
  // One read may bring several packets or a piece of one; Next sorts that out.
  const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
  if (n <= 0) return false;
  buffer_.insert(buffer_.end(), chunk, chunk + n);
  return true;
}

std::optional<Packet> RawConnection::Next(std::uint32_t timeoutMs) {
  // One deadline covers all reads, so a packet trickling in cannot stretch the wait.
  const auto deadline = qo::platform::Deadline::After(timeoutMs);
  for (;;) {
    // The buffer is looked at before the clock, so a packet already here is returned even with no
    // time left. With 100 bytes buffered and a length field of 60, 60 are returned and 40 stay for
    // the next call.
    if (buffer_.size() >= wire::kHeaderSize) {
      const std::size_t n = wire::GetU16BE(buffer_.data() + wire::offset::kLength);
      // The bytes stay in the buffer, so later calls fail too until Close clears it: without a
      // sound length there is no telling where the next packet starts.
      if (n < wire::kHeaderSize || n > wire::kMaxPacketSize) return std::nullopt;
      if (buffer_.size() >= n) {
        Packet packet(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(n));
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(n));
        return packet;
      }
    }
    if (deadline.Passed() || !Fill(static_cast<std::uint32_t>(deadline.RemainingMs()))) return std::nullopt;
  }
}

// Dropped packets cannot be waited for later. The time is checked before each packet, so once it
// has run out even a buffered match is not returned.
std::optional<Packet> RawConnection::WaitFor(const std::function<bool(const Packet&)>& match, std::uint32_t timeoutMs) {
  const auto deadline = qo::platform::Deadline::After(timeoutMs);
  while (!deadline.Passed()) {
    auto packet = Next(static_cast<std::uint32_t>(deadline.RemainingMs()));
    if (!packet) return std::nullopt;
    if (match(*packet)) return packet;
  }
  return std::nullopt;
}

// Reading two bytes needs no size check, because Next returns nothing shorter than a header.
std::optional<Packet> RawConnection::WaitForCommand(std::uint16_t cmd, std::uint32_t timeoutMs) {
  return WaitFor([cmd](const Packet& p) { return wire::GetU16BE(p.data()) == cmd; }, timeoutMs);
}

Packet RawConnection::ReadChunk(std::uint32_t timeoutMs) {
  // Bytes left by an earlier Next come first, without touching the socket, and may start or end in
  // the middle of a packet.
  if (!buffer_.empty()) {
    Packet out;
    out.swap(buffer_);
    return out;
  }
  if (!Fill(timeoutMs)) return {};
  Packet out;
  out.swap(buffer_);
  return out;
}

// Reads the socket directly and leaves buffer_ alone. Both end of stream and a read error count as
// closed; the descriptor stays open until Close. A connection that was not open gives false.
bool RawConnection::WaitClosed(std::uint32_t timeoutMs) {
  const auto deadline = qo::platform::Deadline::After(timeoutMs);
  while (fd_ >= 0 && !deadline.Passed()) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(deadline.RemainingMs())) <= 0) return false;
    std::uint8_t chunk[4096];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) return true;
  }
  return false;
}

std::optional<std::vector<wire::PortTableEntry>> ParsePortTable(const Packet& packet) {
  if (packet.size() < wire::kPortTableEntriesOffset || wire::GetU16BE(packet.data()) != wire::msg::kQueryAck) {
    return std::nullopt;
  }
  const std::uint16_t n = wire::GetU16BE(packet.data() + wire::kPortTableCountOffset);
  std::vector<wire::PortTableEntry> entries;
  // Must come before the size check, which would take the marker for a number of entries. An empty
  // table is a valid answer, unlike nullopt.
  if (n == wire::kNoPortTable) return entries;
  if (packet.size() < wire::kPortTableEntriesOffset + n * wire::kPortTableEntrySize) return std::nullopt;
  for (std::size_t i = 0; i < n; ++i) {
    entries.push_back(wire::DecodePortTableEntry(packet.data() + wire::kPortTableEntriesOffset + i * wire::kPortTableEntrySize));
  }
  return entries;
}

// The command connection must have its table before the receive connection opens. Both hellos
// carry the command connection's local port. The id and table kept are those of the second reply.
bool RawClient::Connect(std::uint16_t commandPort, std::uint16_t receivePort) {
  if (!command.Connect(commandPort)) return false;
  const auto hello = wire::BuildHello(command.LocalPort());
  if (!command.Send(hello.data(), hello.size())) return false;
  const auto first = command.WaitForCommand(wire::msg::kQueryAck);
  if (!first) return false;
  if (!receive.Connect(receivePort) || !receive.Send(hello.data(), hello.size())) return false;
  const auto second = receive.WaitForCommand(wire::msg::kQueryAck);
  if (!second) return false;
  client_id_ = wire::GetU16BE(second->data() + wire::offset::kClientId);
  auto table = ParsePortTable(*second);
  if (!table) return false;
  table_ = std::move(*table);
  // Equal ids show that the emulator took both connections for one client.
  return wire::GetU16BE(first->data() + wire::offset::kClientId) == client_id_;
}

// Works on its own copy, so the caller's packet stays as it was. Padding comes first because
// finalizing takes the final size.
bool RawClient::SendCommand(Packet packet) {
  if (packet.size() < wire::kMinSendSize) packet.resize(wire::kMinSendSize, 0);
  wire::FinalizeForSend(packet.data(), static_cast<std::uint32_t>(packet.size()));
  return command.Send(packet);
}

// Raises a shorter length to the minimum. The result is not finalized: SendCommand does that,
// while a plain Send needs FinalizeForSend first.
Packet ModuleCommand(std::uint16_t cmd, std::uint16_t subcmd, std::uint16_t chassis, std::uint8_t slot,
                     std::uint8_t port, std::size_t length, std::uint32_t seq) {
  Packet packet(std::max(length, wire::kMinSendSize), 0);
  wire::PacketHeader h;
  h.cmd = cmd;
  h.seq = seq;
  h.subcmd = subcmd;
  h.chassis = chassis;
  h.slot = slot;
  h.port = port;
  wire::EncodeHeader(h, packet.data());
  return packet;
}

// One request can select several ports of one slot: slot 2 with {1, 2, 4} marks three ports in the
// mask, and each gets its own report.
Packet Reservation(std::uint32_t chassis, std::uint8_t slot, std::vector<std::uint8_t> ports, std::uint16_t mode,
                   bool forced) {
  wire::ReservationRequest r;
  r.selection.chassis = chassis;
  for (auto p : ports) r.selection.mask.Select(slot, p);
  r.forced = forced;
  r.mode = mode;
  Packet packet(wire::kReservationSize, 0);
  wire::EncodeReservation(r, 0, packet.data());
  return packet;
}

}  // namespace qoemu::test
