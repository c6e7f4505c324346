// Discovery, greetings, port tables and system requests, seen from a raw client.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "emulator_fixture.h"
#include "qo/wire/discovery.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/reservation.h"

namespace qoemu::test {
namespace {

namespace wire = qo::wire;
namespace disc = qo::wire::discovery;

struct UdpAnswer {
  Packet bytes;
  std::string from;
  std::uint16_t from_port = 0;
};

// Sends one probe to the emulator's first discovery port and waits for an answer.
std::optional<UdpAnswer> Probe(std::uint16_t port, const Packet& probe, std::uint32_t timeoutMs) {
  // Each probe uses a new socket and so its own local port, which keeps a late answer to an
  // earlier probe from being taken for this one.
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  // The socket is deliberately left unconnected: a connected UDP socket would drop answers from
  // another address, and the test of the foreign address needs to receive one.
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::sendto(fd, probe.data(), probe.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  // Tests that expect an answer pass kWaitMs, those that expect silence pass kQuietMs. A timeout
  // leaves the result empty.
  pollfd p{fd, POLLIN, 0};
  std::optional<UdpAnswer> answer;
  if (::poll(&p, 1, static_cast<int>(timeoutMs)) > 0) {
    std::uint8_t buffer[512];
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const ssize_t n = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
    // Zero is accepted too, since an empty datagram is still an answer; just a failed receive
    // counts as none.
    if (n >= 0) {
      char text[INET_ADDRSTRLEN] = {};
      ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
      answer = UdpAnswer{Packet(buffer, buffer + n), text, ntohs(from.sin_port)};
    }
  }
  ::close(fd);
  return answer;
}

Packet ProbeBytes() {
  // Copied into a Packet so that tests can shorten or alter the probe before sending it.
  const auto probe = disc::BuildProbe();
  return Packet(probe.begin(), probe.end());
}

using DiscoveryTest = EmulatorTest;

TEST_F(DiscoveryTest, AnswersTheProbeWithBothTcpPortsFromItsOwnAddress) {
  const std::uint16_t port = emulator_->DiscoveryPorts().at(0);
  const auto answer = Probe(port, ProbeBytes(), kWaitMs);
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->bytes.size(), 22u);
  // The fixed head takes 18 bytes. Two ports of 2 bytes each follow, which gives the 22 bytes
  // checked above.
  const Packet expectedHead{'Q', 'o', 'S', 'e', 'r', 'v', 'e', 'r', 1, 0, 0, 0, 0, 0, 0, 0, 4, 0};
  EXPECT_EQ(Packet(answer->bytes.begin(), answer->bytes.begin() + 18), expectedHead);
  // Ports are little-endian in the datagram.
  EXPECT_EQ(answer->bytes[18] | (answer->bytes[19] << 8), emulator_->CommandPort());
  // The low byte comes first: bytes 0x34 0x12 would be port 0x1234. The module commands in these
  // tests are big-endian instead, so the wire helpers for those do not fit here.
  EXPECT_EQ(answer->bytes[20] | (answer->bytes[21] << 8), emulator_->ReceivePort());
  EXPECT_EQ(answer->from, "127.0.0.1");
  // The answer must come from the very port that was probed, not from some other socket of the
  // emulator.
  EXPECT_EQ(answer->from_port, port);
  EXPECT_EQ(emulator_->recorder().Count(OnChannel(Channel::kDiscovery)), 1u);
}

TEST_F(DiscoveryTest, IgnoresDatagramsThatAreNoProbe) {
  const std::uint16_t port = emulator_->DiscoveryPorts().at(0);
  // One probe has a wrong length and the other a wrong first byte, so each check is tested by
  // itself.
  Packet shortProbe = ProbeBytes();
  shortProbe.pop_back();
  Packet wrongText = ProbeBytes();
  wrongText[0] = 'X';
  EXPECT_FALSE(Probe(port, shortProbe, kQuietMs));
  EXPECT_FALSE(Probe(port, wrongText, kQuietMs));
  // A valid probe at the end shows that the silence before was a refusal and that bad datagrams do
  // not stop the discovery.
  EXPECT_TRUE(Probe(port, ProbeBytes(), kWaitMs));
}

TEST_F(DiscoveryTest, MuteSwitchSilencesDiscovery) {
  emulator_->SetDiscoveryMode(DiscoveryMode::kMute);
  EXPECT_FALSE(Probe(emulator_->DiscoveryPorts().at(0), ProbeBytes(), kQuietMs));
  // The probe is recorded although nobody answers it, so a test can tell a muted emulator from a
  // probe that never arrived.
  EXPECT_EQ(emulator_->recorder().Count(OnChannel(Channel::kDiscovery)), 1u);
}

TEST_F(DiscoveryTest, ForeignSwitchAnswersFromAnotherAddress) {
  emulator_->SetDiscoveryMode(DiscoveryMode::kForeignAddress);
  const auto answer = Probe(emulator_->DiscoveryPorts().at(0), ProbeBytes(), kWaitMs);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->from, "127.0.0.2");
  EXPECT_TRUE(disc::ParseAnswer(answer->bytes.data(), answer->bytes.size()));
}

using GreetingTest = EmulatorTest;

TEST_F(GreetingTest, HelloGetsThePortTableWithANonZeroClientId) {
  // The owner has to be set before the client connects, because the table it checks is the one
  // sent in answer to its hello.
  emulator_->SetPortOwner(kPortC, kPhantomClient);
  RawClient client;
  ASSERT_TRUE(client.Connect(emulator_->CommandPort(), emulator_->ReceivePort()));
  EXPECT_NE(client.ClientId(), 0);
  const auto& table = client.Table();
  // Entries are ordered by slot and then port: index 0 is 1/1, indexes 1 to 4 are ports 2/1 to
  // 2/4, and slot 3 starts at index 5. Port C is 2/3, so the phantom's reservation shows at index
  // 3.
  ASSERT_EQ(table.size(), 7u);
  EXPECT_EQ(table[0], (wire::PortTableEntry{kChassis, 1, 1, kVz5S73, wire::kPortFree}));
  EXPECT_EQ(table[1], (wire::PortTableEntry{kChassis, 2, 1, kKd487, wire::kPortFree}));
  EXPECT_EQ(table[3], (wire::PortTableEntry{kChassis, 2, 3, kKd487, wire::kPortReservedByOther}));
  EXPECT_EQ(table[5], (wire::PortTableEntry{kChassis, 3, 1, kKd667, wire::kPortFree}));
  EXPECT_EQ(emulator_->ClientIds(), std::vector<std::uint16_t>{client.ClientId()});
}

TEST_F(GreetingTest, ClientsGetDistinctIdsAndTablesShowLocksAsEachSeesThem) {
  auto first = NewClient();
  // The number is a port of slot 2, so this locks 2/1, which is index 1 in the table. The lock
  // must come before the second client connects for its table to show it.
  Lock(*first, {1});
  auto second = NewClient();
  EXPECT_NE(first->ClientId(), second->ClientId());
  EXPECT_EQ(second->Table()[1].lock_state, wire::kPortReservedByOther);
  // A second hello on the first client's connection answers with its own view.
  const auto hello = wire::BuildHello(first->command.LocalPort());
  ASSERT_TRUE(first->command.Send(hello.data(), hello.size()));
  const auto table = first->command.WaitForCommand(wire::msg::kQueryAck);
  ASSERT_TRUE(table);
  const auto entries = ParsePortTable(*table);
  ASSERT_TRUE(entries);
  // The same port that the second client sees as reserved by another is reserved by self here, so
  // the state depends on who asks. The neighbouring port 2/2 stays free.
  EXPECT_EQ((*entries)[1].lock_state, wire::kPortReservedBySelf);
  EXPECT_EQ((*entries)[2].lock_state, wire::kPortFree);
}

TEST_F(GreetingTest, HelloAndKeepaliveAreTakenByTheirOwnLengthsInOneWrite) {
  RawConnection command;
  ASSERT_TRUE(command.Connect(emulator_->CommandPort()));
  const auto hello = wire::BuildHello(command.LocalPort());
  const auto keepalive = wire::BuildKeepalive();
  const auto version = wire::BuildSystemRequest(wire::msg::kServerVersion, 7);
  // The three packets go out as one block of 30 + 24 + 60 = 114 bytes, with nothing but their own
  // lengths to separate them. One wrong length would shift the start of each packet after it.
  Packet stream(hello.begin(), hello.end());
  stream.insert(stream.end(), keepalive.begin(), keepalive.end());
  stream.insert(stream.end(), version.begin(), version.end());
  ASSERT_TRUE(command.Send(stream));
  ASSERT_TRUE(command.WaitForCommand(wire::msg::kQueryAck));
  // Without a receive connection the version reply comes on the command connection.
  const auto reply = command.WaitForCommand(wire::msg::kServerVersionAck);
  ASSERT_TRUE(reply);
  const auto packets = emulator_->recorder().Packets();
  // The recorder must hold exactly these three packets in sending order, keepalive included.
  ASSERT_EQ(packets.size(), 3u);
  EXPECT_EQ(packets[0].bytes.size(), 30u);
  EXPECT_TRUE(packets[1].IsKeepalive());
  EXPECT_EQ(packets[2].bytes.size(), 60u);
  EXPECT_EQ(packets[2].Command(), wire::msg::kServerVersion);
  EXPECT_EQ(emulator_->recorder().KeepaliveCount(), 1u);
}

TEST_F(GreetingTest, ShortLengthFieldStillTakesSixtyBytes) {
  auto client = NewClient();
  Packet request = ModuleCommand(qo::wire::cmd::kLinkStatus, 0, kChassis, 2, 1);
  wire::PutU16BE(request.data() + wire::offset::kLength, 24);  // declares less than it sends
  // The second request checks where the first one ended. If just the declared 24 bytes were taken,
  // the other 36 would be read as the start of a new packet and the version request would not be
  // found.
  const auto version = wire::BuildSystemRequest(wire::msg::kServerVersion, 1);
  request.insert(request.end(), version.begin(), version.end());
  ASSERT_TRUE(client->command.Send(request));
  EXPECT_TRUE(client->receive.WaitForCommand(wire::msg::kServerVersionAck));
}

TEST_F(GreetingTest, PortTableModes) {
  // In this mode the hello is still answered, but the count field holds a marker value instead of
  // a number of entries.
  emulator_->SetPortTableMode(PortTableMode::kNoTable);
  RawConnection command;
  ASSERT_TRUE(command.Connect(emulator_->CommandPort()));
  const auto hello = wire::BuildHello(command.LocalPort());
  ASSERT_TRUE(command.Send(hello.data(), hello.size()));
  const auto reply = command.WaitForCommand(wire::msg::kQueryAck);
  ASSERT_TRUE(reply);
  EXPECT_EQ(wire::GetU16BE(reply->data() + wire::kPortTableCountOffset), wire::kNoPortTable);

  emulator_->SetPortTableMode(PortTableMode::kWithhold);
  RawConnection silent;
  ASSERT_TRUE(silent.Connect(emulator_->CommandPort()));
  const auto hello2 = wire::BuildHello(silent.LocalPort());
  ASSERT_TRUE(silent.Send(hello2.data(), hello2.size()));
  // Withholding means no reply at all, so the check has to wait out kQuietMs.
  EXPECT_FALSE(silent.Next(kQuietMs));
  // Both connections are still open and both count as clients, so a withheld table does not keep
  // the client from being registered.
  EXPECT_EQ(emulator_->ClientIds().size(), 2u);
}

using SystemRequestTest = EmulatorTest;

TEST_F(SystemRequestTest, ClientCountReconnectAndVersion) {
  auto first = NewClient();
  auto second = NewClient();
  const auto query = wire::BuildSystemRequest(wire::msg::kQueryClientNumber, 1);
  ASSERT_TRUE(first->SendCommand(Packet(query.begin(), query.end())));
  const auto count = first->receive.WaitForCommand(wire::msg::kQueryClientNumberAck);
  ASSERT_TRUE(count);
  // Both clients were connected before the query, and the one that asks is counted as well.
  EXPECT_EQ((*count)[24], 2);

  const auto reconnect = wire::BuildSystemRequest(wire::msg::kReconnect, 2);
  ASSERT_TRUE(second->command.Send(reconnect.data(), reconnect.size()));
  const auto ack = second->receive.WaitForCommand(wire::msg::kReconnectAck);
  ASSERT_TRUE(ack);
  EXPECT_EQ(wire::GetU16BE(ack->data() + 2), second->ClientId());
  // The same number as the entries in the test chassis's port table.
  EXPECT_EQ(wire::GetU16BE(ack->data() + 20), 7);

  const auto version = wire::BuildSystemRequest(wire::msg::kServerVersion, 3);
  ASSERT_TRUE(first->command.Send(version.data(), version.size()));
  const auto text = first->receive.WaitForCommand(wire::msg::kServerVersionAck);
  ASSERT_TRUE(text);
  // The text starts at byte 24 and is compared up to its terminating zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(text->data() + 24)), "qoemu 1.0");
}

TEST_F(SystemRequestTest, TerminateTellsEveryClientAndCloses) {
  auto first = NewClient();
  auto second = NewClient();
  const auto terminate = wire::BuildSystemRequest(wire::msg::kTerminateServer, 1);
  ASSERT_TRUE(first->command.Send(terminate.data(), terminate.size()));
  // One client asks, but both must get the report on their receive connections before those close.
  EXPECT_TRUE(first->receive.WaitForCommand(wire::msg::kServerTerminated));
  EXPECT_TRUE(second->receive.WaitForCommand(wire::msg::kServerTerminated));
  EXPECT_TRUE(first->command.WaitClosed());
  EXPECT_TRUE(second->receive.WaitClosed());
  // Waiting here comes before the late connect, which could otherwise still find the port
  // listening.
  EXPECT_TRUE(emulator_->WaitTerminated(kWaitMs));
  RawConnection late;
  EXPECT_FALSE(late.Connect(emulator_->CommandPort()));
}

TEST_F(SystemRequestTest, ShutdownReportsTheEndToClients) {
  auto client = NewClient();
  emulator_->Shutdown();
  EXPECT_TRUE(client->receive.WaitForCommand(wire::msg::kServerTerminated));
  EXPECT_TRUE(client->receive.WaitClosed());
  // Terminated() is read without a wait, so it must already be true once Shutdown() has returned
  // and the client has seen the close.
  EXPECT_TRUE(emulator_->Terminated());
}

}  // namespace
}  // namespace qoemu::test
