/*
 * Plays the server end of the library's command connection for tests. The constructor hands a port
 * table to the dispatcher, connects the library to its own listener and starts Serve on a thread.
 * Serve records each packet, sends the extra answers and then the acknowledgement. Tests change
 * the callbacks and read the records from their own thread, with mutex_ guarding both.
 */
#include "command_peer.h"

#include <poll.h>

#include "core_state.h"
#include "dispatcher.h"
#include "server_link.h"

namespace qo::test {

CommandPeer::CommandPeer(std::initializer_list<PortEntry> table) {
  const auto reply = MakePortTable(7, table);
  qo::api::RxSlot slot;
  slot.Assign(reply.data(), static_cast<std::uint32_t>(reply.size()));
  qo::api::DispatchRxPacket(qo::api::Core(), slot);
  qo::api::ServerLink::Instance().Command().ConnectToServerPort("127.0.0.1", listener_.Port());
  fd_ = listener_.Accept();
  thread_ = std::thread([this] { Serve(); });
}

CommandPeer::~CommandPeer() {
  stop_ = true;
  // Closing the library's end wakes Serve if it is waiting for data; fd_ stays open until the
  // thread has been joined, because Serve still uses it.
  qo::api::ServerLink::Instance().Command().Close();
  thread_.join();
  CloseFd(fd_);
}

void CommandPeer::SetAcknowledge(std::function<bool(const std::vector<std::uint8_t>&)> acknowledge) {
  std::lock_guard lock(mutex_);
  acknowledge_ = std::move(acknowledge);
}

void CommandPeer::SetGroupResponder(GroupResponder responder) {
  std::lock_guard lock(mutex_);
  groupResponder_ = std::move(responder);
}

void CommandPeer::SetAnswers(
    std::function<std::vector<std::vector<std::uint8_t>>(const std::vector<std::uint8_t>&)> answers) {
  std::lock_guard lock(mutex_);
  answers_ = std::move(answers);
}

std::vector<std::vector<std::uint8_t>> CommandPeer::Packets() const {
  std::lock_guard lock(mutex_);
  return packets_;
}

std::size_t CommandPeer::Count() const {
  std::lock_guard lock(mutex_);
  return packets_.size();
}

void CommandPeer::Serve() {
  while (!stop_) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    std::vector<std::uint8_t> packet = ReceivePacket(fd_, 2000);
    if (packet.empty()) return;
    bool ack = true;
    GroupResponder responder;
    std::vector<std::vector<std::uint8_t>> answers;
    {
      // acknowledge_ and answers_ run with the mutex held, so they must not call Packets or Count.
      // The group responder is copied and runs unlocked.
      std::lock_guard lock(mutex_);
      packets_.push_back(packet);
      if (acknowledge_) ack = acknowledge_(packet);
      responder = groupResponder_;
      if (answers_) answers = answers_(packet);
    }
    for (const auto& answer : answers) SendAll(fd_, answer);
    // A muted packet has already been recorded and its answers sent; just the acknowledgement is
    // dropped.
    if (!ack) continue;
    const auto h = qo::wire::DecodeHeader(packet.data());
    const bool group = h.chassis == qo::wire::kSystemChassis && h.slot == qo::wire::kSystemSlot &&
                       h.port == qo::wire::kSystemPort;
    if (group && responder) {
      for (const PortEntry& p : responder(packet))
        SendAll(fd_, MakePacket(qo::wire::ReplyId(h.cmd), 60, 0, p.chassis, p.slot, p.port, p.cardType, h.seq));
      continue;
    }
    SendAll(fd_, MakePacket(qo::wire::ReplyId(h.cmd), 60, 0, h.chassis, h.slot, h.port, h.card_type, h.seq));
  }
}

}  // namespace qo::test
