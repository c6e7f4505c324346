#pragma once
// One summary row per result entry of each benchmark, and the column texts the summary dump,
// the report writers and the summary charts take from it.
#include <cstdint>
#include <string>

namespace qo::results {

struct ResultRowHead {
  std::string text;  // ResultRowText's buffer
  std::uint16_t trial = 0;
  std::uint16_t duration = 0;  // seconds, low 16 bits
  std::uint16_t frmsize = 0;   // 0: short-long
};

struct ThroughputResultRow : ResultRowHead {
  double maxl = 0;
  double minl = 0;
  double avgl = 0;
  double expfps = 0;
  double actfps = 0;
  std::int32_t acptl = 0;
  std::uint64_t txpkt = 0;
  std::uint64_t rxpkt = 0;
  std::uint64_t flpkts = 0;
  double flrate = 0;
};

struct LatencyResultRow : ResultRowHead {
  float rate = 0;
  double ctmax = 0;
  double ctmin = 0;
  double ctavg = 0;
  double sfmax = 0;
  double sfmin = 0;
  double sfavg = 0;
  double jittermax = 0;
  double jittermin = 0;
  double jitteravg = 0;
  // No direction had a latency sample: the latency columns read "n/a".
  bool noSamples = false;
  std::uint64_t txpkt = 0;
  std::uint64_t rxpkt = 0;
  std::uint64_t flpkts = 0;
  double flrate = 0;
};

struct PacketLossResultRow : ResultRowHead {
  float rate = 0;
  double plmax = 0;
  double plmin = 0;
  double plavg = 0;
  std::uint64_t txpkt = 0;
  std::uint64_t rxpkt = 0;
};

struct BacktobackResultRow : ResultRowHead {
  float rate = 0;
  double bbmax = 0;
  double bbmin = 0;
  double bbavg = 0;
  std::uint64_t txpkt = 0;
  std::uint64_t rxpkt = 0;
  std::uint64_t flpkts = 0;
  double flrate = 0;
};

// The text of a latency figure of a row without samples.
inline constexpr const char* kNoSamplesText = "n/a";

// Number of columns ResultRowText fills per row type; every other column is empty.
inline constexpr int kThroughputRowColumns = 13;
inline constexpr int kLatencyRowColumns = 17;
inline constexpr int kPacketLossRowColumns = 9;
inline constexpr int kBacktobackRowColumns = 11;

// Formats the column's field into the row's text and returns it; valid until the next call on
// the same row.
const std::string& ResultRowText(ThroughputResultRow& row, std::uint16_t column);
const std::string& ResultRowText(LatencyResultRow& row, std::uint16_t column);
const std::string& ResultRowText(PacketLossResultRow& row, std::uint16_t column);
const std::string& ResultRowText(BacktobackResultRow& row, std::uint16_t column);

// The column's field as a number (0 for an empty column), unrounded.
double ResultRowNumber(const ThroughputResultRow& row, std::uint16_t column);
double ResultRowNumber(const LatencyResultRow& row, std::uint16_t column);
double ResultRowNumber(const PacketLossResultRow& row, std::uint16_t column);
double ResultRowNumber(const BacktobackResultRow& row, std::uint16_t column);

// Names of the columns in the same order, as the summary dump prints them.
const char* ResultRowFieldName(int benchmark, int column);
// The column of the named field; -1 when the benchmark's row has none.
int ResultRowColumnOf(int benchmark, const std::string& name);

}  // namespace qo::results
