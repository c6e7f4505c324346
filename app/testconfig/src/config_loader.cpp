/*
 * Reads a saved test configuration from XML and hands it to the host. The whole document is first
 * read into one FileData record, so that a damaged file is refused before anything but a message
 * reaches the host. Load then checks the free ports and applies test settings, pairs, ports and
 * benchmarks in that order, since the pairs are judged by the topology the host has by then. Reads
 * share one cursor and follow the element order of the file; names that repeat, such as those of
 * custom entries, are told apart by the cursor's position alone.
 */
#include "qo/testconfig/config_loader.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "qo/model/port_helpers.h"
#include "qo/testconfig/config_elements.h"
#include "qo/testconfig/topology_ports.h"
#include "qo/testconfig/value_text.h"
#include "qo/testconfig/xml_cursor.h"

namespace qo::testconfig {

namespace {

using model::kFullyMeshed;
using model::kManyToOne;
using model::kOneToMany;
using model::kOneToOne;
using model::kRotate;

// Reads an element without checking the find: an absent one yields the last child's text.
std::string ReadPlain(XmlCursor& cursor, std::string_view name) {
  cursor.FindChildElem(name);
  return cursor.GetChildData();
}

// Unlike ReadPlain, this keeps an absent element apart from an empty one, so the apply step can
// choose between keeping the host's value and setting a default.
std::optional<std::string> ReadOptional(XmlCursor& cursor, std::string_view name) {
  if (!cursor.FindChildElem(name)) return std::nullopt;
  return cursor.GetChildData();
}

// Rules run in table order, which must match the element order in the file because the cursor
// moves on with each find. The record is changed in place, so whatever no rule sets keeps the
// value it came in with.
template <class Record>
void ReadElements(XmlCursor& cursor, std::span<const ElementRule<Record>> rules, Record& record,
                  bool withThroughputOnly = true) {
  for (const ElementRule<Record>& rule : rules) {
    // A rule skipped here does not set its default either; the record keeps its earlier value.
    if (rule.throughputOnly && !withThroughputOnly) continue;
    switch (rule.rule) {
      case ReadRule::Plain: rule.read(record, ReadPlain(cursor, rule.name)); break;
      case ReadRule::WithDefault:
        if (cursor.FindChildElem(rule.name)) {
          rule.read(record, cursor.GetChildData());
        } else {
          rule.setDefault(record);
        }
        break;
      case ReadRule::NotRead:
        // NotRead rules never look into the file; their default, if there is one, replaces what
        // the record held.
        if (rule.setDefault != nullptr) rule.setDefault(record);
        break;
    }
  }
}

// "(%d, %d, %d)-->(%d, %d, %d)": each number follows the next "(" or blank; a number whose
// mark is missing reads as 0, and so do all after it.
void ParsePairText(std::string_view text, PortRelation_T& pair) {
  // The position is shared by all six reads. In "(1,2, 3)-->(4, 5, 6)" the blank before 2 is
  // missing, so the chassis is 1, the slot becomes 3 and the port 5; the next "(" is then not
  // found and the destination is 0, 0, 0.
  std::size_t position = 0;
  auto next = [&](char mark) -> std::int32_t {
    if (position == std::string_view::npos) return 0;
    position = text.find(mark, position);
    if (position == std::string_view::npos) return 0;
    ++position;
    return TextToInt(text.substr(position));
  };
  // These must stay separate statements in this order, as each call moves the position for the
  // next. The casts keep the low bits: a slot of 256 becomes 0.
  pair.S_Chassis = static_cast<std::uint16_t>(next('('));
  pair.S_Slot = static_cast<std::uint8_t>(next(' '));
  pair.S_Port = static_cast<std::uint8_t>(next(' '));
  pair.D_Chassis = static_cast<std::uint16_t>(next('('));
  pair.D_Slot = static_cast<std::uint8_t>(next(' '));
  pair.D_Port = static_cast<std::uint8_t>(next(' '));
}

// The card types are what the file says sat at each end when it was saved. FindChassisPort
// compares them with the cards present now.
struct FilePair {
  PortRelation_T relation;
  std::uint8_t sourceCardType = 0;
  std::uint8_t destinationCardType = 0;
};

// Everything read from the file, in the order the file holds it, before anything is applied.
struct FileData {
  std::string dutName, testerName;
  std::int32_t portNumber = 0;
  std::array<std::int32_t, model::kPortCountKinds> counts{};  // file order
  // No value here means that the element was absent from the file, which ApplyTestSettings treats
  // differently for each of them.
  std::optional<std::string> topology, burstCount, protocol, enableUdp;
  std::vector<FilePair> pairs;
  std::vector<PortInfo_T> configPorts;
  // Held in 64 bits so that four 32-bit values times their weights, 15 in sum, cannot overflow
  // while adding up.
  std::int64_t benchmarkMask = 0;
  std::optional<std::vector<CustomThroughputEntry>> customThroughput;
  // Index 0 belongs to benchmark 1, because benchmark 0 has its own list type in customThroughput.
  std::array<std::optional<std::vector<CustomLoadEntry>>, 3> customLoad;
  std::array<std::optional<TestConfig>, model::kBenchmarkCount> configs;
};

class FileReader {
 public:
  // Both arguments are kept by reference and must outlive the reader. Load builds and uses the
  // reader within one full expression, so even a temporary settings object lives long enough.
  FileReader(XmlCursor& cursor, const BenchmarkSettings& current) : cursor_(cursor), current_(current) {}

  // Empty text: the file is sound as far as its counts go; else what is wrong with it.
  std::string Read(FileData& data) {
    data.dutName = ReadPlain(cursor_, "DUT_NAME");
    data.testerName = ReadPlain(cursor_, "Tester");
    // A negative number counts as 0, which Load later reports as a file without pairs.
    data.portNumber = std::max(0, TextToInt(ReadPlain(cursor_, "Port_Number")));
    for (std::size_t i = 0; i < PortCountElements().size(); ++i) {
      // The index is the row in PortCountElements, not the port kind. CheckPortKinds walks the
      // same table to match them up again.
      data.counts[i] = std::max(0, TextToInt(ReadPlain(cursor_, PortCountElements()[i].name)));
    }
    data.topology = ReadOptional(cursor_, "Test_Topology");
    data.burstCount = ReadOptional(cursor_, "Test_BurstCount");
    data.protocol = ReadOptional(cursor_, "Test_Protocol");
    data.enableUdp = ReadOptional(cursor_, "Test_EnableUDP");
    if (std::string problem = ReadPairs(data); !problem.empty()) return problem;
    ReadPorts(data);
    const auto names = BenchmarkElements();
    static constexpr int kWeights[] = {1, 2, 4, 8};
    for (std::size_t b = 0; b < names.size(); ++b) {
      // Elements that read 1, 0, 1, 0 give 1 + 4 = 5, so bit b stands for benchmark b.
      data.benchmarkMask += static_cast<std::int64_t>(TextToInt(ReadPlain(cursor_, names[b].select))) * kWeights[b];
    }
    if (std::string problem = ReadCustomLists(data); !problem.empty()) return problem;
    ReadConfigs(data);
    return {};
  }

 private:
  std::string ReadPairs(FileData& data) {
    cursor_.FindChildElem("Port_Relation");
    // A relation element that cannot be entered means no pairs, not a damaged file.
    if (!cursor_.IntoElem()) return {};
    const std::int32_t count = std::max(0, TextToInt(ReadPlain(cursor_, "Relation_Ports")));
    // Checked before the reserve and the loop, so a huge count costs neither memory nor time. The
    // cursor leaves the element on this path too, keeping IntoElem and OutOfElem balanced.
    if (count > kMaxConfigPairs) {
      cursor_.OutOfElem();
      return "\"Relation_Ports\" is " + IntText(count) + ", a chassis can pair at most " + IntText(kMaxConfigPairs);
    }
    data.pairs.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      FilePair pair;
      ParsePairText(ReadPlain(cursor_, NumberedElement("Pair_", i)), pair.relation);
      pair.sourceCardType = static_cast<std::uint8_t>(TextToInt(ReadPlain(cursor_, NumberedElement("Pair_", i, "_S"))));
      pair.destinationCardType =
          static_cast<std::uint8_t>(TextToInt(ReadPlain(cursor_, NumberedElement("Pair_", i, "_D"))));
      pair.relation.Group_ID = static_cast<std::uint8_t>(TextToInt(ReadPlain(cursor_, "Group_ID")));
      data.pairs.push_back(std::move(pair));
    }
    cursor_.OutOfElem();
    return {};
  }

  // One record is reused for every element, so each element overwrites what it gives; a
  // missing "Port%d" reads the element the cursor stands on again.
  void ReadPorts(FileData& data) {
    PortInfo_T record;
    // Two records per pair are made whatever the topology is: 3 pairs ask for Port0 to Port5, even
    // if the file holds fewer.
    const std::size_t count = 2 * data.pairs.size();
    data.configPorts.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
      cursor_.FindChildElem(NumberedElement("Port", static_cast<int>(k)));
      if (cursor_.IntoElem()) {
        ReadElements(cursor_, PortElements(), record);
        cursor_.OutOfElem();
      }
      data.configPorts.push_back(record);
    }
  }

  // There are three good outcomes: an absent element leaves the list unset, so the host's list
  // stays; an element that cannot be entered gives an empty list, which replaces the host's;
  // otherwise the list gets Custom_Size entries.
  template <class Entry>
  std::string ReadCustomList(const char* name, std::span<const ElementRule<Entry>> rules,
                             std::optional<std::vector<Entry>>& list) {
    if (!cursor_.FindChildElem(name)) return {};
    list.emplace();
    if (!cursor_.IntoElem()) return {};
    const std::int32_t size = std::max(0, TextToInt(ReadPlain(cursor_, "Custom_Size")));
    if (size > kMaxCustomEntries) {
      cursor_.OutOfElem();
      return "\"" + std::string(name) + "\" holds " + IntText(size) + " frame sizes, at most " +
             IntText(kMaxCustomEntries) + " are allowed";
    }
    for (int i = 0; i < size; ++i) {
      // A fresh entry each time, so nothing carries over from the one before, in contrast to the
      // shared record in ReadPorts.
      Entry entry;
      ReadElements(cursor_, rules, entry);
      list->push_back(entry);
    }
    cursor_.OutOfElem();
    return {};
  }

  std::string ReadCustomLists(FileData& data) {
    const auto names = BenchmarkElements();
    std::string problem = ReadCustomList(names[model::kThroughput].custom, CustomThroughputElements(),
                                         data.customThroughput);
    // Stops at the first problem, so the message names the first list that is too long.
    for (std::size_t list = 0; list < 3 && problem.empty(); ++list) {
      problem = ReadCustomList(names[list + 1].custom, CustomLoadElements(), data.customLoad[list]);
    }
    return problem;
  }

  void ReadConfigs(FileData& data) {
    const auto names = BenchmarkElements();
    for (std::size_t b = 0; b < names.size(); ++b) {
      if (!cursor_.FindChildElem(names[b].config)) continue;
      TestConfig record = current_.configs[b];  // elements not read keep their values
      // If the element cannot be entered, the record is still stored, but it equals the current
      // settings and changes nothing when applied.
      if (cursor_.IntoElem()) {
        ReadElements(cursor_, TestConfigElements(), record, b == model::kThroughput);
        cursor_.OutOfElem();
      }
      data.configs[b] = record;
    }
  }

  XmlCursor& cursor_;
  const BenchmarkSettings& current_;
};

// The chassis port at the end's address, when it has the end's card type.
const PortInfo_T* FindChassisPort(const std::vector<PortInfo_T>& ports, const PortMap_T& end) {
  // Null covers both an empty address and a card of another type; callers treat the two alike.
  const PortInfo_T* port = model::FindPort(ports, end.chassis, end.slot, end.port);
  return port != nullptr && port->Cardtype == end.cardType ? port : nullptr;
}

// The configuration's ports among the ends of pair i, checked against the chassis: a port
// that is absent, of another card type, or reserved must be remapped.
void CollectConfigurationPorts(const FilePair& pair, int i, int pairs, const std::vector<PortInfo_T>& chassis,
                               LoadedConfig& loaded) {
  // Lists each port of the configuration once although pairs may share it. With 3 one-to-many
  // pairs, pairs 0 and 1 give their destinations and pair 2 gives the common source and then its
  // destination, 4 ends in all. Many-to-one mirrors this.
  const int t = loaded.topology;
  const bool last = i == pairs - 1;
  // The step divides the pair index, so it must not be 0. With a step of 3, pairs 0, 3, 6 and 9
  // out of 12 give a source each.
  const int meshStep = MeshSourceStep(loaded.portNumber);
  const bool source = t == kOneToOne || t == kManyToOne || t == kRotate || (t == kOneToMany && last) ||
                      (t == kFullyMeshed && i % meshStep == 0);
  const bool destination = t == kOneToOne || t == kOneToMany || (t == kManyToOne && last);

  std::vector<PortMap_T> ends;
  const PortRelation_T& r = pair.relation;
  if (source) ends.push_back({r.S_Chassis, r.S_Slot, r.S_Port, pair.sourceCardType, 0, 0, 0, 0});
  if (destination) ends.push_back({r.D_Chassis, r.D_Slot, r.D_Port, pair.destinationCardType, 0, 0, 0, 0});
  for (const PortMap_T& end : ends) loaded.configList.push_back(end);
  // Two passes put the missing ends of a pair ahead of its reserved ones in the remap list. An end
  // enters at most once, since the first pass takes the ends without a match and the second those
  // with one.
  for (const PortMap_T& end : ends) {
    if (FindChassisPort(chassis, end) == nullptr) loaded.remapList.push_back(end);
  }
  for (const PortMap_T& end : ends) {
    const PortInfo_T* port = FindChassisPort(chassis, end);
    if (port != nullptr && port->PortLocked != 0) loaded.remapList.push_back(end);
  }
}

// Step 3: every kind needs as many free ports as the file counts.
bool CheckPortKinds(const FileData& data, ConfigLoadHost& host) {
  const model::FreePortCountArray free = host.FreePortCounts();
  ConfigPortCountArray counts{};
  std::string shortage;
  const auto elements = PortCountElements();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const PortCountElement& e = elements[i];
    // Some kinds may also draw on a second kind: with 2 free of its own and 1 of the other, a
    // count of 3 still passes.
    const std::int32_t available = free[e.kind] + (e.alsoAvailable != model::kCountNone ? free[e.alsoAvailable] : 0);
    if (data.counts[i] > available) {
      shortage += e.shortageText;
    } else {
      // The host's array of configured counts has no slot for index 0 of the free counts, hence
      // the shift by one.
      counts[static_cast<std::size_t>(e.kind - 1)] = data.counts[i];
    }
  }
  // Shortages of all kinds are gathered into one message. The counts are cleared then, so no
  // partly filled set remains.
  if (!shortage.empty()) {
    host.ShowMessage(shortage);
    host.SetConfigPortCounts({});
    return false;
  }
  host.SetConfigPortCounts(counts);
  return true;
}

void ApplyTestSettings(const FileData& data, ConfigLoadHost& host) {
  if (data.topology) {
    const std::int32_t topology = TextToInt(*data.topology);
    // An absent or out-of-range topology leaves the host's selection as it is, while burst count,
    // protocol and UDP fall back to fixed defaults.
    if (topology >= 0 && topology < model::kTopologyCount) host.SelectTopology(topology);
  }
  std::int16_t burst = 1;
  if (data.burstCount) {
    // The value is cut to 16 bits before it is clamped: 40 gives 30, but 40000 turns negative and
    // gives 1.
    burst = static_cast<std::int16_t>(static_cast<std::uint16_t>(TextToMagnitude(*data.burstCount)));
    burst = std::clamp<std::int16_t>(burst, 1, 30);
  }
  host.SetBurstCount(burst);
  std::int32_t protocol = data.protocol ? TextToInt(*data.protocol) : 0;
  if (protocol < model::kLayer2 || protocol > model::kLayer3IPv6) protocol = model::kLayer2;
  host.SelectProtocol(protocol);
  host.SetEnableUDP(data.enableUdp && TextToMagnitude(*data.enableUdp) > 0 ? 1 : 0);
}

LoadedConfig CollectPairsAndPorts(FileData& data, ConfigLoadHost& host) {
  LoadedConfig loaded;
  loaded.portNumber = data.portNumber;
  // Taken from the host, not from the file, so ApplyTestSettings must have run; it may have
  // rejected the file's value.
  loaded.topology = host.TestTopology();
  const int pairs = static_cast<int>(data.pairs.size());
  loaded.relationsLoad.reserve(data.pairs.size());
  for (int i = 0; i < pairs; ++i) {
    const FilePair& pair = data.pairs[static_cast<std::size_t>(i)];
    // Every pair is kept, including those whose ports need remapping.
    loaded.relationsLoad.push_back(pair.relation);
    CollectConfigurationPorts(pair, i, pairs, host.PortInfo(), loaded);
  }
  // Counted from the ports actually listed, so that a file whose pair count does not fit
  // its port number cannot ask for remapping with nothing to remap, nor count below 0.
  loaded.remapCount = static_cast<int>(loaded.remapList.size());
  loaded.configPorts = std::move(data.configPorts);
  return loaded;
}

void ApplyBenchmarks(FileData& data, ConfigLoadHost& host) {
  host.SetBenchmarkMask(static_cast<std::int32_t>(data.benchmarkMask));
  // Starts from the host's current settings, so lists and benchmarks that the file lacks survive.
  // The lists are moved out of the file data, which therefore can be applied just once.
  BenchmarkSettings settings = host.Benchmarks();
  if (data.customThroughput) settings.customThroughput = std::move(*data.customThroughput);
  for (std::size_t list = 0; list < 3; ++list) {
    if (data.customLoad[list]) settings.customLoad[list] = std::move(*data.customLoad[list]);
  }
  for (std::size_t b = 0; b < settings.configs.size(); ++b) {
    if (data.configs[b]) settings.configs[b] = *data.configs[b];
  }
  host.SetBenchmarks(settings);
}

LoadOutcome Load(XmlCursor& cursor, ConfigLoadHost& host) {
  if (!cursor.FindElem(kRootElement)) {
    host.ShowMessage(kNotOurFileMessage);
    return LoadOutcome::NotOurFile;
  }
  FileData data;
  if (const std::string problem = FileReader(cursor, host.Benchmarks()).Read(data); !problem.empty()) {
    host.ShowMessage("This Configuration File is damaged: " + problem +
                     ". Please select the correct file or Create New Testing Configuration.");
    return LoadOutcome::Damaged;
  }

  // The names are set before the port checks, so they change even when the file is then turned
  // down for lack of ports.
  host.SetDutName(data.dutName);
  host.SetTesterName(data.testerName);
  if (data.portNumber == 0) {
    host.ShowMessage(kNoPairsMessage);
    return LoadOutcome::NoPairs;
  }
  if (data.portNumber > host.FreePortCounts()[0]) {
    host.ShowMessage(kNotEnoughPortsMessage);
    return LoadOutcome::NotEnoughPorts;
  }
  if (!CheckPortKinds(data, host)) {
    // The counts were already reset in CheckPortKinds, so this exit finishes the load as a
    // successful one does; the earlier exits do not.
    host.FinishLoad();
    return LoadOutcome::ShortOfKinds;
  }
  ApplyTestSettings(data, host);
  LoadedConfig loaded = CollectPairsAndPorts(data, host);
  ApplyBenchmarks(data, host);
  host.ApplyLoadedConfiguration(loaded);
  host.FinishLoad();
  return LoadOutcome::Loaded;
}

}  // namespace

LoadOutcome LoadConfigFile(const std::string& path, ConfigLoadHost& host) {
  XmlCursor cursor;
  // The outcome of loading is not looked at here; the search for the root element in the shared
  // Load decides.
  cursor.Load(path, kMaxConfigFileBytes);
  return Load(cursor, host);
}

LoadOutcome LoadConfigText(std::string_view text, ConfigLoadHost& host) {
  XmlCursor cursor;
  cursor.SetDoc(text);
  return Load(cursor, host);
}

}  // namespace qo::testconfig
