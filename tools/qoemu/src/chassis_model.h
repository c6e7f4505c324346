#pragma once
// The emulated chassis: ports, their owners, group keys, transmissions and counters, and
// what every command does to them. Knows nothing of sockets: it answers through an Outbox.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "device.h"
#include "dhcp_server.h"
#include "pcap_writer.h"
#include "qo/wire/port_table.h"
#include "qo/wire/protocol.h"
#include "qoemu/chassis.h"
#include "qoemu/emulator.h"
#include "reports.h"
#include "transmission.h"

namespace qoemu {

class Outbox {
 public:
  virtual ~Outbox() = default;
  // An acknowledgement on the client's command connection; fault rules apply.
  virtual void Reply(std::uint16_t clientId, std::uint16_t requestCmd, PortAddress port, Packet packet) = 0;
  // A report on the client's receive connection.
  virtual void Report(std::uint16_t clientId, Packet packet) = 0;
  virtual void ReportToAll(Packet packet) = 0;
  // Runs `task` after `ms` real milliseconds, on the emulator's thread.
  virtual void After(std::uint32_t ms, std::function<void()> task) = 0;
  virtual std::uint64_t NowMs() const = 0;
};

struct PortState {
  PortConfig config;
  std::uint8_t link_code = 0;
  // A media change on its way: the code the link comes up with.
  bool media_pending = false;
  std::uint8_t media_code = 0;
  std::uint64_t media_generation = 0;
  PortCounters counters;
  bool counters_frozen = false;  // stopped: nothing counts until a clear or a start
  std::map<std::uint32_t, TxEntry> tx_entries;
  std::uint16_t first_entry = 0;
  std::uint64_t armed_frames = 0;
  bool transmitting = false;
  std::uint16_t started_by = 0;
  std::uint64_t started_ms = 0;
  std::uint64_t duration_ms = 0;
  std::uint64_t generation = 0;  // a scheduled end of an older transmission is void
  Transmission tx;               // while transmitting
  std::uint32_t stream_base = 0;  // first tag its stream counters count, 64 in all
  std::map<std::uint16_t, std::uint64_t> rx_streams;  // frames received, by tag
  bool streams_frozen = false;
  bool stream_reports_on = false;  // one report a second to `stream_reports_to`
  std::uint16_t stream_reports_to = 0;
  std::uint64_t stream_report_generation = 0;
  // Receive capture: frames reaching the port are reported to the client that started it.
  bool rx_capturing = false;
  std::uint16_t rx_capture_client = 0;
  std::uint16_t mdix = 1;  // the last MDI/MDI-X mode a port configuration set
};

class ChassisModel {
 public:
  explicit ChassisModel(const ChassisConfig& config);

  std::vector<qo::wire::PortTableEntry> PortTableFor(std::uint16_t clientId) const;
  std::size_t PortCount() const { return ports_.size(); }

  void HandleReservation(std::uint16_t clientId, const Packet& packet, Outbox& out);
  void HandleGroupSetup(std::uint16_t clientId, const Packet& packet, Outbox& out);
  // A command addressed to one port (module or controller).
  void HandlePortCommand(std::uint16_t clientId, const Packet& packet, Outbox& out);
  // A command addressed to the system address with a group key.
  void HandleGroupCommand(std::uint16_t clientId, const Packet& packet, Outbox& out);
  // The client left: its ports become free and everyone hears of it.
  void ReleaseClient(std::uint16_t clientId, Outbox& out);

  PortState* Find(PortAddress address);
  const PortState* Find(PortAddress address) const;
  void SetOwner(PortAddress address, std::uint16_t owner, Outbox& out);
  std::uint8_t GroupKey(std::uint16_t clientId, PortAddress port) const;
  std::vector<PortAddress> Addresses() const;
  // Real milliseconds from a Vz module's start to its end report (0: the default, scaled).
  void SetModeStartDuration(std::uint32_t ms) { mode_start_ms_ = ms; }

  // The device under test between the ports without a cable.
  Device& device() { return device_; }
  const Device& device() const { return device_; }
  // The DHCP server behind the device.
  DhcpResponder& dhcp() { return dhcp_; }
  // Brings the counters of running transmissions up to `nowMs`.
  void AdvanceTraffic(std::uint64_t nowMs);
  // Every frame given to send and handed back goes to `path` from now on; "" stops.
  bool SetCaptureFile(const std::string& path, std::uint64_t nowMs, std::string* error);

 private:
  using Handler = void (ChassisModel::*)(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&,
                                         Outbox&);
  struct CommandRow {
    std::uint16_t cmd;
    Handler handler;
    bool needs_reservation;
  };
  static const std::vector<CommandRow>& ModuleCommands();
  static const std::vector<CommandRow>& ControllerCommands();

  void Acknowledge(std::uint16_t clientId, const qo::wire::PacketHeader& h, PortState& port, Outbox& out);
  // The port that answers a command: FPGA part downloads are answered by the slot-18
  // controller, whose record the sender waits on; port 0xFF means the Tgh533 at slot 1.
  PortState* Responder(const qo::wire::PacketHeader& h);
  void ReportLock(const PortState& port, Outbox& out);

  void OnAckOnly(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnMediaChange(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnFillTx(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnStartTx(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnStopTx(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnReadCounters(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnClearCounters(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnLinkStatus(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnBoardStatus(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnEepromRead(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnEepromWrite(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnSetStreamCounter(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnReadStreamCounter(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnClearStreamCounter(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnGlobal(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnStartCounters(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnStopCounters(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnStartStreamCounter(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnStopStreamCounter(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnPing(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnAutoArp(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnNicMode(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnStartCapture(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnStopCapture(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  void OnPortConfig(std::uint16_t, const qo::wire::PacketHeader&, const Packet&, PortState&, Outbox&);
  // A frame reaches the port from outside: captured to the file, and reported while the
  // port captures.
  void ReachPort(PortState& port, std::span<const std::uint8_t> frame, Outbox& out);

  // Transmissions (chassis_traffic.cpp).
  void StartTransmissions(const std::vector<PortState*>& ports, std::uint16_t clientId, Outbox& out);
  Transmission PlanTransmission(PortState& port);
  // Ends a transmission once `sent` of its frames went out.
  void FinishTransmission(PortState& port, std::uint64_t sent, Outbox& out);
  void StopTransmission(PortState& port, Outbox& out);
  // A Vz module's start: at once, without frames, for the mode-start time.
  void StartModeTransmission(PortState& port, std::uint16_t clientId, Outbox& out);
  // Ends the running transmission after its duration unless another start came first.
  void ScheduleEnd(PortState& port, Outbox& out);
  // Counts what went out and arrived of a running transmission once `sent` frames left;
  // `ending` applies the device's rules to what was sent as a whole.
  void Progress(PortState& port, std::uint64_t sent, bool ending);
  void CountDelivered(PortState& receiver, const StreamPlan& stream, std::uint64_t frames);

  // Links and the device (chassis_device_port.cpp).
  std::uint8_t EffectiveLinkCode(const PortState& port) const;
  bool LinkUp(const PortState& port) const;
  bool AttachedToDevice(const PortState& port) const { return !port.config.peer.has_value(); }
  void ReportLink(std::uint16_t clientId, const PortState& port, Outbox& out);
  void Capture(std::span<const std::uint8_t> frame, Outbox& out);

  // Stream counter reports (chassis_counters.cpp).
  void SendStreamReport(PortState& port, std::uint16_t clientId, Outbox& out);
  void ScheduleStreamReport(PortState& port, Outbox& out);

  std::vector<PortState> ports_;
  Device device_;
  DhcpResponder dhcp_;
  std::uint32_t mode_start_ms_ = 0;
  std::unique_ptr<PcapWriter> capture_;
  // Group keys are each client's own.
  std::map<std::pair<std::uint16_t, PortAddress>, std::uint8_t> group_keys_;
};

}  // namespace qoemu
