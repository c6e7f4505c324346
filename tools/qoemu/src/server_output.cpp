// What goes out on a connection: acknowledgements with their faults, reports, and writes
// shaped as the tests ask.
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

#include "qo/platform/clock.h"
#include "server.h"
#include "timing.h"

namespace qoemu {

namespace wire = qo::wire;
using qo::platform::MonotonicMs;

void Emulator::Impl::Enqueue(Connection* c, Packet packet) {
  if (c == nullptr || c->dead) return;
  // A client that stops reading must not make the server hoard its stream.
  c->pending_bytes += packet.size();
  if (c->pending_bytes > options.max_pending_output) {
    c->dead = true;
    Wake();
    return;
  }
  if (c->queued.empty()) c->first_queued_ms = MonotonicMs();
  c->queued.push_back(std::move(packet));
  Wake();
}

void Emulator::Impl::Reply(std::uint16_t clientId, std::uint16_t requestCmd, PortAddress port, Packet packet) {
  Connection* c = ConnectionOf(clientId, Channel::kCommand);
  if (c == nullptr) c = ConnectionOf(clientId, Channel::kReceive);
  if (c == nullptr) return;
  if (FaultRule* drop = MatchFault(requestCmd, port, FaultAction::kDropAcks); drop != nullptr && drop->count > 0) {
    --drop->count;
    return;
  }
  const bool twice = MatchFault(requestCmd, port, FaultAction::kDuplicateAcks) != nullptr;
  if (const FaultRule* delay = MatchFault(requestCmd, port, FaultAction::kDelayAcks)) {
    After(delay->delay_ms, [this, clientId, twice, packet] {
      for (int i = 0; i < (twice ? 2 : 1); ++i) SendAcknowledgement(ConnectionOf(clientId, Channel::kCommand), packet);
    });
    return;
  }
  if (twice) SendAcknowledgement(c, packet);
  SendAcknowledgement(c, std::move(packet));
}

void Emulator::Impl::SendAcknowledgement(Connection* c, Packet packet) {
  if (c == nullptr || c->dead) return;
  recorder.AddAcknowledgement(RecordedPacket{c->channel, c->client_id, MonotonicMs(), packet});
  Enqueue(c, std::move(packet));
}

void Emulator::Impl::Report(std::uint16_t clientId, Packet packet) {
  Connection* c = ConnectionOf(clientId, Channel::kReceive);
  if (c == nullptr) c = ConnectionOf(clientId, Channel::kCommand);
  Enqueue(c, std::move(packet));
}

void Emulator::Impl::ReportToAll(Packet packet) {
  for (auto& s : sessions) Enqueue(ConnectionOf(s.client_id, Channel::kReceive), packet);
}

void Emulator::Impl::Flush(Connection& c, std::uint64_t now) {
  const StreamShaping& shape = ShapingOf(c);
  const bool coalescing = shape.coalesce_packets > 1;
  const bool hold = coalescing && c.queued.size() < shape.coalesce_packets &&
                    now < c.first_queued_ms + timing::kCoalesceFlush.Ms();
  // Queued packets form the next write once the last one is out and its pause is over.
  if (!hold && c.out_pos == c.out.size() && c.next_write_ms <= now && !c.queued.empty()) {
    c.out.clear();
    c.out_pos = 0;
    while (!c.queued.empty()) {
      const bool table = wire::GetU16BE(c.queued.front().data()) == wire::msg::kQueryAck;
      c.out.insert(c.out.end(), c.queued.front().begin(), c.queued.front().end());
      c.queued.pop_front();
      // A client takes a first chunk that begins with the port table as one packet, so
      // nothing may follow the table in its write (unless coalescing is the fault asked for).
      if (table && !coalescing && !c.queued.empty()) {
        c.pause_after_write = true;
        break;
      }
    }
  }
  while (c.out_pos < c.out.size() && c.next_write_ms <= now) {
    std::size_t n = c.out.size() - c.out_pos;
    if (shape.chunk_bytes > 0) n = std::min<std::size_t>(n, shape.chunk_bytes);
    const ssize_t w = ::send(c.fd, c.out.data() + c.out_pos, n, MSG_NOSIGNAL);
    if (w < 0) {
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) c.dead = true;
      break;
    }
    c.out_pos += static_cast<std::size_t>(w);
    c.pending_bytes -= static_cast<std::size_t>(w);
    if (shape.chunk_bytes > 0) c.next_write_ms = now + timing::kChunkPause.Ms();
  }
  if (c.pause_after_write && c.out_pos == c.out.size()) {
    c.pause_after_write = false;
    c.next_write_ms = now + timing::kAfterPortTable.Ms();
  }
  if (c.close_when_flushed && !c.HasOutput()) c.dead = true;
}

}  // namespace qoemu
