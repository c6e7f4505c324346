/*
 * Gathers a ReportSnapshot by value from the live grids, the result store and the shared test
 * data, so that a later reader needs none of them. EnglishTexts holds a reverse dictionary: FromTs
 * fills it from a translation file's XML, Current loads it once per process, and ToEnglish looks
 * up one text. CopyGrid passes each non-empty cell through that lookup, headings included.
 * BuildReportSnapshot takes the store's lock and later the shared data's lock in separate blocks,
 * so the two are not held together.
 */
#include "reports/qt/snapshot_builder.h"

#include <QFile>
#include <QXmlStreamReader>

#include <mutex>

#include "engine/arithmetic.h"
#include "grid/grid_model.h"
#include "qo/resources/language.h"
#include "qo/resources/string_table.h"
#include "reports/save_flow.h"

namespace qo::reports {

namespace {

// The text of the current element; <byte value="xd"/> stands for that character.
QString ReadText(QXmlStreamReader& xml) {
  // The reader already stands on the start element, so depth begins at 1 and the loop ends at the
  // matching end tag. Text inside nested elements is joined in as well. atEnd() is also true after
  // a parse error, which ends the loop on broken or cut-off input with the text read so far.
  QString text;
  int depth = 1;
  while (depth > 0 && !xml.atEnd()) {
    switch (xml.readNext()) {
      case QXmlStreamReader::Characters: text += xml.text(); break;
      case QXmlStreamReader::StartElement:
        ++depth;
        if (xml.name() == u"byte") {
          const QString value = xml.attributes().value(QStringLiteral("value")).toString();
          bool ok = false;
          // A leading "x" means hexadecimal: "xd" gives "d" in base 16, which is 13, a carriage
          // return. Without the "x" the digits are read as decimal. A missing or malformed value
          // leaves ok false and adds nothing.
          const uint code = value.startsWith(u'x') ? value.mid(1).toUInt(&ok, 16) : value.toUInt(&ok);
          if (ok) text += QChar(static_cast<char16_t>(code));
        }
        break;
      case QXmlStreamReader::EndElement: --depth; break;
      default: break;
    }
  }
  return text;
}

}  // namespace

// Keeps the last source text seen until its translation follows, so a source element has to come
// before the translation it belongs to. ReadText consumes each element up to its end tag, which
// leaves the outer loop at the next sibling.
std::shared_ptr<const EnglishTexts> EnglishTexts::FromTs(const QByteArray& ts) {
  auto texts = std::make_shared<EnglishTexts>();
  QXmlStreamReader xml(ts);
  QString source;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"source") {
      source = ReadText(xml);
    } else if (xml.name() == u"translation") {
      const QString translation = ReadText(xml);
      // Empty translations and those equal to their source are left out, because ToEnglish returns
      // an unknown text unchanged anyway.
      if (!translation.isEmpty() && translation != source) {
        // When two sources share one translation, the first in the file wins; the reverse lookup
        // can give only one answer.
        if (!texts->sources_.contains(translation)) texts->sources_.insert(translation, source);
        // The longest key, counted in UTF-16 units, limits how many prefixes ToEnglish has to try.
        texts->longest_ = std::max(texts->longest_, static_cast<std::size_t>(translation.size()));
      }
    }
  }
  return texts;
}

std::shared_ptr<const EnglishTexts> EnglishTexts::Current() {
  const int language = resources::InstalledLanguage();
  // A null map tells CopyGrid to copy the texts as they are.
  if (language == resources::kLanguageEnglish) return nullptr;
  static std::mutex mutex;
  static std::shared_ptr<const EnglishTexts> chinese;
  // The lock covers the first load as well as the read of the shared pointer, so concurrent first
  // callers parse the file once and get the same map.
  std::lock_guard lock(mutex);
  if (!chinese) {
    QFile file(QStringLiteral(":/reports/QoApps-2544-Kd_zh_CN.ts"));
    // If the resource can't be opened, an empty map is stored. It is not null, so later calls
    // don't try again, and ToEnglish hands every text back unchanged.
    chinese = file.open(QIODevice::ReadOnly) ? FromTs(file.readAll()) : std::make_shared<EnglishTexts>();
  }
  return chinese;
}

std::string EnglishTexts::ToEnglish(const QString& shown) const {
  if (shown.isEmpty() || sources_.empty()) return shown.toStdString();
  // A match of the whole text goes first, so a longer translation is not broken up by a shorter
  // one that it starts with.
  if (auto it = sources_.constFind(shown); it != sources_.constEnd()) return it->toStdString();
  // A label followed by a value ("<label> 3"): the longest translated start.
  for (qsizetype n = std::min<qsizetype>(shown.size() - 1, static_cast<qsizetype>(longest_)); n > 0; --n) {
    // Lengths run downwards, so the longest known start wins. If a two-character translation
    // stands for "Port" and the cell shows it followed by " 3", the search starts at n = 3, hits
    // at n = 2 and returns "Port" + " 3". The full length is skipped because it was tried above.
    if (auto it = sources_.constFind(shown.left(n)); it != sources_.constEnd()) {
      return (*it + shown.mid(n)).toStdString();
    }
  }
  return shown.toStdString();
}

GridTexts CopyGrid(const shell::GridModel* grid, const EnglishTexts* english) {
  // A missing grid becomes one with zero rows and zero columns.
  if (grid == nullptr) return {};
  GridTexts texts(grid->GetNumberCols(), grid->GetNumberRows());
  // Both loops start at -1 to take in the heading row and the heading column.
  for (int r = -1; r < texts.Rows(); ++r) {
    for (int c = -1; c < texts.Columns(); ++c) {
      const QString shown = grid->QuickGetText(c, r);
      // The cells of a new GridTexts are already empty strings, so there is nothing to store.
      if (shown.isEmpty()) continue;
      texts.Set(c, r, english != nullptr ? english->ToEnglish(shown) : shown.toStdString());
    }
  }
  return texts;
}

ReportSnapshot BuildReportSnapshot(const SnapshotSources& sources, std::shared_ptr<const EnglishTexts> english) {
  ReportSnapshot s;
  // The raw pointer stays valid for the whole call because the shared_ptr parameter keeps the map
  // alive.
  const EnglishTexts* map = english.get();
  s.testTopology = sources.testTopology;
  s.topologyName = engine::GetTopologyName(sources.testTopology);
  s.testProtocol = sources.testProtocol;
  s.testTime = sources.testTime;
  s.reportFolder = ReportFolderWithSeparator(sources.reportFolder);
  for (int b = 0; b < kBenchmarks; ++b) {
    SnapshotBenchmark& bench = s.benchmarks[static_cast<std::size_t>(b)];
    const model::TestConfig& config = sources.configs[static_cast<std::size_t>(b)];
    bench.duration = static_cast<std::uint32_t>(config.Duration);
    bench.selectCustom = config.Select_Custom != 0;
    bench.grid = CopyGrid(sources.resultGrids[static_cast<std::size_t>(b)], map);
  }
  if (sources.store != nullptr) {
    results::ResultStore& store = *sources.store;
    // One lock spans the flags, the counts and the row vectors, so that entryCount describes the
    // rows copied with it. It is released at the end of this block.
    auto lock = store.Lock();
    for (int b = 0; b < kBenchmarks; ++b) {
      SnapshotBenchmark& bench = s.benchmarks[static_cast<std::size_t>(b)];
      bench.allocated = store.ResultsAllocated[static_cast<std::size_t>(b)];
      // A count left over from an unallocated benchmark is dropped here. With 0, RowText returns
      // "" for every row of it.
      bench.entryCount = bench.allocated ? store.EntryCount[static_cast<std::size_t>(b)] : 0;
    }
    s.throughputRows = store.throughputRows;
    s.latencyRows = store.latencyRows;
    s.packetLossRows = store.packetLossRows;
    s.backtobackRows = store.backtobackRows;
  }
  s.counterGrid = CopyGrid(sources.counterGrid, map);
  s.portGrid = CopyGrid(sources.portGrid, map);
  s.protocolGrid = CopyGrid(sources.protocolGrid, map);
  s.moduleGrid = CopyGrid(sources.moduleGrid, map);
  s.systemGrid = CopyGrid(sources.systemGrid, map);
  if (sources.data != nullptr) {
    const view::SharedTestData& d = *sources.data;
    s.monitorRow = d.MonitorRowCount.load();
    s.demoMode = d.DemoMode.load() != 0;
    s.resultsUnsaved = d.ResultsUnsaved != 0;
    s.enableUdp = d.Test_EnableUDP != 0;
    s.testerName = d.TesterName;
    s.dutName = d.DutName;
    s.mainDescription = d.DutDescription;
    s.note1 = d.DutNote1;
    s.note2 = d.DutNote2;
    // The caller's folder takes precedence; the shared data's path is only a fallback for an empty
    // one.
    if (s.reportFolder.empty()) s.reportFolder = ReportFolderWithSeparator(d.ReportPath);
    // Held to the end of the block, so that the port containers are not changed by another holder
    // of this lock while they are counted and copied.
    auto lock = d.Lock();
    s.benchmarkMask = d.BenchmarkMask;
    s.chassisType = d.ChassisType;
    s.pairCount = static_cast<int>(d.Ports_Relation.size());
    // The order must be kept: the index in ports is the Port_Info index, and the configuration
    // sheets use it to find the matching grid row.
    for (const model::PortInfo_T& port : d.Port_Info) s.ports.push_back({port.SelectedForTest != 0, port.DHCP != 0});
  }
  // Status lines stay in the interface language.
  s.status.savingPdf = resources::LoadString(3094).toStdString();
  s.status.savingPdfDone = resources::LoadString(3095).toStdString();
  s.status.savingXls = resources::LoadString(3096).toStdString();
  s.status.savingXlsDone = resources::LoadString(3097).toStdString();
  return s;
}

}  // namespace qo::reports
