/*
 * Turns a column number into a field of a summary row, and that field into text or a number.
 * FieldOf picks the field as a variant whose type also selects the print format; Format and
 * NumberOf then read the same variant, so text and number come from the same field. Columns 0 to 2
 * are shared by all rows, and a benchmark's own fields start at 3. The name tables repeat the
 * order of the FieldOf arrays by hand, so a field added, moved or removed must change in both
 * places.
 */
#include "results/store/result_rows.h"

#include <cinttypes>
#include <cstdio>
#include <variant>

#include "qo/model/benchmark_config.h"

namespace qo::results {

namespace {

// A column's field: an integer ("%d"), a count ("%llu"), a figure ("%.2f") or a rate ("%.06f").
struct Figure {
  double value;
};
// A type of its own, so that the variant can tell two doubles apart: 0.001234 prints as "0.001234"
// here, but as "0.00" in a Figure.
struct Rate {
  double value;
};
using Field = std::variant<std::monostate, int, std::uint64_t, Figure, Rate>;

// At most one of the four tests matches; an empty field matches none and gives "". The text is
// stored in the row, so the returned reference outlives this call but changes with the next one.
// snprintf cuts a very large figure at 63 characters.
const std::string& Format(ResultRowHead& row, const Field& field) {
  char buffer[64] = "";
  if (const int* i = std::get_if<int>(&field)) std::snprintf(buffer, sizeof buffer, "%d", *i);
  if (const std::uint64_t* u = std::get_if<std::uint64_t>(&field)) std::snprintf(buffer, sizeof buffer, "%" PRIu64, *u);
  if (const Figure* f = std::get_if<Figure>(&field)) std::snprintf(buffer, sizeof buffer, "%.2f", f->value);
  if (const Rate* r = std::get_if<Rate>(&field)) std::snprintf(buffer, sizeof buffer, "%.06f", r->value);
  row.text = buffer;
  return row.text;
}

// FieldOf calls this only for columns below 3, so the default case is just a fallback.
Field HeadField(const ResultRowHead& row, std::uint16_t column) {
  switch (column) {
    case 0: return int{row.trial};
    case 1: return int{row.duration};
    case 2: return int{row.frmsize};
    default: return {};
  }
}

// Same order as the cases of HeadField.
constexpr const char* kHeadNames[] = {"trial", "duration", "frmsize"};
constexpr const char* kThroughputNames[] = {"maxl", "minl", "avgl", "expfps", "actfps", "acptl",
                                            "txpkt", "rxpkt", "flpkts", "flrate"};
constexpr const char* kLatencyNames[] = {"rate", "ctmax", "ctmin", "ctavg", "sfmax", "sfmin", "sfavg",
                                         "jittermax", "jittermin", "jitteravg", "txpkt", "rxpkt", "flpkts", "flrate"};
constexpr const char* kPacketLossNames[] = {"rate", "plmax", "plmin", "plavg", "txpkt", "rxpkt"};
constexpr const char* kBacktobackNames[] = {"rate", "bbmax", "bbmin", "bbavg", "txpkt", "rxpkt", "flpkts", "flrate"};

}  // namespace

namespace {

// The array index is the column less 3: column 8 reads fields[5], acptl, and column 12 reads
// fields[9], flrate. Column 13 is past the ten fields and comes back empty.
Field FieldOf(const ThroughputResultRow& r, std::uint16_t column) {
  const Field fields[] = {Figure{r.maxl}, Figure{r.minl}, Figure{r.avgl}, Figure{r.expfps}, Figure{r.actfps},
                          int{r.acptl},   r.txpkt,        r.rxpkt,        r.flpkts,        Rate{r.flrate}};
  return column < 3 ? HeadField(r, column) : column < 3 + std::size(fields) ? fields[column - 3] : Field{};
}

// The order here also fixes LatencyFigureColumn: ctmax at index 1 is column 4 and jitteravg at
// index 9 is column 12. Moving a field means adjusting that range.
Field FieldOf(const LatencyResultRow& r, std::uint16_t column) {
  const Field fields[] = {Figure{r.rate},      Figure{r.ctmax},     Figure{r.ctmin},     Figure{r.ctavg},
                          Figure{r.sfmax},     Figure{r.sfmin},     Figure{r.sfavg},     Figure{r.jittermax},
                          Figure{r.jittermin}, Figure{r.jitteravg}, r.txpkt,             r.rxpkt,
                          r.flpkts,            Rate{r.flrate}};
  return column < 3 ? HeadField(r, column) : column < 3 + std::size(fields) ? fields[column - 3] : Field{};
}

// Six fields, so the last filled column is 8.
Field FieldOf(const PacketLossResultRow& r, std::uint16_t column) {
  const Field fields[] = {Figure{r.rate}, Figure{r.plmax}, Figure{r.plmin}, Figure{r.plavg}, r.txpkt, r.rxpkt};
  return column < 3 ? HeadField(r, column) : column < 3 + std::size(fields) ? fields[column - 3] : Field{};
}

// Eight fields, so the last filled column is 10.
Field FieldOf(const BacktobackResultRow& r, std::uint16_t column) {
  const Field fields[] = {Figure{r.rate}, Figure{r.bbmax}, Figure{r.bbmin}, Figure{r.bbavg},
                          r.txpkt,        r.rxpkt,         r.flpkts,        Rate{r.flrate}};
  return column < 3 ? HeadField(r, column) : column < 3 + std::size(fields) ? fields[column - 3] : Field{};
}

// Columns 4 to 12 of a latency row: cut-through, store-and-forward and jitter figures.
bool LatencyFigureColumn(std::uint16_t column) { return column >= 4 && column <= 12; }

// A count above 2^53 may lose its lowest digits as a double; the text form prints it exactly.
double NumberOf(const Field& field) {
  if (const int* i = std::get_if<int>(&field)) return *i;
  if (const std::uint64_t* u = std::get_if<std::uint64_t>(&field)) return static_cast<double>(*u);
  if (const Figure* f = std::get_if<Figure>(&field)) return f->value;
  if (const Rate* r = std::get_if<Rate>(&field)) return r->value;
  return 0;
}

}  // namespace

const std::string& ResultRowText(ThroughputResultRow& r, std::uint16_t column) { return Format(r, FieldOf(r, column)); }
const std::string& ResultRowText(LatencyResultRow& r, std::uint16_t column) {
  // Checked before formatting, so zeros are not shown as measured latencies. The rate in column 3
  // and the packet counts from column 13 on still print.
  if (r.noSamples && LatencyFigureColumn(column)) {
    r.text = kNoSamplesText;
    return r.text;
  }
  return Format(r, FieldOf(r, column));
}
const std::string& ResultRowText(PacketLossResultRow& r, std::uint16_t column) { return Format(r, FieldOf(r, column)); }
const std::string& ResultRowText(BacktobackResultRow& r, std::uint16_t column) { return Format(r, FieldOf(r, column)); }

double ResultRowNumber(const ThroughputResultRow& r, std::uint16_t column) { return NumberOf(FieldOf(r, column)); }
// noSamples has no effect here: the stored figure is returned, 0 in a row nobody filled.
double ResultRowNumber(const LatencyResultRow& r, std::uint16_t column) { return NumberOf(FieldOf(r, column)); }
double ResultRowNumber(const PacketLossResultRow& r, std::uint16_t column) { return NumberOf(FieldOf(r, column)); }
double ResultRowNumber(const BacktobackResultRow& r, std::uint16_t column) { return NumberOf(FieldOf(r, column)); }

// The same name can sit in different columns: "txpkt" is 9 for throughput, 13 for latency and 7
// for the other two.
int ResultRowColumnOf(int benchmark, const std::string& name) {
  // Columns past a row's end are named "", so an empty name would otherwise match the first of
  // them, 13 for throughput.
  if (name.empty()) return -1;
  // The bound only has to exceed the longest row, latency with 17 columns; a row of more than 20
  // would need a higher one.
  for (int column = 0; column < 20; ++column) {
    if (name == ResultRowFieldName(benchmark, column)) return column;
  }
  return -1;
}

const char* ResultRowFieldName(int benchmark, int column) {
  if (column < 0) return "";
  // Answered before the benchmark is looked at, so these three names resolve even for an unknown
  // benchmark. It also keeps the subtraction below from going negative.
  if (column < 3) return kHeadNames[column];
  const std::size_t i = static_cast<std::size_t>(column - 3);
  switch (benchmark) {
    case model::kThroughput: return i < std::size(kThroughputNames) ? kThroughputNames[i] : "";
    case model::kLatency: return i < std::size(kLatencyNames) ? kLatencyNames[i] : "";
    case model::kPacketLoss: return i < std::size(kPacketLossNames) ? kPacketLossNames[i] : "";
    case model::kBackToBack: return i < std::size(kBacktobackNames) ? kBacktobackNames[i] : "";
    default: return "";
  }
}

}  // namespace qo::results
