// Media codes of wanted settings, the media grid's cells by card type, drop-list choices and
// the media-reached tracking.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "qo/ports/media_list.h"
#include "qo/ports/media_rules.h"

namespace qo::ports {
namespace {

using model::CTempMediatype;
using model::PortInfo_T;
using Strings = std::vector<std::string>;

// Rate 1 is 100M, 2 is 1G, 3 is 10G, 4 is 2.5G and 255 is link down; duplex 1 is full and 0 is
// half.
CTempMediatype Entry(std::int16_t rate, std::int16_t duplex, std::uint8_t autoNeg, std::uint8_t master = 0) {
  CTempMediatype e;
  e.speed = rate;
  e.duplex = duplex;
  e.autoNegotiation = autoNeg;
  e.master = master;
  return e;
}

PortInfo_T Port(std::uint16_t cardType, std::uint8_t fiber = 0, std::uint8_t portId = 1) {
  PortInfo_T p;
  p.Chassis_ID = 1;
  p.Board_ID = 2;
  p.Port_ID = portId;
  p.Cardtype = cardType;
  p.IsFiber = fiber;
  return p;
}

TEST(MediaCode, EveryRowOfTheTable) {
  struct Row {
    std::uint8_t autoNeg;
    std::int16_t rate, duplex;
    int code, capability;
  };
  // A forced setting has a single capability bit, while auto-negotiation adds up the bits of the
  // settings below it as well. Code 11 (1G full) gives 1+2+4+8+16+32 = 63. The 10G bit, 64, is
  // left out of codes 15 and 17: 63+128 = 191 and 191+256 = 447.
  const Row rows[] = {
      {0, 0, 0, 0, 1},      {0, 0, 1, 1, 2},      {0, 1, 0, 2, 4},      {0, 1, 1, 3, 8},
      {1, 0, 0, 4, 1},      {1, 0, 1, 5, 3},      {1, 1, 0, 6, 7},      {1, 1, 1, 7, 15},
      {0, 2, 0, 8, 16},     {0, 2, 1, 9, 32},     {1, 2, 0, 10, 31},    {1, 2, 1, 11, 63},
      {0, 3, 1, 12, 64},    {1, 3, 1, 13, 127},   {0, 4, 1, 14, 128},   {1, 4, 1, 15, 191},
      {0, 5, 1, 16, 256},   {1, 5, 1, 17, 447},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    const auto words = MediaCodeFor(Entry(r.rate, r.duplex, r.autoNeg), 52);
    ASSERT_TRUE(words.has_value());
    EXPECT_EQ(words->media, r.code);
    EXPECT_EQ(words->capability, r.capability);
    EXPECT_TRUE(IsValidMediaCode(static_cast<std::uint8_t>(r.code)));
  }
}

TEST(MediaCode, CardTypeMaskMasterWordLinkDownAndSettingsWithoutCode) {
  // Cards 147 and 148 drop the bit for 1G half, so 63 - 16 = 47; card 53 keeps it.
  EXPECT_EQ(MediaCodeFor(Entry(2, 1, 1), 147)->capability, 47);
  EXPECT_EQ(MediaCodeFor(Entry(2, 1, 1), 148)->capability, 47);
  EXPECT_EQ(MediaCodeFor(Entry(2, 1, 1), 53)->capability, 63);

  struct MasterCase {
    std::int16_t rate, duplex;
    std::uint8_t master;
    int word;
  };
  // At rate 2 the word is 1 for master and 2 for slave, whatever the duplex. At rates 4 and 5 it
  // stays 0, even with master set.
  const MasterCase masters[] = {{2, 0, 1, 1}, {2, 1, 1, 1}, {2, 1, 0, 2}, {2, 0, 0, 2}, {4, 1, 1, 0}, {5, 1, 0, 0}};
  for (const MasterCase& m : masters) {
    EXPECT_EQ(MediaCodeFor(Entry(m.rate, m.duplex, 0, m.master), 147)->masterSlave, m.word)
        << "rate " << m.rate << " master " << int(m.master);
  }

  // For link down the other fields are ignored: duplex 7 and auto-negotiation 9 would be refused
  // at any real rate, and the master flag leaves no trace.
  const auto down = MediaCodeFor(Entry(255, 7, 9, 1), 52);
  ASSERT_TRUE(down.has_value());
  EXPECT_EQ(down->media, 255);
  EXPECT_EQ(down->capability, 0);
  EXPECT_EQ(down->masterSlave, 0);

  // Half duplex at rates 3 to 5, a duplex or auto-negotiation value of 2, and rates just outside 0
  // to 5 have no code.
  for (const CTempMediatype& none : {Entry(3, 0, 0), Entry(4, 0, 1), Entry(5, 0, 0), Entry(1, 2, 1), Entry(1, 1, 2),
                                     Entry(6, 1, 1), Entry(-1, 1, 1)}) {
    EXPECT_FALSE(MediaCodeFor(none, 52).has_value()) << none.speed << "/" << none.duplex << "/"
                                                     << int(none.autoNegotiation);
  }
  // 17 is the highest code in the table, so 18 is the first one past it.
  EXPECT_FALSE(IsValidMediaCode(18));
  EXPECT_FALSE(IsValidMediaCode(kNoDesiredMedia));
}

TEST(MediaReached, SetByTheFirstReportOfTheDesiredCodeOnly) {
  std::vector<PortInfo_T> ports = {Port(52), Port(53)};
  // Only the second port is selected, so its entry index (1) and its place in the shown lists (0)
  // differ and cannot be mixed up unnoticed.
  ports[1].SelectedForTest = 1;
  ports[1].Rate = 2;
  ports[1].Duplex = 1;
  ports[1].autonegotiation = 1;
  PortMediaList list;
  list.Reload(ports);
  ASSERT_EQ(list.ShownRowList.Count(), 1);
  // Shown rows are numbered one above the entry index, so entry 1 stands in row 2.
  EXPECT_EQ(*list.ShownRowList.GetNode(0), 2);
  ASSERT_EQ(list.ShownEntryList.Count(), 1);
  EXPECT_EQ(*list.ShownEntryList.GetNode(0), 1);

  // 11 is the code of this port's own settings (1G, full, auto), so only the missing desire keeps
  // it from counting.
  list.CheckDesiredMediaReached(1, 11, ports);  // no desire recorded yet
  EXPECT_EQ(ports[1].MediaReached, 0);
  ASSERT_TRUE(list.UpdateDesireMediatype(1, ports));
  // Code 10 is not the desired one, 11 is, and the later 10 shows that a reached mark is not taken
  // back.
  const std::uint8_t reports[] = {10, 11, 10};
  const std::uint8_t reached[] = {0, 1, 1};
  for (std::size_t i = 0; i < 3; ++i) {
    list.CheckDesiredMediaReached(1, reports[i], ports);
    EXPECT_EQ(ports[1].MediaReached, reached[i]) << "report " << i;
  }
  EXPECT_EQ(ports[0].MediaReached, 0);
}

TEST(MediaReached, BadIndexesAndSettingsWithoutCodeKeepTheDesire) {
  std::vector<PortInfo_T> ports = {Port(147)};
  ports[0].Rate = 1;
  ports[0].Duplex = 1;
  PortMediaList list;
  list.Reload(ports);
  EXPECT_FALSE(list.UpdateDesireMediatype(-1, ports));
  EXPECT_FALSE(list.UpdateDesireMediatype(1, ports));
  ASSERT_TRUE(list.UpdateDesireMediatype(0, ports));
  // Rate 1 with full duplex and no auto-negotiation is code 3 in the table above.
  EXPECT_EQ(list.Entry(0)->desiredLinkMode, 3);
  list.Entry(0)->speed = 3;
  list.Entry(0)->duplex = 0;  // 10G half has no code
  EXPECT_FALSE(list.UpdateDesireMediatype(0, ports));
  // A failed update leaves the earlier desire in place instead of clearing it.
  EXPECT_EQ(list.Entry(0)->desiredLinkMode, 3);
  // The report carries the desired code 3, so only the bad index can stop it from marking the
  // port.
  list.CheckDesiredMediaReached(5, 3, ports);
  list.CheckDesiredMediaReached(-1, 3, ports);
  EXPECT_EQ(ports[0].MediaReached, 0);
}

// Fresh entries are unmarked and desire no code; a copy of the lists (the grid's snapshot)
// keeps every field of every entry, though queuing an entry would mark it and drop its desire.
TEST(MediaEntries, FreshEntriesAndTheirCopies) {
  std::vector<PortInfo_T> ports = {Port(52), Port(53), Port(147)};
  for (PortInfo_T& p : ports) {
    p.Rate = 2;  // media other than the entry defaults
    p.Duplex = 1;
    p.autonegotiation = 1;
  }
  ports[0].SelectedForTest = 1;
  ports[2].SelectedForTest = 1;
  PortMediaList list;
  list.Reload(ports);
  // Entry 2 gets a desire and entry 1 a change mark, so each entry differs from its neighbours and
  // a field lost or swapped in copying shows up.
  ASSERT_TRUE(list.UpdateDesireMediatype(2, ports));
  list.Entry(1)->changed = 1;
  // The lists are copied as a whole, and every check below reads the copy.
  const PortMediaList copy = list;
  ASSERT_EQ(copy.TempMediaList.Count(), 3);
  for (int j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(copy.Entry(j)->portIndex, j);
    EXPECT_EQ(copy.Entry(j)->changed, j == 1 ? 1 : 0);
    EXPECT_EQ(copy.Entry(j)->desiredLinkMode, j == 2 ? list.Entry(2)->desiredLinkMode : kNoDesiredMedia);
    EXPECT_EQ(copy.Entry(j)->speed, 2);
  }
  // Without this, the comparison for entry 2 would also pass if both sides held no desire.
  EXPECT_NE(copy.Entry(2)->desiredLinkMode, kNoDesiredMedia);
  ASSERT_EQ(copy.ShownRowList.Count(), 2);
  // Ports 0 and 2 are shown, so the second shown row is 2 + 1 = 3, and the second shown entry
  // below is 2.
  EXPECT_EQ(*copy.ShownRowList.GetNode(1), 3);
  ASSERT_EQ(copy.ShownEntryList.Count(), 2);
  EXPECT_EQ(*copy.ShownEntryList.GetNode(1), 2);
  EXPECT_EQ(copy.EntryOfPort(2), 2);
  // Only ports 0 to 2 exist; an unknown port gives -1.
  EXPECT_EQ(copy.EntryOfPort(3), -1);
}

TEST(MediaCells, SpeedAndAutoNegotiationByCardType) {
  struct Case {
    const char* name;
    PortInfo_T port;
    CTempMediatype entry;
    Strings speeds;
    Strings autoNegChoices;
    std::string autoNegText;
    bool autoNegReadOnly;
  };
  const Strings autoForce = {"Auto", "Force"};
  const Strings masterSlave = {"Auto", "Force Master", "Force Slave"};
  const Strings copperGig = {"1G", "100M", "10M", "LinkDown"};
  // The speed list depends on the card type and, for card 54, on the port being fibre. The
  // auto-negotiation list also depends on the current speed: copper card 53 offers master and
  // slave at 1G but plain Auto and Force at 100M, and card 147 offers them at 2.5G while card 148
  // at 10G does not.
  const Case cases[] = {
      {"52", Port(52), Entry(2, 1, 1), {"1G", "LinkDown"}, autoForce, "Auto", false},
      {"53 copper 1G", Port(53), Entry(2, 1, 0, 1), copperGig, masterSlave, "Force Master", false},
      {"53 at 100M", Port(53), Entry(1, 1, 0), copperGig, autoForce, "Force", false},
      {"54 port 3 fibre", Port(54, 1, 3), Entry(2, 1, 1), {"1G", "LinkDown"}, autoForce, "Auto", false},
      {"54 port 1 copper 1G", Port(54, 0, 1), Entry(2, 1, 0, 0), copperGig, masterSlave, "Force Slave", false},
      {"55 fibre", Port(55, 1), Entry(2, 1, 1), {"1G", "LinkDown"}, autoForce, "Auto", false},
      {"66", Port(66), Entry(1, 1, 0), {"100M", "LinkDown"}, {}, "Force", true},
      {"68", Port(68), Entry(1, 1, 1), {"100M", "10M", "LinkDown"}, autoForce, "Auto", false},
      {"88", Port(88), Entry(3, 1, 1), {"10G", "LinkDown"}, autoForce, "Auto", false},
      {"147 at 2.5G", Port(147), Entry(4, 1, 1), {"10G", "5G", "2.5G", "1G", "100M", "LinkDown"}, masterSlave,
       "Auto", false},
      {"148 at 10G", Port(148), Entry(3, 1, 0), {"10G", "5G", "2.5G", "1G", "100M", "LinkDown"}, autoForce, "Force",
       false},
      {"unknown card", Port(999), Entry(2, 1, 1), {"LinkDown"}, {}, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PaintMediaCell(kColSpeed, c.entry, c.port).choices, c.speeds);
    const MediaCell autoNeg = PaintMediaCell(kColAutoNegotiate, c.entry, c.port);
    EXPECT_EQ(autoNeg.choices, c.autoNegChoices);
    EXPECT_EQ(autoNeg.text, c.autoNegText);
    EXPECT_EQ(autoNeg.readOnly, c.autoNegReadOnly);
    // Read-only and greyed are separate states: cards 66 and 999 have cells that cannot be edited,
    // yet they are not greyed.
    EXPECT_FALSE(autoNeg.greyed);
  }
}

TEST(MediaCells, DuplexMdixSfpAndGapCells) {
  // MDI-X has no meaning on a fibre port, so the cell is greyed and empty, while the same card's
  // copper port shows the setting.
  const MediaCell fibreMdix = PaintMediaCell(kColMdix, Entry(2, 1, 1), Port(54, 1, 3));
  EXPECT_TRUE(fibreMdix.greyed);
  EXPECT_TRUE(fibreMdix.text.empty());
  CTempMediatype forcedX = Entry(2, 1, 1);
  forcedX.mdix = 2;
  EXPECT_EQ(PaintMediaCell(kColMdix, forcedX, Port(54, 0, 1)).text, "Force MDI-X");

  // Duplex is a real choice only at 100M on a card that allows half. Card 147 at 100M is
  // read-only, card 68 on fibre offers nothing, and 1G is fixed at full.
  EXPECT_EQ(PaintMediaCell(kColDuplex, Entry(1, 0, 1), Port(53)).choices, (Strings{"Full", "Half"}));
  EXPECT_EQ(PaintMediaCell(kColDuplex, Entry(1, 0, 1), Port(53)).text, "Half");
  EXPECT_TRUE(PaintMediaCell(kColDuplex, Entry(1, 1, 1), Port(147)).readOnly);
  EXPECT_TRUE(PaintMediaCell(kColDuplex, Entry(1, 1, 1), Port(68, 1)).choices.empty());
  const MediaCell gigDuplex = PaintMediaCell(kColDuplex, Entry(2, 1, 1), Port(53));
  EXPECT_EQ(gigDuplex.text, "Full");
  EXPECT_TRUE(gigDuplex.readOnly);

  // With the link down these three cells are blank and locked, although the entry still holds full
  // duplex and auto-negotiation.
  for (const int column : {kColDuplex, kColFlowControl, kColAutoNegotiate}) {
    const MediaCell c = PaintMediaCell(column, Entry(255, 1, 1), Port(53));
    EXPECT_TRUE(c.greyed && c.readOnly && c.text.empty()) << column;
  }
  EXPECT_EQ(PaintMediaCell(kColFlowControl, Entry(2, 1, 1), Port(53)).text, "Off");

  EXPECT_TRUE(PaintMediaCell(kColSfpMode, Entry(2, 1, 1), Port(53)).greyed);
  CTempMediatype shadow = Entry(3, 1, 1);
  shadow.sfpMode = 1;
  EXPECT_EQ(PaintMediaCell(kColSfpMode, shadow, Port(147)).text, "Shadow");

  PortInfo_T fine = Port(84);
  // The control value is an index into the nine gap choices, so 8 picks the last one and 9, below,
  // is past the end and gives an empty text.
  fine.ElongatedCtrl = 8;
  const MediaCell fineGap = PaintMediaCell(kColElongatedGap, Entry(3, 1, 1), fine);
  EXPECT_EQ(fineGap.text, "-50 ppm");
  EXPECT_EQ(fineGap.choices.size(), 9u);
  fine.ElongatedCtrl = 9;
  EXPECT_EQ(PaintMediaCell(kColElongatedGap, Entry(3, 1, 1), fine).text, "");
  PortInfo_T plain = Port(53);
  // Card 53 treats the gap as a switch: a value of 3 simply reads as enabled.
  plain.ElongatedCtrl = 3;
  EXPECT_EQ(PaintMediaCell(kColElongatedGap, Entry(2, 1, 1), plain).text, "Enable");
  // A rate without a name still gets a text.
  EXPECT_EQ(PaintMediaCell(kColSpeed, Entry(9, 1, 1), plain).text, "n/a");
}

TEST(MediaChoices, WhatAChoiceChangesInTheEntryAndThePortRecord) {
  PortInfo_T port = Port(53);
  // Starts at 100M half with auto-negotiation, so a later change of duplex can only come from the
  // speed choice.
  CTempMediatype e = Entry(1, 0, 1);

  EXPECT_TRUE(ApplyMediaChoice(kColSpeed, "100M", e, port).accepted);
  EXPECT_EQ(e.duplex, 0) << "100M keeps the duplex";
  const MediaChoiceResult gig = ApplyMediaChoice(kColSpeed, "1G", e, port);
  EXPECT_TRUE(gig.accepted && gig.repaintRow);
  EXPECT_EQ(e.speed, 2);
  EXPECT_EQ(e.duplex, 1) << "1G sets full duplex";

  // One choice sets two fields: auto-negotiation goes off and master goes on. Master is written to
  // the port record as well as to the entry.
  EXPECT_TRUE(ApplyMediaChoice(kColAutoNegotiate, "Force Master", e, port).accepted);
  EXPECT_EQ(e.autoNegotiation, 0);
  EXPECT_EQ(e.master, 1);
  EXPECT_EQ(port.master, 1);
  EXPECT_EQ(port.Rate, 0) << "the record's own media follow the link reports only";

  const MediaChoiceResult mdix = ApplyMediaChoice(kColMdix, "Force MDI-X", e, port);
  // MDI-X goes into the port record and asks for the configuration to be sent, with the MDI-X
  // value included.
  EXPECT_TRUE(mdix.accepted && mdix.sendPortConfig && mdix.mdixInConfig);
  EXPECT_EQ(port.MDI_X, 2);

  EXPECT_TRUE(ApplyMediaChoice(kColElongatedGap, "-120 ppm", e, port).accepted);
  EXPECT_EQ(port.ElongatedCtrl, 7);
  // An unknown gap text is accepted but leaves the value at 7. That is why the gap column is
  // missing from the refusal loop below.
  EXPECT_TRUE(ApplyMediaChoice(kColElongatedGap, "nonsense", e, port).accepted);
  EXPECT_EQ(port.ElongatedCtrl, 7);

  // Taken before the refused choices, so the comparison afterwards catches a half-applied change
  // in any field it covers.
  const CTempMediatype before = e;
  for (const int column : {kColSpeed, kColDuplex, kColAutoNegotiate, kColMdix, kColSfpMode, kColAlias}) {
    EXPECT_FALSE(ApplyMediaChoice(column, "12G", e, port).accepted) << column;
  }
  EXPECT_TRUE(e == before);
  EXPECT_EQ(port.MDI_X, 2);
}

}  // namespace
}  // namespace qo::ports
