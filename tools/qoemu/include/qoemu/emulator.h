#pragma once
// The chassis-server emulator: serves one chassis on loopback over the server protocol
// (discovery, command and receive connections) on a thread of its own.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qoemu/chassis.h"
#include "qoemu/device.h"
#include "qoemu/dhcp_server.h"
#include "qoemu/faults.h"
#include "qoemu/recorder.h"

namespace qoemu {

struct EmulatorOptions {
  std::string bind_address = "127.0.0.1";
  std::uint16_t command_port = 0;  // 0: the system picks one
  std::uint16_t receive_port = 0;
  // One UDP socket per entry; 0 picks one. Empty: no discovery.
  std::vector<std::uint16_t> discovery_ports{0};
  // Where kForeignAddress answers come from (any other loopback address works).
  std::string foreign_address = "127.0.0.2";
  // Bounds that keep a misbehaving client from exhausting the server.
  std::size_t max_connections = 512;
  std::size_t max_pending_output = 16u << 20;  // bytes per connection not yet written
  // > 0: the receive buffer of the command and receive connections, in bytes, so that a
  // client's sends stall soon once the emulator stops reading (SetReading).
  int socket_receive_buffer = 0;
  // The recorder keeps the last this many packets; 0 keeps all.
  std::size_t recorder_limit = 0;
};

struct PortCounters {
  std::uint64_t tx_frames = 0;
  std::uint64_t tx_bytes = 0;
  std::uint64_t rx_frames = 0;
  std::uint64_t rx_bytes = 0;  // frames with their check sequence
  std::uint64_t rx_vlan = 0;
  std::uint64_t rx_ipv4 = 0;
  std::uint64_t rx_ipv6 = 0;
  // Received frames by size with the check sequence: 64, 65-127, 128-255, 256-511,
  // 512-1023, 1024-1522 bytes; shorter ones are undersize, longer ones oversize.
  std::array<std::uint64_t, 6> rx_by_size{};
  std::uint64_t rx_undersize = 0;
  std::uint64_t rx_oversize = 0;
};

struct PortSnapshot {
  PortConfig config;  // owner and link code as they are now
  PortCounters counters;
  std::uint64_t armed_frames = 0;
  bool transmitting = false;
  std::map<std::uint16_t, std::uint64_t> stream_frames;  // received since the clear, by tag
  bool capturing = false;    // receive capture on
  std::uint16_t mdix = 1;    // the last MDI/MDI-X mode a port configuration set
};

class Emulator {
 public:
  explicit Emulator(ChassisConfig chassis, EmulatorOptions options = {});
  ~Emulator();
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  // Binds every socket and starts serving. False (with a reason) when a bind fails or the
  // chassis' device settings are refused.
  bool Start(std::string* error = nullptr);
  // Reports the server's end (SERVERTERMINATED_ID) to every client, then closes all.
  void Shutdown();
  // Closes everything at once, without a word to the clients.
  void Stop();
  // True once the server stopped serving: a client asked it to terminate, or Shutdown or
  // Stop ran. Waits at most timeoutMs.
  bool WaitTerminated(std::uint32_t timeoutMs) const;
  bool Terminated() const;

  std::uint16_t CommandPort() const;
  std::uint16_t ReceivePort() const;
  std::vector<std::uint16_t> DiscoveryPorts() const;

  // Chassis, changed while serving.
  void SetPortOwner(PortAddress port, std::uint16_t owner);  // kPhantomClient, kNoOwner or a client id
  void SetEeprom(PortAddress port, std::vector<std::uint8_t> image);
  void SetLinkCode(PortAddress port, std::uint8_t linkCode);
  void SetPeer(PortAddress from, PortAddress to);
  // Real milliseconds from a Vz module's start (mode, no frame count) to its end report;
  // 0 restores the default (1 s, scaled).
  void SetModeStartDuration(std::uint32_t ms);
  bool Snapshot(PortAddress port, PortSnapshot* out) const;
  // Client ids of the connected clients, in order of connection.
  std::vector<std::uint16_t> ClientIds() const;
  // The group key a client gave a port (0 when none).
  std::uint8_t GroupKey(std::uint16_t clientId, PortAddress port) const;

  // The device under test, changed while serving. Invalid settings are refused with a
  // message and change nothing; the per-port lists replace the per-port switches.
  bool SetDevice(const DeviceSettings& settings, std::string* error = nullptr);
  DeviceSettings DeviceConfig() const;
  void SetLinkDown(PortAddress port, bool down);
  void SetMediaNever(PortAddress port, bool never);
  void SetNoTxEnd(PortAddress port, bool suppressed);
  // Writes a classic pcap file of every frame given to the emulator to send and of every
  // frame it hands back. An empty path ends the capture. False (with a reason) when the
  // file cannot be written.
  bool SetCaptureFile(const std::string& path, std::string* error = nullptr);
  // The DHCP server behind the device (off until enabled) and its per-port faults.
  void SetDhcpServer(const DhcpServerSettings& settings);
  void SetDhcpSwitch(PortAddress port, DhcpSwitch which, bool on);

  // Faults.
  void AddFault(const FaultRule& rule);
  void ClearFaults();
  void SetPortTableMode(PortTableMode mode);
  // Delay 0 sends the reservation reports at once again.
  void SetLockReportDelay(LockReportDelay delay);
  void SetDiscoveryMode(DiscoveryMode mode);
  void SetStreamShaping(Channel channel, StreamShaping shaping);
  // false: nothing more is read from any client connection (a server that stopped reading);
  // what it writes still goes out.
  void SetReading(bool reading);
  // Sends raw bytes to one client as they are (malformed streams). False when the client
  // has no such connection.
  bool InjectRaw(std::uint16_t clientId, Channel channel, std::vector<std::uint8_t> bytes);
  // Sends a well-formed packet to one client (a report a test wants the client to see).
  bool SendPacket(std::uint16_t clientId, Channel channel, std::vector<std::uint8_t> packet);

  const Recorder& recorder() const;
  Recorder& recorder();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// A 60-byte packet whose length field says `lengthField`: 0 and values above 17408 break
// the client's stream splitting.
std::vector<std::uint8_t> MalformedPacket(std::uint16_t command, std::uint16_t lengthField);

}  // namespace qoemu
