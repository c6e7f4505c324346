/*
 * Turns a snapshot of the current configuration into an XML document and saves it to disk.
 * BuildConfigDocument appends the general settings, then the pairs, the ports and the benchmarks,
 * in the order in which the loader reads them back. Element names and value formats come from the
 * same rule tables the loader uses, so both sides change together. The finished text gets CR LF
 * line ends before WriteConfigFile passes it on as a whole.
 */
#include "qo/testconfig/config_writer.h"

#include <cstdio>
#include <pugixml.hpp>

#include "qo/model/port_helpers.h"
#include "qo/testconfig/atomic_file.h"
#include "qo/testconfig/config_elements.h"
#include "qo/testconfig/topology_ports.h"
#include "qo/testconfig/value_text.h"

namespace qo::testconfig {

namespace {

using model::kFullyMeshed;
using model::kManyToOne;
using model::kOneToMany;
using model::kOneToOne;
using model::kRotate;

// Appends without looking for an existing child, so repeated names become siblings in call order.
// pugixml copies name and text, which lets callers pass c_str() of a temporary.
void Add(pugi::xml_node parent, const char* name, const std::string& text) {
  parent.append_child(name).text().set(text.c_str());
}

// The flag must be given as in the loader's ReadElements, or the reader would look for elements
// that were never written.
template <class Record>
void AddElements(pugi::xml_node parent, std::span<const ElementRule<Record>> rules, const Record& record,
                 bool withThroughputOnly = true) {
  for (const ElementRule<Record>& rule : rules) {
    if (rule.throughputOnly && !withThroughputOnly) continue;
    Add(parent, rule.name, rule.write(record));
  }
}

std::string PairText(const PortRelation_T& pair) {
  // Even six numbers of 11 characters and 15 characters of punctuation make 81, so the text fits.
  // The blanks after the commas matter: ParsePairText finds slot and port by them.
  char text[96];
  std::snprintf(text, sizeof text, "(%d, %d, %d)-->(%d, %d, %d)", pair.S_Chassis, pair.S_Slot, pair.S_Port,
                pair.D_Chassis, pair.D_Slot, pair.D_Port);
  return text;
}

void AddPairs(pugi::xml_node root, const ConfigSnapshot& s) {
  pugi::xml_node relation = root.append_child("Port_Relation");
  Add(relation, "Relation_Ports", IntText(static_cast<std::int64_t>(s.relations.size())));
  for (std::size_t i = 0; i < s.relations.size(); ++i) {
    const PortRelation_T& pair = s.relations[i];
    const int index = static_cast<int>(i);
    Add(relation, NumberedElement("Pair_", index).c_str(), PairText(pair));
    // The card type is looked up by address in the snapshot's ports; an end that is not among them
    // gets no card type element.
    if (const PortInfo_T* p = model::FindPort(s.portInfo, pair.S_Chassis, pair.S_Slot, pair.S_Port)) {
      Add(relation, NumberedElement("Pair_", index, "_S").c_str(), IntText(p->Cardtype));
    }
    if (const PortInfo_T* p = model::FindPort(s.portInfo, pair.D_Chassis, pair.D_Slot, pair.D_Port)) {
      Add(relation, NumberedElement("Pair_", index, "_D").c_str(), IntText(p->Cardtype));
    }
    // Here the group is the pair's place counted from 1, so the third pair gets 3 whatever its own
    // Group_ID says. One-to-one and rotate keep the stored one, and other topologies write none.
    if (s.topology == kOneToMany || s.topology == kManyToOne) {
      Add(relation, "Group_ID", IntText(index + 1));
    } else if (s.topology == kOneToOne || s.topology == kRotate) {
      Add(relation, "Group_ID", IntText(pair.Group_ID));
    }
  }
}

void AddPorts(pugi::xml_node root, const ConfigSnapshot& s) {
  int k = 0;
  for (const PairEnd end :
       ConfigurationPortEnds(s.topology, static_cast<int>(s.relations.size()), s.meshPortCount)) {
    const PortRelation_T& pair = s.relations[static_cast<std::size_t>(end.pair)];
    // Infoid holds indexes into portInfo, one for each end. The bound check below skips an index
    // that points past the list.
    const std::size_t index = pair.Infoid[end.source ? model::kInfoidSource : model::kInfoidDestination];
    if (index < s.portInfo.size()) {
      pugi::xml_node port = root.append_child(NumberedElement("Port", k).c_str());
      AddElements(port, PortElements(), s.portInfo[index]);
    }
    // If the second of three ends has no record, the file holds Port0 and Port2.
    ++k;  // a port without its record leaves its number out
  }
}

void AddBenchmarks(pugi::xml_node root, const ConfigSnapshot& s) {
  const auto names = BenchmarkElements();
  for (int b = 0; b < model::kBenchmarkCount; ++b) {
    // Writes bit b as 0 or 1: a mask of 5 gives 1, 0, 1, 0, which the loader's weights add up to 5
    // again.
    Add(root, names[static_cast<std::size_t>(b)].select, IntText((s.benchmarkMask >> b) & 1));
  }
  const BenchmarkSettings& settings = s.benchmarks;
  pugi::xml_node throughput = root.append_child(names[model::kThroughput].custom);
  // The size has to come before the entries: they follow as flat siblings with repeated names, and
  // the reader relies on this count to know how many to take.
  Add(throughput, "Custom_Size", IntText(static_cast<std::int64_t>(settings.customThroughput.size())));
  for (const CustomThroughputEntry& entry : settings.customThroughput) {
    AddElements(throughput, CustomThroughputElements(), entry);
  }
  for (int list = 0; list < 3; ++list) {
    const auto& entries = settings.customLoad[static_cast<std::size_t>(list)];
    pugi::xml_node custom = root.append_child(names[static_cast<std::size_t>(list + 1)].custom);
    Add(custom, "Custom_Size", IntText(static_cast<std::int64_t>(entries.size())));
    for (const CustomLoadEntry& entry : entries) AddElements(custom, CustomLoadElements(), entry);
  }
  for (int b = 0; b < model::kBenchmarkCount; ++b) {
    pugi::xml_node config = root.append_child(names[static_cast<std::size_t>(b)].config);
    AddElements(config, TestConfigElements(), settings.configs[static_cast<std::size_t>(b)], b == model::kThroughput);
  }
}

// Every line ends in CR LF.
class CrLfWriter : public pugi::xml_writer {
 public:
  explicit CrLfWriter(std::string& out) : out_(out) {}
  // pugixml may deliver the document in several pieces. Text after the last line feed of a piece
  // is appended as it is and continued by the next call, so "a\nb" becomes "a\r\nb" wherever the
  // pieces are split. The target string must outlive the writer.
  void write(const void* data, size_t size) override {
    std::string_view text(static_cast<const char*>(data), size);
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
      out_.append(text.substr(0, end)).append("\r\n");
      text.remove_prefix(end + 1);
    }
    out_.append(text);
  }

 private:
  std::string& out_;
};

}  // namespace

std::string BuildConfigDocument(const ConfigSnapshot& s) {
  pugi::xml_document document;
  // With a declaration node of its own in the document, pugixml does not add its default one,
  // which would lack the encoding.
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = document.append_child(kRootElement);

  Add(root, "DUT_NAME", s.dutName);
  Add(root, "Tester", s.testerName);
  // A negative count means there is no valid port number for this topology, and the element is
  // left out.
  if (const int portNumber =
          ConfigurationPortCount(s.topology, static_cast<int>(s.relations.size()), s.meshPortCount);
      portNumber >= 0) Add(root, "Port_Number", IntText(portNumber));
  for (const PortCountElement& count : PortCountElements()) {
    Add(root, count.name, IntText(s.configPortCounts[static_cast<std::size_t>(count.kind - 1)]));
  }
  Add(root, "Test_Topology", IntText(s.topology));
  Add(root, "Test_BurstCount", IntText(s.burstCount));
  Add(root, "Test_Protocol", IntText(s.testProtocol));
  Add(root, "Test_EnableUDP", IntText(s.enableUDP));
  AddPairs(root, s);
  AddPorts(root, s);
  AddBenchmarks(root, s);

  std::string text;
  CrLfWriter writer(text);
  // The empty indent string keeps elements on separate lines without leading blanks. Empty
  // elements still get a separate end tag.
  document.save(writer, "", pugi::format_indent | pugi::format_no_empty_element_tags, pugi::encoding_utf8);
  return text;
}

SaveResult WriteConfigFile(const std::string& path, const ConfigSnapshot& snapshot) {
  SaveResult result;
  // The document is complete in memory before the file is touched. On failure the reason lands in
  // result.error, which SaveFailedMessage shows.
  result.ok = WriteFileAtomically(path, BuildConfigDocument(snapshot), result.error);
  return result;
}

std::string SaveFailedMessage(const std::string& path, const SaveResult& result) {
  return "Save failed ! The configuration was not written to " + path + " (" + result.error + ").";
}

}  // namespace qo::testconfig
