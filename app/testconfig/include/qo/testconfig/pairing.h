#pragma once
// The pairing of the test configuration page for all five topologies: the port lists the page
// shows, the view's pairs (Ports_Relation) and the per-media-kind counts of paired ports
// (ConfigPortCounts). Every operation of the page's pairing controls is one method here; the
// widgets show the lists and pass the user's choices on.
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "qo/testconfig/config_data.h"

namespace qo::testconfig {

// "(%d, %d, %d)" of a chassis, slot and port.
std::string PortText(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port);
std::string PortText(const PortInfo_T& port);
struct PortAddress3 {
  std::uint16_t chassis = 0;
  std::uint8_t slot = 0;
  std::uint8_t port = 0;
  bool operator==(const PortAddress3&) const = default;
};
// Chassis, slot and port of a port text; parentheses dropped, parts without digits 0.
PortAddress3 ParsePortText(const std::string& text);

// The index of the first Port_Info record with this address; -1 when there is none.
int FindPortInfo(const std::vector<PortInfo_T>& ports, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port);
// Adds delta to the counter of the record's media kind; ports of no kind, or no record, are
// not counted.
void CountPort(const std::vector<PortInfo_T>& ports, int index, int delta, ConfigPortCountArray& counts);

// A list box or combo of port texts with its selection (-1: none).
struct PortList {
  std::vector<std::string> lines;
  int selected = -1;

  bool HasSelection() const { return selected >= 0 && selected < static_cast<int>(lines.size()); }
  std::string SelectedText() const { return HasSelection() ? lines[static_cast<std::size_t>(selected)] : std::string(); }
  int Size() const { return static_cast<int>(lines.size()); }
  int Find(const std::string& text) const;
  void Append(const std::string& text) { lines.push_back(text); }
  // Deletes the first line equal to text; the selection stays on its line.
  void Remove(const std::string& text);
  void RemoveAt(int index);
  void Clear() { lines.clear(), selected = -1; }
  // Slot, then port; the selected text stays selected.
  void Sort();
};

struct MeshItem {
  std::string text;
  bool checked = false;
};

// What the pairing asks of the page around it.
class PairingHost {
 public:
  virtual ~PairingHost() = default;
  virtual bool ResultsUnsaved() const = 0;
  // The results question: true goes on (the last run's result pages are then locked and the
  // results count as discarded). `honourReportSaved`: no question once the report is saved.
  virtual bool ConfirmDiscardResults(bool honourReportSaved) = 0;
  virtual void MarkResultsUnsaved() = 0;
  virtual void ShowMessage(const std::string& text) = 0;
  virtual void Log(const std::string& line) = 0;
};

// The view's data the pairing changes, under the data lock when one is given.
struct PairingData {
  std::vector<PortInfo_T>* portInfo = nullptr;
  std::vector<PortRelation_T>* relations = nullptr;
  ConfigPortCountArray* counts = nullptr;
  std::recursive_mutex* lock = nullptr;
};

// Which pairing controls are usable (the page's update rules).
struct PairingButtons {
  bool addPair = false;         // ">" of One to One and Rotate
  bool removePair = false;      // "<"
  bool removeAllPairs = false;  // "<<"
  bool clearChoice = false;     // "X", One to One
  bool removeMany = false;      // ">" and ">>" of One to Many and Many to One
  bool memberButtons = false;   // Rotate ">", "<", "<<" between the port and member lists
  bool meshAll = false;
  bool meshNone = false;
};

inline constexpr int kManyToOneSourceLimit = 32;

class PairingModel {
 public:
  PairingModel(PairingData data, PairingHost& host);

  int Topology() const { return topology_; }
  int MeshPortCount() const { return meshPortCount_; }
  bool ClearAccepted() const { return clearAccepted_; }
  bool GroupViewMode() const { return groupViewMode_; }
  PairingButtons Buttons() const;

  // One to One
  const PortList& Sources() const { return sources_; }
  const PortList& Destinations() const { return destinations_; }
  const PortList& PairLines() const { return pairLines_; }
  // One to Many, Many to One
  const PortList& OnePort() const { return onePort_; }
  const PortList& ManyList() const { return many_; }
  const PortList& Available() const { return available_; }
  // Rotate
  const PortList& RotatePorts() const { return rotatePorts_; }
  const PortList& Members() const { return members_; }
  const PortList& Groups() const { return groups_; }
  // Fully Meshed
  const std::vector<MeshItem>& MeshItems() const { return mesh_; }

  // The topology combo. Returns whether the topology changed (a No to the results question
  // keeps the old one).
  bool SelectTopology(int topology);
  // Offers the ports of the topology in force again, with no pairs (reservation).
  void OfferPorts();
  // Offers one more port unless the page shows it already or a pair uses it.
  void OfferPort(const std::string& text);

  void SelectSource(int index);
  void SelectDestination(int index);
  void SelectPairLine(int index);
  // ">": a One to One pair, or a Rotate group of the member list. `bidirection` picks the
  // pair line's arrow.
  void AddPair(bool bidirection);
  // "<": the selected pair line or group.
  void RemovePair();
  // "<<"; ClearAccepted() says whether it went ahead.
  void RemoveAllPairs();
  // "X"
  void ClearPortChoice();

  void SelectOnePort(int index);
  void SelectAvailable(int index);
  void SelectMany(int index);
  void AddManyPort();         // "<"
  void RemoveManyPort();      // ">"
  void RemoveAllManyPorts();  // ">>"

  void SelectRotatePort(int index);
  void SelectMember(int index);
  void SelectGroup(int index);
  void AddMember();         // ">"
  void RemoveMember();      // "<"
  void RemoveAllMembers();  // "<<"

  // A click on a tree item: on its check box it toggles the item; the pairs are rebuilt.
  void ClickMeshItem(int index, bool onCheckBox);
  void SelectAllMeshPorts();
  void SelectNoMeshPorts();

  // Reset's first step: clears the pairing of the topology in force. Returns ClearAccepted.
  bool ClearForReset();
  // The pairs of a loaded configuration, after the loader selected its topology: the lists
  // of the topology are emptied, filled with the loaded pairs and offer only the other
  // ports; the pairs and counts are rebuilt from the ports that exist.
  void ApplyLoadedPairs(const LoadedConfig& loaded, bool bidirection);
  // The counts of the pairing in force, recounted.
  ConfigPortCountArray Recount() const;

  // The pair line of a One to One pair.
  static std::string PairLine(const std::string& source, const std::string& destination, bool bidirection);

 private:
  std::unique_lock<std::recursive_mutex> Guard() const;
  std::vector<std::string> OfferedPorts(bool meshTree) const;
  int Find(const std::string& text) const;
  void Count(const std::string& text, int delta);
  std::optional<PortRelation_T> MakeRelation(const std::string& source, const std::string& destination,
                                             std::uint8_t group) const;
  void ClearTopologyLists(int topology);
  void FillOffered(const std::vector<std::string>& used);
  void RemovePairUnasked();
  void RemoveManyPortUnasked();
  void RemoveMemberUnasked();
  void BuildMeshedRelations();

  PairingData data_;
  PairingHost& host_;
  int topology_ = model::kOneToOne;
  int previousTopology_ = model::kOneToOne;
  bool clearAccepted_ = false;
  bool groupViewMode_ = false;
  bool rotateAddEnabled_ = false;
  int meshPortCount_ = 0;
  std::string sourceText_;      // One to One source chosen last
  std::string destinationText_;
  std::string oneText_;         // the one port of One to Many / Many to One
  PortList sources_, destinations_, pairLines_;
  PortList onePort_, many_, available_;
  PortList rotatePorts_, members_, groups_;
  std::vector<MeshItem> mesh_;
};

}  // namespace qo::testconfig
