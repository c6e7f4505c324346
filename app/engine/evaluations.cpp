// The evaluations after an iteration: the preamble they share, the live frame-loss figures
// and the unconformity line, and the throughput, latency, packet-loss and back-to-back
// results with their summary rows.
#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/arithmetic.h"
#include "engine/engine_texts.h"
#include "engine/evaluation.h"
#include "engine/test_engine.h"
#include "engine/timing.h"

namespace qo::engine {

using results::At;

// A private copy of the pairs and ports, so that an evaluation works on one set of counts without
// holding the data lock. The accessors accept a port number out of range and give 0 frames or
// speed -1 for it, so a pair with such a port counts as nothing sent.
struct TestEngine::IterationCounts {
  std::vector<PortRelation_T> pairs;
  std::vector<PortInfo_T> ports;

  std::uint64_t Tx(int port) const { return Valid(port) ? ports[static_cast<std::size_t>(port)].TX : 0; }
  std::uint64_t Rx(int port) const { return Valid(port) ? ports[static_cast<std::size_t>(port)].RX : 0; }
  std::int16_t Speed(int port) const { return Valid(port) ? ports[static_cast<std::size_t>(port)].Rate : -1; }
  bool Valid(int port) const { return port >= 0 && static_cast<std::size_t>(port) < ports.size(); }
  static int Source(const PortRelation_T& p) { return p.Infoid[model::kInfoidSource]; }
  static int Destination(const PortRelation_T& p) { return p.Infoid[model::kInfoidDestination]; }
};

namespace {

constexpr std::uint32_t kGreen = 0x00DC00;
constexpr std::uint32_t kRed = 0xFF0000;
// The cell of each result grid that StampTimeCell rewrites after an iteration.
constexpr int kTimeColumn = 4;
constexpr int kTimeRow = 6;
// Columns of the live monitor where TestProc_ShowFrameLoss puts the lost frames and their rate.
constexpr int kLossCountColumn = 11;
constexpr int kLossRateColumn = 12;
constexpr const char* kNotAvailable = "n/a";

// A plain cast is enough because EngineGrid numbers the result grids from 0 to 3; the model's
// benchmark numbers have to follow the same order. A value of 4 would select the live monitor.
EngineGrid GridOf(int benchmark) { return static_cast<EngineGrid>(benchmark); }

std::string LocalTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the struct given to it, so another thread that asks for the time cannot
  // change it. Below, tm_year counts from 1900 and tm_mon from 0, hence the two additions.
  localtime_r(&now, &local);
  return view::FormatText("%4d/%02d/%02d-%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour, local.tm_min, local.tm_sec);
}

std::string Count(std::uint64_t value) { return std::to_string(value); }

// Copies the list into a vector for the calculations. A node that comes back as null is skipped,
// so the result can be shorter than Count().
std::vector<double> Samples(const model::CDoubleList& list) {
  std::vector<double> values;
  const int n = list.Count();
  for (int i = 0; i < n; ++i) {
    if (const double* v = list.GetNode(i)) values.push_back(*v);
  }
  return values;
}

// Replaces the content: without RemoveAll, a second evaluation into the same slot would append to
// the earlier values.
void Fill(model::CDoubleList& list, const std::vector<double>& values) {
  list.RemoveAll();
  for (const double v : values) list.AddTail(v);
}

// An empty vector gives 0, since the end iterator that max_element returns for it must not be
// dereferenced.
double Largest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
double Smallest(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double Average(const std::vector<double>& v) { return StatisticsOf(v).average; }

// Search state of a direction, read from and written back to a pair.
RateBracket BracketStoD(const PortRelation_T& p) { return {p.cur_rate_StoD, p.upper_rate_StoD, p.lower_rate_StoD, false}; }
// The values have to follow the order of RateBracket's fields: cur, upper, lower, more. Swapped
// bounds would still compile.
RateBracket BracketDtoS(const PortRelation_T& p) { return {p.cur_rate_DtoS, p.upper_rate_DtoS, p.lower_rate_DtoS, false}; }

}  // namespace

// Pairs and ports are copied under one lock, so the two belong to the same moment. The lock ends
// with the call, and later changes to the live data do not reach the copy.
TestEngine::IterationCounts TestEngine::CopyCounts() const {
  IterationCounts counts;
  auto lock = s_.data.Lock();
  counts.pairs = s_.data.Ports_Relation;
  counts.ports = s_.data.Port_Info;
  return counts;
}

// Writes back only the search state: rates, bursts, passed values, loss rates, verdicts and
// continue flags. Received counts and latency samples are left alone, so whatever reached the live
// pairs since CopyCounts is not overwritten with older values. A new search field has to be added
// here, or its change is lost with the copy.
void TestEngine::StoreSearchState(const std::vector<PortRelation_T>& pairs) {
  auto lock = s_.data.Lock();
  auto& target = s_.data.Ports_Relation;
  // Stops at the shorter list, so a pair list that changed its length since the copy is not
  // overrun.
  for (std::size_t i = 0; i < pairs.size() && i < target.size(); ++i) {
    const PortRelation_T& f = pairs[i];
    PortRelation_T& t = target[i];
    t.cur_rate_StoD = f.cur_rate_StoD;
    t.cur_rate_DtoS = f.cur_rate_DtoS;
    t.upper_rate_StoD = f.upper_rate_StoD;
    t.lower_rate_StoD = f.lower_rate_StoD;
    t.upper_rate_DtoS = f.upper_rate_DtoS;
    t.lower_rate_DtoS = f.lower_rate_DtoS;
    t.passed_rate_StoD = f.passed_rate_StoD;
    t.passed_rate_DtoS = f.passed_rate_DtoS;
    t.passed_tx_StoD = f.passed_tx_StoD;
    t.passed_rx_StoD = f.passed_rx_StoD;
    t.passed_tx_DtoS = f.passed_tx_DtoS;
    t.passed_rx_DtoS = f.passed_rx_DtoS;
    t.loss_rate_StoD = f.loss_rate_StoD;
    t.loss_rate_DtoS = f.loss_rate_DtoS;
    t.fail_StoD = f.fail_StoD;
    t.fail_DtoS = f.fail_DtoS;
    t.continue_StoD = f.continue_StoD;
    t.continue_DtoS = f.continue_DtoS;
    t.upper_burst_StoD = f.upper_burst_StoD;
    t.lower_burst_StoD = f.lower_burst_StoD;
    t.upper_burst_DtoS = f.upper_burst_DtoS;
    t.lower_burst_DtoS = f.lower_burst_DtoS;
    t.cur_burst_StoD = f.cur_burst_StoD;
    t.cur_burst_DtoS = f.cur_burst_DtoS;
    t.passed_burst_StoD = f.passed_burst_StoD;
    t.passed_burst_DtoS = f.passed_burst_DtoS;
  }
}

// Puts the present time at the end of the cell. The text up to the tilde and one character after
// it stays, so repeated calls replace the last time instead of adding another: "A~ B" keeps "A~ ".
// An empty cell gets the time alone.
void TestEngine::StampTimeCell(int benchmark) {
  const std::string cell = s_.ui.GridCellText(GridOf(benchmark), kTimeColumn, kTimeRow);
  const std::size_t tilde = cell.find('~');
  // Without a tilde the cell keeps its first character.
  const std::size_t keep = tilde == std::string::npos ? 1 : tilde + 2;
  s_.ui.GridSendText(GridOf(benchmark), kTimeColumn, kTimeRow, cell.substr(0, std::min(keep, cell.size())) + LocalTimeText());
}

// The common start of the four checks. It does not report whether the run goes on, so a caller
// that has to stop early asks Running() itself.
void TestEngine::EvaluationPreamble(int benchmark) {
  s_.data.TestPhase = kPhaseEvaluating;
  Status(texts::kCheckResult);
  Wait(Timing::kStepSettle);
  StampTimeCell(benchmark);
}

// Adds up the port counters, not the per-pair stream counts, and takes a port that several pairs
// share only once: the source in One to Many, the destination in Many to One. An unknown topology
// gives zeros.
std::pair<std::uint64_t, std::uint64_t> TestEngine::PortTotals(const IterationCounts& c, bool bidirectional) const {
  std::uint64_t tx = 0;
  std::uint64_t rx = 0;
  const auto& pairs = c.pairs;
  // The calls of front() below need at least one pair.
  if (pairs.empty()) return {0, 0};
  switch (s_.context.topology) {
    case model::kOneToOne:
      for (const PortRelation_T& p : pairs) {
        tx += c.Tx(c.Source(p)) + (bidirectional ? c.Tx(c.Destination(p)) : 0);
        rx += c.Rx(c.Destination(p)) + (bidirectional ? c.Rx(c.Source(p)) : 0);
      }
      break;
    case model::kOneToMany:
      tx = c.Tx(c.Source(pairs.front()));
      for (const PortRelation_T& p : pairs) rx += c.Rx(c.Destination(p));
      break;
    case model::kManyToOne:
      for (const PortRelation_T& p : pairs) tx += c.Tx(c.Source(p));
      rx = c.Rx(c.Destination(pairs.front()));
      break;
    case model::kRotate:
      for (const PortRelation_T& p : pairs) {
        tx += c.Tx(c.Source(p));
        rx += c.Rx(c.Destination(p));
      }
      break;
    case model::kFullyMeshed: {
      // Expects the pairs of one source to stand together, meshPortCount - 1 of them, so that the
      // first pair of each run names one port. With 4 ports the 12 pairs are visited at indexes 0,
      // 3, 6 and 9. The lower limit of 1 keeps the loop advancing when the port count is 0 or 1.
      const std::size_t run = static_cast<std::size_t>(std::max(s_.context.meshPortCount - 1, 1));
      for (std::size_t i = 0; i < pairs.size(); i += run) {
        tx += c.Tx(c.Source(pairs[i]));
        rx += c.Rx(c.Source(pairs[i]));
      }
      break;
    }
    default: break;
  }
  return {tx, rx};
}

// Works out the loss of each flow and writes it into the newest rows of the live monitor. The rows
// are counted back from MonitorRowCount, so TestProc_ReadCounter has to raise it first. The last
// row, R - 1, stays free for ShowUnconformity.
void TestEngine::TestProc_ShowFrameLoss() {
  const int benchmark = RunningBenchmark();
  const bool bidirectional = Bidirectional();
  const IterationCounts c = CopyCounts();
  const auto& pairs = c.pairs;
  const int P = static_cast<int>(pairs.size());
  const std::uint64_t n = static_cast<std::uint64_t>(engine::ReceiverCount(Shape(), pairs.size()));
  std::vector<FrameLoss> entries;
  // A source's TX covers all its receivers, so it is divided by n before it is compared with one
  // receiver's count: 4000 frames with n = 4 are 1000 each, and 990 received is a loss of 10
  // frames or 1 %. With both directions the entries alternate: 2i is source to destination, 2i + 1
  // the way back.
  for (const PortRelation_T& p : pairs) {
    entries.push_back(CalcFrameLoss(c.Tx(c.Source(p)) / n, p.D_cur_rxxtag_pkts));
    if (bidirectional) entries.push_back(CalcFrameLoss(c.Tx(c.Destination(p)) / n, p.S_cur_rxxtag_pkts));
  }
  // Only throughput keeps these figures in the results; for the other benchmarks they are just
  // shown. Where At finds no element, nothing is stored.
  if (benchmark == model::kThroughput) {
    auto lock = results_.Lock();
    for (std::size_t e = 0; e < entries.size(); ++e) {
      const int flow = static_cast<int>(e);
      if (std::uint64_t* count = At(results_.dataFrameLossPkts, ResultSlot, flow)) *count = entries[e].count;
      if (double* rate = At(results_.dataFrameLossRate, ResultSlot, flow)) *rate = entries[e].rate;
    }
  }

  constexpr EngineGrid kMonitor = EngineGrid::kLiveMonitor;
  const int R = s_.data.MonitorRowCount.load();
  // The two texts are sent and so are in the grid before the redraw of their row is queued.
  const auto show = [&](int row, const std::string& count, const std::string& rate) {
    s_.ui.GridSendText(kMonitor, kLossCountColumn, row, count);
    s_.ui.GridSendText(kMonitor, kLossRateColumn, row, rate);
    s_.ui.GridPostRedraw(kMonitor, kRedrawRow, row);
  };
  const auto showLoss = [&](int row, const FrameLoss& loss) { show(row, Count(loss.count), FormatLossRate(loss.rate)); };
  const auto showNone = [&](int row) { show(row, kNotAvailable, kNotAvailable); };
  switch (s_.context.topology) {
    case model::kOneToOne:
      // Each pair has two rows, the source above the destination: with P = 2 and R = 10 these are
      // rows 5 and 6, then 7 and 8. A loss is shown at the port that should have received the
      // frames, so the source row takes entry 2i + 1, the way back.
      for (int i = 0; i < P; ++i) {
        const int sourceRow = R - 1 - 2 * (P - i);
        const int destinationRow = R - 2 * (P - i);
        if (bidirectional) {
          showLoss(sourceRow, entries[static_cast<std::size_t>(2 * i + 1)]);
          showLoss(destinationRow, entries[static_cast<std::size_t>(2 * i)]);
        } else {
          showNone(sourceRow);
          showLoss(destinationRow, entries[static_cast<std::size_t>(i)]);
        }
      }
      break;
    case model::kOneToMany:
      // With P = 3 and R = 10 the source is in row 4, row 5 is passed over, and the receivers take
      // rows 6 to 8.
      showNone(R - P - 3);
      for (int i = 0; i < P; ++i) showLoss(R - P - 1 + i, entries[static_cast<std::size_t>(i)]);
      break;
    case model::kManyToOne: {
      // The single receiver gets one figure over all sources together, while the sources show
      // "n/a". With P = 3 and R = 10 the sources are in rows 4 to 6 and the receiver is in row 8.
      std::uint64_t sent = 0;
      std::uint64_t received = 0;
      for (const PortRelation_T& p : pairs) {
        sent += c.Tx(c.Source(p));
        received += p.D_cur_rxxtag_pkts;
      }
      showLoss(R - 2, CalcFrameLoss(sent, received));
      for (int i = 0; i < P; ++i) showNone(R - P - 3 + i);
      break;
    }
    case model::kRotate:
      // The same rows as in One to One, but with one entry per pair, because each pair is shown
      // one way only.
      for (int i = 0; i < P; ++i) {
        showNone(R - 1 - 2 * (P - i));
        showLoss(R - 2 * (P - i), entries[static_cast<std::size_t>(i)]);
      }
      break;
    case model::kFullyMeshed: {
      // One row per port: with M = 4 and R = 10 these are rows 5 to 8. A port's loss is gathered
      // from the pairs that have it as destination, and each of their sources adds its share Tx /
      // n to the frames that should have arrived.
      const int M = s_.context.meshPortCount;
      const int run = std::max(M - 1, 1);
      for (int j = 0; j * run < P; ++j) {
        const int port = c.Source(pairs[static_cast<std::size_t>(j * run)]);
        std::uint64_t sent = 0;
        std::uint64_t received = 0;
        for (const PortRelation_T& p : pairs) {
          if (c.Destination(p) != port) continue;
          sent += c.Tx(c.Source(p)) / n;
          received += p.D_cur_rxxtag_pkts;
        }
        showLoss(R - M - 1 + j, CalcFrameLoss(sent, received));
      }
      break;
    }
    default: break;
  }
}

// Counts failed directions, not failed pairs: a pair that fails both ways adds 2. The way back
// counts only in a bidirectional test, because the checks do not set fail_DtoS otherwise. The line
// goes into the monitor's last row, joined over columns 0 to 2.
void TestEngine::ShowUnconformity(const std::vector<PortRelation_T>& pairs, bool bidirectional, bool redrawAll) {
  unsigned failed = 0;
  for (const PortRelation_T& p : pairs) failed += (p.fail_StoD != 0 ? 1u : 0u) + (bidirectional && p.fail_DtoS != 0 ? 1u : 0u);
  constexpr EngineGrid kMonitor = EngineGrid::kLiveMonitor;
  const int row = s_.data.MonitorRowCount.load() - 1;
  s_.ui.GridSendJoin(kMonitor, 0, row, 2, row);
  s_.ui.GridSendTextColor(kMonitor, 0, row, UiString(s_.ui, texts::kUnconformity, {std::to_string(failed)}),
                          failed == 0 ? kGreen : kRed);
  s_.ui.GridSendRedraw(kMonitor, kRedrawRow, row);
  if (redrawAll) s_.ui.GridSendRedraw(kMonitor, kRedrawAll, 0);
}

// Calls text once for each column from 0 to columns - 1, and logs the whole report with one call.
void TestEngine::LogSummary(int benchmark, const std::function<std::string(std::uint16_t)>& text, int columns) {
  std::string dump = "\n============= Summary Report ==================\n";
  for (int column = 0; column < columns; ++column) {
    dump += std::string(results::ResultRowFieldName(benchmark, column)) + ": " +
            text(static_cast<std::uint16_t>(column)) + "\n";
  }
  dump += "===============================================\n\n";
  // Goes through "%s" because the field texts may hold percent signs, which would otherwise be
  // read as formats.
  view::LogPrintf(s_.log, "%s", dump.c_str());
}

// --- throughput ---

void TestEngine::TestProc_CheckResult_Throughput(bool firstStoD, bool firstDtoS, double initial, double max,
                                                 double min, double resolution, std::uint64_t accept) {
  // Works on a private copy in three steps: a verdict per direction, the next load per direction,
  // and one write back at the end. A return before StoreSearchState leaves the live search state
  // as the previous iteration set it.
  EvaluationPreamble(model::kThroughput);
  if (!Running()) return;
  const bool bidirectional = s_.context.SelectBidirect(model::kThroughput);
  IterationCounts c = CopyCounts();
  auto& pairs = c.pairs;
  const std::uint64_t n = static_cast<std::uint64_t>(engine::ReceiverCount(Shape(), pairs.size()));
  for (PortRelation_T& p : pairs) {
    if (!Running()) return;
    // The verdict compares one receiver's share with what it got. With accept = 5 and 1000 frames
    // sent, 995 received passes and 994 fails.
    p.fail_StoD = ThroughputFailed(c.Tx(c.Source(p)) / n, p.D_cur_rxxtag_pkts, accept) ? 1 : 0;
    if (bidirectional) p.fail_DtoS = ThroughputFailed(c.Tx(c.Destination(p)), p.S_cur_rxxtag_pkts, accept) ? 1 : 0;
  }
  const int topology = s_.context.topology;
  // In these topologies a source's load serves several pairs, so one failed pair fails them all.
  // Otherwise the brackets of pairs with the same source would drift apart and ask it for
  // different loads.
  if (topology == model::kOneToMany || topology == model::kFullyMeshed) {
    const bool anyFailed = std::any_of(pairs.begin(), pairs.end(), [](const PortRelation_T& p) { return p.fail_StoD != 0; });
    if (anyFailed) {
      for (PortRelation_T& p : pairs) p.fail_StoD = 1;
    }
  }
  const RateSearch search{initial, max, min, resolution};
  for (PortRelation_T& p : pairs) {
    RateBracket b = BracketStoD(p);
    const double tried = b.cur;
    if (p.fail_StoD == 0) {
      // Saved before ThroughputStep replaces cur with the next load. After a failure the passed
      // values stay at the last load that passed, and these are what
      // TestProc_ShowResult_Throughput reports.
      p.passed_rate_StoD = tried;
      p.passed_tx_StoD = c.Tx(c.Source(p)) / n;
      p.passed_rx_StoD = p.D_cur_rxxtag_pkts;
    }
    // On the first iteration a failure steps down to 80 % of the load, though not below the lower
    // bound, instead of halving the bracket.
    ThroughputStep(b, p.fail_StoD != 0, firstStoD, search);
    p.cur_rate_StoD = b.cur;
    p.upper_rate_StoD = b.upper;
    p.lower_rate_StoD = b.lower;
    p.continue_StoD = b.more ? 1 : 0;
  }
  for (PortRelation_T& p : pairs) {
    if (!bidirectional) {
      // With one direction the way back has no search of its own; its load follows the value that
      // the loop above has just stepped.
      p.cur_rate_DtoS = p.cur_rate_StoD;
      continue;
    }
    RateBracket b = BracketDtoS(p);
    if (p.fail_DtoS == 0) {
      p.passed_rate_DtoS = b.cur;
      p.passed_tx_DtoS = c.Tx(c.Destination(p));
      p.passed_rx_DtoS = p.S_cur_rxxtag_pkts;
    }
    ThroughputStep(b, p.fail_DtoS != 0, firstDtoS, search);
    p.cur_rate_DtoS = b.cur;
    p.upper_rate_DtoS = b.upper;
    p.lower_rate_DtoS = b.lower;
    p.continue_DtoS = b.more ? 1 : 0;
  }
  StoreSearchState(pairs);
}

// Reports the passed values of the search, while the loss figures come from the latest counts;
// after a failed last iteration the two belong to different loads. The figures go to the result
// arrays, the grid and the log. TestProc_Summary_Throughput reads the arrays, so it has to run
// after this.
void TestEngine::TestProc_ShowResult_Throughput() {
  view::LogPrintf(s_.log, "\n(TestProc_ShowResult_Throughput) ===========================\n");
  const bool bidirectional = s_.context.SelectBidirect(model::kThroughput);
  const IterationCounts c = CopyCounts();
  const auto& pairs = c.pairs;
  const int P = static_cast<int>(pairs.size());
  const int B = ResultBlockRow;
  const int C = ResultColumn;
  const int s = ResultSlot;
  // At least 1, because the frames per second are divided by it.
  const std::int32_t duration = std::max(s_.context.Config(model::kThroughput).Duration, 1);
  const std::uint64_t n = static_cast<std::uint64_t>(engine::ReceiverCount(Shape(), pairs.size()));
  constexpr EngineGrid kGrid = EngineGrid::kThroughput;
  double total = 0;
  // One flow of a pair: its index e in the result arrays, its row in each of the four grid blocks,
  // and its figures.
  struct Entry {
    int e, rateRow, loadRow, lossRow, mbpsRow;
    double expected, passedRate;
    std::uint64_t passedTx, passedRx;
    std::int16_t speed;
    FrameLoss loss;
  };
  for (int i = 0; i < P; ++i) {
    const PortRelation_T& p = pairs[static_cast<std::size_t>(i)];
    std::vector<Entry> entries;
    // Four blocks of 2P rows with one row left between them. With B = 10 and P = 2 the frames per
    // second are in rows 10 to 13, the loads in 15 to 18, the losses in 20 to 23, the Mbps in 25
    // to 28 and the total in 29.
    if (bidirectional) {
      entries.push_back({2 * i, B + 2 * i, B + 2 * P + 1 + 2 * i, B + 4 * P + 2 + 2 * i, B + 6 * P + 3 + 2 * i,
                         static_cast<double>(p.expect_result_StoD), p.passed_rate_StoD, p.passed_tx_StoD,
                         p.passed_rx_StoD, c.Speed(c.Source(p)),
                         CalcFrameLoss(c.Tx(c.Source(p)) / n, p.D_cur_rxxtag_pkts)});
      entries.push_back({2 * i + 1, B + 2 * i + 1, B + 2 * P + 2 + 2 * i, B + 4 * P + 3 + 2 * i,
                         B + 6 * P + 4 + 2 * i, static_cast<double>(p.expect_result_DtoS), p.passed_rate_DtoS,
                         p.passed_tx_DtoS, p.passed_rx_DtoS, c.Speed(c.Destination(p)),
                         CalcFrameLoss(c.Tx(c.Destination(p)) / n, p.S_cur_rxxtag_pkts)});
      view::LogPrintf(s_.log, "Ports_Relation[%u].S_cur_rxxtag_pkts = %llu\n", static_cast<unsigned>(i),
                      static_cast<unsigned long long>(p.S_cur_rxxtag_pkts));
      view::LogPrintf(s_.log, "Ports_Relation[%u].expect_result_DtoS = %u\n", static_cast<unsigned>(i), p.expect_result_DtoS);
    } else {
      // The same blocks with P rows each. With B = 10 and P = 2 they start at rows 10, 13, 16 and
      // 19, and the total is in row 21.
      entries.push_back({i, B + i, B + P + 1 + i, B + 2 * P + 2 + i, B + 3 * P + 3 + i,
                         static_cast<double>(p.expect_result_StoD), p.passed_rate_StoD, p.passed_tx_StoD,
                         p.passed_rx_StoD, c.Speed(c.Source(p)),
                         CalcFrameLoss(c.Tx(c.Source(p)) / n, p.D_cur_rxxtag_pkts)});
    }
    view::LogPrintf(s_.log, "Ports_Relation[%u].D_cur_rxxtag_pkts = %llu\n", static_cast<unsigned>(i),
                    static_cast<unsigned long long>(p.D_cur_rxxtag_pkts));
    view::LogPrintf(s_.log, "Ports_Relation[%u].expect_result_StoD = %u\n", static_cast<unsigned>(i), p.expect_result_StoD);
    for (const Entry& en : entries) {
      // Whole frames per second: 1000 frames in 3 seconds give 333, as the remainder is dropped
      // before the conversion to double.
      const double throughput =
          static_cast<double>(en.passedRx / static_cast<std::uint64_t>(duration));
      // The source's load is shared among n receivers: 80 % with n = 4 is 20 % for each flow.
      const double load = en.passedRate / static_cast<double>(n);
      // The load is a percentage, hence the division by 100. A line rate of 125,000,000 bytes at a
      // load of 50 gives 500 Mbps.
      const double mbps = GetLineRateBytes(en.speed) * 8 * load / 1000000 / 100;
      total += mbps;
      {
        // The lock covers only the stores and ends before the grid calls, which wait for the GUI
        // thread. If it were held there and the GUI thread wanted the results, both would wait for
        // each other.
        auto lock = results_.Lock();
        if (double* v = At(results_.dataExpect_tt, s, en.e)) *v = en.expected;
        if (double* v = At(results_.dataThroughput, s, en.e)) *v = throughput;
        if (double* v = At(results_.dataThroughputPassedLoad, s, en.e)) *v = load;
        if (std::uint64_t* v = At(results_.dataThroughputPassedTxpkt, s, en.e)) *v = en.passedTx;
        if (std::uint64_t* v = At(results_.dataThroughputPassedRxpkt, s, en.e)) *v = en.passedRx;
        if (double* v = At(results_.dataThroughputPassedMbps, s, en.e)) *v = mbps;
        if (std::uint64_t* v = At(results_.dataFrameLossPkts, s, en.e)) *v = en.loss.count;
        if (double* v = At(results_.dataFrameLossRate, s, en.e)) *v = en.loss.rate;
      }
      s_.ui.GridSendText(kGrid, C, en.rateRow, view::FormatText("%.0lf", throughput));
      s_.ui.GridSendText(kGrid, C, en.loadRow, load == 0 ? kNotAvailable : view::FormatText("%.02lf%%", load));
      s_.ui.GridSendText(kGrid, C, en.lossRow, FormatLossCountRate(en.loss.count, en.loss.rate));
      s_.ui.GridSendText(kGrid, C, en.mbpsRow, mbps == 0 ? kNotAvailable : view::FormatText("%.02lf", mbps));
      const unsigned slot = static_cast<unsigned>(s);
      const unsigned e = static_cast<unsigned>(en.e);
      view::LogPrintf(s_.log, "dataExpect_tt[%u][%u] = %.0lf\n", slot, e, en.expected);
      view::LogPrintf(s_.log, "dataThroughput[%u][%u] = %.0lf\n", slot, e, throughput);
      view::LogPrintf(s_.log, "dataThroughputPassedLoad[%u][%u] = %.02lf\n", slot, e, load);
      view::LogPrintf(s_.log, "dataThroughputPassedTxpkt[%u][%u] = %llu\n", slot, e, static_cast<unsigned long long>(en.passedTx));
      view::LogPrintf(s_.log, "dataThroughputPassedRxpkt[%u][%u] = %llu\n", slot, e, static_cast<unsigned long long>(en.passedRx));
      view::LogPrintf(s_.log, "dataThroughputPassedMbps[%u][%u] = %.02lf\n", slot, e, mbps);
      view::LogPrintf(s_.log, "dataFrameLossPkts[%u][%u] = %llu\n", slot, e, static_cast<unsigned long long>(en.loss.count));
      view::LogPrintf(s_.log, "dataFrameLossRate[%u][%u] = %.02lf%%\n", slot, e, en.loss.rate);
    }
    s_.ui.GridPostRedraw(kGrid, kRedrawColumn, C);
  }
  {
    auto lock = results_.Lock();
    if (double* v = At(results_.dataThroughputTotalMbps, s)) *v = total;
  }
  view::LogPrintf(s_.log, "dataThroughputTotalMbps[%u] = %.02lf\n", static_cast<unsigned>(s), total);
  const int totalRow = bidirectional ? B + 8 * P + 3 : B + 4 * P + 3;
  s_.ui.GridSendText(kGrid, C, totalRow, total == 0 ? kNotAvailable : view::FormatText("%.02lf", total));
  s_.ui.GridPostRedraw(kGrid, kRedrawColumn, C);
  view::LogPrintf(s_.log, "================================================================\n\n");
  // The monitor comes last: first the loss figures in the port rows, then the verdict line,
  // followed by a redraw of the whole monitor.
  TestProc_ShowFrameLoss();
  ShowUnconformity(pairs, bidirectional, true);
}

// Condenses the stored figures of the slot's flows into one row. They are the passed values, so
// the row describes the loads that passed and not the last iteration. If the slot has no row,
// nothing is stored or logged.
void TestEngine::TestProc_Summary_Throughput(std::uint16_t trial, std::uint16_t frameSize, std::uint64_t accept) {
  const bool bidirectional = s_.context.SelectBidirect(model::kThroughput);
  const std::size_t P = PairCount();
  const std::size_t m = bidirectional ? 2 * P : P;
  const int s = ResultSlot;
  std::string dumpSource;
  results::ThroughputResultRow copy;
  {
    auto lock = results_.Lock();
    results::ThroughputResultRow* row = At(results_.throughputRows, s);
    if (row == nullptr) return;
    row->trial = trial;
    row->duration = static_cast<std::uint16_t>(s_.context.Config(model::kThroughput).Duration);
    row->frmsize = frameSize;
    // A flow without a stored element is left out instead of counting as 0, which would pull down
    // the minimum and the average.
    std::vector<double> loads;
    double expected = 0;
    double actual = 0;
    std::uint64_t tx = 0;
    std::uint64_t rx = 0;
    for (std::size_t e = 0; e < m; ++e) {
      const int flow = static_cast<int>(e);
      if (const double* v = At(results_.dataThroughputPassedLoad, s, flow)) loads.push_back(*v);
      if (const double* v = At(results_.dataExpect_tt, s, flow)) expected += *v;
      if (const double* v = At(results_.dataThroughput, s, flow)) actual += *v;
      if (const std::uint64_t* v = At(results_.dataThroughputPassedTxpkt, s, flow)) tx += *v;
      if (const std::uint64_t* v = At(results_.dataThroughputPassedRxpkt, s, flow)) rx += *v;
    }
    row->maxl = Largest(loads);
    row->minl = Smallest(loads);
    row->avgl = Average(loads);
    row->expfps = expected;
    row->actfps = actual;
    // The row's field is narrower than accept and takes its low 32 bits; values up to
    // 2,147,483,647 are kept unchanged.
    row->acptl = static_cast<std::int32_t>(static_cast<std::uint32_t>(accept));
    row->txpkt = tx;
    row->rxpkt = rx;
    const FrameLoss loss = CalcFrameLoss(tx, rx);
    row->flpkts = loss.count;
    row->flrate = loss.rate;
    // The copy lets the log text be built after the lock is released.
    copy = *row;
  }
  LogSummary(model::kThroughput, [&copy](std::uint16_t col) { return results::ResultRowText(copy, col); },
             results::kThroughputRowColumns);
}

// --- latency ---

void TestEngine::TestProc_CheckResult_Latency() {
  // Fits each direction's samples, stores the fitted lists, and then reduces them to maximum,
  // minimum and average for the grid and the member lists. It does not ask Running(), so a stopped
  // run is still evaluated.
  EvaluationPreamble(model::kLatency);
  const bool bidirectional = s_.context.SelectBidirect(model::kLatency);
  const IterationCounts c = CopyCounts();
  const auto& pairs = c.pairs;
  const int duration = s_.context.Config(model::kLatency).Duration;
  const int s = ResultSlot;
  // These lists outlive the call, because TestProc_Summary_Latency reads them afterwards. They are
  // emptied here so that figures of an earlier iteration do not mix in.
  for (auto* list : {&CtMaxList, &CtMinList, &CtAvgList, &SfMaxList, &SfMinList, &SfAvgList, &JitterMaxList,
                     &JitterMinList, &JitterAvgList}) {
    list->RemoveAll();
  }
  // samples points into the copy c, so c has to live as long as the directions are in use. port is
  // the receiving port, whose latency offset is taken off the samples.
  struct Direction {
    int e;
    const model::CDoubleList* samples;
    int port;
    double frameTime;
  };
  std::vector<Direction> directions;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const PortRelation_T& p = pairs[i];
    const int e = static_cast<int>(bidirectional ? 2 * i : i);
    // What the destination measured belongs to flow 2i, and what the source measured belongs to
    // flow 2i + 1; in a one-way test the flow is the pair's index.
    directions.push_back({e, &p.D_latency, c.Destination(p), p.frame_time});
    if (bidirectional) directions.push_back({e + 1, &p.S_latencyy, c.Source(p), p.frame_time});
  }
  std::vector<LatencyLists> fitted;
  for (const Direction& d : directions) {
    const double offset = s_.data.GetPortLatencyOffset(static_cast<std::uint8_t>(d.port));
    // A negative offset counts as none, so the correction does not raise a latency.
    const double correction = offset > 0 ? offset : 0;
    // With a duration of 3, a correction of 2 and a frame time of 1, the samples 5 and 8 become
    // cut-through 3, 6, 6, store-and-forward 2, 5, 5 and jitter 3, 0.
    fitted.push_back(FitLatency(Samples(*d.samples), correction, d.frameTime, duration));
    const LatencyLists& lists = fitted.back();
    // Taken after the fitting and released at the end of each round, so other users of the results
    // can get in between two directions.
    auto lock = results_.Lock();
    if (auto* ct = At(results_.dataLatencyCT, s, d.e)) Fill(*ct, lists.cutThrough);
    if (auto* sf = At(results_.dataLatencySF, s, d.e)) Fill(*sf, lists.storeForward);
    if (auto* jitter = At(results_.dataLatencyJitter, s, d.e)) Fill(*jitter, lists.jitter);
  }
  {
    auto lock = results_.Lock();
    // Raised only after the slot's lists are filled, so a reader that goes by this count does not
    // meet a half-filled slot.
    if (results_.HasSlot(model::kLatency, s)) results_.LatencyRowsCompleted = s + 1;
  }
  const int N = static_cast<int>(directions.size());
  const int B = ResultBlockRow;
  const int C = ResultColumn;
  constexpr EngineGrid kGrid = EngineGrid::kLatency;
  // A direction without samples shows "n/a" and stays out of the lists, and so out of the
  // totals and the summary row.
  for (std::size_t k = 0; k < fitted.size(); ++k) {
    // Three blocks of N rows, each followed by its total and one free row. With B = 10 and N = 2,
    // cut-through takes rows 10 and 11 with the total in 12, store-and-forward 14 and 15 with 16,
    // and jitter 18 and 19 with 20.
    const int e = directions[k].e;
    if (fitted[k].cutThrough.empty()) {
      for (const int row : {B + e, B + N + 2 + e, B + 2 * N + 4 + e}) s_.ui.GridSendText(kGrid, C, row, kNotAvailable);
      continue;
    }
    const Statistics ct = StatisticsOf(fitted[k].cutThrough);
    const Statistics sf = StatisticsOf(fitted[k].storeForward);
    // A single fitted value has no jitter. StatisticsOf then gives zeros, and these still go into
    // the jitter lists.
    const Statistics jitter = StatisticsOf(fitted[k].jitter);
    CtMaxList.AddTail(ct.max);
    CtMinList.AddTail(ct.min);
    CtAvgList.AddTail(ct.average);
    SfMaxList.AddTail(sf.max);
    SfMinList.AddTail(sf.min);
    SfAvgList.AddTail(sf.average);
    JitterMaxList.AddTail(jitter.max);
    JitterMinList.AddTail(jitter.min);
    JitterAvgList.AddTail(jitter.average);
    s_.ui.GridSendText(kGrid, C, B + e, FormatLatencyTriple(ct.max, ct.min, ct.average));
    s_.ui.GridSendText(kGrid, C, B + N + 2 + e, FormatLatencyTriple(sf.max, sf.min, sf.average));
    s_.ui.GridSendText(kGrid, C, B + 2 * N + 4 + e, FormatLatencyTriple(jitter.max, jitter.min, jitter.average));
  }
  // The total takes the highest maximum, the lowest minimum and the average of the averages. As
  // the directions' lists were fitted to the same length, this equals the average over all values.
  // With no entries the cell shows "n/a" and the lists are not asked for figures.
  const auto total = [](const model::CDoubleList& max, const model::CDoubleList& min, const model::CDoubleList& avg) {
    return max.Count() == 0 ? std::string(kNotAvailable)
                            : FormatLatencyTriple(max.GetMax(), min.GetMin(), avg.GetAverage());
  };
  s_.ui.GridSendText(kGrid, C, B + N, total(CtMaxList, CtMinList, CtAvgList));
  s_.ui.GridSendText(kGrid, C, B + 2 * N + 2, total(SfMaxList, SfMinList, SfAvgList));
  s_.ui.GridSendText(kGrid, C, B + 3 * N + 4, total(JitterMaxList, JitterMinList, JitterAvgList));
  s_.ui.GridPostRedraw(kGrid, kRedrawAll, 0);
}

// Takes the latency figures from the member lists, so TestProc_CheckResult_Latency has to run
// first for the same slot; the frame counts come from the port counters. CopyCounts releases the
// data lock before the results lock is taken, so the two are not held together.
void TestEngine::TestProc_Summary_Latency(std::uint16_t trial, std::uint16_t frameSize, double load) {
  const bool bidirectional = s_.context.SelectBidirect(model::kLatency);
  const auto [tx, rx] = PortTotals(CopyCounts(), bidirectional);
  results::LatencyResultRow copy;
  {
    auto lock = results_.Lock();
    results::LatencyResultRow* row = At(results_.latencyRows, ResultSlot);
    if (row == nullptr) return;
    row->trial = trial;
    row->duration = static_cast<std::uint16_t>(s_.context.Config(model::kLatency).Duration);
    row->frmsize = frameSize;
    row->rate = static_cast<float>(load);
    row->ctmax = CtMaxList.GetMax();
    row->ctmin = CtMinList.GetMin();
    row->ctavg = CtAvgList.GetAverage();
    row->sfmax = SfMaxList.GetMax();
    row->sfmin = SfMinList.GetMin();
    row->sfavg = SfAvgList.GetAverage();
    row->jittermax = JitterMaxList.GetMax();
    row->jittermin = JitterMinList.GetMin();
    row->jitteravg = JitterAvgList.GetAverage();
    // CtMaxList gets one entry for each direction that has samples, so an empty list means that
    // none had any and the row's latency figures are not measurements.
    row->noSamples = CtMaxList.Count() == 0;
    row->txpkt = tx;
    row->rxpkt = rx;
    const FrameLoss loss = CalcFrameLoss(tx, rx);
    row->flpkts = loss.count;
    row->flrate = loss.rate;
    copy = *row;
  }
  LogSummary(model::kLatency, [&copy](std::uint16_t col) { return results::ResultRowText(copy, col); },
             results::kLatencyRowColumns);
}

// Writes the newest sample of each direction into the rows that TestProc_CheckResult_Latency fills
// with maximum, minimum and average. Nothing is stored in the results. A direction without samples
// shows 0.00 here instead of "n/a".
void TestEngine::ShowLiveRates() {
  const bool bidirectional = s_.context.SelectBidirect(model::kLatency);
  const IterationCounts c = CopyCounts();
  const int N = static_cast<int>(bidirectional ? 2 * c.pairs.size() : c.pairs.size());
  const int B = ResultBlockRow;
  const int C = ResultColumn;
  constexpr EngineGrid kGrid = EngineGrid::kLatency;
  for (std::size_t i = 0; i < c.pairs.size(); ++i) {
    const PortRelation_T& p = c.pairs[i];
    const auto show = [&](int e, const model::CDoubleList& list, int port) {
      const std::vector<double> samples = Samples(list);
      const double offset = s_.data.GetPortLatencyOffset(static_cast<std::uint8_t>(port));
      // With samples 12.5 and 13, an offset of 2 and a frame time of 1, the rows show 11.00 for
      // cut-through, 10.00 for store-and-forward and 0.50 for jitter.
      const double last = samples.empty() ? 0 : samples.back();
      const double ct = std::max(last - (offset > 0 ? offset : 0), 0.0);
      const double sf = std::max(ct - p.frame_time, 0.0);
      // Uses the raw samples, because an offset taken off both would cancel out as long as neither
      // falls below 0. Two samples are needed for a difference.
      const double jitter = samples.size() < 2 ? 0 : std::fabs(samples.back() - samples[samples.size() - 2]);
      s_.ui.GridSendText(kGrid, C, B + e, view::FormatText("%0.02lf", ct));
      s_.ui.GridSendText(kGrid, C, B + N + 2 + e, view::FormatText("%0.02lf", sf));
      s_.ui.GridSendText(kGrid, C, B + 2 * N + 4 + e, view::FormatText("%0.02lf", jitter));
    };
    const int e = static_cast<int>(bidirectional ? 2 * i : i);
    show(e, p.D_latency, c.Destination(p));
    if (bidirectional) show(e + 1, p.S_latencyy, c.Source(p));
    s_.ui.GridPostRedraw(kGrid, kRedrawAll, 0);
  }
}

// --- packet loss ---

void TestEngine::TestProc_CheckResult_Packetloss() {
  // There is no search and no pass or fail here: the loss percentage of each flow is the result.
  // It goes to the results and the grid at once, and into the live pairs through StoreSearchState
  // at the end.
  EvaluationPreamble(model::kPacketLoss);
  const bool bidirectional = s_.context.SelectBidirect(model::kPacketLoss);
  IterationCounts c = CopyCounts();
  auto& pairs = c.pairs;
  const std::uint64_t n = static_cast<std::uint64_t>(engine::ReceiverCount(Shape(), pairs.size()));
  const int B = ResultBlockRow;
  const int C = ResultColumn;
  const int s = ResultSlot;
  constexpr EngineGrid kGrid = EngineGrid::kPacketLoss;
  // The percentage and its mark are set under one lock, so no reader that takes the lock sees a
  // new figure with an old mark. The lock ends before the grid calls, which wait for the GUI
  // thread.
  const auto write = [&](int e, double percentage) {
    {
      auto lock = results_.Lock();
      if (double* v = At(results_.dataPacketLossRate, s, e)) *v = percentage;
      if (double* v = At(results_.dataPacketLossMark, s, e)) *v = 0;
    }
    s_.ui.GridSendText(kGrid, C, B + e, view::FormatText("%.5f%%", percentage));
    s_.ui.GridSendRedraw(kGrid, kRedrawRow, B + e);
  };
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    PortRelation_T& p = pairs[i];
    if (bidirectional) {
      // The sender's whole TX is compared with a single receiver, so this branch relies on each
      // port sending to just one partner.
      p.loss_rate_StoD = PacketLossPercentage(c.Tx(c.Source(p)), p.D_cur_rxxtag_pkts);
      write(static_cast<int>(2 * i), p.loss_rate_StoD);
      p.loss_rate_DtoS = PacketLossPercentage(c.Tx(c.Destination(p)), p.S_cur_rxxtag_pkts);
      write(static_cast<int>(2 * i + 1), p.loss_rate_DtoS);
    } else {
      // With n = 4, 4000 frames sent are 1000 for this flow; 999 received shows as 0.10000%.
      p.loss_rate_StoD = PacketLossPercentage(c.Tx(c.Source(p)) / n, p.D_cur_rxxtag_pkts);
      write(static_cast<int>(i), p.loss_rate_StoD);
    }
  }
  StoreSearchState(pairs);
}

// The percentages come from the stored array, so TestProc_CheckResult_Packetloss has to fill this
// slot first, while the frame counts come from the port counters. The average is the plain mean of
// the flows' percentages: 0 % and 10 % give 5 %, however many frames each flow sent.
void TestEngine::TestProc_Summary_Packetloss(std::uint16_t trial, std::uint16_t frameSize, double load) {
  const bool bidirectional = s_.context.SelectBidirect(model::kPacketLoss);
  const IterationCounts c = CopyCounts();
  const auto [tx, rx] = PortTotals(c, bidirectional);
  const std::size_t m = bidirectional ? 2 * c.pairs.size() : c.pairs.size();
  results::PacketLossResultRow copy;
  {
    auto lock = results_.Lock();
    results::PacketLossResultRow* row = At(results_.packetLossRows, ResultSlot);
    if (row == nullptr) return;
    row->trial = trial;
    row->duration = static_cast<std::uint16_t>(s_.context.Config(model::kPacketLoss).Duration);
    row->frmsize = frameSize;
    row->rate = static_cast<float>(load);
    row->txpkt = tx;
    row->rxpkt = rx;
    std::vector<double> rates;
    for (std::size_t e = 0; e < m; ++e) {
      if (const double* v = At(results_.dataPacketLossRate, ResultSlot, static_cast<int>(e))) rates.push_back(*v);
    }
    row->plmax = Largest(rates);
    row->plmin = Smallest(rates);
    row->plavg = Average(rates);
    copy = *row;
  }
  LogSummary(model::kPacketLoss, [&copy](std::uint16_t col) { return results::ResultRowText(copy, col); },
             results::kPacketLossRowColumns);
}

// --- back-to-back ---

void TestEngine::TestProc_CheckResult_Backtoback() {
  // Follows the same course as the throughput check, but searches in whole frames and accepts no
  // loss. Both early returns come before StoreSearchState, so a stopped run leaves the live search
  // state untouched.
  EvaluationPreamble(model::kBackToBack);
  const bool bidirectional = s_.context.SelectBidirect(model::kBackToBack);
  IterationCounts c = CopyCounts();
  auto& pairs = c.pairs;
  const std::uint64_t n = static_cast<std::uint64_t>(engine::ReceiverCount(Shape(), pairs.size()));
  for (PortRelation_T& p : pairs) {
    if (!Running()) return;
    p.fail_StoD = BurstFailed(c.Tx(c.Source(p)) / n, p.D_cur_rxxtag_pkts) ? 1 : 0;
    if (bidirectional) p.fail_DtoS = BurstFailed(c.Tx(c.Destination(p)), p.S_cur_rxxtag_pkts) ? 1 : 0;
  }
  const int topology = s_.context.topology;
  // In these topologies the pairs share one burst search, so a single failed pair counts as a
  // failure for all of them.
  const bool shared = topology == model::kOneToMany || topology == model::kFullyMeshed;
  if (shared && std::any_of(pairs.begin(), pairs.end(), [](const PortRelation_T& p) { return p.fail_StoD != 0; })) {
    for (PortRelation_T& p : pairs) p.fail_StoD = 1;
  }
  if (!Running()) return;
  // Steps the source-to-destination bracket of one pair. The passed values are saved before
  // BurstStep replaces cur. With lower 1 and a burst of 100, a failure leads to 50; a pass there
  // keeps 50 as the passed burst and leads to 75.
  const auto stepStoD = [&c, n](PortRelation_T& p) {
    BurstBracket b{p.cur_burst_StoD, p.upper_burst_StoD, p.lower_burst_StoD, false};
    if (p.fail_StoD == 0) {
      p.passed_burst_StoD = b.cur;
      p.passed_tx_StoD = c.Tx(c.Source(p)) / n;
      p.passed_rx_StoD = p.D_cur_rxxtag_pkts;
    }
    BurstStep(b, p.fail_StoD != 0);
    p.cur_burst_StoD = b.cur;
    p.upper_burst_StoD = b.upper;
    p.lower_burst_StoD = b.lower;
    p.continue_StoD = b.more ? 1 : 0;
  };
  if (shared) {
    if (!pairs.empty()) {
      // Only the first pair is stepped, and its bracket is copied to the others, so all of them go
      // on with the same burst. The passed counts shown for each pair are then the first pair's as
      // well.
      stepStoD(pairs.front());
      const PortRelation_T& first = pairs.front();
      for (PortRelation_T& p : pairs) {
        p.upper_burst_StoD = first.upper_burst_StoD;
        p.lower_burst_StoD = first.lower_burst_StoD;
        p.cur_burst_StoD = first.cur_burst_StoD;
        p.passed_burst_StoD = first.passed_burst_StoD;
        p.continue_StoD = first.continue_StoD;
        p.passed_tx_StoD = first.passed_tx_StoD;
        p.passed_rx_StoD = first.passed_rx_StoD;
      }
    }
  } else {
    for (PortRelation_T& p : pairs) stepStoD(p);
    // Runs after the loop above is finished, because in a one-way test the way back takes over the
    // burst that was just stepped.
    for (PortRelation_T& p : pairs) {
      if (!bidirectional) {
        p.cur_burst_DtoS = p.cur_burst_StoD;
        continue;
      }
      BurstBracket b{p.cur_burst_DtoS, p.upper_burst_DtoS, p.lower_burst_DtoS, false};
      if (p.fail_DtoS == 0) {
        p.passed_burst_DtoS = b.cur;
        p.passed_tx_DtoS = c.Tx(c.Destination(p));
        p.passed_rx_DtoS = p.S_cur_rxxtag_pkts;
      }
      BurstStep(b, p.fail_DtoS != 0);
      p.cur_burst_DtoS = b.cur;
      p.upper_burst_DtoS = b.upper;
      p.lower_burst_DtoS = b.lower;
      p.continue_DtoS = b.more ? 1 : 0;
    }
  }
  // Reached only when the check ran to its end, so no partly stepped search gets into the live
  // pairs.
  StoreSearchState(pairs);
}

// Stores, shows and logs the largest burst that passed for each flow. TestProc_Summary_Backtoback
// reads the stored arrays, so it has to come later. The grid has a single block here, with flow e
// in row B + e.
void TestEngine::TestProc_ShowResult_Backtoback() {
  view::LogPrintf(s_.log, "\n(TestProc_ShowResult_Backtoback) ===========================\n");
  const bool bidirectional = s_.context.SelectBidirect(model::kBackToBack);
  const IterationCounts c = CopyCounts();
  const auto& pairs = c.pairs;
  const int B = ResultBlockRow;
  const int C = ResultColumn;
  const int s = ResultSlot;
  constexpr EngineGrid kGrid = EngineGrid::kBackToBack;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const PortRelation_T& p = pairs[i];
    const unsigned pair = static_cast<unsigned>(i);
    struct Entry {
      int e;
      std::uint32_t expected;
      std::uint64_t passed, tx, rx;
    };
    std::vector<Entry> entries;
    if (bidirectional) {
      entries.push_back({static_cast<int>(2 * i), p.expect_result_StoD, p.passed_burst_StoD, p.passed_tx_StoD, p.passed_rx_StoD});
      entries.push_back({static_cast<int>(2 * i + 1), p.expect_result_DtoS, p.passed_burst_DtoS, p.passed_tx_DtoS, p.passed_rx_DtoS});
      view::LogPrintf(s_.log, "Ports_Relation[%u].S_cur_rxxtag_pkts = %llu\n", pair,
                      static_cast<unsigned long long>(p.S_cur_rxxtag_pkts));
      view::LogPrintf(s_.log, "Ports_Relation[%u].expect_result_DtoS = %u\n", pair, p.expect_result_DtoS);
    } else {
      entries.push_back({static_cast<int>(i), p.expect_result_StoD, p.passed_burst_StoD, p.passed_tx_StoD, p.passed_rx_StoD});
    }
    view::LogPrintf(s_.log, "Ports_Relation[%u].D_cur_rxxtag_pkts = %llu\n", pair,
                    static_cast<unsigned long long>(p.D_cur_rxxtag_pkts));
    view::LogPrintf(s_.log, "Ports_Relation[%u].expect_result_StoD = %u\n", pair, p.expect_result_StoD);
    for (const Entry& en : entries) {
      {
        auto lock = results_.Lock();
        if (double* v = At(results_.dataExpect_bb, s, en.e)) *v = en.expected;
        if (double* v = At(results_.dataBacktobackPassedBurst, s, en.e)) *v = static_cast<double>(en.passed);
        if (std::uint64_t* v = At(results_.dataBacktobackPassedTxpkt, s, en.e)) *v = en.tx;
        if (std::uint64_t* v = At(results_.dataBacktobackPassedRxpkt, s, en.e)) *v = en.rx;
      }
      // A passed burst of 0 is shown as "n/a", while the array keeps the 0.
      s_.ui.GridSendText(kGrid, C, B + en.e, en.passed == 0 ? kNotAvailable : Count(en.passed));
      const unsigned slot = static_cast<unsigned>(s);
      const unsigned e = static_cast<unsigned>(en.e);
      view::LogPrintf(s_.log, "dataBacktobackPassedTxpkt[%u][%u] = %llu\n", slot, e, static_cast<unsigned long long>(en.tx));
      view::LogPrintf(s_.log, "dataBacktobackPassedRxpkt[%u][%u] = %llu\n", slot, e, static_cast<unsigned long long>(en.rx));
    }
    s_.ui.GridPostRedraw(kGrid, kRedrawColumn, C);
  }
  view::LogPrintf(s_.log, "================================================================\n\n");
  TestProc_ShowFrameLoss();
  // With false only the verdict row is redrawn, not the whole monitor as after throughput.
  ShowUnconformity(pairs, bidirectional, false);
}

// Builds the row from the arrays that TestProc_ShowResult_Backtoback stored, so it describes the
// passed bursts and not the last one tried. If the slot has no row, nothing is stored or logged.
void TestEngine::TestProc_Summary_Backtoback(std::uint16_t trial, std::uint16_t frameSize, double load) {
  const bool bidirectional = s_.context.SelectBidirect(model::kBackToBack);
  const std::size_t P = PairCount();
  const std::size_t m = bidirectional ? 2 * P : P;
  const int s = ResultSlot;
  results::BacktobackResultRow copy;
  {
    auto lock = results_.Lock();
    results::BacktobackResultRow* row = At(results_.backtobackRows, s);
    if (row == nullptr) return;
    row->trial = trial;
    row->duration = static_cast<std::uint16_t>(s_.context.Config(model::kBackToBack).Duration);
    row->frmsize = frameSize;
    row->rate = static_cast<float>(load);
    std::vector<double> bursts;
    std::uint64_t tx = 0;
    std::uint64_t rx = 0;
    for (std::size_t e = 0; e < m; ++e) {
      const int flow = static_cast<int>(e);
      if (const double* v = At(results_.dataBacktobackPassedBurst, s, flow)) bursts.push_back(*v);
      if (const std::uint64_t* v = At(results_.dataBacktobackPassedTxpkt, s, flow)) tx += *v;
      if (const std::uint64_t* v = At(results_.dataBacktobackPassedRxpkt, s, flow)) rx += *v;
    }
    // Without stored bursts the three helpers give 0.
    row->bbmax = Largest(bursts);
    row->bbmin = Smallest(bursts);
    row->bbavg = Average(bursts);
    row->txpkt = tx;
    row->rxpkt = rx;
    // A burst passes only when its flow lost nothing, so the sums of passed counts give a loss of
    // 0 here.
    const FrameLoss loss = CalcFrameLoss(tx, rx);
    row->flpkts = loss.count;
    row->flrate = loss.rate;
    copy = *row;
  }
  LogSummary(model::kBackToBack, [&copy](std::uint16_t col) { return results::ResultRowText(copy, col); },
             results::kBacktobackRowColumns);
}

}  // namespace qo::engine
