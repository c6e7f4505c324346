// Chassis controllers of every mask form and address.
#include "emulator_fixture.h"
#include "qo/wire/module_commands.h"

namespace qoemu::test {
namespace {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;

// Runs emulators with different controller cards and lowered limits inside the test and talks to
// them through client connections. The parameterized test reserves and arms two ports, then starts
// both with one mask sent to the controller and waits for the reply and the end reports. The
// bounds tests lower one limit with With, start a BoundedServer and go past that limit.
struct MaskForm {
  const char* name;
  std::uint8_t controller_card_type;
  std::uint8_t module_slot;  // two ports armed there
  std::size_t length;
};

class GlobalStartForms : public ::testing::TestWithParam<MaskForm> {};

// The mask of both ports in the form of the controller: u32 at 28 with a second word at 36
// (slot 1 controllers), or u64 at 28 (slot 18 controllers).
Packet GlobalStart(const MaskForm& form, PortAddress controller, std::uint64_t mask) {
  Packet p = ModuleCommand(cmd::kGlobal, cmd::kGlobalStartTx, controller.chassis, controller.slot, controller.port,
                           form.length);
  // The slot picks the form, and it comes from the port table the client received, not from the
  // card type.
  if (controller.slot == 18) {
    wire::PutU64BE(p.data() + cmd::kGlobalMaskOffset, mask);
  } else {
    wire::PutU32BE(p.data() + cmd::kGlobalMaskOffset, static_cast<std::uint32_t>(mask));
    wire::PutU32BE(p.data() + cmd::kGlobalSecondWordOffset, static_cast<std::uint32_t>(mask >> 32));
  }
  return p;
}

TEST_P(GlobalStartForms, StartsTheArmedPortsOfTheMask) {
  const MaskForm& form = GetParam();
  Emulator emulator(MakeChassis(kChassis, form.controller_card_type, {{form.module_slot, kKd487, 2}}));
  ASSERT_TRUE(emulator.Start());
  RawClient client;
  ASSERT_TRUE(client.Connect(emulator.CommandPort(), emulator.ReceivePort()));
  // The controller sits in slot 1 or 18 depending on its card, so its address is taken from the
  // first entry of the table.
  const PortAddress controller{kChassis, client.Table()[0].slot, client.Table()[0].port};
  ASSERT_TRUE(client.SendCommand(Reservation(kChassis, form.module_slot, {1, 2}, 1, false)));
  std::uint64_t mask = 0;
  for (std::uint8_t port = 1; port <= 2; ++port) {
    Packet arm = ModuleCommand(cmd::kStartTx, 0, kChassis, form.module_slot, port, 46);
    // Only the packet count is written. The start flag is left unset, so the port is armed and
    // waits for the global start.
    wire::PutU64BE(arm.data() + cmd::kStartTxPacketCount, 100);
    ASSERT_TRUE(client.SendCommand(arm));
    // Waiting for each reply makes sure that both ports are armed before the mask goes out.
    ASSERT_TRUE(client.command.WaitForCommand(wire::ReplyId(cmd::kStartTx)));
    // The 1 is 64 bits wide because bit numbers can pass 31, where shifting a plain int would be
    // undefined.
    mask |= std::uint64_t{1} << cmd::GlobalMaskBit(form.module_slot, port);
  }
  ASSERT_TRUE(client.SendCommand(GlobalStart(form, controller, mask)));
  const auto ack = client.command.WaitForCommand(wire::ReplyId(cmd::kGlobal));
  ASSERT_TRUE(ack);
  // Card type and slot in the reply are the controller's own, not those of the module whose ports
  // start.
  EXPECT_EQ(wire::GetU16BE(ack->data() + 8), form.controller_card_type);
  EXPECT_EQ((*ack)[22], controller.slot);
  // One end report for each of the two ports; a mask that started only one would fail the second
  // wait.
  EXPECT_TRUE(client.receive.WaitForCommand(wire::msg::kTxEndReport));
  EXPECT_TRUE(client.receive.WaitForCommand(wire::msg::kTxEndReport));
}

INSTANTIATE_TEST_SUITE_P(Forms, GlobalStartForms,
                         ::testing::Values(MaskForm{"Vz5S73Slot1Word", 49, 2, 32},
                                           MaskForm{"Vz9S9GSSecondWord", 95, 10, 32},
                                           MaskForm{"Vz5S6GSlot18HighBits", 48, 10, 84}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Tgh533, AnswersCommandsToPort0xFF) {
  Emulator emulator(MakeChassis(kChassis, 200, {{2, kKd487, 1}}));
  ASSERT_TRUE(emulator.Start());
  RawClient client;
  ASSERT_TRUE(client.Connect(emulator.CommandPort(), emulator.ReceivePort()));
  EXPECT_EQ(client.Table()[0], (wire::PortTableEntry{kChassis, 1, 1, 200, 0}));
  // Slot 7 is empty in this chassis and the controller's table entry says port 1, yet the
  // controller answers, and its reply carries its real slot, 1.
  ASSERT_TRUE(client.SendCommand(ModuleCommand(cmd::kBoardStatus, 0, kChassis, 7, 0xFF)));
  const auto ack = client.command.WaitForCommand(wire::ReplyId(cmd::kBoardStatus));
  ASSERT_TRUE(ack);
  EXPECT_EQ(wire::GetU16BE(ack->data() + 8), 200);
  EXPECT_EQ((*ack)[22], 1);
}

// An emulator with one bound lowered, and a client of it.
EmulatorOptions With(std::size_t EmulatorOptions::*bound, std::size_t value) {
  // The member pointer selects which limit to change; the others keep their defaults.
  EmulatorOptions options;
  options.*bound = value;
  return options;
}

struct BoundedServer {
  // A constructor cannot use ASSERT macros, so the outcome goes into started, which each test
  // checks first. The client connects only if the emulator started. Since emulator is declared
  // before client, the client is destroyed first.
  explicit BoundedServer(EmulatorOptions options) : emulator(TestChassis(), std::move(options)) {
    started = emulator.Start() && client.Connect(emulator.CommandPort(), emulator.ReceivePort());
  }
  Emulator emulator;
  RawClient client;
  bool started = false;
};

TEST(ServerBounds, ClientThatStopsReadingIsDropped) {
  BoundedServer server(With(&EmulatorOptions::max_pending_output, 1000));
  ASSERT_TRUE(server.started);
  // A single packet of 2000 bytes is twice the limit of 1000.
  ASSERT_TRUE(server.emulator.InjectRaw(server.client.ClientId(), Channel::kReceive, Packet(2000, 0)));
  EXPECT_TRUE(server.client.receive.WaitClosed());
}

TEST(ServerBounds, ConnectionsBeyondTheLimitAreClosed) {
  // The client's command and receive connections already use up both places.
  BoundedServer server(With(&EmulatorOptions::max_connections, 2));
  ASSERT_TRUE(server.started);
  RawConnection third;
  // Connecting still succeeds; the limit shows only when the server closes the connection
  // afterwards.
  ASSERT_TRUE(third.Connect(server.emulator.CommandPort()));
  EXPECT_TRUE(third.WaitClosed());
}

TEST(ServerBounds, RecorderKeepsTheLastPackets) {
  BoundedServer server(With(&EmulatorOptions::recorder_limit, 3));
  ASSERT_TRUE(server.started);
  const auto keepalive = wire::BuildKeepalive();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(server.client.receive.Send(keepalive.data(), keepalive.size()));
  // Asks for three matches, the number the recorder may hold, and not for the five sent.
  ASSERT_TRUE(server.emulator.recorder().WaitFor([](const RecordedPacket& p) { return p.IsKeepalive(); }, 3, kWaitMs));
  const auto packets = server.emulator.recorder().Packets();
  ASSERT_EQ(packets.size(), 3u);
  // Anything recorded earlier, while the client connected, must have been pushed out by the
  // keepalives.
  for (const auto& p : packets) EXPECT_TRUE(p.IsKeepalive());
}

}  // namespace
}  // namespace qoemu::test
