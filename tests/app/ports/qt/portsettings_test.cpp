// The port configuration page as the user meets it, offscreen: entries refused with their
// messages, row-0 choices, demo media changes and demo DHCP, the test protocol's radios and
// the media-check waits.
#include <QClipboard>
#include <QGuiApplication>

#include <thread>

#include "grid/pictures.h"
#include "page_fixture.h"
#include "qo/ports/media_rules.h"
#include "qo/ports/protocol_entry.h"

namespace qo::ports::test {
namespace {

// Card types for the third field of the ports given to Build. In these tests only a kTenGig port
// takes the 10G choice in the speed column.
constexpr std::uint16_t kGig = 53;
constexpr std::uint16_t kTenGig = 88;

// Three shown ports (1,2,1) to (1,2,3) with IPv4 in force. A port's grid row is its index in
// Port_Info plus one, because row 0 holds the choices for several ports.
class ProtocolEntries : public PageFixture {
 protected:
  void SetUp() override {
    Build({{2, 1, kGig, true}, {2, 2, kGig, true}, {2, 3, kGig, true}}, model::kLayer3IPv4);
    // Port 1 (row 2) with VLAN on, so that its VID edits.
    ASSERT_EQ(shell::SelectDropListChoice(grid().Model(), grid(), kPColVlan, 2, QStringLiteral("Enable")), true);
    // Copied after the VLAN choice, so that a later comparison with Port_Info shows only what the
    // entry under test changed.
    before = data.Port_Info;
  }
  CRFC2544GridPortProtocolConfig& grid() { return page->ProtocolGrid(); }
  std::vector<model::PortInfo_T> before;
};

// Types each bad value into row 2 and then compares the dialogs, the whole Port_Info and the
// neighbouring MAC cell. A wrong MAC closes the editor and restores the cell, while a wrong
// address or VID leaves the editor open for correction.
TEST_F(ProtocolEntries, RefusedEntriesLeaveRecordAndOtherCellsAsTheyWere) {
  struct Case {
    int column;
    QString typed;
    std::string message;  // empty: none
    bool editorStaysOpen;
    // Read only when the editor stays open, so the two MAC cases leave it empty.
    QString editorText;
  };
  // The second MAC is well formed but already belongs to port (1,2,3), so typing it for port
  // (1,2,2) is a duplicate. The VID case gives no message: 5000 is cut to 4095 in the open editor
  // and waits there.
  const Case cases[] = {
      {kPColMac, "000000000000", "Invalid port MAC.", false, ""},
      {kPColMac, "06D4B1010203", "Same MAC with port (1,2,3).", false, ""},
      {kPColIPv4Address, "192.168.1.300", "Wrong format of Source IP", true, "192.168.1.300"},
      {kPColVid, "5000", "", true, "4095"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    dialogs.messages.clear();
    const QString macBefore = Cell(grid(), kPColMac, 2);
    // Enter hands back the editor if it is still open after the entry, and null once it has
    // closed.
    QLineEdit* open = Enter(grid(), c.column, 2, c.typed);
    EXPECT_EQ(open != nullptr, c.editorStaysOpen);
    if (open != nullptr) {
      EXPECT_EQ(open->text(), c.editorText);
      // Leaves the editor without storing its text. Otherwise the cut VID 4095 could reach the
      // record, and the next case would start with an editor already open.
      QTest::keyClick(open, Qt::Key_Escape);
    }
    // The whole list is compared, so a message shown twice fails as well as a missing one.
    EXPECT_EQ(dialogs.messages, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    EXPECT_TRUE(data.Port_Info == before);
    EXPECT_EQ(Cell(grid(), kPColMac, 2), macBefore);
    // Row 1 was not edited, so its cell must still agree with the record saved before the entries.
    EXPECT_EQ(Cell(grid(), kPColMac, 1), QString::fromStdString(before[0].SMAC.ToString(0)));
  }
}

// A paste is taken or refused as a whole. "12G4" must not leave its digits behind, while "34" goes
// in at the cursor after "12" and makes "1234".
TEST_F(ProtocolEntries, APasteAgainstTheColumnsKeysIsRefusedWhole) {
  ASSERT_TRUE(grid().StartEdit(kPColVid, 2));
  QLineEdit* editor = grid().OpenEditor();
  ASSERT_NE(editor, nullptr);
  editor->setText("12");
  QGuiApplication::clipboard()->setText("12G4");
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(editor->text(), "12");
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"The pasted text does not fit this column."});
  QGuiApplication::clipboard()->setText("34");
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(editor->text(), "1234");
  // Escape drops the pasted "1234", which is why the record comparison that follows still holds.
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_TRUE(data.Port_Info == before);
}

TEST_F(ProtocolEntries, AcceptedEntriesReachTheRecords) {
  // A short entry supplies only the end of the MAC. The typed 0101 follows 06D4B101, and both the
  // record and the cell hold all twelve digits.
  EXPECT_EQ(Enter(grid(), kPColMac, 1, "0101"), nullptr);
  EXPECT_EQ(data.Port_Info[0].SMAC.ToString(0), "06D4B1010101");
  EXPECT_EQ(Cell(grid(), kPColMac, 1), "06D4B1010101");
  EXPECT_EQ(Enter(grid(), kPColVid, 2, "100"), nullptr);
  EXPECT_EQ(data.Port_Info[1].Vlan_ID, 100);
  EXPECT_EQ(Enter(grid(), kPColIPv4Gateway, 3, "10.0.0.254"), nullptr);
  EXPECT_EQ(data.Port_Info[2].Gateway_IPv4.ToString(0), "10.0.0.254");
  EXPECT_TRUE(dialogs.messages.empty());
}

// A choice in row 0 opens the fill dialog, whose scripted answer is accepted or not, start value,
// step and port indexes. The values are written to all chosen ports or to none.
TEST_F(ProtocolEntries, RowZeroFillsGoToTheChosenPortsOrNowhere) {
  dialogs.fill = {true, "192.168.1.250", "0.0.0.1", {0, 1, 2}};
  shell::SelectDropListChoice(grid().Model(), grid(), kPColIPv4Address, 0, QStringLiteral("Increase"));
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{});
  EXPECT_EQ(data.Port_Info[2].Addr_IPv4.ToString(0), "192.168.1.252");
  EXPECT_EQ(Cell(grid(), kPColIPv4Address, 3), "192.168.1.252");
  // Row 0 holds a command and not a value, so its cell is empty again after the fill.
  EXPECT_TRUE(Cell(grid(), kPColIPv4Address, 0).isEmpty());

  // From 254 the third value would need a last byte of 256. The fill is refused before any port is
  // written, so the first port also keeps its earlier address.
  dialogs.fill = {true, "192.168.1.254", "0.0.0.1", {0, 1, 2}};
  const auto filled = data.Port_Info;
  shell::SelectDropListChoice(grid().Model(), grid(), kPColIPv4Address, 0, QStringLiteral("Increase"));
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Wrong setting!"});
  EXPECT_TRUE(data.Port_Info == filled);

  dialogs.fill = {};  // Cancel
  shell::SelectDropListChoice(grid().Model(), grid(), kPColMac, 0, QStringLiteral("Increase"));
  EXPECT_TRUE(data.Port_Info == filled);
}

// Build is left to each test because the sets of ports differ. Calling it must come first, since
// the grid belongs to the page it makes.
class MediaGrid : public PageFixture {
 protected:
  CRFC2544GridPortConfig& grid() { return page->PortGrid(); }
};

TEST_F(MediaGrid, ReloadButtonsShowThePicture310) {
  Build({{2, 1, kGig, true}, {2, 2, kGig, true}});
  const QImage picture = shell::LoadBitmapResource(310);
  // An assertion that ends the test, because two null pictures would compare equal in the loop
  // below and hide the missing resource.
  ASSERT_FALSE(picture.isNull()) << "the program's picture 310 is missing";
  EXPECT_EQ(picture.size(), QSize(16, 16));
  for (const int row : {1, 2}) EXPECT_EQ(grid().Model().GetCell(kColReload, row).picture, picture) << row;
}

// Row 1 is a shown 10G port, row 2 a shown port without the 10G choice and row 3 a hidden 10G
// port. Choosing 10G in row 0 may therefore change row 1 alone.
TEST_F(MediaGrid, RowZeroChoiceReachesOnlyShownRowsThatOfferIt) {
  Build({{3, 1, kTenGig, true}, {2, 1, kGig, true}, {3, 2, kTenGig, false}});
  for (int i = 0; i < 3; ++i) page->RefreshPortRow(i, 1);
  // Both 10G ports start from "LinkDown", so that a change to 10G is visible in row 1 and its
  // absence can be checked in row 3.
  for (const int i : {0, 2}) {
    data.Port_Info[static_cast<std::size_t>(i)].Rate = model::kSpeedNoLink;
    page->RefreshPortRow(i, 0);
  }
  ASSERT_EQ(Cell(grid(), kColSpeed, 1), "LinkDown");
  const QString gigBefore = Cell(grid(), kColSpeed, 2);
  const QString hiddenBefore = Cell(grid(), kColSpeed, 3);

  // False here does not mean that nothing happened: row 0 does not keep the chosen text, although
  // the choice has been passed on to row 1.
  EXPECT_FALSE(shell::SelectDropListChoice(grid().Model(), grid(), kColSpeed, 0, QStringLiteral("10G")));
  EXPECT_EQ(Cell(grid(), kColSpeed, 1), "10G");
  EXPECT_EQ(Cell(grid(), kColSpeed, 2), gigBefore);
  EXPECT_EQ(Cell(grid(), kColSpeed, 3), hiddenBefore);
  EXPECT_TRUE(Cell(grid(), kColSpeed, 0).isEmpty());
  // The cells alone could be right while the media list is not, so the list is checked too. The
  // named copy outlives the pointers that Entry returns.
  const PortMediaList list = page->Media().Snapshot();
  EXPECT_EQ(list.Entry(0)->speed, model::kSpeed10G);
  EXPECT_EQ(list.Entry(0)->desiredLinkMode, 13);
  EXPECT_NE(list.Entry(2)->speed, model::kSpeed10G);
}

// Chooses a medium for port 2, presses its Apply button and records the speed cell at each report.
// The order matters: the user has to see the link go down before the new medium appears.
TEST_F(MediaGrid, DemoApplyShowsLinkDownThenTheMediumAndMarksItReached) {
  Build({{2, 1, kGig, true}, {2, 2, kGig, true}});
  data.DemoMode = 1;
  page->RefreshPortRow(1, 1);
  ASSERT_TRUE(shell::SelectDropListChoice(grid().Model(), grid(), kColSpeed, 2, QStringLiteral("100M")));
  ASSERT_TRUE(shell::SelectDropListChoice(grid().Model(), grid(), kColDuplex, 2, QStringLiteral("Full")));
  ASSERT_TRUE(shell::SelectDropListChoice(grid().Model(), grid(), kColAutoNegotiate, 2, QStringLiteral("Auto")));
  // Speed, duplex and negotiation together decide the link mode. It is checked before Apply, so
  // that a failure there is not mistaken for one of the demo run.
  ASSERT_EQ(page->Media().Snapshot().Entry(1)->desiredLinkMode, 7);
  std::vector<QString> shown;
  // Runs at each report while the click is still being handled. Reading the cell afterwards would
  // show only the final "100M".
  onReport = [&] { shown.push_back(Cell(grid(), kColSpeed, 2)); };
  grid().OnCellTypeNotify(grid().ButtonCellTypeIndex(), kColApply, 2, shell::kButtonClick, {});
  EXPECT_EQ(shown, (std::vector<QString>{"LinkDown", "100M"}));
  EXPECT_EQ(data.Port_Info[1].MediaReached, 1);
  // The other port was not applied, so its mark must stay clear.
  EXPECT_EQ(data.Port_Info[0].MediaReached, 0);
  EXPECT_TRUE(hardware.calls.empty()) << "demo mode sends nothing";
}

// Reports raised on a worker are queued for the page's thread, since Qt widgets may be touched
// only there. The test holds back the event loop to separate the raising of the reports from their
// showing.
TEST_F(MediaGrid, DemoReportsOfAnotherThreadAreShownOnThePagesThread) {
  Build({{2, 1, kGig, true}});
  data.DemoMode = 1;
  page->RefreshPortRow(0, 1);
  std::vector<std::thread::id> threads;
  std::vector<QString> shown;
  onReport = [&] {
    threads.push_back(std::this_thread::get_id());
    shown.push_back(Cell(grid(), kColSpeed, 1));
  };
  std::thread worker([this] { EXPECT_EQ(page->Media().ApplyDesiredMediatype(0), 1); });
  // After the join the worker has raised all its reports, so an empty list proves that they are
  // waiting in the queue and are not merely late.
  worker.join();
  EXPECT_TRUE(shown.empty()) << "nothing reaches the page from the worker itself";
  // Delivers the queued reports on this thread. Until events are processed the cell does not
  // change.
  QApplication::processEvents();
  EXPECT_EQ(shown, (std::vector<QString>{"LinkDown", "1G"}));
  for (const auto& id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(data.Port_Info[0].MediaReached, 1);
}

// Speed and negotiation are only collected until Apply is pressed, while an MDI-X choice is sent
// at once. That is why the call list holds one media change followed by one port configuration.
TEST_F(MediaGrid, ApplyAndMdixGoToTheHardware) {
  Build({{2, 1, kGig, true}, {2, 2, kGig, false}});
  page->RefreshPortRow(0, 1);
  ASSERT_TRUE(shell::SelectDropListChoice(grid().Model(), grid(), kColSpeed, 1, QStringLiteral("1G")));
  ASSERT_TRUE(shell::SelectDropListChoice(grid().Model(), grid(), kColAutoNegotiate, 1, QStringLiteral("Force Slave")));
  // Apply in row 0 covers the shown ports. Port 2 is hidden, so the expected calls name port
  // (1,2,1) alone.
  grid().OnCellTypeNotify(grid().ButtonCellTypeIndex(), kColApply, 0, shell::kButtonClick, {});
  ASSERT_TRUE(shell::SelectDropListChoice(grid().Model(), grid(), kColMdix, 1, QStringLiteral("Force MDI-X")));
  EXPECT_EQ(hardware.calls, (std::vector<std::string>{"MediaTypeChange(1, 2, 1) 9/32/2", "PortConfig(1, 2, 1)"}));
  ASSERT_EQ(hardware.portConfigs.size(), 1u);
  const view::PortConfigRecord& r = hardware.portConfigs[0];
  // Bytes 2 and 3 carry the port's slot and number, here slot 2 and port 1.
  EXPECT_EQ(r[2], 2);
  EXPECT_EQ(r[3], 1);
  // The field is two bytes with the low one first: 2 in byte 30 and 0 in byte 31 give 2, the same
  // value that MDI_X holds in the port's record.
  EXPECT_EQ(r[30] | r[31] << 8, 2) << "the MDI-X field";
  EXPECT_EQ(r[29], 0xFF);
  EXPECT_EQ(r[52], 0xFF);
  EXPECT_EQ(r[53], 0);
  EXPECT_EQ(data.Port_Info[0].MDI_X, 2);

  hardware.result = 0;  // a refused configuration keeps the cell's text
  EXPECT_FALSE(shell::SelectDropListChoice(grid().Model(), grid(), kColMdix, 1, QStringLiteral("Auto")));
  EXPECT_EQ(Cell(grid(), kColMdix, 1), "Force MDI-X");
}

// The demo address follows the port's place and not the count of DHCP ports. Indexes 0 and 2 get
// .100 and .102, and .101 is left out because port 2 has DHCP off.
TEST_F(MediaGrid, DemoDhcpGivesEachPortItsAddress) {
  Build({{2, 1, kGig, true}, {2, 2, kGig, true}, {2, 3, kGig, true}}, model::kLayer3IPv4);
  data.DemoMode = 1;
  for (const int row : {1, 3}) {
    shell::SetCheckBoxState(page->ProtocolGrid().Model(), page->ProtocolGrid(), kPColDhcp, row, true);
  }
  // Turning DHCP on has already cleared the address, so the values checked below can come only
  // from the button's run.
  ASSERT_EQ(Cell(page->ProtocolGrid(), kPColIPv4Address, 1), "0.0.0.0");
  page->OnBnClickedBtnDHCP();
  EXPECT_EQ(data.Port_Info[0].Addr_IPv4.ToString(0), "192.168.1.100");
  EXPECT_EQ(data.Port_Info[2].Addr_IPv4.ToString(0), "192.168.1.102");
  EXPECT_EQ(data.Port_Info[2].Gateway_IPv4.ToString(0), "192.168.1.254");
  EXPECT_EQ(data.Port_Info[2].DHCP, 1);
  EXPECT_EQ(data.Port_Info[2].DhcpState, kDhcpComplete);
  EXPECT_EQ(Cell(page->ProtocolGrid(), kPColIPv4Address, 3), "192.168.1.102");
  EXPECT_EQ(Cell(page->ProtocolGrid(), kPColIPv4Gateway, 3), "192.168.1.254");
  EXPECT_NE(data.Port_Info[1].Addr_IPv4.ToString(0), "192.168.1.101") << "a port without DHCP keeps its address";
}

// Drives the DUT MAC buttons of the protocol grid: a port's own row looks up that port, and row 0
// is Get All. The fake dialogs record the look-ups and the calls made to the status window.
class DutMacButtons : public PageFixture {
 protected:
  void SetUp() override { Build({{2, 1, kGig, true}, {2, 2, kGig, true}, {2, 3, kGig, true}}, model::kLayer3IPv4); }
  void Click(int row) {
    auto& grid = page->ProtocolGrid();
    grid.OnCellTypeNotify(grid.ButtonCellTypeIndex(), kPColDutMac, row, shell::kButtonClick, {});
  }
  // Get All runs from the event queue, after the click.
  void ClickGetAll() {
    Click(0);
    // Works only if the recorded status calls were empty before the click, so a test that uses
    // this twice must clear them in between.
    EXPECT_TRUE(dialogs.statusCalls.empty()) << "Get All ran inside the click";
    QApplication::processEvents();
  }
  // The addresses differ only in the last byte. The tests pass the port number there, so a cell
  // ending in 02 proves that the answer for port 2 landed in its own row.
  static model::MacAddr Mac(std::uint8_t last) { return model::MacAddr{{0x00, 0x11, 0x22, 0x33, 0x44, last}}; }
};

TEST_F(DutMacButtons, APortsLookUpShowsNotFoundFirstThenTheMacUnderItsOwnStatusWindow) {
  // An old address in the cell makes the clearing visible: "n/a" must replace it before the
  // look-up begins.
  page->ProtocolGrid().Model().QuickSetText(kPColDutMac, 2, "AA-BB-CC-DD-EE-FF");
  QString cellDuringLookUp;
  // The fake is called in the middle of the look-up, the one moment at which the cell's interim
  // text can be read.
  dialogs.dutMac = [&](std::uint8_t, std::uint8_t port) {
    cellDuringLookUp = Cell(page->ProtocolGrid(), kPColDutMac, 2);
    return Mac(port);
  };
  Click(2);
  EXPECT_EQ(cellDuringLookUp, "n/a");
  EXPECT_EQ(Cell(page->ProtocolGrid(), kPColDutMac, 2), "00-11-22-33-44-02");
  EXPECT_EQ(dialogs.statusCalls,
            (std::vector<std::string>{"start Processing...", "line (1, 2, 2) Getting DUT MAC ...",
                                      "edit3 (1, 2, 2) Getting DUT MAC ...Done!", "close"}));
  // The log pads the chassis and slot numbers, unlike the status window. The search starts at the
  // bracket, so whatever the line holds before it does not matter.
  EXPECT_NE(log.Text().find("] (  1,  2, 2) GetDUT MAC Done!\n"), std::string::npos) << log.Text();

  // Not found: the cell stays "n/a", no "Done!" line.
  dialogs.statusCalls.clear();
  dialogs.dutMac = nullptr;
  Click(2);
  EXPECT_EQ(Cell(page->ProtocolGrid(), kPColDutMac, 2), "n/a");
  EXPECT_EQ(dialogs.statusCalls, (std::vector<std::string>{"start Processing...",
                                                           "line (1, 2, 2) Getting DUT MAC ...", "close"}));
  EXPECT_NE(log.Text().find("] (  1,  2, 2) GetDUT MAC Failed!\n"), std::string::npos) << log.Text();
}

TEST_F(DutMacButtons, GetAllLooksUpTheChosenPortsUnderOneWindowAndCancelStopsAfterThePortBeingLookedUp) {
  // Port 2 answers with an empty MacAddr, which counts as not found: its cell shows "n/a" and it
  // gets no "Done!" line, yet the run goes on to port 3.
  dialogs.dutMac = [](std::uint8_t, std::uint8_t port) { return port == 2 ? model::MacAddr{} : Mac(port); };
  // The port choice cancelled: nothing is looked up.
  ClickGetAll();
  EXPECT_TRUE(dialogs.lookedUp.empty());
  EXPECT_TRUE(dialogs.statusCalls.empty());

  // Indexes into the port list, while lookedUp records slot and port: index 0 appears as {2, 1}.
  dialogs.chosen = std::vector<int>{0, 1, 2};
  ClickGetAll();
  EXPECT_EQ(dialogs.lookedUp, (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}, {2, 3}}));
  // One start and one close enclose all three ports, in contrast to the single look-up, which
  // opens a window of its own.
  EXPECT_EQ(dialogs.statusCalls,
            (std::vector<std::string>{"start Processing...", "line (1, 2, 1) Getting DUT MAC ...",
                                      "edit3 (1, 2, 1) Getting DUT MAC ...Done!", "line (1, 2, 2) Getting DUT MAC ...",
                                      "line (1, 2, 3) Getting DUT MAC ...", "edit3 (1, 2, 3) Getting DUT MAC ...Done!",
                                      "close"}));
  EXPECT_EQ(Cell(page->ProtocolGrid(), kPColDutMac, 1), "00-11-22-33-44-01");
  EXPECT_EQ(Cell(page->ProtocolGrid(), kPColDutMac, 2), "n/a");
  EXPECT_EQ(Cell(page->ProtocolGrid(), kPColDutMac, 3), "00-11-22-33-44-03");

  // Cancel in the status window during the first look-up.
  dialogs.lookedUp.clear();
  dialogs.statusCalls.clear();
  // Cancels from inside the first look-up. That port is still finished, and the request is
  // honoured before the next one, so lookedUp holds {2, 1} alone.
  dialogs.dutMac = [this](std::uint8_t, std::uint8_t port) {
    if (dialogs.abort) dialogs.abort();
    return Mac(port);
  };
  ClickGetAll();
  EXPECT_EQ(dialogs.lookedUp, (std::vector<std::pair<int, int>>{{2, 1}}));
  // Must stop the test on an empty list, because back() on an empty vector is undefined.
  ASSERT_FALSE(dialogs.statusCalls.empty());
  EXPECT_EQ(dialogs.statusCalls.back(), "close");
}

class PageControls : public PageFixture {};

TEST_F(PageControls, ASizeChangePlacesTheControlsOnceTheStartUpIsComplete) {
  Build({{2, 1, kGig, true}});  // sized before the start-up completed: the opening places stay
  const PortPageLayout opening = OpeningPortPageLayout(page->Metrics());
  EXPECT_EQ(page->Layout(), opening);
  // The resize that follows places the controls only with this set, so it has to come first.
  data.StartupComplete = 1;
  page->resize(800, 450);
  // The expected places are worked out from the opening layout and the new size.
  const PortPageLayout placed = PlacePortPageControls(opening, 800, 450);
  EXPECT_EQ(page->Layout(), placed);
  // The two grids share one rectangle and the tab decides which is seen, so both must be moved
  // together.
  EXPECT_EQ(page->ProtocolGrid().geometry(), page->PortGrid().geometry());
  EXPECT_EQ(page->PortGrid().geometry(), QRect(placed.grid.left, placed.grid.top, placed.grid.Width(), placed.grid.Height()));
}

// The places come from the texts' widths in the font in force: every label, edit value, radio
// and button shows whole, and the page asks for the width its bottom row needs.
TEST_F(PageControls, ControlsAreSizedForTheirTextsAndTheLongestValues) {
  Build({{2, 1, kGig, true}});
  const PortPageMetrics m = page->Metrics();
  const PortPageLayout l = page->Layout();
  QLineEdit* edits[3] = {page->MwtEdit(), page->MctEdit(), page->LoopCountEdit()};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(l.edits[i].Width(), m.editWidths[i]);
    // Measures a row of eights as long as the edit allows, for example "888" for a limit of three
    // digits, in the edit's own font.
    EXPECT_GE(m.editWidths[i], edits[i]->fontMetrics().horizontalAdvance(QString(edits[i]->maxLength(), '8')));
    EXPECT_GE(l.radios[i].Width(), page->Radio(static_cast<std::uint8_t>(i))->sizeHint().width());
    EXPECT_LE(l.labels[i].right, l.edits[i].left) << "a label never runs under its edit";
  }
  EXPECT_GE(page->minimumSizeHint().width(), l.spins[2].right);
  // Leaves room for two buttons to the right of the last radio.
  EXPECT_GE(page->minimumSizeHint().width(), l.radios[2].right + 2 * m.buttonWidth);
}

// Looks at the pixels just outside the grid: grey on the left and top, white on the right and
// bottom. The offset of 5 keeps the samples away from the corners, where the two colours meet.
TEST_F(PageControls, TheShownGridHasAGreyAndWhiteFrameRoundIt) {
  Build({{2, 1, kGig, true}});
  data.StartupComplete = 1;
  page->resize(800, 450);
  for (int tab : {0, 1}) {
    page->Tabs()->setCurrentIndex(tab);
    // The two grids are of different classes, so the cast gives both branches the common type
    // QWidget.
    QWidget& grid = tab == 0 ? static_cast<QWidget&>(page->PortGrid()) : page->ProtocolGrid();
    const QImage shot = page->grab().toImage();
    const QRect r = grid.geometry();
    EXPECT_EQ(QColor(shot.pixel(r.left() - 1, r.top() + 5)), QColor(150, 150, 150)) << tab;
    EXPECT_EQ(QColor(shot.pixel(r.left() + 5, r.top() - 1)), QColor(150, 150, 150)) << tab;
    // QRect::right() is the last column inside the rectangle, so the frame begins at right() + 1.
    // The same holds for bottom().
    EXPECT_EQ(QColor(shot.pixel(r.right() + 1, r.top() + 5)), QColor(Qt::white)) << tab;
    EXPECT_EQ(QColor(shot.pixel(r.left() + 5, r.bottom() + 1)), QColor(Qt::white)) << tab;
  }
}

// Choosing a protocol rewrites the frame sizes of every test configuration, the smallest size
// allowed, the ports' records and the grid's columns. IPv6 starts at 80 and IPv4 at 64.
TEST_F(PageControls, ProtocolRadiosSetFrameSizesAndColumns) {
  Build({{2, 1, kGig, true}});
  auto& grid = page->ProtocolGrid();
  page->Radio(model::kLayer3IPv6)->click();
  EXPECT_EQ(protocolRecords.protocol, model::kLayer3IPv6);
  for (const model::TestConfig& c : protocolRecords.configs) {
    EXPECT_EQ(c.FrameSize_Start, 80);
    EXPECT_EQ(c.FrameSize_Stop, 128);
  }
  EXPECT_EQ(protocolRecords.sizes.FrameSizeMin, 80);
  EXPECT_EQ(grid.Model().GetColWidth(kPColIPv6Address), 260);
  // A width of 0 hides the column, so only the address columns of the protocol in force can be
  // seen.
  EXPECT_EQ(grid.Model().GetColWidth(kPColIPv4Address), 0);
  EXPECT_EQ(data.Port_Info[0].Protocol, model::kLayer3IPv6);
  // Row -1 is the heading row.
  EXPECT_EQ(grid.Model().QuickGetText(kPColTtl, -1), "Hop Limit");

  page->Radio(model::kLayer3IPv4)->click();
  for (const model::TestConfig& c : protocolRecords.configs) {
    EXPECT_EQ(c.FrameSize_Start, 64);
    EXPECT_EQ(c.FrameSize_Stop, 128);
  }
  EXPECT_EQ(protocolRecords.sizes.FrameSizeMin, 60);
  EXPECT_EQ(grid.Model().GetColWidth(kPColIPv4Address), 90);
  EXPECT_EQ(grid.Model().QuickGetText(kPColTtl, -1), "Hop Limit") << "the heading stays";
  page->Tabs()->setCurrentIndex(1);
  EXPECT_TRUE(page->DhcpButton()->isVisible());
  EXPECT_TRUE(page->DhcpButton()->isEnabled());
  EXPECT_EQ(page->ProtocolTabShown(), 1);

  // 100 is a size that neither radio sets. If clicking the current protocol applied it again, the
  // value would go back to 64.
  protocolRecords.configs[0].FrameSize_Start = 100;
  page->Radio(model::kLayer3IPv4)->click();  // the protocol in force: nothing changes
  EXPECT_EQ(protocolRecords.configs[0].FrameSize_Start, 100);
}

// An entry above its limit is replaced by the limit, in the record and in the edit, once Return or
// Enter is pressed. Neither these keys nor Escape may close the page.
TEST_F(PageControls, WaitEditsKeepTheirLimitsAndEnterKeepsThePageOpen) {
  Build({{2, 1, kGig, true}});
  QLineEdit* mwt = page->MwtEdit();
  mwt->setFocus();
  mwt->setText("20");
  QTest::keyClick(mwt, Qt::Key_Return);
  EXPECT_EQ(data.MWT, 11);
  EXPECT_EQ(mwt->text(), "11");
  EXPECT_TRUE(page->isVisible());
  QTest::keyClick(mwt, Qt::Key_Escape);
  EXPECT_TRUE(page->isVisible());
  page->LoopCountEdit()->setText("99");
  // Qt reports the keypad's Enter as a key of its own, so it is tested beside Return.
  QTest::keyClick(page->LoopCountEdit(), Qt::Key_Enter);
  EXPECT_EQ(data.m_nLoopCnt, 30);
  // The arrows work against the slider's direction: a step down raises MWT and a step up lowers
  // it. At 11 the raise has no effect, and the other step gives 10.
  page->Spin(kEditMWT)->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(data.MWT, 11) << "MWT stops below MCT";
  page->Spin(kEditMWT)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(data.MWT, 10);
  EXPECT_NE(log.Text().find("G_mParent->MWT = 11"), std::string::npos);
}

// Whole numbers in their ranges: the keypad's separator and sign are refused, and so is a paste
// of a sign, of no number or of more digits than the range's largest value has.
TEST_F(PageControls, WaitEditsTakeWholeNumbersOfTheirRangesOnly) {
  Build({{2, 1, kGig, true}});
  struct Case {
    shell::CNumericEdit* edit;
    int maxLength;
    // One digit longer than the edit allows. QLineEdit would cut such a text to fit, so without a
    // check of its own the paste "300" would turn into a valid-looking "30".
    const char* tooLong;
  };
  const Case cases[] = {{page->MwtEdit(), 3, "4999"}, {page->MctEdit(), 3, "5000"}, {page->LoopCountEdit(), 2, "300"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit->maxLength());
    EXPECT_EQ(c.edit->maxLength(), c.maxLength);
    EXPECT_FALSE(c.edit->Rules().allowNegative);
    c.edit->clear();
    c.edit->setFocus();
    // If the separator were accepted the text would read "1.5" and not "15".
    for (const Qt::Key key : {Qt::Key_1, Qt::Key_Period, Qt::Key_5}) {
      QTest::keyClick(c.edit, key, Qt::KeypadModifier);
    }
    QTest::keyClick(c.edit, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(c.edit->text(), "15");
    for (const char* refused : {"-3", "abc", c.tooLong}) {
      // With everything selected, an accepted paste would replace "15", so the unchanged text
      // proves the refusal.
      c.edit->selectAll();
      QGuiApplication::clipboard()->setText(refused);
      c.edit->PasteNumber();
      EXPECT_EQ(c.edit->text(), "15") << refused;
    }
    c.edit->selectAll();
    // Blanks and trailing text around a number are dropped, so " 7 s" gives "7". A text without a
    // number, such as "abc" above, changes nothing.
    QGuiApplication::clipboard()->setText(" 7 s");
    c.edit->PasteNumber();
    EXPECT_EQ(c.edit->text(), "7");
  }
}

TEST_F(PageControls, DefaultResetsTheProtocolValues) {
  Build({{3, 2, kGig, true}}, model::kLayer3IPv4);
  // DHCP, VLAN and the IPv4 protocol all start away from their defaults, so that the reset can be
  // seen.
  data.Port_Info[0].DHCP = 1;
  data.Port_Info[0].Enable_VLAN = 1;
  // Declining the question must leave everything as it was, so this is tried before the accepted
  // run changes the values.
  dialogs.confirm = false;
  page->OnBnClickedBtnDefault();
  EXPECT_EQ(data.Port_Info[0].DHCP, 1);
  dialogs.confirm = true;
  page->OnBnClickedBtnDefault();
  EXPECT_EQ(data.Port_Info[0].DHCP, 0);
  EXPECT_EQ(data.Port_Info[0].Enable_VLAN, 0);
  // The default address is built from the port's place: slot 3 and port 2 give 192.168.3.2.
  EXPECT_EQ(data.Port_Info[0].Addr_IPv4.ToString(0), "192.168.3.2");
  EXPECT_EQ(protocolRecords.protocol, model::kLayer2);
  EXPECT_TRUE(page->Radio(model::kLayer2)->isChecked());
  EXPECT_EQ(Cell(page->ProtocolGrid(), kPColIPv4Address, 1), "192.168.3.2");
}

}  // namespace
}  // namespace qo::ports::test
