/*
 * Computes the counters a port would report after an iteration and packs them into a binary
 * message for the receive callback. ShowDemoCounterTable walks the port pairs by topology and
 * calls ShowDemoCounter for each report, with kind 0 for a port that sends, 1 for one that
 * receives and 2 for both. Shared test data is copied under its lock, and the arithmetic and the
 * callback run after the lock is released.
 */
#include "results/display/demo_counters.h"

#include <cmath>
#include <cstring>

#include "engine/arithmetic.h"
#include "qo/model/benchmark_config.h"
#include "qo/model/port_relation.h"

namespace qo::results {
namespace {

template <class T>
void Put(std::vector<std::uint8_t>& record, std::size_t offset, T value) {
  // Writes in the machine's own byte order and copes with unaligned offsets. The argument's type
  // decides how many bytes are written, and nothing checks the bounds, so offset plus size must
  // stay within the record.
  std::memcpy(record.data() + offset, &value, sizeof value);
}

}  // namespace

std::size_t SizeBucketOffset(std::uint16_t s) {
  // Exactly 64 has a bucket of its own, apart from the smaller sizes. For example 512 gives 144
  // and 1518 gives 152; above 1522 the result is 80.
  if (s < 64) return 72;
  if (s == 64) return 112;
  if (s <= 127) return 120;
  if (s <= 255) return 128;
  if (s <= 511) return 136;
  if (s <= 1023) return 144;
  if (s <= 1522) return 152;
  return 80;
}

std::uint16_t DemoCardType(std::uint16_t cardType) {
  if (cardType == 68) return 60;
  if (cardType == 53) return 55;
  return 0;
}

void ShowDemoCounter(view::SharedTestData& data, view::ViewLog& log, const DemoCounterSettings& settings,
                     const CounterReceiver& receive, int portIndex, int pairIndex, std::uint16_t frameSize,
                     int kind) {
  const auto fs = static_cast<std::uint16_t>(
      engine::EffectiveFrameSize(static_cast<std::int16_t>(frameSize), settings.protocol));
  model::PortInfo_T port;
  model::PortRelation_T pair;
  int pairs = 0;
  decltype(port.Rate) lineRateCode{};
  {
    auto lock = data.Lock();
    if (portIndex < 0 || static_cast<std::size_t>(portIndex) >= data.Port_Info.size()) {
      view::LogPrintf(log, "(ShowDemoCounter) ERROR! portinfo_index = %u\n", static_cast<unsigned>(portIndex));
      return;
    }
    if (pairIndex < 0 || static_cast<std::size_t>(pairIndex) >= data.Ports_Relation.size()) {
      view::LogPrintf(log, "(ShowDemoCounter) ERROR! portrela_index = %u\n", static_cast<unsigned>(pairIndex));
      return;
    }
    port = data.Port_Info[static_cast<std::size_t>(portIndex)];
    lineRateCode = port.Rate;
    pair = data.Ports_Relation[static_cast<std::size_t>(pairIndex)];
    pairs = static_cast<int>(data.Ports_Relation.size());
    // A port that only receives counts what its sender sends, at the sender's speed.
    if (kind == 1) {
      const int sender = pair.Infoid[model::kInfoidSource] == portIndex ? pair.Infoid[model::kInfoidDestination]
                                                                        : pair.Infoid[model::kInfoidSource];
      // A negative index becomes huge in the cast and fails this test too; the port's own rate
      // then stays in use.
      if (static_cast<std::size_t>(sender) < data.Port_Info.size()) {
        lineRateCode = data.Port_Info[static_cast<std::size_t>(sender)].Rate;
      }
    }
  }
  const int topology = settings.topology;
  const int n = topology == model::kOneToMany ? pairs : topology == model::kFullyMeshed ? settings.meshPortCount - 1 : 1;
  const double line = engine::GetLineRateBytes(lineRateCode);
  // Each frame takes 20 bytes more on the line than its size. At 125,000,000 bytes a second and
  // size 64 this gives 125,000,000 / 84, rounded down to 1,488,095 frames a second.
  double rate = std::floor(line / (fs + 20));
  const double load = pair.Infoid[model::kInfoidSource] == portIndex ? pair.cur_rate_StoD : pair.cur_rate_DtoS;
  if (load != 100) rate = load / 100 * rate;
  // The rate may hold a fraction here, and it is cut off after the multiplication: 744,047.5 over
  // 10 seconds gives 7,440,475 frames.
  auto frames = static_cast<std::uint64_t>(std::trunc(settings.duration * rate));
  if (topology == model::kOneToMany || topology == model::kManyToOne || topology == model::kFullyMeshed) {
    const std::uint64_t multiple = engine::PacketCountMultiple(n, settings.burstCount);
    // Cuts the count down to whole rounds: with a multiple of 30, 7,440,475 becomes 7,440,450.
    frames -= frames % multiple;
    if (kind == 1 && topology == model::kOneToMany && pairs > 0) {
      // The source spreads its frames over all pairs, so one receiver counts an equal share.
      frames /= static_cast<std::uint64_t>(pairs);
    } else if (kind == 1 && topology == model::kManyToOne) {
      // Above this load the senders together exceed one line, so the receiver is held to the full
      // line rate. With four pairs the limit is 25: at 30 the count is capped, at 20 it is four
      // times one sender's. The index check above ensures that pairs is at least 1.
      if (pair.cur_rate_StoD > 100.0 / pairs) {
        rate = std::floor(line / (fs + 20));
        frames = static_cast<std::uint64_t>(std::trunc(settings.duration * rate));
      } else {
        frames *= static_cast<std::uint64_t>(pairs);
      }
    }
  }
  std::vector<std::uint8_t> record(kDemoRecordSize, 0);
  const auto rateValue = static_cast<std::int64_t>(rate);
  if (kind == 0 || kind == 2) {
    Put(record, 900, frames);
    Put(record, 940, frames * fs);
    Put(record, 956, rateValue);
  }
  if (kind == 1 || kind == 2) {
    Put(record, SizeBucketOffset(fs), frames);
    Put(record, 88, frames);
    Put(record, 232, frames);
    Put(record, 424, frames * fs);
  }
  if (kind == 1) Put(record, 432, rateValue);
  if (kind == 2 && port.Duplex == 0) Put(record, 948, frames / 20);
  Put(record, 1432, port.Chassis_ID);
  record[1434] = port.Board_ID;
  record[1435] = port.Port_ID;

  std::vector<std::uint8_t> message(kDemoMessageSize, 0);
  // The record fills bytes 24 to 1459 of the message; the rest stays zero.
  std::memcpy(message.data() + kDemoRecordOffset, record.data(), record.size());
  message[0] = 0x01;
  message[1] = 0x00;
  const std::uint16_t card = DemoCardType(port.Cardtype);
  // The header holds the card type high byte first, unlike the values stored by Put.
  message[8] = static_cast<std::uint8_t>(card >> 8);
  message[9] = static_cast<std::uint8_t>(card & 0xFF);
  message[21] = static_cast<std::uint8_t>(port.Chassis_ID & 0xFF);
  message[22] = port.Board_ID;
  message[23] = port.Port_ID;
  // The length passed is the record's, not the message's. The span points into a local vector, so
  // a receiver must copy what it wants to keep.
  if (receive) receive(message, kDemoRecordSize);
}

void ShowDemoCounterTable(view::SharedTestData& data, view::ViewLog& log, const DemoCounterSettings& settings,
                          const CounterReceiver& receive, std::uint16_t fs) {
  std::vector<std::array<int, 2>> ends;
  {
    auto lock = data.Lock();
    // Copied first so that the lock is free again when ShowDemoCounter takes it for each report.
    for (const model::PortRelation_T& pair : data.Ports_Relation) ends.push_back({pair.Infoid[0], pair.Infoid[1]});
  }
  const auto show = [&](int port, std::size_t pair, int kind) {
    ShowDemoCounter(data, log, settings, receive, port, static_cast<int>(pair), fs, kind);
  };
  const int last = static_cast<int>(ends.size());
  switch (settings.topology) {
    case model::kOneToOne:
      for (std::size_t p = 0; p < ends.size(); ++p) {
        show(ends[p][0], p, settings.bidirectional ? 2 : 0);
        show(ends[p][1], p, settings.bidirectional ? 2 : 1);
      }
      break;
    case model::kOneToMany:
      if (last == 0) return;
      // All pairs share this source, so it is reported once, from the first pair.
      show(ends[0][0], 0, 0);
      for (std::size_t p = 0; p < ends.size(); ++p) show(ends[p][1], p, 1);
      break;
    case model::kManyToOne:
      if (last == 0) return;
      for (std::size_t p = 0; p < ends.size(); ++p) show(ends[p][0], p, 0);
      show(ends[0][1], 0, 1);
      break;
    case model::kRotate:
      for (std::size_t p = 0; p < ends.size(); ++p) show(ends[p][0], p, 2);
      break;
    case model::kFullyMeshed: {
      // The walk takes the pairs as grouped by source, one group per port. Four ports make 12
      // pairs, and the steps of 3 visit 0, 3, 6 and 9, each source once. The stride is at least 1,
      // or the loop would never end.
      const std::size_t stride = settings.meshPortCount > 1 ? static_cast<std::size_t>(settings.meshPortCount - 1) : 1;
      for (std::size_t p = 0; p < ends.size(); p += stride) show(ends[p][0], p, 2);
      break;
    }
    default: break;
  }
}

}  // namespace qo::results
