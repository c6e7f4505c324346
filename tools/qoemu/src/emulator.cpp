// The public face of the emulator: every call takes the server's mutex.
#include "qoemu/emulator.h"

#include <chrono>

#include "qo/wire/protocol.h"
#include "server.h"
#include "timing.h"

namespace qoemu {

namespace wire = qo::wire;

Emulator::Emulator(ChassisConfig chassis, EmulatorOptions options)
    : impl_(std::make_unique<Impl>(std::move(chassis), std::move(options))) {}

// Also runs after an explicit Stop or Shutdown, so Impl::Stop has to accept repeated calls.
Emulator::~Emulator() { impl_->Stop(); }

bool Emulator::Start(std::string* error) { return impl_->Start(error); }

void Emulator::Stop() { impl_->Stop(); }

// Starts the termination, gives it a bounded time and then stops in any case; the result of the
// wait is not used. Does nothing when the server is not running.
void Emulator::Shutdown() {
  {
    // The lock ends with this block because WaitTerminated takes the same mutex.
    std::lock_guard lock(impl_->mutex);
    if (!impl_->running) return;
    impl_->BeginTermination();
  }
  WaitTerminated(timing::kShutdownFlush.Ms() * 2);
  Stop();
}

// Returns at once when termination has already happened, and false when the time runs out first.
// The mutex is released while waiting, so other threads can go on and set the flag.
bool Emulator::WaitTerminated(std::uint32_t timeoutMs) const {
  std::unique_lock lock(impl_->mutex);
  return impl_->terminatedChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                           [&] { return impl_->terminated; });
}

bool Emulator::Terminated() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->terminated;
}

std::uint16_t Emulator::CommandPort() const { return impl_->commandPort; }
std::uint16_t Emulator::ReceivePort() const { return impl_->receivePort; }
std::vector<std::uint16_t> Emulator::DiscoveryPorts() const { return impl_->udpPorts; }

void Emulator::SetPortOwner(PortAddress port, std::uint16_t owner) {
  std::lock_guard lock(impl_->mutex);
  impl_->model.SetOwner(port, owner, *impl_);
}

// The image takes the size of the port's present EEPROM: a shorter one is filled up with zeros, a
// longer one is cut. An unknown port is ignored.
void Emulator::SetEeprom(PortAddress port, std::vector<std::uint8_t> image) {
  std::lock_guard lock(impl_->mutex);
  if (PortState* p = impl_->model.Find(port)) {
    image.resize(p->config.eeprom.size(), 0);
    p->config.eeprom = std::move(image);
  }
}

// Changes the live value beside the port's configuration, not the one in it; Snapshot puts the
// live value into its copy.
void Emulator::SetLinkCode(PortAddress port, std::uint8_t linkCode) {
  std::lock_guard lock(impl_->mutex);
  if (PortState* p = impl_->model.Find(port)) p->link_code = linkCode;
}

// Sets one direction only. Joining two ports both ways takes a second call with the arguments
// swapped.
void Emulator::SetPeer(PortAddress from, PortAddress to) {
  std::lock_guard lock(impl_->mutex);
  if (PortState* p = impl_->model.Find(from)) p->config.peer = to;
}

void Emulator::SetModeStartDuration(std::uint32_t ms) {
  std::lock_guard lock(impl_->mutex);
  impl_->model.SetModeStartDuration(ms);
}

// For an unknown port the result is false and `out` stays untouched.
bool Emulator::Snapshot(PortAddress port, PortSnapshot* out) const {
  std::lock_guard lock(impl_->mutex);
  // Brings the traffic up to the present first, so the counters copied below are current.
  impl_->model.AdvanceTraffic(impl_->NowMs());
  const PortState* p = impl_->model.Find(port);
  if (p == nullptr) return false;
  out->config = p->config;
  out->config.link_code = p->link_code;
  out->counters = p->counters;
  out->armed_frames = p->armed_frames;
  out->transmitting = p->transmitting;
  out->stream_frames = p->rx_streams;
  out->capturing = p->rx_capturing;
  out->mdix = p->mdix;
  return true;
}

bool Emulator::SetDevice(const DeviceSettings& settings, std::string* error) {
  std::lock_guard lock(impl_->mutex);
  // Traffic is advanced to now before the new settings take over, so that the time already passed
  // is handled under the old ones.
  impl_->model.AdvanceTraffic(impl_->NowMs());
  return impl_->model.device().Apply(settings, error);
}

DeviceSettings Emulator::DeviceConfig() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->model.device().Settings();
}

// Replaces the settings alone; the leases handed out and the per-port switches remain.
void Emulator::SetDhcpServer(const DhcpServerSettings& settings) {
  std::lock_guard lock(impl_->mutex);
  impl_->model.dhcp().Configure(settings);
}

void Emulator::SetDhcpSwitch(PortAddress port, DhcpSwitch which, bool on) {
  std::lock_guard lock(impl_->mutex);
  impl_->model.dhcp().SetSwitch(port, which, on);
}

// Holds until changed again or until SetDevice succeeds, which replaces the port switches with the
// lists in its settings. The same goes for the two setters below.
void Emulator::SetLinkDown(PortAddress port, bool down) {
  std::lock_guard lock(impl_->mutex);
  impl_->model.device().SetSwitch(Device::Switch::kLinkDown, port, down);
}

void Emulator::SetMediaNever(PortAddress port, bool never) {
  std::lock_guard lock(impl_->mutex);
  impl_->model.device().SetSwitch(Device::Switch::kMediaNever, port, never);
}

void Emulator::SetNoTxEnd(PortAddress port, bool suppressed) {
  std::lock_guard lock(impl_->mutex);
  impl_->model.device().SetSwitch(Device::Switch::kNoTxEnd, port, suppressed);
}

bool Emulator::SetCaptureFile(const std::string& path, std::string* error) {
  std::lock_guard lock(impl_->mutex);
  return impl_->model.SetCaptureFile(path, impl_->NowMs(), error);
}

// The ids are a copy taken under the lock; a session may come or go as soon as the call returns.
std::vector<std::uint16_t> Emulator::ClientIds() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<std::uint16_t> ids;
  for (const auto& s : impl_->sessions) ids.push_back(s.client_id);
  return ids;
}

std::uint8_t Emulator::GroupKey(std::uint16_t clientId, PortAddress port) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->model.GroupKey(clientId, port);
}

// Rules are kept in the order they were added, and duplicates are not merged.
void Emulator::AddFault(const FaultRule& rule) {
  std::lock_guard lock(impl_->mutex);
  impl_->faults.push_back(rule);
}

void Emulator::ClearFaults() {
  std::lock_guard lock(impl_->mutex);
  impl_->faults.clear();
}

void Emulator::SetLockReportDelay(LockReportDelay delay) {
  std::lock_guard lock(impl_->mutex);
  impl_->lockReportDelay = delay;
}

void Emulator::SetPortTableMode(PortTableMode mode) {
  std::lock_guard lock(impl_->mutex);
  impl_->tableMode = mode;
}

void Emulator::SetDiscoveryMode(DiscoveryMode mode) {
  std::lock_guard lock(impl_->mutex);
  impl_->discoveryMode = mode;
}

void Emulator::SetStreamShaping(Channel channel, StreamShaping shaping) {
  // There is no shaping slot for discovery: slot 0 is the command channel, slot 1 the remaining
  // one.
  if (channel == Channel::kDiscovery) return;
  std::lock_guard lock(impl_->mutex);
  impl_->shaping[channel == Channel::kCommand ? 0 : 1] = shaping;
}

void Emulator::SetReading(bool reading) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->reading = reading;
  }
  // Called after the lock is released, so that a thread it wakes need not wait for this one to
  // give up the mutex.
  impl_->Wake();
}

// Queues the bytes exactly as given, with no check of their form. False means that the client has
// no such connection and nothing was queued.
bool Emulator::InjectRaw(std::uint16_t clientId, Channel channel, std::vector<std::uint8_t> bytes) {
  std::lock_guard lock(impl_->mutex);
  Connection* c = impl_->ConnectionOf(clientId, channel);
  if (c == nullptr) return false;
  impl_->Enqueue(c, std::move(bytes));
  return true;
}

// Same path as InjectRaw: the caller supplies the complete packet, header included.
bool Emulator::SendPacket(std::uint16_t clientId, Channel channel, std::vector<std::uint8_t> packet) {
  return InjectRaw(clientId, channel, std::move(packet));
}

const Recorder& Emulator::recorder() const { return impl_->recorder; }
Recorder& Emulator::recorder() { return impl_->recorder; }

// Builds a packet of the minimum size, zero except for the command and length fields.
// `lengthField` is written as given, so it can contradict the real size; sending the result is
// left to the caller, for instance through InjectRaw.
std::vector<std::uint8_t> MalformedPacket(std::uint16_t command, std::uint16_t lengthField) {
  std::vector<std::uint8_t> packet(wire::kMinSendSize, 0);
  wire::PutU16BE(packet.data() + wire::offset::kCmd, command);
  wire::PutU16BE(packet.data() + wire::offset::kLength, lengthField);
  return packet;
}

}  // namespace qoemu
