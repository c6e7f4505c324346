/*
 * Copies result data out of the store into plain values that stay usable once the lock is
 * released. ChartSnapshot takes the store's lock itself and fills one ChartFlowValues per entry
 * and flow, with the source tables chosen by benchmark. ListValues and LatencyCellLog take no
 * lock: they walk the lists they are given, so the caller must keep those lists from changing
 * meanwhile.
 */
#include "results/display/store_views.h"

#include <algorithm>

#include "state/view_log.h"

namespace qo::results {

std::vector<double> ListValues(model::CDoubleList& list) {
  std::vector<double> values;
  const int count = list.Count();
  for (int i = 0; i < count; ++i) {
    // A null node is skipped, so the result can be shorter than Count().
    if (const double* v = list.GetNode(i)) values.push_back(*v);
  }
  return values;
}

std::string LatencyCellLog(const StreamCell& cell, model::CDoubleList& cutThrough, model::CDoubleList& storeForward) {
  std::string text = view::FormatText("(OnDClicked) arrayXIndex[%d], rela[%d], pair[%d], DtoS[%d]\n", cell.entry,
                                      cell.pair, cell.flow, cell.reverse ? 1 : 0);
  for (model::CDoubleList* list : {&cutThrough, &storeForward}) {
    const std::vector<double> samples = ListValues(*list);
    for (double v : samples) text += view::FormatText("%lf, ", v);
    text += "\n";
    // The count is that of the copied samples, while the other three figures come from the list
    // itself.
    text += view::FormatText("%d (%lf/%lf/%lf)\n", static_cast<int>(samples.size()), list->GetMax(), list->GetMin(),
                             list->GetAverage());
  }
  return text;
}

ChartStoreView ChartSnapshot(ResultStore& store, int benchmark) {
  ChartStoreView view;
  if (benchmark < 0 || benchmark >= kBenchmarkCount) return view;
  // Held until return, so labels, counts and values belong to one state of the store.
  auto lock = store.Lock();
  const auto b = static_cast<std::size_t>(benchmark);
  view.allocated = store.ResultsAllocated[b];
  view.shownEntryCount = store.ShownEntryCount[b];
  view.chartScaleCount = store.ChartScaleCount[b];
  // The counts are already set here, but labels and values stay empty: check allocated before
  // indexing them.
  if (!view.allocated) return view;
  view.labels = store.EntryLabels[b];
  const int entries = store.EntryCount[b];
  const int flows = store.FlowCount(benchmark);
  // A negative count becomes 0 here, and the loops below then do not run either.
  view.values.assign(static_cast<std::size_t>(std::max(entries, 0)),
                     std::vector<ChartFlowValues>(static_cast<std::size_t>(std::max(flows, 0))));
  const auto get = [](const PerEntry<double>& values, int e, int f) {
    const double* v = At(values, e, f);
    // A cell that At does not find reads as 0.
    return v != nullptr ? *v : 0.0;
  };
  for (int e = 0; e < entries; ++e) {
    for (int f = 0; f < flows; ++f) {
      ChartFlowValues& out = view.values[static_cast<std::size_t>(e)][static_cast<std::size_t>(f)];
      switch (benchmark) {
        case model::kThroughput:
          out.bar = get(store.dataThroughput, e, f);
          out.mark = get(store.dataExpect_tt, e, f);
          out.load = get(store.dataThroughputPassedLoad, e, f);
          break;
        case model::kLatency:
          if (model::CDoubleList* ct = At(store.dataLatencyCT, e, f)) {
            // Only the cut-through list decides whether the cell counts as sampled.
            out.latencySampled = ct->Count() > 0;
            out.ctMax = ct->GetMax();
            out.ctMin = ct->GetMin();
            out.ctAvg = ct->GetAverage();
          }
          if (model::CDoubleList* sf = At(store.dataLatencySF, e, f)) {
            out.sfMax = sf->GetMax();
            out.sfMin = sf->GetMin();
            out.sfAvg = sf->GetAverage();
          }
          break;
        case model::kPacketLoss:
          out.bar = get(store.dataPacketLossRate, e, f);
          out.mark = get(store.dataPacketLossMark, e, f);
          break;
        default:
          out.bar = get(store.dataBacktobackPassedBurst, e, f);
          out.mark = get(store.dataExpect_bb, e, f);
          break;
      }
    }
  }
  return view;
}

}  // namespace qo::results
