// The test configuration page as the user works it, offscreen: refused texts, the custom
// frame-size grid's corrections, Reset and the pair buttons.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include "qo/resources/language.h"
#include "qo/testconfig/parameter_rules.h"
#include "grid/cell_changes.h"
#include "qt_test_support.h"
#include "testconfig/qt/page_texts.h"
#include "testconfig/qt/custom_size_dialog.h"
#include "testconfig/qt/test_setting_page.h"
#include "view/qt/view_run.h"

namespace qo::testconfig::testing {
namespace {

// A selected port at (1, slot, port) on card 53; the fixture makes four of them in slot 2.
PortInfo_T Port(std::uint8_t slot, std::uint8_t port) {
  PortInfo_T p;
  p.Chassis_ID = 1;
  p.Board_ID = slot;
  p.Port_ID = port;
  p.Cardtype = 53;
  p.SelectedForTest = 1;
  return p;
}

// Builds a page on shared data with four ports, (1, 2, 1) to (1, 2, 4), and connects it to a
// ViewRun. The data is declared before the page and the run, so it outlives both. StartupComplete
// is set because the page ignores tab switches until then.
class TestPageQt : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    for (std::uint8_t p = 1; p <= 4; ++p) data.Port_Info.push_back(Port(2, p));
    data.StartupComplete = 1;
    page = std::make_unique<CRFC2544TestSettingDlg>(data, [this](const std::string& line) { log.push_back(line); });
    // The view hands the page the engine's pair-list refresh and re-learning flag.
    run = std::make_unique<view::ViewRun>(data, runLog, nullptr, engine::QtEngineUi::Hooks{});
    run->ConnectPage(*page);
    page->OfferReservedPorts();
  }
  // The page goes first because it is connected to the run. Leaving this to the member order would
  // destroy run, declared last, before page.
  void TearDown() override {
    page.reset();
    run.reset();
  }
  // Row 0 of each list is the next free port: the first call makes (1, 2, 1)-->(1, 2, 2), and the
  // same steps again pair (1, 2, 3) with (1, 2, 4).
  void MakeOnePair() {
    page->SourceList()->setCurrentRow(0);
    page->DestinationList()->setCurrentRow(0);
    page->AddPairButton()->click();
  }

  // Gives ViewRun the log it needs and drops the lines; runLog is declared before run so that it
  // lives longer.
  struct NoLog final : view::ViewLog {
    void Write(std::string_view) override {}
  };

  view::SharedTestData data;
  std::vector<std::string> log;
  NoLog runLog;
  std::unique_ptr<CRFC2544TestSettingDlg> page;
  std::unique_ptr<view::ViewRun> run;
};

TEST_F(TestPageQt, APastedTextThatIsNoNumberIsRefusedAndChangesNothing) {
  // Must exist before the text is inserted: the message box opens while insert is still running,
  // and this object's timer is what closes it.
  MessageBoxAnswers answers(QMessageBox::Ok);
  QLineEdit* duration = page->Edit(kEditDuration);
  duration->selectAll();
  // Replaces the selection in one change, like a paste; the edit then falls back to its last
  // accepted text.
  duration->insert("12a");
  EXPECT_EQ(answers.texts, (std::vector<std::string>{"Enter a positive integer."}));
  EXPECT_EQ(duration->text(), "3");
  EXPECT_EQ(page->Benchmarks().configs[0].Duration, 3);

  QLineEdit* rate = page->Edit(kEditRateInit);
  rate->selectAll();
  rate->insert("x");
  EXPECT_EQ(answers.texts.back(), "Enter a number.");
  EXPECT_EQ(rate->text(), "50.00");
}

TEST_F(TestPageQt, TypedValuesReachTheSelectedRecordAndTheLeaveRuleClamps) {
  page->SelectBenchmarkTab(1);
  QLineEdit* start = page->Edit(kEditFrameStart);
  start->setText("40");
  EXPECT_EQ(start->text(), "40");  // typed values stay while typing
  EXPECT_EQ(page->Benchmarks().configs[1].FrameSize_Start, 40);
  // setText does not emit editingFinished, so the leave rule has to be triggered by hand. 40 is
  // below the smallest size, 60, and is raised only now.
  emit start->editingFinished();
  EXPECT_EQ(start->text(), "60");
  EXPECT_EQ(page->Benchmarks().configs[1].FrameSize_Start, 60);
  EXPECT_EQ(page->Benchmarks().configs[0].FrameSize_Start, 64);  // other tabs untouched
  page->SpinButton(kEditFrameStart, true)->click();
  EXPECT_EQ(start->text(), "61");
  // The latency tab has no resolution or acceptable loss.
  EXPECT_FALSE(page->Edit(kEditResolution)->isEnabled());
  page->SelectBenchmarkTab(0);
  EXPECT_TRUE(page->Edit(kEditResolution)->isEnabled());
}

TEST_F(TestPageQt, LeadingZerosGoAtOnceAndTheFrameSizeLeaveRuleUsesTheProtocolsMinimum) {
  struct Case {
    ParamEdit edit;
    const char* typed;
    const char* shown;  // while the edit still has the focus
  };
  // A frame start of 0 becomes 60 at once, while other small values such as 40 wait for the leave
  // rule. The duration is held between 1 and 300000 while typing.
  const Case cases[] = {
      {kEditAcceptLoss, "007", "7"},   {kEditAcceptLoss, "0", "0"},   {kEditAcceptLoss, "00", "0"},
      {kEditFrameStop, "0100", "100"}, {kEditFrameStep, "016", "16"}, {kEditFrameStart, "070", "70"},
      {kEditFrameStart, "0", "60"},    {kEditDuration, "0", "1"},     {kEditDuration, "300001", "300000"},
  };
  for (const Case& c : cases) {
    page->Edit(c.edit)->setText(c.typed);
    EXPECT_EQ(page->Edit(c.edit)->text(), c.shown) << c.typed;
  }
  EXPECT_EQ(page->Benchmarks().configs[0].Value_Accept, 0u);
  EXPECT_EQ(page->Benchmarks().configs[0].FrameSize_Stop, 100);

  page->SetTestProtocol(model::kLayer3IPv6);
  QLineEdit* start = page->Edit(kEditFrameStart);
  start->setText("40");
  EXPECT_EQ(start->text(), "40");
  // The same 40 now goes to 80, because the minimum comes from the protocol: 60 before, 80 for
  // IPv6.
  emit start->editingFinished();
  EXPECT_EQ(start->text(), "80");
  EXPECT_EQ(page->Benchmarks().configs[0].FrameSize_Start, 80);
}

TEST_F(TestPageQt, CustomSizesFollowTheTestProtocol) {
  BenchmarkSettings settings = page->Benchmarks();
  settings.customThroughput[0].Frame_Size = 72;
  settings.customThroughput[1].Frame_Size = 81;
  settings.customLoad[2][0].Frame_Size = 80;  // typed by the user under Layer 2
  settings.customLoad[0][1].Frame_Size = 0;   // "Short-Long"
  page->SetBenchmarks(settings);
  // Reads the lists again on each call: the first two throughput rows, then row 0 of load list 2,
  // row 1 of load list 0 and row 0 of load list 1.
  const auto sizes = [this] {
    const BenchmarkSettings s = page->Benchmarks();
    return std::vector<int>{s.customThroughput[0].Frame_Size, s.customThroughput[1].Frame_Size,
                            s.customLoad[2][0].Frame_Size, s.customLoad[0][1].Frame_Size,
                            s.customLoad[1][0].Frame_Size};
  };
  page->SetTestProtocol(model::kLayer3IPv4);
  // Outside IPv6 a size of exactly 80 goes back to 64, even one the user typed; 72, 81 and 0 stay.
  EXPECT_EQ(sizes(), (std::vector<int>{72, 81, 64, 0, 64}));
  page->SetTestProtocol(model::kLayer3IPv6);
  // For IPv6 the sizes below 80 are raised to 80, including 0, so the "Short-Long" entry is lost;
  // 81 stays.
  EXPECT_EQ(sizes(), (std::vector<int>{80, 81, 80, 80, 80}));
  page->SetTestProtocol(model::kLayer2);
  // All four 80s become 64, though they were 72, 64, 0 and 64 before the switch to IPv6.
  EXPECT_EQ(sizes(), (std::vector<int>{64, 81, 64, 64, 64})) << "72 does not come back";
  page->SetTestProtocol(7);  // outside 0..2: nothing changes
  EXPECT_EQ(sizes(), (std::vector<int>{64, 81, 64, 64, 64}));
}

TEST_F(TestPageQt, CustomGridPutsTheSmallestSizeIntoTheOpenEditor) {
  bool checked = false;
  // The runner takes the place of the dialog's own modal loop: the page calls it with the dialog,
  // and the returned code is the dialog's result.
  page->SetDialogRunner([&](QDialog& d) {
    auto& dialog = static_cast<CPacketCustomDlg&>(d);
    dialog.show();
    CPacketCustomGrid& grid = dialog.Grid();
    EXPECT_TRUE(grid.StartTextEdit(0, 1));  // typed, not chosen from the list
    auto* editor = grid.findChild<QLineEdit*>();
    if (editor == nullptr) {
      ADD_FAILURE() << "no editor";
      return int{QDialog::Rejected};
    }
    editor->setText("50");
    // The first Return only replaces 50 with the minimum 60; a second one is needed to commit it
    // to the lists.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(editor->text(), "60");
    EXPECT_TRUE(editor->isVisible());  // still open for the user to confirm
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(dialog.Lists().CellText(0, 1), "60");
    checked = true;
    return int{QDialog::Accepted};
  });
  page->CustomBox()->click();
  page->EditCustomButton()->click();
  // Proves that the runner was called; otherwise its checks could be skipped unnoticed.
  EXPECT_TRUE(checked);
  EXPECT_EQ(page->Benchmarks().customThroughput[0].Frame_Size, 60);
}

TEST_F(TestPageQt, ARowCountThatIsNoNumberIsRefusedAndKeepsTheRows) {
  MessageBoxAnswers answers(QMessageBox::Ok);
  std::vector<int> rows;
  page->SetDialogRunner([&](QDialog& d) {
    auto& dialog = static_cast<CPacketCustomDlg&>(d);
    QLineEdit* count = dialog.RowCountEdit();
    // The three refused texts raise one box each and leave the seven default rows; 9 is accepted
    // without a box and grows the list.
    for (const char* typed : {"9x", "-3", "", "9"}) {
      count->setText(typed);
      emit count->editingFinished();
      rows.push_back(dialog.Lists().RowCount());
    }
    EXPECT_EQ(count->text(), "9");
    return int{QDialog::Accepted};
  });
  page->CustomBox()->click();
  page->EditCustomButton()->click();
  EXPECT_EQ(rows, (std::vector<int>{7, 7, 7, 9}));
  EXPECT_EQ(answers.texts, std::vector<std::string>(3, "Enter a positive integer."));
  EXPECT_EQ(page->Benchmarks().customThroughput.size(), 9u);
}

TEST_F(TestPageQt, ResetAfterNoToTheResultsQuestionKeepsTheParameters) {
  MakeOnePair();
  ASSERT_EQ(page->PairList()->count(), 1);
  QLineEdit* duration = page->Edit(kEditDuration);
  duration->setText("10");
  // Set only after the pair and the duration are in place, so that Reset is the step that meets
  // unsaved results.
  data.ResultsUnsaved = 1;
  MessageBoxAnswers answers(QMessageBox::No);
  page->ResetButton()->click();
  EXPECT_EQ(answers.texts.size(), 1u);
  EXPECT_EQ(page->Benchmarks().configs[0].Duration, 10);
  EXPECT_EQ(duration->text(), "10");
  EXPECT_EQ(page->PairList()->count(), 1);
  EXPECT_EQ(data.Ports_Relation.size(), 1u);

  // The same Reset now goes through: it clears the pairs and the unsaved mark along with the
  // parameters.
  answers.Answer(QMessageBox::Yes);
  page->ResetButton()->click();
  EXPECT_EQ(page->Benchmarks().configs[0].Duration, 3);
  EXPECT_EQ(duration->text(), "3");
  EXPECT_EQ(page->PairList()->count(), 0);
  EXPECT_TRUE(data.Ports_Relation.empty());
  EXPECT_EQ(data.ResultsUnsaved, 0);
}

TEST_F(TestPageQt, CustomFrameSizeIsTypedOrShortLongChosenFromItsList) {
  bool checked = false;
  page->SetDialogRunner([&](QDialog& d) {
    auto& dialog = static_cast<CPacketCustomDlg&>(d);
    dialog.show();
    CPacketCustomGrid& grid = dialog.Grid();
    // Grid calls take column before row, and row 0 is the heading, so (0, 1) is the first
    // throughput entry's frame size.
    const shell::GridCell cell = grid.Model().GetCell(0, 1);
    EXPECT_EQ(cell.Type(), shell::kCellTypeDropList);
    EXPECT_EQ(cell.choices, QStringList{"Short-Long"});
    EXPECT_FALSE(grid.StartTextEdit(0, 0)) << "row 0's frame size is read-only";
    EXPECT_EQ(grid.HintText(0, 1), "frame size ( 60 ~ 16100 )");
    EXPECT_EQ(grid.HintText(5, 1), "accept loss");

    // A double click on the cell's text types a size.
    const QRect first = grid.CellRect(0, 1);
    // Aims a quarter of the width left of the centre, away from the arrow at the right edge that
    // opens the list.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, first.center() - QPoint(first.width() / 4, 0));
    // The Qt model takes row before column, the reverse of the grid's own calls.
    auto* typed = qobject_cast<QLineEdit*>(grid.indexWidget(grid.Model().index(1, 0)));
    if (typed == nullptr) {
      ADD_FAILURE() << "no text editor";
      return int{QDialog::Rejected};
    }
    QTest::keyClicks(typed, "1234567-");
    EXPECT_EQ(typed->text(), "12345") << "five digits at most, no sign";
    typed->setText("200");
    // 200 is within the range of 60 to 16100, so one Return commits it.
    QTest::keyClick(typed, Qt::Key_Return);
    // Rates take two decimals after ".".
    EXPECT_TRUE(grid.StartTextEdit(1, 1));
    if (auto* rate = qobject_cast<QLineEdit*>(grid.indexWidget(grid.Model().index(1, 1)))) {
      QTest::keyClicks(rate, "12.345");
      // The last digit is refused as it is typed, not rounded.
      EXPECT_EQ(rate->text(), "12.34");
      QTest::keyClick(rate, Qt::Key_Escape);
    } else {
      ADD_FAILURE() << "no rate editor";
    }
    EXPECT_EQ(dialog.Lists().CellText(0, 1), "200");

    // F2 on the current cell types too.
    grid.GotoCell(0, 2);
    QTest::keyRelease(&grid, Qt::Key_F2);
    EXPECT_NE(qobject_cast<QLineEdit*>(grid.indexWidget(grid.Model().index(2, 0))), nullptr);
    if (auto* open = qobject_cast<QLineEdit*>(grid.indexWidget(grid.Model().index(2, 0)))) {
      // Closes the editor so that the click below can put the list into the same cell.
      QTest::keyClick(open, Qt::Key_Escape);
    }

    // The arrow opens the list, whose one choice is "Short-Long".
    const QRect second = grid.CellRect(0, 2);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(second.right() - 4, second.center().y()));
    EXPECT_NE(qobject_cast<QComboBox*>(grid.indexWidget(grid.Model().index(2, 0))), nullptr);
    EXPECT_TRUE(shell::SelectDropListChoice(grid.Model(), grid, 0, 2, "Short-Long"));
    EXPECT_EQ(dialog.Lists().CellText(0, 2), "Short-Long");
    checked = true;
    return int{QDialog::Accepted};
  });
  page->CustomBox()->click();
  page->EditCustomButton()->click();
  EXPECT_TRUE(checked);
  EXPECT_EQ(page->Benchmarks().customThroughput[0].Frame_Size, 200);
  // "Short-Long" is stored as frame size 0, and grid row 2 is list entry 1.
  EXPECT_EQ(page->Benchmarks().customThroughput[1].Frame_Size, 0);
}

TEST_F(TestPageQt, TabInTheCustomGridMovesAlongTheRowsAndEndsAfterTheLastCell) {
  bool checked = false;
  page->SetDialogRunner([&](QDialog& d) {
    auto& dialog = static_cast<CPacketCustomDlg&>(d);
    dialog.show();
    CPacketCustomGrid& grid = dialog.Grid();
    const int last = dialog.Lists().RowCount();
    const auto editorAt = [&grid](int column, int row) {
      return qobject_cast<QLineEdit*>(grid.indexWidget(grid.Model().index(row, column)));
    };
    // Tab ends the edit with the text as it is and moves on.
    const auto tabFrom = [&](int column, int row) {
      EXPECT_TRUE(grid.StartTextEdit(column, row));
      if (QLineEdit* open = editorAt(column, row)) QTest::keyClick(open, Qt::Key_Tab);
      // Lets queued events run, so that a closed or newly opened editor is settled before the
      // lookup.
      QApplication::processEvents();
    };
    struct Case {
      int column, row;
      int nextColumn, nextRow;  // -1: editing ends
    };
    // From column 5 the move wraps to column 1 of the next row and skips the frame size in column
    // 0. Editing ends after the heading's last cell, after the last row's last cell and also after
    // column 0 of the last row.
    const Case cases[] = {{2, 1, 3, 1}, {5, 1, 1, 2}, {0, 1, 1, 1}, {5, 0, -1, -1}, {5, last, -1, -1}, {0, last, -1, -1}};
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
      tabFrom(c.column, c.row);
      QLineEdit* next = c.nextColumn < 0 ? nullptr : editorAt(c.nextColumn, c.nextRow);
      if (c.nextColumn >= 0) {
        EXPECT_NE(next, nullptr);
      } else {
        // A closed editor can remain a child of the grid until it is deleted, so visibility is
        // checked instead of absence.
        for (QLineEdit* open : grid.findChildren<QLineEdit*>()) EXPECT_FALSE(open->isVisible());
      }
      if (next != nullptr) QTest::keyClick(next, Qt::Key_Escape);
      QApplication::processEvents();
    }
    checked = true;
    return int{QDialog::Rejected};
  });
  page->CustomBox()->click();
  page->EditCustomButton()->click();
  EXPECT_TRUE(checked);
}

// At the page's smallest size every parameter field shows the longest value it takes whole.
TEST_F(TestPageQt, EveryParameterFieldHasRoomForItsLongestValue) {
  page->show();
  page->resize(page->minimumSizeHint());
  // The layout applies the new size while events are processed, so the widths are measured only
  // after that.
  QCoreApplication::processEvents();
  for (int i = 0; i < kParamEditCount; ++i) {
    const auto edit = static_cast<ParamEdit>(i);
    const QLineEdit* field = page->Edit(edit);
    const QString longest = QString::fromStdString(LongestEditText(edit));
    SCOPED_TRACE(longest.toStdString());
    const QMargins margins = field->textMargins();
    const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
    constexpr int kInnerMargins = 2 * 2;  // QLineEdit's own, each side
    // With a width of 60, a frame of 2 and no text margins, 60 - 4 - 4 = 52 pixels are left for
    // the text.
    const int room = field->contentsRect().width() - margins.left() - margins.right() - 2 * frame - kInnerMargins;
    EXPECT_GE(room, field->fontMetrics().horizontalAdvance(longest)) << i;
  }
}

TEST_F(TestPageQt, ResetShowsThePlainValuesNotTheTabForms) {
  page->SelectBenchmarkTab(1);
  page->Edit(kEditRateInit)->setText("33.5");
  emit page->Edit(kEditRateInit)->editingFinished();
  EXPECT_EQ(page->Edit(kEditRateInit)->text(), "33.50");
  page->ResetButton()->click();
  // Leaving a rate edit formats it with two decimals, 33.5 as 33.50, but Reset writes 50 and not
  // 50.00.
  const std::pair<ParamEdit, const char*> shown[] = {
      {kEditRateInit, "50"},       {kEditRateMin, "10"},       {kEditRateMax, "100"},
      {kEditResolution, "1"},      {kEditDelayLearning, "1"},  {kEditDelayTransmit, "1"},
      {kEditDuration, "3"},        {kEditFrameStart, "64"},    {kEditFrameStop, "128"},
  };
  for (const auto& [edit, text] : shown) EXPECT_EQ(page->Edit(edit)->text(), text) << edit;
  EXPECT_EQ(page->Benchmarks().configs[1].Rate_Init, 50.0);
  // The latency tab keeps resolution and acceptable loss off after Reset.
  EXPECT_FALSE(page->Edit(kEditResolution)->isEnabled());
  EXPECT_TRUE(page->Edit(kEditRateInit)->isEnabled());
}

TEST_F(TestPageQt, TabSwitchWaitsForTheStartUp) {
  data.StartupComplete = 0;
  page->SelectBenchmarkTab(1);
  // Still the throughput record: its resolution edit stays on and typing reaches record 0.
  EXPECT_TRUE(page->Edit(kEditResolution)->isEnabled());
  // The edit writes to the record of the tab in force, which is still 0 because the switch was
  // ignored.
  page->Edit(kEditDuration)->setText("7");
  EXPECT_EQ(page->Benchmarks().configs[0].Duration, 7);
  EXPECT_EQ(page->Benchmarks().configs[1].Duration, 3);

  data.StartupComplete = 1;
  page->SelectBenchmarkTab(1);
  EXPECT_FALSE(page->Edit(kEditResolution)->isEnabled());
  EXPECT_EQ(page->Edit(kEditDuration)->text(), "3");
}

// The pair list is the engine's: its lines come from the view's pairs, and the page reads the
// engine's re-learning flag.
TEST_F(TestPageQt, PairListAndRelearnFlagComeFromTheEngine) {
  MakeOnePair();
  page->SourceList()->setCurrentRow(0);
  page->DestinationList()->setCurrentRow(0);
  page->AddPairButton()->click();
  ASSERT_EQ(data.Ports_Relation.size(), 2u);
  // Row 1 is chosen so that a refresh that loses the current row shows up below.
  page->PairList()->setCurrentRow(1);
  page->BidirectionBox()->click();
  EXPECT_EQ(run->Context().pairList.lines, (std::vector<std::string>{"(1, 2, 1)<->(1, 2, 2)", "(1, 2, 3)<->(1, 2, 4)"}));
  ASSERT_EQ(page->PairList()->count(), 2);
  EXPECT_EQ(page->PairList()->item(1)->text(), "(1, 2, 3)<->(1, 2, 4)");
  EXPECT_EQ(page->PairList()->currentRow(), 1);
  // A changed pair record shows at the next refresh: the lines are made from Ports_Relation.
  data.Ports_Relation[1].D_Port = 9;
  page->BidirectionBox()->click();
  EXPECT_EQ(page->PairList()->item(1)->text(), "(1, 2, 3)-->(1, 2, 9)");

  EXPECT_FALSE(page->RelearnEnabled());
  // The flag changes without a call to the page, so the page must read it from the context each
  // time and not keep a copy.
  run->Context().relearnEnabled = 1;
  EXPECT_TRUE(page->RelearnEnabled());
  run->Context().relearnEnabled = 0;
  EXPECT_FALSE(page->RelearnEnabled());
}

TEST_F(TestPageQt, PairButtonsFollowTheListsAndEnterLeavesThePageOpen) {
  EXPECT_FALSE(page->RemovePairButton()->isEnabled());
  MakeOnePair();
  EXPECT_EQ(page->PairList()->item(0)->text(), "(1, 2, 1)-->(1, 2, 2)");
  EXPECT_TRUE(page->RemoveAllPairsButton()->isEnabled());
  page->BidirectionBox()->click();
  EXPECT_EQ(page->PairList()->item(0)->text(), "(1, 2, 1)<->(1, 2, 2)");
  page->show();
  // A plain QDialog closes on Escape, and Return presses its default button; the page has to stay
  // open through both.
  QTest::keyClick(page->Edit(kEditTrials), Qt::Key_Escape);
  QTest::keyClick(page->Edit(kEditTrials), Qt::Key_Return);
  EXPECT_TRUE(page->isVisible());
  page->TopologyCombo()->setCurrentIndex(model::kRotate);
  // setCurrentIndex does not emit activated, which Qt keeps for choices by the user, so the test
  // emits it.
  emit page->TopologyCombo()->activated(model::kRotate);
  EXPECT_EQ(page->TestTopology(), model::kRotate);
  EXPECT_FALSE(page->BidirectionBox()->isEnabled());
  // The box was checked for One to One, but under Rotate the page reports no bidirectional
  // traffic.
  EXPECT_FALSE(page->SelectBidirect(0));
  // All four ports are offered, including the two that the dropped pair had used.
  EXPECT_EQ(page->RotatePortList()->count(), 4);
  EXPECT_TRUE(data.Ports_Relation.empty());
}

// One arrow between the one port and the many list, pointing the way the traffic goes; none on
// the other topologies. The arrows are the red-keyed pictures, drawn over the page.
TEST_F(TestPageQt, AnArrowPointsFromTheSourceSideToTheDestinationSide) {
  // isVisible is true only when the parents are shown as well, so the page must be up before the
  // arrows are checked.
  page->show();
  struct Case {
    int topology;
    bool toMany, toOne;
  };
  for (const Case c : {Case{model::kOneToMany, true, false}, Case{model::kManyToOne, false, true},
                       Case{model::kOneToOne, false, false}, Case{model::kRotate, false, false}}) {
    SCOPED_TRACE(c.topology);
    page->SelectTopology(c.topology);
    EXPECT_EQ(page->ToManyArrow()->isVisible(), c.toMany);
    EXPECT_EQ(page->ToOneArrow()->isVisible(), c.toOne);
  }
  page->SelectTopology(model::kOneToMany);
  const QImage arrow = page->ToManyArrow()->grab().toImage();
  // Orange at the tip on the right, the page's own background where the picture is red.
  EXPECT_EQ(QColor(arrow.pixel(40, 9)), QColor(255, 140, 0));
  EXPECT_NE(QColor(arrow.pixel(1, 1)), QColor(255, 0, 0));
}

TEST(TestPageTexts, EveryTextOfThePagesHasItsChineseTranslation) {
  EnsureApplication();
  ASSERT_TRUE(resources::InstallLanguage(resources::kLanguageSimplifiedChinese));
  std::vector<const char*> texts(std::begin(kLogicTexts), std::end(kLogicTexts));
  texts.insert(texts.end(), std::begin(kLoaderTexts), std::end(kLoaderTexts));
  for (const char* text : {kSourcePorts, kSelectAll, kSelectNone, kAllRows, kRowCountLabel, kConfigFileFilter}) {
    texts.push_back(text);
  }
  for (const ParamEditInfo& info : ParamEdits()) {
    if (*info.toolTip != '\0') texts.push_back(info.toolTip);
  }
  for (const char* text : texts) {
    const QString translated = Text(text);
    // Range hints read the same in both languages; every other text changes.
    const bool sameAllowed = QString(text).contains('~') || QString(text).startsWith(">=");
    if (!sameAllowed) EXPECT_NE(translated, QString(text)) << text;
    EXPECT_FALSE(QCoreApplication::translate(kTextContext, text).isEmpty()) << text;
  }
  // The texts that the logic shows are in the list the translations are kept for.
  for (const char* message : {kJumboNotice, kEnterPositiveInteger, kEnterNumber}) {
    // Compares the characters, since equal literals need not share one address.
    EXPECT_NE(std::find_if(texts.begin(), texts.end(), [&](const char* t) { return std::string(t) == message; }),
              texts.end())
        << message;
  }
  // A loader message of several lines is translated line by line.
  const QString shortage = TextByLines("Avaliable 1G-Fiber ports are not enough !\nAvailable Vz-Kd617 on the Chassis are not enough.\n");
  EXPECT_EQ(shortage.count('\n'), 2);
  EXPECT_FALSE(shortage.contains("Avaliable"));
  // The application is shared by the whole test program, so the language is put back for the tests
  // that follow.
  resources::InstallLanguage(resources::kLanguageEnglish);
}

}  // namespace
}  // namespace qo::testconfig::testing
