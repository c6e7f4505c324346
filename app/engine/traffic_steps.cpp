// The traffic steps of an iteration: stop and chassis-wide start, the transmit streams, the
// armed packet counts, the stop with its delay, the end-of-transmission wait, the transmit
// check and the benchmark line of the live monitor.
#include <algorithm>
#include <array>

#include "engine/arithmetic.h"
#include "engine/engine_texts.h"
#include "engine/module_records.h"
#include "engine/test_engine.h"
#include "engine/timing.h"
#include "qo/model/linked_list.h"

namespace qo::engine {
namespace {

// How a start command takes the port mask: all 64 bits, the low 32 bits, or the low 32 bits
// followed by a constant zero argument. TestProc_StartStopTx reads it only to pick the log format;
// the narrowing is done by the row's own lambda, so the two must agree in each row.
enum class MaskForm { kWhole, kLowWord, kLowWordAndZero };

// One chassis kind's start command. The lambdas in the table capture nothing, so they convert to
// the plain function pointer and the table can stay constexpr.
struct ChassisStart {
  int chassisKind;
  const char* name;
  MaskForm form;
  // Takes the full mask for each kind, so the caller needs no branch to send it.
  std::uint32_t (*send)(IHardware&, std::uint16_t chassis, std::uint64_t mask);
};

// Drops bits 32 to 63: a mask of 0x100000003 becomes 3.
constexpr std::uint32_t Low(std::uint64_t mask) { return static_cast<std::uint32_t>(mask); }

// The chassis-wide start of each controller kind.
constexpr std::array<ChassisStart, 5> kChassisStarts = {{
    {view::kVz5S6G, "Qo_Vz5S6G_GlobalCmd_StartTx", MaskForm::kWhole,
     [](IHardware& h, std::uint16_t c, std::uint64_t m) { return h.Vz5S6G_GlobalCmd_StartTx(c, m); }},
    {view::kVz5S6GL, "Qo_Vz5S6GL_GlobalCmd_StartTx", MaskForm::kWhole,
     [](IHardware& h, std::uint16_t c, std::uint64_t m) { return h.Vz5S6GL_GlobalCmd_StartTx(c, m); }},
    {view::kVz5S73, "Qo_Vz5S73_GlobalCmd_StartTx", MaskForm::kLowWord,
     [](IHardware& h, std::uint16_t c, std::uint64_t m) { return h.Vz5S73_GlobalCmd_StartTx(c, Low(m)); }},
    {view::kVz5S73L, "Qo_Vz5S73L_GlobalCmd_StartTx", MaskForm::kLowWord,
     [](IHardware& h, std::uint16_t c, std::uint64_t m) { return h.Vz5S73L_GlobalCmd_StartTx(c, Low(m)); }},
    {view::kVz9S9GS, "Qo_Vz9S9GS_GlobalCmd_StartTx", MaskForm::kLowWordAndZero,
     [](IHardware& h, std::uint16_t c, std::uint64_t m) { return h.Vz9S9GS_GlobalCmd_StartTx(c, Low(m), 0); }},
}};

// Latency reports its preparation up to 100 percent because TestProc_StartTx shows no progress for
// it. The other benchmarks stop at 70 and arming adds the last 30, so the shares 70 and 30 must
// sum to 100.
constexpr int kLatencyProgressShare = 100;
constexpr int kPrepareProgressShare = 70;
constexpr int kArmProgressShare = 30;
// With the 500 ms kTxEndPoll, 20 passes limit the wait to about ten seconds at design time scale.
constexpr int kTxEndPasses = 20;

// A copy of the pair fields the transmit steps need, taken so that the data lock is not held while
// the module calls run.
struct PairRates {
  int source = 0;
  int destination = 0;
  double rateStoD = 0;
  double rateDtoS = 0;
  std::uint64_t burstStoD = 0;
  std::uint64_t burstDtoS = 0;
};

// The caller holds the data lock while the fields are copied.
PairRates RatesOf(const PortRelation_T& p) {
  return {p.Infoid[model::kInfoidSource], p.Infoid[model::kInfoidDestination], p.cur_rate_StoD, p.cur_rate_DtoS,
          p.cur_burst_StoD, p.cur_burst_DtoS};
}

std::string Percent2(double value) { return view::FormatText("%.02lf", value); }

}  // namespace

// Stopping goes port by port, while starting is a single chassis-wide command carrying one mask
// bit per port, so the armed ports begin together. bothDirections widens the port set from the
// transmitting ports to all test ports, for either action.
void TestEngine::TestProc_StartStopTx(bool start, bool bothDirections) {
  // Demo mode reaches no server.
  if (Demo()) return;
  const WalkShape shape = Shape();
  if (!start) {
    const std::vector<int> ports = bothDirections ? TestPorts() : TransmittingPorts();
    for (const PortAddress& address : AddressesOf(ports)) {
      Logged("Qo_KdModule_StopTxPkt", address, s_.hardware.KdModule_StopTxPkt(address));
    }
    return;
  }
  std::uint64_t mask = 0;
  int kind = 0;
  std::uint16_t chassis = 0;
  {
    // The mask, the chassis kind and the chassis id are read under one lock so that they belong
    // together; the lock is released before the hardware call.
    auto lock = s_.data.Lock();
    const auto& pairs = s_.data.Ports_Relation;
    const auto walk = bothDirections ? TestPortWalk(shape, pairs.size()) : TransmittingPortWalk(shape, pairs.size());
    // Each stop of the walk names a pair and one of its ends. Setting bits with OR means a port
    // that turns up in several pairs still counts once.
    for (const PairEnd& stop : walk) {
      const PortRelation_T& pair = pairs[static_cast<std::size_t>(stop.pair)];
      mask |= stop.end == kSourceEnd ? StartMaskBit(pair.S_Slot, pair.S_Port) : StartMaskBit(pair.D_Slot, pair.D_Port);
    }
    kind = s_.data.ChassisType;
    chassis = static_cast<std::uint16_t>(s_.data.ChassisIdList[0]);
  }
  const auto* row = std::find_if(kChassisStarts.begin(), kChassisStarts.end(),
                                 [kind](const ChassisStart& r) { return r.chassisKind == kind; });
  // A chassis kind without a row in the table gets no start command and no log line.
  if (row == kChassisStarts.end()) return;
  const std::uint32_t result = row->send(s_.hardware, chassis, mask);
  // The log shows the mask at the width that was sent, 16 or 8 hex digits, and the low 16 bits of
  // the result.
  if (row->form == MaskForm::kWhole) {
    view::LogPrintfStamped(s_.log, "%s(%u, %016llX) = %u\n", row->name, chassis,
                           static_cast<unsigned long long>(mask), result & 0xFFFF);
  } else {
    view::LogPrintfStamped(s_.log, "%s(%u, %08X) = %u\n", row->name, chassis, Low(mask), result & 0xFFFF);
  }
}

// Writes one transmit entry per pair, plus the reverse entry when bidirectional, and only then the
// ports' transmit configurations. The rates come from cur_rate_StoD and cur_rate_DtoS, so the
// trial cores must have set these before the iteration.
void TestEngine::TestProc_PrepareTx(std::int16_t frameSize) {
  if (!BeginStep(texts::kPrepareSending)) return;
  const bool bidirectional = Bidirectional();
  const bool meshed = s_.context.topology == model::kFullyMeshed;
  const int share = RunningBenchmark() == model::kLatency ? kLatencyProgressShare : kPrepareProgressShare;
  const std::size_t pairs = PairCount();
  std::vector<PairRates> rates(pairs);
  {
    auto lock = s_.data.Lock();
    // The pair count was taken before this lock, so both sizes bound the copy.
    for (std::size_t i = 0; i < pairs && i < s_.data.Ports_Relation.size(); ++i) {
      rates[i] = RatesOf(s_.data.Ports_Relation[i]);
    }
  }
  KdModule_TXENTRY_T entry;
  for (std::size_t i = 0; i < pairs; ++i) {
    const int pair = static_cast<int>(i);
    FillTxEntry(pair, rates[i].source, frameSize, rates[i].rateStoD, entry);
    if (bidirectional) {
      FillTxEntry(pair, rates[i].destination, frameSize, rates[i].rateDtoS, entry);
    } else if (meshed) {
      // With 12 pairs and a share of 70, the third pair (i = 2) shows 3 * 70 / 12 = 17.50 percent.
      Status(texts::kPrepareSendingProgress, {Percent2(static_cast<double>((i + 1) * share) / pairs)});
    }
  }
  if (!Running()) return;
  KdModule_TXCONFIG_T config;
  const std::size_t receivers = static_cast<std::size_t>(ReceiverCount());
  for (std::size_t k = 0; k < pairs; ++k) {
    // Pairs are taken in groups of ReceiverCount(), and the source of a group's first pair stands
    // for the group. With 3 receivers and 12 pairs the configurations are written at k = 0, 3, 6
    // and 9.
    if (k % receivers == 0) FillTxConfig(rates[k].source, frameSize, config);
    if (bidirectional) FillTxConfig(rates[k].destination, frameSize, config);
  }
}

// Frames to send in one trial: the packet rate cut to a whole number, times the duration, rounded
// down to a multiple that depends on the receiver and burst counts. A rate of 1000 for 10 seconds
// with a multiple of 12 gives 10000 - 4 = 9996.
std::uint64_t TestEngine::TxPacketCount(int portIndex, std::int16_t frameSize, double load) const {
  const std::optional<PortInfo_T> port = PortCopy(portIndex);
  // A port that cannot be found is passed on as speed -1.
  const std::int16_t speed = port ? port->Rate : -1;
  const auto rate =
      static_cast<std::uint64_t>(CalcPacketRate(speed, EffectiveFrameSize(frameSize, s_.context.protocol), load));
  const std::int32_t duration = RunningConfig().Duration;
  // A negative duration counts as zero; cast directly to unsigned it would become a huge count.
  const std::uint64_t count = rate * static_cast<std::uint64_t>(duration > 0 ? duration : 0);
  int burstCount = 1;
  {
    auto lock = s_.data.Lock();
    burstCount = s_.data.m_nLoopCnt;
  }
  const std::uint64_t multiple = PacketCountMultiple(ReceiverCount(), burstCount);
  return count - count % multiple;
}

// Hands each transmitting port its frame count. Back-to-back takes the count from the pair's
// current burst, the other benchmarks from rate and duration through TxPacketCount.
void TestEngine::TestProc_StartTx(std::int16_t frameSize) {
  if (Demo()) return;
  const int benchmark = RunningBenchmark();
  const bool backToBack = benchmark == model::kBackToBack;
  const bool bidirectional = Bidirectional();
  const bool meshed = s_.context.topology == model::kFullyMeshed;
  const int receivers = ReceiverCount();
  const std::size_t pairs = PairCount();
  // TestProc_WaitTxEnd takes any nonzero TxEnd as finished, so a value left from the previous
  // iteration would end its wait for that port at once.
  const auto clearTxEnd = [this](int port) {
    auto lock = s_.data.Lock();
    if (port >= 0 && static_cast<std::size_t>(port) < s_.data.Port_Info.size()) {
      s_.data.Port_Info[static_cast<std::size_t>(port)].TxEnd = 0;
    }
  };
  for (std::size_t i = 0; i < pairs; ++i) {
    PairRates pair;
    {
      auto lock = s_.data.Lock();
      // The lock is taken anew for each pair, so the list is checked again before it is indexed.
      if (i >= s_.data.Ports_Relation.size()) break;
      pair = RatesOf(s_.data.Ports_Relation[i]);
    }
    if (i % static_cast<std::size_t>(receivers) == 0) {
      std::uint64_t count = TxPacketCount(pair.source, frameSize, pair.rateStoD);
      view::LogPrintf(s_.log, "(TestProc_StartTx) pktcount = %llu\n", static_cast<unsigned long long>(count));
      // The burst is kept per pair, but the transmitter serves its whole group: a burst of 1000
      // with 3 receivers arms 3000 frames. The log line above shows the count from rate and
      // duration, before this replaces it.
      if (backToBack) count = pair.burstStoD * static_cast<std::uint64_t>(receivers);
      StartPortTxPkt(pair.source, count);
      clearTxEnd(pair.source);
      if (meshed && benchmark != model::kLatency) {
        // Continues from the 70 percent that preparation reached. With 12 pairs and 3 receivers
        // the first group shows 3 * 30 / 12 + 70 = 77.5 and the last, at i = 9, shows 100.
        const double progress = static_cast<double>((i + static_cast<std::size_t>(receivers)) * kArmProgressShare) /
                                    static_cast<double>(pairs) +
                                kPrepareProgressShare;
        Status(texts::kPrepareSendingProgress, {Percent2(progress)});
      }
    }
    if (bidirectional) {
      // The reverse direction is armed once per pair, so its burst is not multiplied by the
      // receiver count.
      const std::uint64_t count =
          backToBack ? pair.burstDtoS : TxPacketCount(pair.destination, frameSize, pair.rateDtoS);
      StartPortTxPkt(pair.destination, count);
      clearTxEnd(pair.destination);
    }
  }
  // In a latency iteration the trial timer is already running here, so settling would use up trial
  // time.
  if (Running() && benchmark != model::kLatency) Wait(Timing::kArmSettle);
}

void TestEngine::TestProc_StopTx() {
  Status(texts::kStopTransmit);
  Wait(Timing::kStepSettle);
  if (!Demo()) TestProc_StartStopTx(false, false);
  Wait(Timing::kStopSettle);
  if (!Running()) return;
  const double delay = RunningConfig().DTAT;
  // Counts whole seconds up to DTAT: a delay of 3.0 waits three times, and zero or less does not
  // wait.
  for (int second = 1; second <= delay; ++second) {
    Status(texts::kDelayAfterTransmit, {std::to_string(second), view::FormatText("%.1f", delay)});
    Wait(Timing::kTransmitDelayStep);
  }
}

// Polls TxEnd until each transmitting port has reported, the passes run out or the run stops. It
// returns no result: ports still missing are only logged, and the iteration goes on to the
// counters.
void TestEngine::TestProc_WaitTxEnd() {
  if (!BeginStep(texts::kCheckTxEnd)) return;
  const bool bidirectional = Bidirectional();
  const std::size_t receivers = static_cast<std::size_t>(ReceiverCount());
  model::CExtendList<unsigned> waiting;
  const auto portAt = [&waiting](int i) {
    // A missing node yields the largest unsigned value, which the size check below rejects as a
    // port index.
    const unsigned* port = waiting.GetNode(i);
    return port != nullptr ? *port : ~0u;
  };
  {
    auto lock = s_.data.Lock();
    const auto& pairs = s_.data.Ports_Relation;
    for (std::size_t i = 0; i < pairs.size(); i += receivers) {
      waiting.AddTail(pairs[i].Infoid[model::kInfoidSource]);
      if (bidirectional) waiting.AddTail(pairs[i].Infoid[model::kInfoidDestination]);
    }
  }
  for (int pass = 0; pass < kTxEndPasses && waiting.Count() > 0 && Running(); ++pass) {
    {
      auto lock = s_.data.Lock();
      const auto& ports = s_.data.Port_Info;
      // The index advances only when a port is kept; after a removal the next port has moved into
      // the same position.
      for (int i = 0; i < waiting.Count();) {
        const unsigned port = portAt(i);
        if (port < ports.size() && ports[port].TxEnd != 0) {
          unsigned ended = 0;
          waiting.RemoveAt(i, ended);
        } else {
          ++i;
        }
      }
    }
    // Waiting happens outside the lock, so that TxEnd can be updated between two passes.
    Wait(Timing::kTxEndPoll);
  }
  for (int i = 0; i < waiting.Count(); ++i) {
    const PortAddress a = PortAddressOf(static_cast<int>(portAt(i)));
    view::LogPrintf(s_.log, "Cannot receive (%3u,%2u,%2u) tx end report!\n", a.chassis, a.slot, a.port);
  }
}

// One transmitting port with a TX count of zero is enough to ask the user. RunIteration turns the
// answer into ending the run, repeating the iteration or carrying on; kAnswerNone means there was
// nothing to ask.
int TestEngine::TestProc_CheckTxZero() {
  const std::vector<int> ports = TransmittingPorts();
  bool sentNothing = false;
  {
    auto lock = s_.data.Lock();
    for (const int port : ports) {
      if (static_cast<std::size_t>(port) < s_.data.Port_Info.size() &&
          s_.data.Port_Info[static_cast<std::size_t>(port)].TX == 0) {
        sentNothing = true;
        break;
      }
    }
  }
  // The question is asked after the lock is released, so an open dialog does not hold up other
  // users of the data.
  if (!sentNothing) return kAnswerNone;
  return s_.ui.AskAbortRetryIgnore(UiString(s_.ui, texts::kTxZero));
}

// Makes room in the monitor for this line and the rows that follow it, scrolls if automatic
// scrolling is on, then writes the line. It reads MonitorRowCount but does not advance it.
void TestEngine::TestProc_ShowBenchmarkLine(std::uint16_t trial, int repetition) {
  const int pairs = static_cast<int>(PairCount());
  int block = 0;
  switch (s_.context.topology) {
    case model::kOneToOne:
    case model::kRotate: block = 2 * pairs; break;
    case model::kOneToMany:
    case model::kManyToOne: block = pairs + 3; break;
    case model::kFullyMeshed: block = s_.context.meshPortCount; break;
    default: break;
  }
  // Four one-to-many pairs need 4 + 3 + 2 = 9 rows.
  block += 2;
  const int row = s_.data.MonitorRowCount.load();
  const int needed = row + block;
  constexpr EngineGrid kMonitor = EngineGrid::kLiveMonitor;
  // The grid is only ever enlarged here, with one row to spare.
  if (s_.ui.GridRowCount(kMonitor) < needed) s_.ui.GridSendRowCount(kMonitor, needed + 1);
  if (s_.data.MonitorAutoScroll.load() != 0) {
    const VisibleRows visible = s_.ui.GridVisibleRows(kMonitor);
    // With rows 10 to 40 visible and a block of 9, spare is 21, so a line at row 100 scrolls to
    // row 79. A block at least as tall as the view scrolls to the line itself, and a row not
    // beyond spare needs no scrolling.
    const int spare = visible.bottom - visible.top - block;
    if (spare <= 0) {
      s_.ui.GridSendGotoRow(kMonitor, row);
    } else if (row - spare > 0) {
      s_.ui.GridSendGotoRow(kMonitor, row - spare);
    }
  }
  s_.ui.GridSendRedraw(kMonitor, kRedrawAll, 0);
  const int benchmark = RunningBenchmark();
  const std::string text =
      UiString(s_.ui, texts::kBenchmarkLine,
               {s_.ui.Text(texts::ShownName(model::GetTestItemName(benchmark))),
                s_.ui.Text(texts::ShownName(GetTopologyName(s_.context.topology))), std::to_string(trial),
                std::to_string(repetition), std::to_string(static_cast<std::uint32_t>(RunningConfig().Duration))});
  s_.ui.GridSendJoin(kMonitor, 0, row, 24, row);
  s_.ui.GridSendText(kMonitor, 0, row, text);
  s_.ui.GridSendRedraw(kMonitor, kRedrawRow, row);
}

}  // namespace qo::engine
