#pragma once
// Baseline of the report benchmarks: as many plain pages through QPdfWriter as a report has.
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace qo::bench {

// Cover, four benchmark pages, the counter report at 18 points a row, configuration pages.
inline int ReportPageCount(int counterRows) { return 1 + 4 + (counterRows * 18) / (555 - 40) + 1 + 4; }

inline void PlainPdfPages(int pages) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(72);
  QPainter painter(&writer);
  for (int page = 0; page < pages; ++page) {
    if (page > 0) writer.newPage();
    painter.drawText(QPointF(15, 60), QStringLiteral("page"));
  }
  painter.end();
  benchmark::DoNotOptimize(buffer.data().size());
}

}  // namespace qo::bench
