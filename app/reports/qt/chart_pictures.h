#pragma once
// Chart pictures for the report writers: drawn on the GUI thread, whichever thread asks (a
// worker's call blocks on a queued call while the GUI thread, in its pumped wait, draws).
#include <string>

#include "chart/chart_description.h"
#include "reports/report_snapshot.h"

namespace qo::reports {

// Writes the chart as a JPEG to path, replacing a file of that name; false when it could not.
bool WriteChartPictureOnGuiThread(const shell::ChartDescription& chart, const std::string& path);

// The summary chart of the benchmark in the snapshot's report folder under its own name;
// its path, or "" when it could not be written.
std::string DrawSummaryChartPicture(const ReportSnapshot& snapshot, int benchmark, int width, int height,
                                    bool forExcel);

}  // namespace qo::reports
