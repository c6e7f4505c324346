// Media and link checks, the learning step and its failures on the fake clock, the counter
// dump and the pair list.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "../view/fake_live_monitor.h"
#include "engine/timing.h"
#include "engine_fixture.h"
#include "view/server_event_decoder.h"
#include "../view/quiet_port_settings.h"
#include "ports/view/port_media_control.h"
#include "qo/model/port_helpers.h"
#include "view/standins.h"

namespace qo::engine::testing {
namespace {

using fakes::HardwareCall;
using fakes::UiEvent;

// std::getline drops the line ends but keeps empty lines, so the blank line after a heading comes
// back as "" and counts towards the size. A line end at the very end of the text adds no extra
// entry.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Adds to the engine fixture a fake device whose ping answers show up as resolved flags in the
// pair table, and a view of the status texts with their fake-clock times. A layer 3 test that
// leaves out AnswerPings has a silent device, so learning runs through all its retries there.
class ChecksTest : public EngineTest {
 protected:
  // The device answers pings: the pinging port learns its peer unless `unanswered` says no
  // (pair index, reverse direction).
  void AnswerPings(std::function<bool(int pair, bool reverse)> unanswered = {}) {
    // The handler stays in the fake hardware after AnswerPings has returned, so the predicate is
    // captured by value; a reference to the parameter would dangle at the first ping.
    hardware.onCall = [this, unanswered](const HardwareCall& call) {
      if (call.name != "KdModule_Ping") return;
      const auto record = call.As<KdModule_PING_T>();
      model::IPv4Addr target;
      std::memcpy(target.bytes.data(), record.target_ip, 4);
      auto lock = data.Lock();
      // A ping carries no pair index, so the whole table is searched for pairs that fit its sender
      // and target. In a mesh one ping can fit two pairs: port 0 pinging port 1 is the forward
      // direction of pair 0-1 and the reverse direction of pair 1-0.
      for (std::size_t i = 0; i < data.Ports_Relation.size(); ++i) {
        PortRelation_T& pair = data.Ports_Relation[i];
        const auto& source = data.Port_Info[pair.Infoid[0]];
        const auto& destination = data.Port_Info[pair.Infoid[1]];
        const bool fromSource = AddressOf(source) == call.Port() && pair.D_IPv4 == target;
        const bool fromDestination = AddressOf(destination) == call.Port() && pair.S_IPv4 == target;
        // An empty std::function tests as false, so without a predicate both directions are
        // answered. A direction the predicate names keeps its flag as it was, which is what makes
        // learning ping it again.
        if (fromSource && !(unanswered && unanswered(static_cast<int>(i), false))) pair.D_mac_resolved = 1;
        if (fromDestination && !(unanswered && unanswered(static_cast<int>(i), true))) pair.S_mac_resolved = 1;
      }
    };
  }

  static view::PortAddress AddressOf(const PortInfo_T& p) { return {p.Chassis_ID, p.Board_ID, p.Port_ID}; }

  // The statuses with their times.
  std::vector<std::pair<std::uint64_t, std::string>> TimedStatuses() const {
    std::vector<std::pair<std::uint64_t, std::string>> out;
    for (const UiEvent& e : ui.EventsOf("SetStatusText")) out.emplace_back(e.atMs, e.text);
    return out;
  }
};

// With a minimum of 3 and a time-out of 10, the wait shows 2 at 0 ms and 3 at 1000 ms. The checks
// then run once a second from 2000 to 9000 ms, and the question comes at the time of the last one.
// Answering No posts a single stop command.
TEST_F(ChecksTest, MediaCheckWaitsTheMinimumThenAsksAtTheTimeOut) {
  MakeOneToOne(1);
  data.MWT = 3;
  data.MCT = 10;
  Run();
  ui.yesNo = [](const std::string&) { return false; };
  engine.CheckMediaType();

  EXPECT_EQ(media.asked, (std::vector<int>{0, 1}));
  // Both the text and the time of each status are compared, so a step that is added, dropped or
  // moved by a second changes the result.
  std::vector<std::pair<std::uint64_t, std::string>> expected = {{0, "Checking link down..."},
                                                                 {0, "Mediatype change minimum waiting...2"},
                                                                 {1000, "Mediatype change minimum waiting...3"}};
  for (std::uint64_t t = 2000; t <= 9000; t += 1000) expected.emplace_back(t, "Checking mediatype......");
  EXPECT_EQ(TimedStatuses(), expected);
  const auto questions = ui.EventsOf("AskYesNo");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].atMs, 9000u);
  EXPECT_EQ(questions[0].text, "Media type change fail! Do you want to continue?");
  EXPECT_EQ(ui.EventsOf("PostStopCommand").size(), 1u);
  EXPECT_TRUE(log.Contains("SETTTING FALSE!!!!!!!!!!!!!!!!!!!\n"));
  EXPECT_EQ(hardware.CallsOf("KdModule_LinkStatus").size(), 16u);  // eight checks of two ports
}

// The flags are set at 5500 ms, between two checks: the one at 5000 still finds them clear and the
// one at 6000 ends the wait. No question is asked, although the time-out of 10 has not run out.
TEST_F(ChecksTest, MediaCheckEndsWhenEveryPortReachedItsMedia) {
  MakeOneToOne(1);
  data.MWT = 3;
  data.MCT = 10;
  Run();
  clock.At(5500, [this] {
    auto lock = data.Lock();
    for (PortInfo_T& port : data.Port_Info) port.MediaReached = 1;
  });
  engine.CheckMediaType();
  EXPECT_EQ(clock.NowMs(), 6000u);
  EXPECT_TRUE(ui.Questions().empty());
  EXPECT_EQ(data.TestRunning.load(), 1);
}

TEST_F(ChecksTest, MediaCheckWithoutMinimumOrTimeOutAsksAtOnce) {
  MakeOneToOne(1);
  data.MWT = 0;
  data.MCT = -5;  // negative counts as 0
  Run();
  engine.CheckMediaType();  // Yes: the run goes on with the media as they are
  ASSERT_EQ(ui.EventsOf("AskYesNo").size(), 1u);
  EXPECT_EQ(ui.EventsOf("AskYesNo")[0].atMs, 0u);
  EXPECT_TRUE(ui.EventsOf("PostStopCommand").empty());
  EXPECT_EQ(data.TestRunning.load(), 1);
}

// Two pairs give four ports. With one link down the text reads "is", with several "are"; the
// fourth port starts a new line, and the line before it ends without a comma.
TEST_F(ChecksTest, LinkDownQuestionListsThePortsThreeToALine) {
  MakeOneToOne(2);
  Run();
  // With all links up the check returns true without asking. With a link down the result follows
  // the answer: the default Yes at the next call gives true, the No set further down gives false.
  EXPECT_TRUE(engine.CheckLinkDown());
  EXPECT_TRUE(ui.Questions().empty());

  PortAt(1).LinkDown = 1;
  EXPECT_TRUE(engine.CheckLinkDown());
  for (PortInfo_T& port : data.Port_Info) port.LinkDown = 1;
  ui.yesNo = [](const std::string&) { return false; };
  EXPECT_FALSE(engine.CheckLinkDown());
  EXPECT_EQ(ui.Questions(), (std::vector<std::string>{
                                "Following port(s)\n(1, 2, 2)\nis link down! Would you want to continue?",
                                "Following port(s)\n(1, 2, 1), (1, 2, 2), (1, 2, 3)\n(1, 2, 4)\n"
                                "are link down! Would you want to continue?"}));

  // Declined before learning: the run ends there.
  engine.TestProc_Learning();
  EXPECT_EQ(data.TestRunning.load(), 0);
  EXPECT_EQ(data.TestPhase.load(), kPhaseIdle);
  // The link question comes before any learning traffic, so declining it leaves the hardware
  // untouched and the phase back at idle.
  EXPECT_EQ(hardware.Count(), 0u);
}

// Four ports make 4 x 3 = 12 ordered pairs, and each is pinged once from its source. The
// percentage is cut, not rounded, and padded to three places: after the second pair 2 x 100 / 12 =
// 16.67 shows as " 16%".
TEST_F(ChecksTest, MeshLearningPingsEveryPairWithItsProgress) {
  MakeFullyMeshed(4);
  context.protocol = model::kLayer3IPv4;
  context.TestConfigs[0].DTAL = 0;
  Run();
  AnswerPings();
  engine.TestProc_Learning();
  EXPECT_EQ(hardware.CallsOf("KdModule_Ping").size(), 12u);
  std::vector<std::string> progress;
  for (const std::string& s : ui.Statuses()) {
    // rfind with position 0 can match at the start of the text only, so this is a prefix test that
    // passes over the other statuses.
    if (s.rfind("Perform learning....", 0) == 0) progress.push_back(s);
  }
  EXPECT_EQ(progress, (std::vector<std::string>{
                          "Perform learning.......  8%", "Perform learning....... 16%", "Perform learning....... 25%",
                          "Perform learning....... 33%", "Perform learning....... 41%", "Perform learning....... 50%",
                          "Perform learning....... 58%", "Perform learning....... 66%", "Perform learning....... 75%",
                          "Perform learning....... 83%", "Perform learning....... 91%", "Perform learning.......100%"}));
  EXPECT_EQ(data.TestRunning.load(), 1);
  EXPECT_TRUE(ui.Questions().empty());
}

// The pairs run 0-1, 0-2, 1-0, 1-2, 2-0, 2-1 by port index, which puts port 2 to port 0 at index
// 4. The first pass sends six pings, then four more passes send one each, making ten.
TEST_F(ChecksTest, MeshRelearningPingsOnlyTheUnresolvedPair) {
  MakeFullyMeshed(3);  // pair 4 is (1,2,3) -> (1,2,1)
  context.protocol = model::kLayer3IPv4;
  context.TestConfigs[0].DTAL = 0;
  Run();
  AnswerPings([](int pair, bool) { return pair == 4; });
  engine.TestProc_Learning();
  const auto pings = hardware.CallsOf("KdModule_Ping");
  ASSERT_EQ(pings.size(), 6u + 4u);
  for (std::size_t i = 6; i < pings.size(); ++i) EXPECT_EQ(pings[i].Trace(), Call("KdModule_Ping", 1, 2, 3));
  const auto statuses = ui.Statuses();
  // A re-learning pass counts its progress over the listed pairs. With one pair on the list the
  // first step is already 100%, so the text appears once per pass.
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "Re-learning.......100%"), 4);
  EXPECT_EQ(ui.Questions(), (std::vector<std::string>{"Learning of layer 3 is failed!\n\n(1, 2, 3)->(1, 2, 1)"}));
  EXPECT_EQ(data.TestRunning.load(), 0);
  // Both members must be back in their idle state after a failure; a leftover list would confine
  // the next learning to the old pairs.
  EXPECT_FALSE(engine.RelearnListedOnly);
  EXPECT_TRUE(engine.RelearnPairList.empty());
}

// No ping is answered here, so all nine pairs stay on the list for every pass. The message then
// has a heading, a blank line and the directions in rows of 4, 4 and 1, which makes five lines.
// The ports fill four to a board, so the ninth pair sits on (1, 6, 1) and (1, 6, 2).
TEST_F(ChecksTest, LearningFailureListsFourDirectionsALine) {
  MakeOneToOne(9);
  context.protocol = model::kLayer3IPv4;
  Run();
  engine.TestProc_Learning();
  EXPECT_EQ(hardware.CallsOf("KdModule_Ping").size(), 9u * 5u);  // the first pass and four more
  const std::vector<std::string> questions = ui.Questions();
  ASSERT_EQ(questions.size(), 1u);
  const std::vector<std::string> lines = SplitLines(questions[0]);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "Learning of layer 3 is failed!");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "(1, 2, 1)->(1, 2, 2), (1, 2, 3)->(1, 2, 4), (1, 3, 1)->(1, 3, 2), (1, 3, 3)->(1, 3, 4)");
  EXPECT_EQ(lines[4], "(1, 6, 1)->(1, 6, 2)");
  EXPECT_EQ(data.TestRunning.load(), 0);
  // The delay after learning is cut short once the run ends.
  EXPECT_EQ(waiter.waits.back().end, WaitEnd::kStopped);
  const auto statuses = ui.Statuses();
  // Takes statuses 3 to 6, since the end of the range is exclusive. The dots grow to three and
  // then stay there, and the shorter texts are padded with blanks to equal length.
  const std::vector<std::string> waiting(statuses.begin() + 3, statuses.begin() + 7);
  EXPECT_EQ(waiting, (std::vector<std::string>{"Waiting for response. ", "Waiting for response.. ",
                                               "Waiting for response...", "Waiting for response..."}));
}

// Two bidirectional pairs need four pings in the first pass. Only the reverse of pair 1 gets no
// answer, so the four further passes ping it alone, sent by the pair's destination (1, 2, 4). The
// message names that sender first.
TEST_F(ChecksTest, BidirectionalFailureNamesTheReverseDirection) {
  MakeOneToOne(2);
  context.protocol = model::kLayer3IPv4;
  SetBidirectional(true);
  Run();
  AnswerPings([](int pair, bool reverse) { return pair == 1 && reverse; });
  engine.TestProc_Learning();
  EXPECT_EQ(ui.Questions(), (std::vector<std::string>{"Learning of layer 3 is failed!\n\n(1, 2, 4)->(1, 2, 3)"}));
  // Resolved directions are not pinged again: each pass pings only (1,2,4) -> (1,2,3).
  const auto pings = hardware.CallsOf("KdModule_Ping");
  ASSERT_EQ(pings.size(), 4u + 4u);
  for (std::size_t i = 4; i < pings.size(); ++i) EXPECT_EQ(pings[i].Trace(), Call("KdModule_Ping", 1, 2, 4));
}

// A delay of 0.5 seconds is shown in five steps of 100 ms. The counter runs in tenths while the
// total stays in seconds, so the texts go from "(1/0.5)" to "(5/0.5)". The delay is read from
// record 0 although the run is a latency run.
TEST_F(ChecksTest, DelayAfterLearningCountsTenthsOfASecond) {
  MakeOneToOne(1);
  context.TestConfigs[0].DTAL = 0.5;
  context.TestConfigs[1].DTAL = 9;  // only the throughput record's delay counts
  Run(model::kLatency);
  engine.TestProc_Learning();
  std::vector<std::pair<std::uint64_t, std::string>> delays;
  for (const auto& [at, text] : TimedStatuses()) {
    if (text.rfind("Delay time after learning", 0) == 0) delays.emplace_back(at, text);
  }
  ASSERT_EQ(delays.size(), 5u);
  for (std::size_t i = 0; i < delays.size(); ++i) {
    EXPECT_EQ(delays[i].second, "Delay time after learning.... (" + std::to_string(i + 1) + "/0.5)");
    // Times are taken relative to the first delay status, so the check does not depend on how long
    // the learning itself took.
    EXPECT_EQ(delays[i].first - delays[0].first, i * 100);
  }
  // Layer 2: ten learning frames from both ends of the pair.
  EXPECT_EQ(Names(), (std::vector<std::string>{"KdModule_FillTxPkt_AddEntry", "KdModule_StartTxPkt",
                                               "KdModule_FillTxPkt_AddEntry", "KdModule_StartTxPkt"}));
  const auto start = hardware.CallsOf("KdModule_StartTxPkt")[0].As<KdModule_STARTTX_T>();
  EXPECT_EQ(start.pktcnt, 10u);
  EXPECT_EQ(start.flag, 1);

  // The recorded statuses pile up over both calls, so the second check starts at the number seen
  // before it. With a delay of 0 not even a first counter text may appear.
  const std::size_t before = ui.Statuses().size();
  context.TestConfigs[0].DTAL = 0;
  engine.TestProc_Learning();
  const auto statuses = ui.Statuses();
  for (std::size_t i = before; i < statuses.size(); ++i) {
    EXPECT_EQ(statuses[i].rfind("Delay time", 0), std::string::npos) << statuses[i];
  }
}

// The view's media calls, made through the engine's hardware as the run makes its own.
class EngineMediaHardware final : public view::ViewHardware {
 public:
  // Holds a reference, so the hardware passed in must outlive this object. Link status and port
  // configuration return 1 without reaching it, which leaves media changes as the only calls
  // recorded through this class.
  explicit EngineMediaHardware(IHardware& hardware) : hardware_(hardware) {}
  std::uint32_t LinkStatus(std::uint16_t, std::uint8_t, std::uint8_t) override { return 1; }
  std::uint32_t PortConfig(std::uint16_t, std::uint8_t, std::uint8_t, const view::PortConfigRecord&) override {
    return 1;
  }
  std::uint32_t MediaTypeChange(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port, std::uint16_t media,
                                std::uint16_t capability, std::uint16_t masterSlave) override {
    // The record is zeroed before it is filled, and the port address goes out twice: inside the
    // record and as the call's own argument.
    KdModule_MEDIACHANGE_T record{};
    record.addr = {chassis, slot, port};
    record.med = media;
    record.cap = capability;
    record.manu = masterSlave;
    return hardware_.KdModule_MediaTypeChange({chassis, slot, port}, record);
  }

 private:
  IHardware& hardware_;
};

// Follows a media change round its whole loop: the desired code is recorded from the port, sent to
// the hardware, and compared with the code in a server message that the decoder hands to the page.
// The page's callback leads back to the media control, which sets MediaReached.
TEST_F(ChecksTest, PortMediaIsReachedWhenAReportShowsTheDesiredCode) {
  MakeOneToOne(1);
  model::ApplyLinkMode(PortAt(0), 11);
  model::ApplyLinkMode(PortAt(1), 255);
  PortAt(0).SelectedForTest = 1;
  PortAt(1).SelectedForTest = 1;
  EngineMediaHardware viewHardware(hardware);
  // This local object hides the fixture's member of the same name for the rest of the test. The
  // page's callback below refers to it, so it is declared before the page and outlives it.
  ports::PortMediaControl media(data, log, viewHardware, {}, {});
  media.Reload();
  media.AssignFromPort(0, true);  // the grid filling records the media each port runs
  media.AssignFromPort(1, true);
  view::QuietPortSettingsPage page;
  page.mediaReport = [&media](int port, int code) { media.CheckDesiredMediaReached(port, static_cast<std::uint8_t>(code)); };
  view::StandInViewWindows windows;
  view::testing::FakeLiveMonitor monitor{0};  // no rows: nothing is written
  view::ServerEventDecoder decoder(data, view::ViewServices{log, context, page, windows, monitor});
  // Builds a 26-byte message with the slot at offset 22, the port at 23 and the media code at 25;
  // the bytes not set here stay zero. Slot 2, port 1 leads to port index 0, and slot 2, port 2 to
  // index 1.
  const auto report = [&decoder](std::uint8_t slot, std::uint8_t port, std::uint8_t code) {
    std::uint8_t m[26] = {0x80, 0xFC};
    m[22] = slot;
    m[23] = port;
    m[25] = code;
    decoder.OnServerMessage(m, sizeof m);
  };

  EXPECT_EQ(media.ApplyDesiredMediatype(0), 1);
  EXPECT_EQ(media.ApplyDesiredMediatype(1), 1);
  // Index 2 is past the two ports, so the call returns 0 and sends nothing; the two changes
  // counted next come from the first two calls.
  EXPECT_EQ(media.ApplyDesiredMediatype(2), 0);
  const auto changes = hardware.CallsOf("KdModule_MediaTypeChange");
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].Trace(), Call("KdModule_MediaTypeChange", 1, 2, 1));
  EXPECT_EQ(changes[0].As<KdModule_MEDIACHANGE_T>().med, 11);
  EXPECT_EQ(changes[0].As<KdModule_MEDIACHANGE_T>().cap, 63);
  EXPECT_EQ(changes[1].As<KdModule_MEDIACHANGE_T>().med, 255) << "link down is a medium too, with mask 0";
  EXPECT_EQ(changes[1].As<KdModule_MEDIACHANGE_T>().cap, 0);
  EXPECT_TRUE(log.Contains("(1, 2, 1) change mediatype med:11, cap:63, manu:0\n"));

  // Code 255 is the desired one for port index 1 but not for index 0, so the same code leaves the
  // flag clear here and sets it in the later report for the other port.
  report(2, 1, 255);
  EXPECT_EQ(PortAt(0).MediaReached, 0);
  report(2, 1, 11);
  EXPECT_EQ(PortAt(0).MediaReached, 1);
  report(2, 1, 10);
  EXPECT_EQ(PortAt(0).MediaReached, 1) << "a later report at another medium keeps the flag";
  report(2, 2, 255);
  EXPECT_EQ(PortAt(1).MediaReached, 1);
  // Applying again keeps the flag; recording the desire again clears it until the next report.
  media.ApplyDesiredMediatype(0);
  EXPECT_EQ(PortAt(0).MediaReached, 1);
  model::ApplyLinkMode(PortAt(0), 11);
  media.AssignFromPort(0, true);
  EXPECT_EQ(PortAt(0).MediaReached, 0);
}

// A one-way throughput run lists the forward counter of the pair and the counters of the ports. A
// bidirectional latency run adds the reverse counter and, per direction, the newest sample with
// its zero-based index: of 9.5 and 10.25 it shows "(1) = 10.25".
TEST_F(ChecksTest, CounterDump) {
  MakeOneToOne(1);
  Run(model::kThroughput);
  PortAt(0).TX = 1000;
  PortAt(1).RX = 990;
  PairAt(0).D_cur_rxxtag_pkts = 990;
  engine.DumpCounters();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Ports_Relation[0] D_cur_rxxtag_pkts = 990",
                                                   "Port_Info[ 0] TX = 1000, RX = 0",
                                                   "Port_Info[ 1] TX = 0, RX = 990"}));

  // A fresh log keeps the lines of the first dump out of the second comparison. The counters are
  // left alone, and the second Run does not clear them, so 990 and 1000 are expected again.
  log = CapturingLog();
  SetBidirectional(true);
  Run(model::kLatency);
  PairAt(0).D_latency.AddTail(9.5);
  PairAt(0).D_latency.AddTail(10.25);
  PairAt(0).S_latencyy.AddTail(7);
  PairAt(0).S_cur_rxxtag_pkts = 5;
  engine.DumpCounters();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Ports_Relation[0] D_cur_rxxtag_pkts = 990",
                                                   "Ports_Relation[0] D_latency(1) = 10.25",
                                                   "Ports_Relation[0] S_cur_rxxtag_pkts = 5",
                                                   "Ports_Relation[0] S_latencyy(0) = 7.00",
                                                   "Port_Info[ 0] TX = 1000, RX = 0",
                                                   "Port_Info[ 1] TX = 0, RX = 990"}));
}

// Refreshing rebuilds the lines from the pairs, with the arrow taken from the direction check box.
// A selection that still fits is kept. With two pairs the valid indices are 0 and 1, so 2 falls
// back to -1. In the rotate topology the list is left as it was.
TEST_F(ChecksTest, PairListKeepsItsSelection) {
  MakeOneToOne(2);
  context.pairList.biDirectionChecked = true;
  engine.RefreshPairList();
  EXPECT_EQ(context.pairList.lines, (std::vector<std::string>{"(1, 2, 1)<->(1, 2, 2)", "(1, 2, 3)<->(1, 2, 4)"}));
  EXPECT_EQ(context.pairList.selected, -1);

  context.pairList.selected = 1;
  context.pairList.biDirectionChecked = false;
  engine.RefreshPairList();
  EXPECT_EQ(context.pairList.lines, (std::vector<std::string>{"(1, 2, 1)-->(1, 2, 2)", "(1, 2, 3)-->(1, 2, 4)"}));
  EXPECT_EQ(context.pairList.selected, 1);

  context.pairList.selected = 2;  // the pairs shrank under the selection
  engine.RefreshPairList();
  EXPECT_EQ(context.pairList.selected, -1);

  context.topology = model::kRotate;
  context.pairList.lines = {"kept"};
  engine.RefreshPairList();
  EXPECT_EQ(context.pairList.lines, (std::vector<std::string>{"kept"}));
}

TEST_F(ChecksTest, TrialTimerCountsSecondsUntilTheDuration) {
  MakeOneToOne(1);
  context.TestConfigs[model::kLatency].Duration = 2;
  Run(model::kLatency);
  timers.StartTimer(kTrialTimer, Timing::kTrialTimer);
  // Tick returns true for the third tick as well, because the timer is still running when it
  // fires; the handler stops it during that tick, without a status or a counter dump.
  for (int tick = 0; tick < 3; ++tick) EXPECT_TRUE(timers.Tick(kTrialTimer));
  EXPECT_EQ(ui.Statuses(), (std::vector<std::string>{"Perform testing ...1 sec", "Perform testing ...2 sec"}));
  EXPECT_EQ(liveRates, 2);
  EXPECT_FALSE(timers.IsRunning(kTrialTimer));  // the third second is past the duration
  const std::vector<std::string> lines = log.Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Ports_Relation[0] D_cur_rxxtag_pkts = 0"), 2);

  // A mesh of 13 ports gets no live latency figures; nothing counts once the run stopped.
  data.Port_Info.clear();
  data.Ports_Relation.clear();
  MakeFullyMeshed(13);
  // The count from the first part is already past the duration of 2, so it goes back to 0;
  // otherwise the next tick would end the timer instead of counting to 1.
  engine.ElapsedSeconds = 0;
  timers.StartTimer(kTrialTimer, Timing::kTrialTimer);
  timers.Tick(kTrialTimer);
  EXPECT_EQ(liveRates, 2);
  data.TestRunning = 0;
  timers.Tick(kTrialTimer);
  EXPECT_EQ(engine.ElapsedSeconds.load(), 1);
}

// Each case allows a window one unit wide instead of a fixed value, and the 1e-9 margin absorbs
// rounding at its edges. One timer event must add one sample to both directions, even though the
// pairs run one way.
TEST_F(ChecksTest, DemoLatencySamplesFollowTheFrameSize) {
  MakeOneToOne(2);
  data.DemoMode = 1;
  Run(model::kLatency);
  struct Case {
    std::int16_t frameSize;
    double low, high;
  };
  for (const Case c : {Case{64, 8.0, 9.0}, Case{1518, 125.6, 126.6}, Case{128, 13.2, 14.2}}) {
    for (PortRelation_T& pair : data.Ports_Relation) {
      // Emptying both lists before each case makes a count of 1 prove that this event added the
      // sample, not an earlier one.
      pair.D_latency.RemoveAll();
      pair.S_latencyy.RemoveAll();
    }
    engine.LatencyFrameSize = c.frameSize;
    engine.OnTimer(kDemoLatencyTimer);
    for (PortRelation_T& pair : data.Ports_Relation) {
      for (model::CDoubleList* list : {&pair.D_latency, &pair.S_latencyy}) {
        ASSERT_EQ(list->Count(), 1) << c.frameSize;
        EXPECT_GE(*list->GetNode(0), c.low - 1e-9) << c.frameSize;
        EXPECT_LE(*list->GetNode(0), c.high + 1e-9) << c.frameSize;
      }
    }
  }
  data.DemoMode = 0;  // real samples come from the stream-counter reports
  engine.OnTimer(kDemoLatencyTimer);
  // The one sample left is from the last case of the loop; outside demo mode the timer adds
  // nothing.
  EXPECT_EQ(PairAt(0).D_latency.Count(), 1);
}

// In one to many the source is port (1, 2, 1), and it sends nothing here. Each destination sends
// frames whose destination and source address, the first and second six bytes of the header, are
// both its own. Index 1 picks the second destination, hence the address ending in 02 03.
TEST_F(ChecksTest, RelearningSendsTenFramesToEachDestinationItself) {
  MakeOneToMany(2);
  Run();
  engine.OnTimer(kRelearnTimer);
  EXPECT_EQ(hardware.Count(), 0u);  // not enabled
  context.relearnEnabled = 1;
  engine.OnTimer(kRelearnTimer);
  EXPECT_EQ(Traces(), (std::vector<std::string>{
                          Call("KdModule_FillTxPkt_AddEntry", 1, 2, 2), Call("KdModule_StartTxPkt", 1, 2, 2),
                          Call("KdModule_FillTxPkt_AddEntry", 1, 2, 3), Call("KdModule_StartTxPkt", 1, 2, 3)}));
  const auto entry = hardware.CallsOf("KdModule_FillTxPkt_AddEntry")[1].As<KdModule_TXENTRY_T>();
  const std::uint8_t own[] = {0x00, 0x00, 0x00, 0x00, 0x02, 0x03};
  EXPECT_EQ(std::memcmp(entry.header, own, 6), 0);
  EXPECT_EQ(std::memcmp(entry.header + 6, own, 6), 0);
  const auto start = hardware.CallsOf("KdModule_StartTxPkt")[1].As<KdModule_STARTTX_T>();
  EXPECT_EQ(start.pktcnt, 10u);
  EXPECT_EQ(start.flag, 1);
}

}  // namespace
}  // namespace qo::engine::testing
