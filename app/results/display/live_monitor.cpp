/*
 * Fills the live monitor grid with one row per port and, in some topologies, heading rows above
 * them. ShowDemoSendingTable copies the pairs under the lock, then walks them by topology and
 * calls ShowDemoSending for each port; that function takes the row number, has DemoSendingTexts
 * build the cells and sends them to the grid. Headings and port rows draw their numbers from the
 * shared MonitorRowCount, so the order of the calls is the order on screen. The walk checks
 * TestRunning as it goes and ends early once the test is stopped.
 */
#include "live_monitor.h"

#include <cmath>
#include <cstdio>

#include "state/view_log.h"
#include <vector>

#include "engine/arithmetic.h"
#include "qo/model/benchmark_config.h"
#include "qo/model/port_relation.h"
#include "qo/model/translatable.h"

namespace qo::results {
namespace {

using engine::EngineGrid;
constexpr EngineGrid kMonitor = EngineGrid::kLiveMonitor;
constexpr int kStatusLastColumn = 24;

// The macro only marks the text for the translation tools; the actual translation happens in
// HeaderRow through ui.Text.
constexpr engine::UiText kSourcePorts{0, QT_TRANSLATE_NOOP("TestEngine", "Source Port(s)")};
constexpr engine::UiText kDestinationPorts{0, QT_TRANSLATE_NOOP("TestEngine", "Destination Port(s)")};

struct PairView {
  int source = 0;
  int destination = 0;
  double forward = 0;
  double reverse = 0;
  int group = 0;
};

// Copies of what the walk needs, taken under the lock; the pairs' frame times are set here.
std::vector<PairView> SnapshotPairs(view::SharedTestData& data, std::uint16_t frameSize, std::uint8_t protocol) {
  std::vector<PairView> pairs;
  auto lock = data.Lock();
  for (model::PortRelation_T& pair : data.Ports_Relation) {
    const int source = pair.Infoid[model::kInfoidSource];
    // A negative index turns huge in the cast and fails as well. The pair then keeps its old frame
    // time but still joins the list, and ShowDemoSending logs the bad index later.
    if (static_cast<std::size_t>(source) < data.Port_Info.size()) {
      pair.frame_time = engine::CalcFrameTime(data.Port_Info[static_cast<std::size_t>(source)].Rate,
                                              engine::EffectiveFrameSize(static_cast<std::int16_t>(frameSize), protocol));
    }
    pairs.push_back({source, pair.Infoid[model::kInfoidDestination], pair.cur_rate_StoD, pair.cur_rate_DtoS,
                     pair.Group_ID});
  }
  return pairs;
}

bool Running(const view::SharedTestData& data) { return data.TestRunning.load() != 0; }

void HeaderRow(view::SharedTestData& data, engine::IEngineUi& ui, const engine::UiText& text) {
  // Counting up before use means that a count of 0 leads to row 1.
  const int row = ++data.MonitorRowCount;
  // Joins the cells from column 0 to the last one, so that the heading can run across the whole
  // row.
  ui.GridSendJoin(kMonitor, 0, row, kStatusLastColumn, row);
  ui.GridSendText(kMonitor, 0, row, ui.Text(text));
  ui.GridSendRedraw(kMonitor, engine::kRedrawAll, 0);
}

}  // namespace

std::uint16_t ShortLongFrameSize(std::uint8_t protocol) {
  // Size 0 stands for the mix; EffectiveFrameSize turns it into the size used for the arithmetic.
  return static_cast<std::uint16_t>(engine::EffectiveFrameSize(0, protocol));
}

SendingFigures SendingFiguresFor(std::int16_t speedCode, std::uint16_t size, double load) {
  const double line = engine::GetLineRateBytes(speedCode);
  const double maximum = std::floor(line / (size + 20));
  SendingFigures figures;
  if (load == 100) {
    // Full load gets the fixed gap, because working back from the rounded rate can give more. At
    // 1,250,000 bytes a second and size 1518 the maximum is 812 frames; 1,250,000 / 812 - 1526
    // rounds down to 13 bytes, or 104 bits.
    figures.gap = 96;
    figures.rate = maximum;
  } else if (load > 0 && maximum > 0) {
    figures.rate = load / 100 * maximum;
    // Line bytes per frame, less the frame and its 8 leading bytes, leave the gap. At 125,000,000
    // bytes a second, size 64 and load 50, the rate is 744,047.5; each frame has 168 bytes of line
    // time, so 168 - 72 = 96 bytes, or 768 bits.
    figures.gap = std::floor(line / figures.rate - (size + 8)) * 8;
  } else {
    // Reached at load 0 or when not even one frame a second fits; the division above would then
    // have a zero divisor.
    figures.rate = 0;
    figures.gapKnown = false;
  }
  return figures;
}

MonitorRowTexts DemoSendingTexts(const model::PortInfo_T& port, std::uint16_t frameSize, double load, int kind,
                                 const MonitorSettings& settings, std::optional<int> group) {
  MonitorRowTexts texts;
  // The substitute size serves the calculation; the cells below test frameSize itself and show the
  // mix as text.
  const std::uint16_t size = frameSize == 0 ? ShortLongFrameSize(settings.protocol) : frameSize;
  texts[0] = view::FormatText("(%u,%u,%u)", static_cast<unsigned>(port.Chassis_ID), static_cast<unsigned>(port.Board_ID),
                    static_cast<unsigned>(port.Port_ID));
  switch (settings.topology) {
    case model::kOneToOne:
    case model::kOneToMany:
    case model::kManyToOne: texts[1] = port.Alias; break;
    case model::kRotate:
      // Under Rotate a receiving port gets no text here, so its cell stays unwritten, as does that
      // of a port that is no pair's source.
      if (group && kind != kReceivingPort) texts[1] = view::FormatText("Group %u - ", static_cast<unsigned>(*group)) + port.Alias;
      break;
    default: break;
  }
  if (kind == kReceivingPort) {
    texts[2] = "n/a";
    texts[3] = "n/a ";
    texts[4] = "n/a";
    texts[5] = "n/a ";
  } else {
    const SendingFigures figures = SendingFiguresFor(port.Rate, size, load);
    const bool shortLong = frameSize == 0;
    texts[2] = shortLong ? std::string(" Short-Long") : view::FormatText("%u", static_cast<unsigned>(frameSize));
    texts[3] = shortLong ? std::string("Auto ") : figures.gapKnown ? view::FormatText("%.lf ", figures.gap) : "n/a ";
    texts[4] = view::FormatText("%.2lf", load);
    // The cast drops the fraction: 744,047.5 is shown as 744047.
    texts[5] = shortLong ? std::string("Auto ") : view::FormatText("%d", static_cast<int>(figures.rate));
  }
  // Sets these two columns to zero for the new row; columns 6 to 10 are left unset.
  texts[11] = "0";
  texts[12] = "0.000000";
  return texts;
}

void ShowDemoSending(view::SharedTestData& data, engine::IEngineUi& ui, view::ViewLog& log,
                     const MonitorSettings& settings, int portIndex, std::uint16_t frameSize, double load, int kind) {
  model::PortInfo_T port;
  std::optional<int> group;
  {
    auto lock = data.Lock();
    if (portIndex < 0 || static_cast<std::size_t>(portIndex) >= data.Port_Info.size()) {
      view::LogPrintf(log, "(ShowDemoSending) ERROR! index = %d\n", portIndex);
      return;
    }
    port = data.Port_Info[static_cast<std::size_t>(portIndex)];
    for (const model::PortRelation_T& pair : data.Ports_Relation) {
      // The first pair with this port as its source decides the group; later ones are not looked
      // at.
      if (pair.Infoid[model::kInfoidSource] == portIndex) {
        group = pair.Group_ID;
        break;
      }
    }
  }
  // The row is taken after the index check, so a bad index leaves no empty line in the grid.
  const int row = ++data.MonitorRowCount;
  const MonitorRowTexts texts = DemoSendingTexts(port, frameSize, load, kind, settings, group);
  for (std::size_t column = 0; column < texts.size(); ++column) {
    if (texts[column]) ui.GridSendText(kMonitor, static_cast<int>(column), row, *texts[column]);
  }
  // One redraw after all cells, instead of one per cell.
  ui.GridSendRedraw(kMonitor, engine::kRedrawAll, 0);
}

void ShowDemoSendingTable(view::SharedTestData& data, engine::IEngineUi& ui, view::ViewLog& log,
                          const MonitorSettings& settings, std::uint16_t frameSize) {
  // Working on a copy lets ShowDemoSending take the lock itself for each row.
  const std::vector<PairView> pairs = SnapshotPairs(data, frameSize, settings.protocol);
  const auto row = [&](int port, double load, int kind) {
    ShowDemoSending(data, ui, log, settings, port, frameSize, load, kind);
  };
  switch (settings.topology) {
    case model::kOneToOne:
    case model::kRotate:
      for (const PairView& pair : pairs) {
        // Tested once per pair, so a stop falls between pairs and both rows of a pair appear
        // together.
        if (!Running(data)) return;
        row(pair.source, pair.forward, settings.bidirectional ? kBidirectionalSource : kSourcePort);
        row(pair.destination, pair.reverse, settings.bidirectional ? kSendingDestination : kReceivingPort);
      }
      break;
    case model::kOneToMany:
      if (!Running(data) || pairs.empty()) return;
      HeaderRow(data, ui, kSourcePorts);
      // The pairs share one source, so the first pair is enough for its row.
      row(pairs[0].source, pairs[0].forward, kSourcePort);
      HeaderRow(data, ui, kDestinationPorts);
      for (const PairView& pair : pairs) {
        if (!Running(data)) return;
        row(pair.destination, pair.forward, kReceivingPort);
      }
      break;
    case model::kManyToOne:
      if (!Running(data) || pairs.empty()) return;
      HeaderRow(data, ui, kSourcePorts);
      for (const PairView& pair : pairs) {
        if (!Running(data)) return;
        row(pair.source, pair.forward, kSourcePort);
      }
      HeaderRow(data, ui, kDestinationPorts);
      // Here the destination is shared, and the last pair supplies it. The load passed does not
      // show, since a receiving port's cells read n/a.
      row(pairs.back().destination, pairs.back().forward, kReceivingPort);
      break;
    case model::kFullyMeshed: {
      // Pairs are taken as grouped by source, with one group per port. Four ports give a stride of
      // 3, so pairs 0, 3, 6 and 9 each produce a row. The minimum of 1 keeps the % below from
      // dividing by zero.
      const int stride = settings.meshPortCount > 1 ? settings.meshPortCount - 1 : 1;
      for (std::size_t p = 0; p < pairs.size(); ++p) {
        if (!Running(data)) return;
        if (p % static_cast<std::size_t>(stride) == 0) row(pairs[p].source, pairs[p].forward, kSendingDestination);
      }
      break;
    }
    default: break;
  }
}

}  // namespace qo::results
