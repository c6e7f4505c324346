/*
 * Runs a DHCP client for the ports that have DHCP set and a link, one port after another on a
 * worker thread. Start collects the ports under the data lock, gives each its own exchange and
 * launches Work, which opens a capture, runs the discovery and closes the capture again. Captured
 * records come in separately through TakeReply, which passes a parsed reply to the exchange of the
 * matching port and copies an acknowledged lease into Port_Info. Both paths publish the exchange's
 * state as DhcpState through MirrorState. done_ is 0 during a run and 1 after it.
 */
#include "ports/view/dhcp_client_run.h"

#include <chrono>
#include <cstring>

#include "qo/model/linked_list.h"
#include "qo/ports/timing.h"

namespace qo::ports {
namespace {

constexpr std::size_t kRecordAddressAt = 0;  // chassis (host order), slot, port
constexpr std::size_t kRecordLengthAt = 4;   // captured length, host order
constexpr std::size_t kRecordFrameAt = 20;

// A steady clock never jumps when the system time is set, so the waits measured with it keep their
// length.
class SteadyClock final : public DhcpClock {
 public:
  std::int64_t NowMs() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void WaitMs(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

std::string PortText(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  char text[48];
  std::snprintf(text, sizeof text, "(%u, %u, %u)", chassis, slot, port);
  return text;
}

}  // namespace

DhcpClientRun::DhcpClientRun(view::SharedTestData& data, view::ViewLog& log, view::ViewHardware& hardware,
                             Hooks hooks)
    : data_(data), log_(log), hardware_(hardware), hooks_(std::move(hooks)) {}

// A std::thread that is still joinable when destroyed ends the program. Nothing here cancels a
// run, so destruction waits until the last port is finished.
DhcpClientRun::~DhcpClientRun() { Join(); }

void DhcpClientRun::Join() {
  if (worker_.joinable()) worker_.join();
}

void DhcpClientRun::Start() {
  // The worker holds references into ports_, so an earlier run must end before the list is
  // cleared. A Start during a run therefore blocks until that run is over.
  Join();
  ports_.clear();
  {
    auto lock = data_.Lock();
    // The Port_Info indexes of the ports with DHCP set and a link, in their order.
    model::CLinkedList<unsigned> collected;
    for (std::size_t i = 0; i < data_.Port_Info.size(); ++i) {
      const model::PortInfo_T& record = data_.Port_Info[i];
      if (record.DHCP != 0 && record.LinkDown == 0) collected.AddTail(static_cast<unsigned>(i));
    }
    ports_.reserve(static_cast<std::size_t>(collected.Count()));  // the senders keep references to the entries
    for (int n = 0; n < collected.Count(); ++n) {
      const unsigned i = *collected.GetNode(n);
      model::PortInfo_T& record = data_.Port_Info[i];
      record.DhcpState = 0;
      Port port{static_cast<int>(i), record.Chassis_ID, record.Board_ID, record.Port_ID, nullptr};
      ports_.push_back(std::move(port));
      // The exchange is created only after the push, so that its sender refers to the entry in the
      // list and not to the local port that was moved from.
      Port& added = ports_.back();
      const std::uint32_t xid = NonzeroXid(hooks_.random ? hooks_.random : [] { return 1u; });
      added.exchange = std::make_unique<DhcpPortExchange>(
          record.SMAC, xid, [this, &added](std::span<const std::uint8_t> frame) { Send(added, frame); });
    }
  }
  // Reset before the thread exists; set afterwards, it could overwrite the 1 of a run that ended
  // quickly.
  done_ = 0;
  worker_ = std::thread([this] { Work(); });
}

void DhcpClientRun::Send(const Port& port, std::span<const std::uint8_t> frame) {
  const std::uint32_t result = hardware_.NICModeSend(port.chassis, port.slot, port.port, frame);
  view::LogPrintfStamped(log_, "%s(%u, %u, %u) = %u\n", "Qo_KdModule_NICModeSend", port.chassis, port.slot, port.port,
                         result & 0xFFFF);
}

void DhcpClientRun::MirrorState(const Port& port) {
  auto lock = data_.Lock();
  // The index was taken in Start and the lock has been released since, so it is checked again in
  // case the table has become shorter.
  if (static_cast<std::size_t>(port.index) < data_.Port_Info.size()) {
    data_.Port_Info[static_cast<std::size_t>(port.index)].DhcpState = port.exchange->State();
  }
}

void DhcpClientRun::Work() {
  view::LogPrintfStamped(log_, "(DHCP_Process) start\n");
  const DhcpTimings timings{3, static_cast<int>(Timing::kDhcpReplyWait.Ms()), static_cast<int>(Timing::kDhcpPoll.Ms())};
  SteadyClock clock;
  for (Port& port : ports_) {
    const std::string text = PortText(port.chassis, port.slot, port.port);
    if (hooks_.addStatusLine) hooks_.addStatusLine(text + " DHCP client executing ...\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(Timing::kDhcpPortStart.Ms()));
    // The capture is opened before the discovery starts, so that an early answer is not missed.
    const std::uint32_t started = hardware_.StartRxCapture(port.chassis, port.slot, port.port);
    view::LogPrintfStamped(log_, "%s(%u, %u, %u) = %u\n", "Qo_KdModule_StartRxCapture", port.chassis, port.slot,
                           port.port, started & 0xFFFF);
    // Each DISCOVER's state bit is mirrored before the poll that follows it.
    class MirroringClock final : public DhcpClock {
     public:
      // Wraps the real clock: RunDhcpDiscovery only sees a DhcpClock, yet each of its waits first
      // publishes the port's state.
      MirroringClock(DhcpClock& inner, std::function<void()> mirror) : inner_(inner), mirror_(std::move(mirror)) {}
      std::int64_t NowMs() override { return inner_.NowMs(); }
      void WaitMs(int ms) override {
        mirror_();
        inner_.WaitMs(ms);
      }

     private:
      DhcpClock& inner_;
      std::function<void()> mirror_;
    } mirroring(clock, [this, &port] { MirrorState(port); });
    const bool done = RunDhcpDiscovery(*port.exchange, mirroring, timings);
    // Publishes a state reached after the last wait, which the wrapped clock did not see.
    MirrorState(port);
    const std::uint32_t stopped = hardware_.StopRxCapture(port.chassis, port.slot, port.port);
    view::LogPrintfStamped(log_, "%s(%u, %u, %u) = %u\n", "Qo_KdModule_StopRxCapture", port.chassis, port.slot,
                           port.port, stopped & 0xFFFF);
    if (done) {
      if (hooks_.editStatusLine3) hooks_.editStatusLine3(text + " DHCP client executing ... Done!\n");
      std::this_thread::sleep_for(std::chrono::milliseconds(Timing::kDhcpPortDone.Ms()));
    }
    // Posted for a failed port as well; only the "Done!" line above depends on success.
    if (hooks_.postResult) hooks_.postResult(port.index);
  }
  view::LogPrintfStamped(log_, "(DHCP_Process) end\n");
  // Set after the last hook and log line, so a reader that sees 1 knows the ports have all been
  // worked through.
  done_ = 1;
}

// Returns 0 when the record belongs to no port of this run or cannot be read as a record, and 1
// when it has been dealt with, even if the reply was refused or ignored. The search in ports_
// takes no lock, so a call must not overlap with Start rebuilding the list.
int DhcpClientRun::TakeReply(const std::vector<std::uint8_t>& record, int bootpOffset) {
  if (record.size() < kRecordFrameAt || bootpOffset < 0) return 0;
  std::uint16_t chassis = 0;
  std::uint16_t length = 0;
  // Copied bytewise because the record's data need not be aligned for a 16-bit read.
  std::memcpy(&chassis, record.data() + kRecordAddressAt, sizeof chassis);
  std::memcpy(&length, record.data() + kRecordLengthAt, sizeof length);
  const std::uint8_t slot = record[kRecordAddressAt + 2];
  const std::uint8_t portId = record[kRecordAddressAt + 3];
  Port* port = nullptr;
  for (Port& p : ports_) {
    if (p.chassis == chassis && p.slot == slot && p.port == portId) {
      port = &p;
      break;
    }
  }
  if (port == nullptr) return 0;
  // A late or repeated reply to a finished port is consumed without being parsed, so it cannot
  // replace the lease.
  if (port->exchange->Complete()) return 1;
  // The stated length is limited to the bytes present: a record of 300 bytes stating 342 yields a
  // frame of 280.
  const std::size_t frameLength = std::min<std::size_t>(length, record.size() - kRecordFrameAt);
  std::string why;
  const auto reply = ParseDhcpReply({record.data() + kRecordFrameAt, frameLength},
                                    static_cast<std::size_t>(bootpOffset), &why);
  const std::string text = PortText(chassis, slot, portId);
  if (!reply) {
    view::LogPrintf(log_, "%s DHCP reply refused: %s\n", text.c_str(), why.c_str());
    return 1;
  }
  // The wait happens while no data lock is held, so other users of the shared data are not blocked
  // by it.
  if (hooks_.guiWait) hooks_.guiWait(Timing::kDhcpReplyPause.Ms());
  const DhcpReplyOutcome outcome = port->exchange->TakeReply(*reply);
  if (outcome == DhcpReplyOutcome::Acked) {
    const DhcpReply& lease = port->exchange->Lease();
    view::LogPrintf(log_, "%s IP: %s\n", text.c_str(), lease.address.ToString(0).c_str());
    view::LogPrintf(log_, "%s router: %s\n", text.c_str(), lease.router.ToString(0).c_str());
    view::LogPrintf(log_, "%s mask: %s\n", text.c_str(), lease.mask.ToString(0).c_str());
    view::LogPrintf(log_, "%s dns: %s\n", text.c_str(), lease.dns.ToString(0).c_str());
    view::LogPrintf(log_, "%s lease time: %u\n", text.c_str(), lease.leaseSeconds);
    // Held only to the end of this branch. It has to be released before MirrorState below, which
    // takes the same lock itself.
    auto lock = data_.Lock();
    model::PortInfo_T& leased = data_.Port_Info.at(static_cast<std::size_t>(port->index));
    leased.Addr_IPv4 = lease.address;
    leased.Gateway_IPv4 = lease.router;
    leased.MASK_v4 = lease.mask;
  } else if (outcome == DhcpReplyOutcome::Ignored) {
    view::LogPrintf(log_, "%s DHCP reply ignored\n", text.c_str());
  }
  MirrorState(*port);
  return 1;
}

}  // namespace qo::ports
