// Feeds arbitrary client byte streams through the emulator's stream splitting and its
// chassis model: nothing a client sends may crash the server.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "chassis_model.h"
#include "stream_reader.h"

namespace {

class NullOutbox final : public qoemu::Outbox {
 public:
  void Reply(std::uint16_t, std::uint16_t, qoemu::PortAddress, qoemu::Packet) override {}
  void Report(std::uint16_t, qoemu::Packet) override {}
  void ReportToAll(qoemu::Packet) override {}
  // Scheduled ends run when the input is done, as time would have moved on.
  void After(std::uint32_t, std::function<void()> task) override { tasks.push_back(std::move(task)); }
  std::uint64_t NowMs() const override { return now++; }
  std::vector<std::function<void()>> tasks;
  mutable std::uint64_t now = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The chassis description is made once; every input gets a fresh model of it.
  static const qoemu::ChassisConfig config = [] {
    qoemu::ChassisConfig c = qoemu::MakeChassis(1, 49, {{2, 54, 4}, {3, 88, 2}});
    c.ports[1].peer = c.ports[2].address;
    return c;
  }();
  qoemu::ChassisModel model(config);
  NullOutbox out;
  qoemu::StreamReader reader;
  const std::uint16_t client = static_cast<std::uint16_t>(data[0] % 3 + 1);
  reader.Append(data + 1, size - 1);
  std::vector<std::uint8_t> packet;
  while (reader.Next(&packet) == qoemu::StreamReader::Status::kPacket) {
    if (packet.size() < qo::wire::kMinSendSize) continue;  // hello and keepalive stop at the session
    const auto h = qo::wire::DecodeHeader(packet.data());
    if (h.chassis == qo::wire::kSystemChassis && h.slot == qo::wire::kSystemSlot && h.port == qo::wire::kSystemPort) {
      model.HandleReservation(client, packet, out);
      model.HandleGroupSetup(client, packet, out);
      model.HandleGroupCommand(client, packet, out);
    } else {
      model.HandlePortCommand(client, packet, out);
    }
  }
  // Running stream counters report forever; a bounded number of rounds is time enough.
  constexpr std::size_t kMaxTasks = 1000;
  for (std::size_t i = 0; i < out.tasks.size() && i < kMaxTasks; ++i) out.tasks[i]();
  model.ReleaseClient(client, out);
  return 0;
}
