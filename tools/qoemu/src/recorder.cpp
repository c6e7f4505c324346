/*
 * Keeps recorded packets and acknowledgements in two queues under one mutex. Add appends a packet
 * and wakes the threads in WaitFor, which then count again; queries for packets hand out copies,
 * so callers read them without the lock. The limit holds for each queue separately and drops the
 * oldest entries first, with 0 meaning no limit. Predicates run with the mutex held and so must
 * not call back into the recorder.
 */
#include "qoemu/recorder.h"

#include <algorithm>
#include <chrono>

#include "qo/wire/protocol.h"

namespace qoemu {

namespace wire = qo::wire;

std::uint16_t RecordedPacket::Command() const { return bytes.size() >= 2 ? wire::GetU16BE(bytes.data()) : 0; }

bool RecordedPacket::IsKeepalive() const {
  return channel != Channel::kDiscovery && bytes.size() == wire::kKeepaliveSize && Command() == wire::msg::kKeepalive;
}

void Recorder::SetLimit(std::size_t limit) {
  std::lock_guard lock(mutex_);
  limit_ = limit;
  while (limit_ != 0 && packets_.size() > limit_) packets_.pop_front();
  while (limit_ != 0 && acknowledgements_.size() > limit_) acknowledgements_.pop_front();
}

void Recorder::Add(RecordedPacket packet) {
  {
    std::lock_guard lock(mutex_);
    packets_.push_back(std::move(packet));
    if (limit_ != 0 && packets_.size() > limit_) packets_.pop_front();
  }
  // Notified after the lock is released, so a woken thread does not run straight into a held
  // mutex.
  changed_.notify_all();
}

void Recorder::Clear() {
  std::lock_guard lock(mutex_);
  packets_.clear();
  acknowledgements_.clear();
}

// Wakes nobody, because WaitFor looks at packets_ alone.
void Recorder::AddAcknowledgement(RecordedPacket packet) {
  std::lock_guard lock(mutex_);
  acknowledgements_.push_back(std::move(packet));
  if (limit_ != 0 && acknowledgements_.size() > limit_) acknowledgements_.pop_front();
}

std::vector<RecordedPacket> Recorder::Acknowledgements(const Predicate& predicate) const {
  std::lock_guard lock(mutex_);
  std::vector<RecordedPacket> out;
  std::copy_if(acknowledgements_.begin(), acknowledgements_.end(), std::back_inserter(out), predicate);
  return out;
}

std::vector<RecordedPacket> Recorder::Packets() const {
  std::lock_guard lock(mutex_);
  return std::vector<RecordedPacket>(packets_.begin(), packets_.end());
}

std::vector<RecordedPacket> Recorder::Matching(const Predicate& predicate) const {
  std::lock_guard lock(mutex_);
  std::vector<RecordedPacket> out;
  std::copy_if(packets_.begin(), packets_.end(), std::back_inserter(out), predicate);
  return out;
}

std::size_t Recorder::Count(const Predicate& predicate) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(packets_.begin(), packets_.end(), predicate));
}

std::size_t Recorder::KeepaliveCount() const {
  return Count([](const RecordedPacket& p) { return p.IsKeepalive(); });
}

bool Recorder::WaitFor(const Predicate& predicate, std::size_t count, std::uint32_t timeoutMs) const {
  std::unique_lock lock(mutex_);
  // Counts what is stored now, earlier packets included, so it may return at once. Dropped packets
  // no longer count: under a limit of 10, waiting for 11 ends in a timeout.
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    return static_cast<std::size_t>(std::count_if(packets_.begin(), packets_.end(), predicate)) >= count;
  });
}

Recorder::Predicate WithCommand(std::uint16_t command) {
  // Command() gives 0 for a packet too short to hold one; the second test keeps empty packets from
  // matching command 0.
  return [command](const RecordedPacket& p) { return p.Command() == command && !p.bytes.empty(); };
}

Recorder::Predicate OnChannel(Channel channel) {
  return [channel](const RecordedPacket& p) { return p.channel == channel; };
}

}  // namespace qoemu
