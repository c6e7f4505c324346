#pragma once
// Takes the report snapshot on the GUI thread: copies the grids (their headings and labels
// back in English whatever the interface language), the result rows and the view's values.
#include <QHash>
#include <QString>

#include <array>
#include <memory>
#include <string>

#include "qo/model/benchmark_config.h"
#include "reports/report_snapshot.h"
#include "results/store/result_store.h"
#include "state/shared_test_data.h"

namespace qo::shell {
class GridModel;
}

namespace qo::reports {

// Shown texts back to their English source texts, for the language in force: every
// translation of the program's translation file maps to its source. A text that is no
// translation is kept, one that starts with a translation gets that part replaced.
class EnglishTexts {
 public:
  // The mapping of the installed language (none for English).
  static std::shared_ptr<const EnglishTexts> Current();
  // A mapping from a translation file's contents (tests).
  static std::shared_ptr<const EnglishTexts> FromTs(const QByteArray& ts);

  std::string ToEnglish(const QString& shown) const;

 private:
  QHash<QString, QString> sources_;
  std::size_t longest_ = 0;
};

GridTexts CopyGrid(const shell::GridModel* grid, const EnglishTexts* english);

struct SnapshotSources {
  const view::SharedTestData* data = nullptr;
  results::ResultStore* store = nullptr;
  std::array<const shell::GridModel*, kBenchmarks> resultGrids{};
  const shell::GridModel* counterGrid = nullptr;
  const shell::GridModel* portGrid = nullptr;
  const shell::GridModel* protocolGrid = nullptr;
  const shell::GridModel* moduleGrid = nullptr;
  const shell::GridModel* systemGrid = nullptr;
  int testTopology = 0;
  int testProtocol = 0;
  std::array<model::TestConfig, kBenchmarks> configs{};
  SnapshotTime testTime;
  std::string reportFolder;
};

// GUI thread. English grids unless `english` is given.
ReportSnapshot BuildReportSnapshot(const SnapshotSources& sources,
                                   std::shared_ptr<const EnglishTexts> english = EnglishTexts::Current());

}  // namespace qo::reports
