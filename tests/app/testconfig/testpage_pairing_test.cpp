// The pairing model over all five topologies: lists, pairs and per-media-kind counts.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "qo/testconfig/pairing.h"

namespace qo::testconfig {
namespace {

using Lines = std::vector<std::string>;

class FakePairingHost : public PairingHost {
 public:
  bool ResultsUnsaved() const override { return unsaved; }
  // With nothing unsaved it agrees without counting a question. A saved report skips the question
  // only if the caller passes honourReportSaved as true. A "no" returns before unsaved is cleared,
  // so the flag stays set after a refusal; a "yes" or a skipped question clears it.
  bool ConfirmDiscardResults(bool honourReportSaved) override {
    if (!unsaved) return true;
    if (!(honourReportSaved && reportSaved)) {
      ++questions;
      if (!answerYes) return false;
    }
    unsaved = false;
    return true;
  }
  void MarkResultsUnsaved() override { unsaved = true; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void Log(const std::string&) override {}

  bool unsaved = false;
  bool reportSaved = false;
  bool answerYes = true;
  int questions = 0;
  Lines messages;
};

// Puts the port on chassis 1 and selects it for test, which matches the "(1, slot, port)" texts
// used below. Fields not set here keep the PortInfo_T defaults.
PortInfo_T Port(std::uint8_t slot, std::uint8_t port, std::uint16_t cardType) {
  PortInfo_T p;
  p.Chassis_ID = 1;
  p.Board_ID = slot;
  p.Port_ID = port;
  p.Cardtype = cardType;
  p.SelectedForTest = 1;
  return p;
}

// The model's count constants start at one and the count array at zero, hence the minus one.
constexpr int k1GCopper = model::kCount1GCopper - 1;
constexpr int k1GFiber = model::kCount1GFiber - 1;
constexpr int k100MFiber = model::kCount100MFiber - 1;

// The fixture owns the ports, pairs and counts, and the model works on them through pointers.
// Tests can therefore change the ports behind the model and check the stored pairs directly, not
// just the lists the model shows.
class PairingTest : public ::testing::Test {
 protected:
  // Ports (1, 2, 1..4) 1G copper, (1, 3, 1..2) 1G fibre, (1, 4, 1) 100M fibre.
  void SetUp() override {
    // The push order fixes the indexes that the Infoid checks expect: copper 0 to 3, 1G fibre 4
    // and 5, 100M fibre 6. Insert new ports at the end, or those numbers shift.
    for (std::uint8_t p = 1; p <= 4; ++p) ports.push_back(Port(2, p, 53));
    for (std::uint8_t p = 1; p <= 2; ++p) ports.push_back(Port(3, p, 52));
    ports.push_back(Port(4, 1, 66));
  }
  // Builds a new model over the same vectors, which are not emptied here, and destroys the
  // previous one, so a reference from an earlier call is no longer valid. A new model starts as
  // one-to-one, and selecting the topology in force returns false, so that case skips the call.
  PairingModel& Model(int topology) {
    model_.emplace(PairingData{&ports, &relations, &counts, &lock}, host);
    model_->OfferPorts();
    if (topology != model::kOneToOne) model_->SelectTopology(topology);
    return *model_;
  }
  static int IndexOf(const PortList& list, const std::string& text) { return list.Find(text); }
  // Writes the stored pairs as text, such as "(1, 2, 1)>(1, 2, 2) g1"; the group suffix appears
  // only for a nonzero Group_ID. Pair() builds the same form for the expected side, so the two
  // must change together.
  Lines Pairs() const {
    Lines lines;
    for (const PortRelation_T& r : relations) {
      lines.push_back(PortText(r.S_Chassis, r.S_Slot, r.S_Port) + ">" + PortText(r.D_Chassis, r.D_Slot, r.D_Port) +
                      (r.Group_ID != 0 ? " g" + std::to_string(r.Group_ID) : ""));
    }
    return lines;
  }
  std::string Pair(const char* s, const char* d, int group = 0) const {
    return std::string(s) + ">" + d + (group != 0 ? " g" + std::to_string(group) : "");
  }
  // Looks each port up by its text just before choosing it, because ports taken into a group leave
  // the rotate list and the indexes move. The closing AddPair turns the collected members into a
  // group.
  void MakeGroup(PairingModel& m, const Lines& members) {
    for (const std::string& text : members) {
      m.SelectRotatePort(IndexOf(m.RotatePorts(), text));
      m.AddMember();
    }
    m.AddPair(false);
  }
  // A click on the box toggles it, so calling this again with a checked port unchecks it.
  void CheckMesh(PairingModel& m, const Lines& texts) {
    for (const std::string& text : texts) {
      const auto& items = m.MeshItems();
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].text == text) m.ClickMeshItem(static_cast<int>(i), true);
      }
    }
  }

  std::vector<PortInfo_T> ports;
  std::vector<PortRelation_T> relations;
  ConfigPortCountArray counts{};
  std::recursive_mutex lock;
  FakePairingHost host;
  // Declared last so that it is destroyed first, while the vectors, counts, lock and host it
  // refers to still exist.
  std::optional<PairingModel> model_;
};

// These texts name the SetUp ports in index order: A to D are 0 to 3, F1 and F2 are 4 and 5, M is
// 6.
const char* A = "(1, 2, 1)";
const char* B = "(1, 2, 2)";
const char* C = "(1, 2, 3)";
const char* D = "(1, 2, 4)";
const char* F1 = "(1, 3, 1)";
const char* F2 = "(1, 3, 2)";
const char* M = "(1, 4, 1)";

TEST(TestPagePortTexts, ParseAndSortBySlotThenPort) {
  EXPECT_EQ(ParsePortText("(1, 12, 3)"), (PortAddress3{1, 12, 3}));
  // Given a whole pair line, the parser returns the first address.
  EXPECT_EQ(ParsePortText("(1, 12, 3)-->(1, 5, 2)"), (PortAddress3{1, 12, 3}));
  // Parts without digits read as 0 and do not stop the parts after them from being read.
  EXPECT_EQ(ParsePortText("(x, , 7)"), (PortAddress3{0, 0, 7}));
  // The selection starts at index 1, on slot 10. Sorting is by number, so slot 10 goes after slot
  // 2, where a plain text sort would put it first. The selection follows its text to index 2.
  PortList list{{"(1, 2, 4)", "(1, 10, 1)", "(1, 2, 1)"}, 1};
  list.Sort();
  EXPECT_EQ(list.lines, (Lines{"(1, 2, 1)", "(1, 2, 4)", "(1, 10, 1)"}));
  EXPECT_EQ(list.SelectedText(), "(1, 10, 1)");
}

TEST(TestPagePortTexts, CardType54CountsByPortNumber) {
  std::vector<PortInfo_T> ports;
  for (std::uint8_t p = 1; p <= 5; ++p) ports.push_back(Port(2, p, 54));
  ConfigPortCountArray counts{};
  for (int i = 0; i < 5; ++i) CountPort(ports, i, +1, counts);
  // Index -1 stands for no port and must leave the totals alone. Of the five ports, two land in
  // each total checked below and one in neither.
  CountPort(ports, -1, +1, counts);
  EXPECT_EQ(counts[k1GCopper], 2);
  EXPECT_EQ(counts[k1GFiber], 2);
}

TEST_F(PairingTest, OneToOneSourceChoiceLeavesTheDestinationList) {
  PairingModel& m = Model(model::kOneToOne);
  m.SelectSource(IndexOf(m.Sources(), A));
  // The chosen source is withheld from the destinations. Once B is chosen instead, A comes back
  // and B goes.
  EXPECT_EQ(m.Destinations().Find(A), -1);
  m.SelectSource(IndexOf(m.Sources(), B));
  EXPECT_EQ(m.Destinations().lines, (Lines{A, C, D, F1, F2, M}));
  m.SelectDestination(IndexOf(m.Destinations(), F1));
  m.AddPair(true);
  // Passing true to AddPair gives the "<->" form in the list, yet a single relation from B to F1
  // is stored.
  EXPECT_EQ(m.PairLines().lines, (Lines{"(1, 2, 2)<->(1, 3, 1)"}));
  EXPECT_EQ(Pairs(), (Lines{Pair(B, F1)}));
  // Infoid holds the indexes of the two ports in the ports vector: B is 1 and F1 is 4.
  EXPECT_EQ(relations[0].Infoid, (std::array<std::uint8_t, 2>{1, 4}));
  EXPECT_EQ(counts[k1GCopper], 1);
  EXPECT_EQ(counts[k1GFiber], 1);
  // The next pair is offered at once.
  EXPECT_EQ(m.Sources().SelectedText(), A);
  // B and F1 are taken and A is now the source, so C is the first destination left.
  EXPECT_EQ(m.Destinations().SelectedText(), C);

  m.SelectPairLine(0);
  m.RemovePair();
  EXPECT_TRUE(relations.empty());
  EXPECT_EQ(counts, ConfigPortCountArray{});
  EXPECT_NE(m.Sources().Find(B), -1);
  EXPECT_NE(m.Destinations().Find(F1), -1);
}

TEST_F(PairingTest, OneToManyRepointedMovesAddressesInfoidAndCount) {
  PairingModel& m = Model(model::kOneToMany);
  m.SelectOnePort(IndexOf(m.OnePort(), A));
  for (const char* d : {C, D}) {
    m.SelectAvailable(IndexOf(m.Available(), d));
    m.AddManyPort();
  }
  EXPECT_EQ(Pairs(), (Lines{Pair(A, C), Pair(A, D)}));
  // The one port counts once however many pairs it has: A, C and D make 3.
  EXPECT_EQ(counts[k1GCopper], 3);
  EXPECT_EQ(m.OnePort().Find(C), -1);

  // Choosing another one port rewrites the source of the existing pairs instead of dropping them.
  // A's count moves from copper (3 to 2) to fibre (0 to 1), and A becomes available again.
  m.SelectOnePort(IndexOf(m.OnePort(), F1));
  EXPECT_EQ(Pairs(), (Lines{Pair(F1, C), Pair(F1, D)}));
  for (const PortRelation_T& r : relations) EXPECT_EQ(r.Infoid[model::kInfoidSource], 4);
  EXPECT_EQ(counts[k1GCopper], 2);
  EXPECT_EQ(counts[k1GFiber], 1);
  EXPECT_NE(m.Available().Find(A), -1);
}

TEST_F(PairingTest, ManyToOneRefusesThe33rdSource) {
  ports.clear();
  // Nine slots of four ports give 36. With one as the destination, 35 possible sources remain, so
  // the 33rd attempt fails because of the limit and not for want of ports.
  for (std::uint8_t slot = 2; slot <= 10; ++slot) {
    for (std::uint8_t p = 1; p <= 4; ++p) ports.push_back(Port(slot, p, 53));
  }
  PairingModel& m = Model(model::kManyToOne);
  m.SelectOnePort(0);
  for (int i = 0; i < kManyToOneSourceLimit; ++i) {
    // Index 0 is a new port each time, because an added port leaves the available list.
    m.SelectAvailable(0);
    m.AddManyPort();
  }
  EXPECT_EQ(m.ManyList().Size(), 32);
  EXPECT_TRUE(host.messages.empty());
  m.SelectAvailable(0);
  m.AddManyPort();
  EXPECT_EQ(m.ManyList().Size(), 32);
  EXPECT_EQ(relations.size(), 32u);
  EXPECT_EQ(host.messages, (Lines{"In Many to One Test, The limitation of Source ports are less than 32 ports"}));
}

TEST_F(PairingTest, RemovingAManyPortResetsItsPortSettings) {
  // Index 6 is M and index 2 is C. Both get altered settings before pairing, so that the values
  // after removal show what was reset.
  ports[6].autonegotiation = 0;
  ports[6].Duplex = 0;
  ports[2].flowcontrol = 1;
  ports[2].autonegotiation = 0;
  PairingModel& m = Model(model::kOneToMany);
  m.SelectOnePort(IndexOf(m.OnePort(), A));
  for (const char* d : {C, M}) {
    m.SelectAvailable(IndexOf(m.Available(), d));
    m.AddManyPort();
  }
  EXPECT_EQ(counts[k100MFiber], 1);
  m.RemoveAllManyPorts();
  EXPECT_TRUE(m.ClearAccepted());
  EXPECT_TRUE(relations.empty());
  EXPECT_EQ(ports[2].autonegotiation, 1);
  EXPECT_EQ(ports[2].flowcontrol, 0);
  EXPECT_EQ(ports[6].autonegotiation, 0);  // forced-only module
  EXPECT_EQ(ports[6].Duplex, 1);
  EXPECT_EQ(counts[k100MFiber], 0);
  EXPECT_EQ(counts[k1GCopper], 1);  // the source stays chosen
}

TEST_F(PairingTest, RotateGroupsAreRingsRenumberedWhenOneGoes) {
  PairingModel& m = Model(model::kRotate);
  MakeGroup(m, {F1, F2});
  // The last member points back to the first to close the ring. Two ports thus give a pair in each
  // direction, and three give A>B, B>C, C>A.
  EXPECT_EQ(Pairs(), (Lines{Pair(F1, F2, 1), Pair(F2, F1, 1)}));
  MakeGroup(m, {A, B, C});
  EXPECT_EQ(Pairs(), (Lines{Pair(F1, F2, 1), Pair(F2, F1, 1), Pair(A, B, 2), Pair(B, C, 2), Pair(C, A, 2)}));
  // Each port is counted once, although it is the source of one pair and the destination of
  // another.
  EXPECT_EQ(counts[k1GCopper], 3);
  EXPECT_EQ(counts[k1GFiber], 2);
  EXPECT_EQ(m.Groups().lines, (Lines{"Group 1", "Group 2"}));

  MakeGroup(m, {D});  // one member is no group
  EXPECT_EQ(host.messages, (Lines{"At least two Ports nedded to make a rotate combination"}));
  // The refused group leaves D as a collected member, so it is taken out by hand.
  m.SelectMember(0);
  m.RemoveMember();
  ports.push_back(Port(5, 1, 53));
  ports.push_back(Port(5, 2, 53));
  // Offering the ports again starts the pairing over: the next group made is Group 1, and the two
  // earlier groups are gone from the final pairs.
  m.OfferPorts();
  for (const Lines& group : {Lines{A, B}, Lines{C, D}, Lines{F1, F2}, Lines{"(1, 5, 1)", "(1, 5, 2)"}}) MakeGroup(m, group);
  m.SelectGroup(1);
  EXPECT_EQ(m.Members().lines, (Lines{C, D}));
  // In rotate, RemovePair drops the selected group. Index 1 is Group 2, so the old groups 3 and 4
  // become 2 and 3 both in the stored pairs and in the list, and C and D can be chosen again.
  m.RemovePair();
  EXPECT_EQ(Pairs(), (Lines{Pair(A, B, 1), Pair(B, A, 1), Pair(F1, F2, 2), Pair(F2, F1, 2), Pair("(1, 5, 1)", "(1, 5, 2)", 3),
                            Pair("(1, 5, 2)", "(1, 5, 1)", 3)}));
  EXPECT_EQ(m.Groups().lines, (Lines{"Group 1", "Group 2", "Group 3"}));
  EXPECT_EQ(m.RotatePorts().lines, (Lines{C, D, M}));
}

TEST_F(PairingTest, RotateRemoveWithoutAGroupKeepsTheResultsUnsaved) {
  PairingModel& m = Model(model::kRotate);
  host.unsaved = true;
  m.RemovePair();
  EXPECT_EQ(host.messages, (Lines{"No Group has been selected to cancel"}));
  // The fake would clear this flag on an accepted discard, so finding it still set shows that the
  // refused removal costs no results.
  EXPECT_TRUE(host.unsaved);
}

TEST_F(PairingTest, FullyMeshedPairsEveryOrderedPairOfCheckedPorts) {
  PairingModel& m = Model(model::kFullyMeshed);
  CheckMesh(m, {A, B, C});
  // Pairs run by source, then destination, and n checked ports give n * (n - 1) of them: 3 give 6,
  // and the four further down give 12.
  EXPECT_EQ(Pairs(), (Lines{Pair(A, B), Pair(A, C), Pair(B, A), Pair(B, C), Pair(C, A), Pair(C, B)}));
  EXPECT_EQ(counts[k1GCopper], 3);
  CheckMesh(m, {B});
  EXPECT_EQ(Pairs(), (Lines{Pair(A, C), Pair(C, A)}));
  m.ClickMeshItem(0, false);  // the label: no change, rebuilt all the same
  EXPECT_EQ(relations.size(), 2u);
  CheckMesh(m, {C});
  // Only A is still checked. A single port has no partner, so it makes no pair and is not counted
  // either.
  EXPECT_TRUE(relations.empty());
  EXPECT_EQ(counts, ConfigPortCountArray{});

  ports.resize(4);
  m.OfferPorts();
  m.SelectAllMeshPorts();
  EXPECT_EQ(m.MeshPortCount(), 4);
  EXPECT_EQ(relations.size(), 12u);
  EXPECT_FALSE(m.Buttons().meshAll);
  EXPECT_TRUE(m.Buttons().meshNone);
  m.SelectNoMeshPorts();
  EXPECT_TRUE(relations.empty());
  EXPECT_FALSE(m.Buttons().meshNone);
}

TEST_F(PairingTest, TopologyChangeAskedAndDeclinedKeepsThePairing) {
  PairingModel& m = Model(model::kOneToOne);
  m.SelectSource(0);
  m.SelectDestination(0);
  m.AddPair(false);
  // Choosing the topology in force returns false and leaves the pair in place, with no need to
  // ask.
  EXPECT_FALSE(m.SelectTopology(model::kOneToOne));  // the one in force
  EXPECT_EQ(relations.size(), 1u);
  host.unsaved = true;
  host.answerYes = false;
  EXPECT_FALSE(m.SelectTopology(model::kFullyMeshed));
  EXPECT_EQ(m.Topology(), model::kOneToOne);
  EXPECT_EQ(relations.size(), 1u);
  // The flag is still set from the declined change, so this asks again and is refused.
  // ClearAccepted reports that outcome.
  m.RemoveAllPairs();
  EXPECT_FALSE(m.ClearAccepted());
  EXPECT_EQ(m.PairLines().Size(), 1);
  host.answerYes = true;
  EXPECT_TRUE(m.SelectTopology(model::kFullyMeshed));
  EXPECT_TRUE(relations.empty());
  EXPECT_EQ(counts, ConfigPortCountArray{});
  EXPECT_EQ(m.MeshItems().size(), ports.size());
  EXPECT_EQ(m.MeshPortCount(), 0);
}

TEST_F(PairingTest, ReportSavedSkipsTheQuestionExceptForAdding) {
  PairingModel& m = Model(model::kOneToOne);
  host.unsaved = true;
  host.reportSaved = true;
  m.RemoveAllPairs();
  EXPECT_EQ(host.questions, 0);
  // Removing all pairs went through without a question and cleared the flag, so it is set again.
  // AddPair does not honour the saved report and has to ask.
  host.unsaved = true;
  m.SelectSource(0);
  m.SelectDestination(0);
  m.AddPair(false);
  EXPECT_EQ(host.questions, 1);
}

TEST_F(PairingTest, ResetOfOneToManyUncountsTheOnePort) {
  PairingModel& m = Model(model::kOneToMany);
  m.SelectOnePort(IndexOf(m.OnePort(), A));
  m.SelectAvailable(IndexOf(m.Available(), B));
  m.AddManyPort();
  // Unlike RemoveAllManyPorts, which keeps the one port chosen and counted, a reset also drops
  // that choice. The counts reach zero and both lists offer all ports again.
  EXPECT_TRUE(m.ClearForReset());
  EXPECT_EQ(counts, ConfigPortCountArray{});
  EXPECT_FALSE(m.OnePort().HasSelection());
  EXPECT_EQ(m.OnePort().Size(), static_cast<int>(ports.size()));
  EXPECT_EQ(m.Available().Size(), static_cast<int>(ports.size()));
}

TEST_F(PairingTest, LoadedPairsFillTheListsAndOfferOnlyTheOtherPorts) {
  const auto loadedPair = [](std::uint8_t ss, std::uint8_t sp, std::uint8_t ds, std::uint8_t dp, std::uint8_t group = 0) {
    PortRelation_T r;
    r.S_Chassis = r.D_Chassis = 1;
    r.S_Slot = ss, r.S_Port = sp, r.D_Slot = ds, r.D_Port = dp, r.Group_ID = group;
    return r;
  };
  LoadedConfig loaded;
  {
    PairingModel& m = Model(model::kOneToMany);
    m.SelectOnePort(0);  // a pairing in force is replaced
    loaded.relationsLoad = {loadedPair(2, 1, 3, 2), loadedPair(2, 1, 2, 3), loadedPair(2, 1, 9, 9)};
    m.ApplyLoadedPairs(loaded, false);
    // Stored pairs keep the loaded order, F2 before C, while the list shown below is sorted.
    EXPECT_EQ(Pairs(), (Lines{Pair(A, F2), Pair(A, C)}));  // (1, 9, 9) has no port: not paired
    EXPECT_EQ(m.ManyList().lines, (Lines{C, F2}));
    EXPECT_EQ(m.OnePort().SelectedText(), A);
    EXPECT_EQ(m.Available().lines, (Lines{B, D, F1, M}));
    EXPECT_EQ(counts[k1GCopper], 2);
    EXPECT_EQ(counts[k1GFiber], 1);
  }
  {
    // The vectors still hold the previous block's pairs when this model is built, so the exact
    // results below also show that nothing carries over.
    PairingModel& m = Model(model::kRotate);
    loaded.relationsLoad = {loadedPair(2, 1, 2, 2, 1), loadedPair(2, 2, 2, 1, 1), loadedPair(3, 1, 3, 2, 2),
                            loadedPair(3, 2, 3, 1, 2)};
    m.ApplyLoadedPairs(loaded, false);
    EXPECT_EQ(m.Groups().lines, (Lines{"Group 1", "Group 2"}));
    EXPECT_EQ(m.RotatePorts().lines, (Lines{C, D, M}));
    // The third pair is F1 to F2, hence indexes 4 and 5.
    EXPECT_EQ(relations[2].Infoid, (std::array<std::uint8_t, 2>{4, 5}));
    EXPECT_EQ(counts[k1GCopper] + counts[k1GFiber], 4);
  }
  {
    PairingModel& m = Model(model::kFullyMeshed);
    // Three ports meshed both ways make the six pairs that follow.
    loaded.portNumber = 3;
    loaded.relationsLoad = {loadedPair(2, 1, 2, 2), loadedPair(2, 1, 3, 1), loadedPair(2, 2, 2, 1),
                            loadedPair(2, 2, 3, 1), loadedPair(3, 1, 2, 1), loadedPair(3, 1, 2, 2)};
    m.ApplyLoadedPairs(loaded, false);
    EXPECT_EQ(m.MeshPortCount(), 3);
    EXPECT_EQ(relations.size(), 6u);
    EXPECT_EQ(m.MeshItems().size(), ports.size());
    EXPECT_EQ(counts[k1GCopper], 2);
    EXPECT_EQ(counts[k1GFiber], 1);
  }
}

// Random operations on every topology: the pairs always point at their ports' records and the
// counts always equal a recount of the pairing.
TEST_F(PairingTest, RandomOperationsKeepInfoidsAndCountsInStep) {
  // These take indexes 7 to 9. Card type 54 is counted by port number, so its two ports exercise a
  // rule that the SetUp ports do not.
  ports.push_back(Port(5, 1, 54));
  ports.push_back(Port(5, 3, 54));
  ports.push_back(Port(6, 1, 89));
  // The fixed seed repeats the same run, so a failure can be reproduced from the round and step in
  // its message.
  std::mt19937 random(2544);
  // An empty list gives -1, so the operations are also tried with no valid choice.
  const auto pick = [&](int n) { return n <= 0 ? -1 : static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::array<std::size_t, model::kTopologyCount> mostPairs{};
  // Pairs and counts are not emptied between rounds, so a new model may start on what the last one
  // left.
  for (int round = 0; round < 60; ++round) {
    PairingModel& m = Model(pick(model::kTopologyCount));
    host.answerYes = true;
    for (int step = 0; step < 40; ++step) {
      host.unsaved = random() % 5 == 0;
      host.answerYes = random() % 4 != 0;
      // Mostly the operations of the topology in force, now and then any other.
      static const std::array<std::vector<int>, model::kTopologyCount> kOwnOperations = {
          std::vector<int>{0, 1, 2, 3, 4, 5}, std::vector<int>{6, 7, 7, 8, 9}, std::vector<int>{6, 7, 7, 8, 9},
          std::vector<int>{10, 10, 10, 11, 12, 13, 2, 2, 3, 4}, std::vector<int>{14, 14, 15, 16}};
      // Looked up at each step because an operation may change the topology. The table is indexed
      // by the topology value, and an operation listed twice is drawn twice as often.
      const auto& own = kOwnOperations[static_cast<std::size_t>(m.Topology())];
      // Three draws in four come from the topology's own list. The rest pick from 0 to 21, where
      // 19 to 21 reach the default case and add a pair.
      const int op = random() % 4 != 0 ? own[static_cast<std::size_t>(pick(static_cast<int>(own.size())))] : pick(22);
      SCOPED_TRACE("topology " + std::to_string(m.Topology()) + " operation " + std::to_string(op));
      switch (op) {
        case 0: m.SelectSource(pick(m.Sources().Size())); break;
        case 1: m.SelectDestination(pick(m.Destinations().Size())); break;
        case 2: m.AddPair(random() % 2 == 0); break;
        case 3: m.SelectPairLine(pick(m.PairLines().Size())); m.RemovePair(); break;
        case 4: m.RemoveAllPairs(); break;
        case 5: m.ClearPortChoice(); break;
        case 6: m.SelectOnePort(pick(m.OnePort().Size())); break;
        case 7: m.SelectAvailable(pick(m.Available().Size())); m.AddManyPort(); break;
        case 8: m.SelectMany(pick(m.ManyList().Size())); m.RemoveManyPort(); break;
        case 9: m.RemoveAllManyPorts(); break;
        case 10: m.SelectRotatePort(pick(m.RotatePorts().Size())); m.AddMember(); break;
        case 11: m.SelectMember(pick(m.Members().Size())); m.RemoveMember(); break;
        case 12: m.RemoveAllMembers(); break;
        case 13: m.SelectGroup(pick(m.Groups().Size())); break;
        case 14: m.ClickMeshItem(pick(static_cast<int>(m.MeshItems().size())), random() % 3 != 0); break;
        case 15: m.SelectAllMeshPorts(); break;
        case 16: m.SelectNoMeshPorts(); break;
        case 17: m.ClearForReset(); break;
        case 18: m.SelectTopology(pick(model::kTopologyCount)); break;
        default: m.AddPair(false); break;
      }
      for (const PortRelation_T& r : relations) {
        // The index is searched afresh from the address in the pair, so an Infoid left stale by
        // any operation fails at the step that caused it.
        ASSERT_EQ(r.Infoid[0], FindPortInfo(ports, r.S_Chassis, r.S_Slot, r.S_Port)) << round << "/" << step;
        ASSERT_EQ(r.Infoid[1], FindPortInfo(ports, r.D_Chassis, r.D_Slot, r.D_Port)) << round << "/" << step;
      }
      // The recount, from the pairs alone (and the one port where there is one).
      ConfigPortCountArray expected{};
      const auto count = [&](std::uint16_t c, std::uint8_t s, std::uint8_t p) {
        CountPort(ports, FindPortInfo(ports, c, s, p), +1, expected);
      };
      std::set<std::string> sources;
      switch (m.Topology()) {
        case model::kOneToOne:
          for (const PortRelation_T& r : relations) count(r.S_Chassis, r.S_Slot, r.S_Port), count(r.D_Chassis, r.D_Slot, r.D_Port);
          break;
        case model::kOneToMany:
        case model::kManyToOne: {
          // Counted once and outside the loop, because the chosen port counts even before it has a
          // pair. The loop then adds just the many end: destinations for one-to-many, sources for
          // many-to-one.
          if (m.OnePort().HasSelection()) {
            const PortAddress3 a = ParsePortText(m.OnePort().SelectedText());
            count(a.chassis, a.slot, a.port);
          }
          for (const PortRelation_T& r : relations) {
            if (m.Topology() == model::kOneToMany) count(r.D_Chassis, r.D_Slot, r.D_Port);
            else count(r.S_Chassis, r.S_Slot, r.S_Port);
          }
          break;
        }
        default:
          for (const PortRelation_T& r : relations) {
            // In rotate and full mesh every paired port is a source at least once. In a mesh of
            // three it is a source twice, so the set lets it count only the first time.
            if (sources.insert(PortText(r.S_Chassis, r.S_Slot, r.S_Port)).second) count(r.S_Chassis, r.S_Slot, r.S_Port);
          }
          break;
      }
      ASSERT_EQ(counts, expected) << round << "/" << step;
      // The totals kept up step by step must match both this test's recount and the model's own.
      ASSERT_EQ(counts, m.Recount()) << round << "/" << step;
      auto& most = mostPairs[static_cast<std::size_t>(m.Topology())];
      most = std::max(most, relations.size());
    }
  }
  // Guards against an empty success: the checks above prove little for a topology that never held
  // pairs.
  for (const std::size_t most : mostPairs) EXPECT_GE(most, 2u);  // every topology got pairs
}

}  // namespace
}  // namespace qo::testconfig
