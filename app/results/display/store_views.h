#pragma once
// Copies out of the result store for the charts and the stream chart windows, taken under
// the store's lock so that drawing never holds it.
#include <vector>

#include <string>

#include "qo/model/linked_list.h"
#include "results/display/page_logic.h"
#include "results/display/result_charts.h"
#include "results/store/result_store.h"

namespace qo::results {

// The samples of a list, in order.
std::vector<double> ListValues(model::CDoubleList& list);

// The debug lines of a double-clicked latency cell: the cell, then its cut-through and its
// store-and-forward samples, each list followed by its count, maximum, minimum and mean.
std::string LatencyCellLog(const StreamCell& cell, model::CDoubleList& cutThrough, model::CDoubleList& storeForward);

// The benchmark's part of the store as its chart reads it.
ChartStoreView ChartSnapshot(ResultStore& store, int benchmark);

}  // namespace qo::results
