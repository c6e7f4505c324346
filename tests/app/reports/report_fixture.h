/*
 * Builds an in-memory ReportSnapshot in which grid cells spell their own position, so a test can
 * tell from a written text which cell it came from. MakeSnapshot fills the four result vectors in
 * one loop, giving them equal length and equal frame sizes, then the grids with their headings in
 * row -1, then fixed names, notes and a fixed time. Nothing is read from the disk or the clock, so
 * equal arguments give equal snapshots.
 */
#pragma once
// A report snapshot with results for every benchmark, filled as a finished demo run leaves it.
#include <string>

#include "reports/report_snapshot.h"

namespace qo::reports::testing {

// entries result rows per benchmark (all four selected and built), `ports` ports of which the
// odd ones are in the test, counterRows filled counter grid rows.
inline ReportSnapshot MakeSnapshot(int entries = 3, int ports = 4, int counterRows = 6) {
  ReportSnapshot s;
  s.benchmarkMask = 0xF;
  s.topologyName = "Pair";
  s.resultsUnsaved = true;
  for (int b = 0; b < kBenchmarks; ++b) {
    auto& bench = s.benchmarks[static_cast<std::size_t>(b)];
    bench.allocated = true;
    bench.entryCount = entries;
    bench.duration = 60;
  }
  for (int i = 0; i < entries; ++i) {
    // Sizes run 64, 128, 192 and so on; entry 39 is 64 + 64 * 39 = 2560. At i = 1023 the sum is
    // 65536, which wraps to 0 in 16 bits.
    const auto size = static_cast<std::uint16_t>(64 + 64 * i);
    results::ThroughputResultRow t;
    t.trial = 1;
    t.frmsize = size;
    t.expfps = 1000.0 * (i + 1);
    t.actfps = 900.0 * (i + 1);
    t.txpkt = 5000u + static_cast<unsigned>(i);
    s.throughputRows.push_back(t);
    results::LatencyResultRow l;
    l.trial = 1;
    l.frmsize = size;
    l.rate = 50;
    // Only the maxima grow by row: with three entries cut-through peaks at 22 and
    // store-and-forward at 20.
    l.ctmax = 20 + i;
    l.ctmin = 10;
    l.ctavg = 15;
    l.sfmax = 18 + i;
    l.sfmin = 8;
    l.sfavg = 13;
    l.jittermax = 99;
    s.latencyRows.push_back(l);
    results::PacketLossResultRow p;
    p.trial = 1;
    p.frmsize = size;
    p.rate = 100;
    p.plmax = 2.5;
    p.plmin = 0.5;
    p.plavg = 1;
    s.packetLossRows.push_back(p);
    results::BacktobackResultRow k;
    k.trial = 1;
    k.frmsize = size;
    k.rate = 100;
    k.bbmax = 4000;
    k.bbmin = 3000;
    k.bbavg = 3500;
    s.backtobackRows.push_back(k);
  }

  s.counterGrid = GridTexts(27, counterRows);
  for (int c = 0; c < 27; ++c) s.counterGrid.Set(c, -1, "H" + std::to_string(c));
  for (int r = 0; r < counterRows; ++r) {
    for (int c = 0; c < 27; ++c) s.counterGrid.Set(c, r, "r" + std::to_string(r) + "c" + std::to_string(c));
  }
  // Equal to the rows filled, so a reader that stops at monitorRow still sees them all.
  s.monitorRow = counterRows;

  // Body row 0 gets no text in either grid; port i lies in row i + 1.
  s.portGrid = GridTexts(12, ports + 1);
  s.protocolGrid = GridTexts(21, ports + 1);
  // Runs over the protocol grid's 21 columns; the port grid has 12, and its Set drops columns 12
  // to 20.
  for (int c = -1; c < 21; ++c) {
    s.portGrid.Set(c, -1, "P" + std::to_string(c));
    s.protocolGrid.Set(c, -1, "Q" + std::to_string(c));
  }
  for (int i = 0; i < ports; ++i) {
    SnapshotPort port;
    port.selectedForTest = i % 2 == 1;
    port.dhcp = i == 1;
    s.ports.push_back(port);
    for (int c = -1; c < 21; ++c) {
      s.portGrid.Set(c, i + 1, "port" + std::to_string(i) + "." + std::to_string(c));
      s.protocolGrid.Set(c, i + 1, "proto" + std::to_string(i) + "." + std::to_string(c));
    }
  }
  s.moduleGrid = GridTexts(10, 19);
  for (int c = 0; c < 10; ++c) s.moduleGrid.Set(c, -1, c == 2 ? "Firmware Ver." : "M" + std::to_string(c));
  for (int r = 0; r < 19; ++r) {
    for (int c = 0; c < 10; ++c) s.moduleGrid.Set(c, r, "slot" + std::to_string(r) + "." + std::to_string(c));
  }
  s.testTime = {2021, 11, 5, 14, 3, 9};
  s.testerName = "NewTester";
  s.dutName = "New_DUT_Device";
  s.mainDescription = "Core switch";
  s.note1 = "first note";
  s.note2 = "second note";
  return s;
}

}  // namespace qo::reports::testing
