// The language switch on the program's whole window in demo mode, on the offscreen platform:
// Chinese reaches every part the switch covers, English brings back exactly the texts shown
// before, and the choice is stored.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <functional>
#include <QTabWidget>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstring>
#include <QHeaderView>

#include "cut_texts.h"
#include "grid/grid_ctrl.h"
#include "modal_driver.h"
#include "own_save_folders.h"
#include "qo/ports/dut_mac_lookup.h"
#include "qo/ports/protocol_entry.h"
#include "qo/resources/language.h"
#include "qo/resources/string_table.h"
#include "qo/shell/app_object.h"
#include "qo/shell/commands.h"
#include "qo/shell/main_frame.h"
#include "qo/shell/modal_status_dialog.h"
#include "qo/shell/registry_settings.h"
#include "qo/shell/wait_with_pump.h"
#include "qo/testconfig/config_data.h"
#include "results/display/report_layout.h"
#include "results/qt/result_grids.h"
#include "results/qt/result_pages.h"
#include "results/qt/stream_chart_window.h"
#include "view/qt/cell_fill_dlgs.h"
#include "view/qt/dut_info_dlg.h"
#include "view/qt/main_view.h"
#include "view/qt/module_info_dlg.h"
#include "view/startup/qt/connect_server_dlg.h"
#include "view/startup/qt/startup_program.h"

namespace qo::view {
namespace {

namespace cmd = shell::cmd;
using resources::LoadString;

void AddItems(const QString& prefix, QTreeWidgetItem* item, QStringList& out) {
  out << prefix + item->text(0);
  for (int i = 0; i < item->childCount(); ++i) AddItems(prefix + ">", item->child(i), out);
}

// Every text the window's widgets hold, each tagged with its widget's place in the tree.
QStringList TextDump(shell::CMainFrame& frame) {
  QStringList out;
  for (QAction* menu : frame.menuBar()->actions()) {
    out << "menu:" + menu->text();
    if (menu->menu() == nullptr) continue;
    for (QAction* entry : menu->menu()->actions()) out << "entry:" + entry->text();
  }
  for (QToolBar* bar : frame.findChildren<QToolBar*>()) {
    for (QAction* action : bar->actions()) out << "tool:" + action->iconText();
  }
  for (int pane = 0; pane < shell::CMainFrame::kPaneCount; ++pane) out << "pane:" + frame.PaneText(pane);
  const QList<QWidget*> widgets = frame.findChildren<QWidget*>();
  for (qsizetype w = 0; w < widgets.size(); ++w) {
    QWidget* widget = widgets[w];
    const QString tag = QString::number(w) + ":" + widget->metaObject()->className() + ":";
    if (auto* label = qobject_cast<QLabel*>(widget)) out << tag + label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) out << tag + button->text();
    if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
      for (int t = 0; t < tabs->count(); ++t) out << tag + tabs->tabText(t);
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
      for (int i = 0; i < tree->topLevelItemCount(); ++i) AddItems(tag, tree->topLevelItem(i), out);
    }
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
      for (int i = 0; i < list->count(); ++i) out << tag + list->item(i)->text();
    }
    if (auto* box = qobject_cast<QComboBox*>(widget)) {
      for (int i = 0; i < box->count(); ++i) out << tag + box->itemText(i);
    }
    if (auto* edit = qobject_cast<QTextEdit*>(widget)) out << tag + edit->toPlainText();
    if (auto* grid = dynamic_cast<shell::GridCtrl*>(widget)) {
      const auto& model = grid->Model();
      for (int row = -1; row < model.GetNumberRows(); ++row) {
        for (int column = -1; column < model.GetNumberCols(); ++column) {
          out << tag + QString("%1,%2:").arg(column).arg(row) + model.QuickGetText(column, row);
        }
      }
    }
  }
  return out;
}

// A completed latency row of ten seconds for a stream chart window.
class TenSecondStream final : public results::StreamChartSource {
 public:
  RowState State(int) override { return RowState::kCompleted; }
  int Duration() override { return 10; }
  results::StreamPoints Points(int, int, int) override {
    return results::CompletedPoints(10, std::vector<double>(10, 12.5), std::vector<double>(10, 6.1));
  }
  std::string Caption(int, int, int) override { return "(1, 5, 1)->(1, 5, 2), 1518 bytes, 100.00%"; }
};

class LanguageSwitchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "language_switch_test";
    static char* argv[] = {name, nullptr};
    app_ = new shell::CQoApps2544KdApp(argc, argv);
    test::UseOwnSaveFolders();
    shell::WriteProgramSetting(shell::kLanguageValue, "0");
    ASSERT_TRUE(app_->InitInstance());
    program_ = new StartupProgram(*app_->MainFrame(), [] { return std::vector<DiscoveredServer>{}; });
    test::ModalDriver driver([](CConnectServerDlg& d) { d.DemoButton()->click(); }, true);
    ASSERT_EQ(program_->Start(), StartupOutcome::Ready);
    Settle();
    firstSize_ = Frame().size();
  }
  static void TearDownTestSuite() {
    delete program_;
    delete app_;
  }
  void SetUp() override { ASSERT_NE(program_, nullptr); }
  void TearDown() override {
    Frame().ApplyLanguage(resources::kLanguageEnglish);
    Settle();
  }

  // Lets the last step's events run, then whatever they left pending (layouts, the grids'
  // fitting to their texts): a measure never sees a window half laid out, however slowly the
  // machine runs.
  static void Settle() {
    shell::WaitWithPump(30);
    FinishPendingEvents();
  }
  static void FinishPendingEvents() {
    for (int pass = 0; pass < 100; ++pass) {
      QCoreApplication::sendPostedEvents();
      if (!QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents)) return;
    }
  }
  static shell::CMainFrame& Frame() { return *app_->MainFrame(); }
  static CQoApps2544KdView& View() { return program_->View(); }
  static QString StoredLanguage() { return shell::ReadProgramSetting(shell::kLanguageValue); }

  // The cut texts of the whole window now, each line prefixed with where the walk stands.
  static void Check(const std::string& where, std::string& failures) {
    Settle();
    const std::vector<test::CutText> cut = test::FindCutTexts(&Frame());
    if (!cut.empty()) failures += "[" + where + "]\n" + test::Describe(cut);
  }
  // Opens a dialog by `open`, checks it as it is shown and closes it.
  static void CheckDialog(const std::string& where, const std::function<void()>& open, std::string& failures) {
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* dialog = qobject_cast<QDialog*>(modal);
      if (dialog == nullptr || seen) return;
      seen = true;
      const QPointer<QDialog> shown(dialog);
      FinishPendingEvents();  // the dialog as laid out, not as first shown
      if (shown.isNull()) {
        ADD_FAILURE() << where << " closed before its measure";
        return;
      }
      const std::vector<test::CutText> cut = test::FindCutTexts(dialog);
      if (!cut.empty()) failures += "[" + where + "]\n" + test::Describe(cut);
      dialog->done(QDialog::Rejected);  // the reservation and remapping pages refuse a plain reject
    });
    poll.start(10);
    open();
    Settle();
    EXPECT_TRUE(seen) << where;
  }

  // Every page with its tabs at the frame's size now.
  static void WalkPages(const std::string& at, std::string& failures) {
    View().ShowWelcomePage();
    Check(at + " welcome", failures);
    View().ShowSystemInfoPage();
    Check(at + " system information", failures);

    auto& portPage = View().PortSettingsPageWidget();
    Frame().CommandAction(cmd::kPortConfig)->trigger();
    portPage.Tabs()->setCurrentIndex(0);
    Check(at + " port page, Port tab", failures);
    portPage.Tabs()->setCurrentIndex(1);
    for (const std::uint8_t protocol : {model::kLayer3IPv4, model::kLayer3IPv6, model::kLayer2}) {
      portPage.Radio(protocol)->click();
      Check(at + " port page, Protocol tab, protocol " + std::to_string(protocol), failures);
    }
    portPage.Tabs()->setCurrentIndex(0);

    auto& testPage = View().TestConfigPageWidget();
    Frame().CommandAction(cmd::kTestConfig)->trigger();
    for (int topology = 0; topology < model::kTopologyCount; ++topology) {
      testPage.SelectTopology(topology);
      for (int benchmark = 0; benchmark < model::kBenchmarkCount; ++benchmark) {
        testPage.SelectBenchmarkTab(benchmark);
        Check(at + " test page, topology " + std::to_string(topology) + ", benchmark " + std::to_string(benchmark),
              failures);
      }
    }
    testPage.SelectTopology(model::kOneToOne);
    testPage.SelectBenchmarkTab(0);

    Frame().CommandAction(cmd::kReport)->trigger();
    if (results::CRFC2544Report* report = View().Results().Report()) {
      QTabBar* tabs = report->findChild<QTabBar*>();
      const int count = tabs != nullptr ? tabs->count() : 0;
      for (int tab = 0; tab < count; ++tab) {
        tabs->setCurrentIndex(tab);
        Check(at + " report tab " + std::to_string(tab), failures);
      }
      if (tabs != nullptr) tabs->setCurrentIndex(0);
    }
  }

  static void WalkDialogs(const std::string& at, std::string& failures) {
    CheckDialog(at + " DUT information", [] { Frame().CommandAction(cmd::kDutInformation)->trigger(); }, failures);
    CheckDialog(at + " module information", [] { Frame().CommandAction(cmd::kModuleInformation)->trigger(); },
                failures);
    CheckDialog(at + " custom frame sizes", [] { View().TestConfigPageWidget().OnBnClickedEditCustomSizes(); },
                failures);
    CheckDialog(at + " save path", [] { Frame().CommandAction(cmd::kSetSavePath)->trigger(); }, failures);
    CheckDialog(at + " about", [] { Frame().CommandAction(cmd::kAppAbout)->trigger(); }, failures);
    CheckDialog(at + " system requirements", [] { Frame().CommandAction(cmd::kSystemRequirements)->trigger(); },
                failures);
    CheckDialog(at + " select configuration", [] { View().Configuration().Dialog().exec(); }, failures);
    CheckDialog(at + " port choice", [] { CCellSelportDlg(View().Data(), &Frame()).exec(); }, failures);
    for (const int kind : {kFillMac, kFillIPv4, kFillIPv6}) {
      const std::string name = " fill kind " + std::to_string(kind);
      CheckDialog(at + " increase" + name, [kind] { CCellIncreaseDlg(kind, View().Data(), &Frame()).exec(); }, failures);
      CheckDialog(at + " decrease" + name, [kind] { CCellDecreaseDlg(kind, View().Data(), &Frame()).exec(); }, failures);
    }
    CheckDialog(at + " connect", [] { CConnectServerDlg([] { return std::vector<DiscoveredServer>{}; }, &Frame()).exec(); },
                failures);
    // The status window as the start-up fills it.
    ModalStatusDialog_Start(resources::LoadString(3072));
    ModalStatusDialog_AddString(resources::LoadString(3100));
    ModalStatusDialog_AddString(resources::LoadString(3101));
    Settle();
    if (QWidget* status = ModalStatusDialog_GetWindow()) {
      const std::vector<test::CutText> cut = test::FindCutTexts(status);
      if (!cut.empty()) failures += "[" + at + " status window]\n" + test::Describe(cut);
    } else {
      ADD_FAILURE() << at << " status window not shown";
    }
    ModalStatusDialog_Close();
    {
      results::CDlgStreamLTChart chart(std::make_shared<TenSecondStream>(), 0, 0, 0);
      chart.show();
      Settle();
      const std::vector<test::CutText> cut = test::FindCutTexts(&chart);
      if (!cut.empty()) failures += "[" + at + " stream chart window]\n" + test::Describe(cut);
    }
    CheckDialog(at + " reservation page", [] { View().Reservation().RunReservationPage(); }, failures);
    CheckDialog(at + " remapping page", [] {
      testconfig::LoadedConfig loaded;
      View().Reservation().RunRemapPage(loaded);
    }, failures);
  }


  static QScrollArea* Scroller(QWidget* page) {
    return page->parentWidget() != nullptr ? qobject_cast<QScrollArea*>(page->parentWidget()->parentWidget()) : nullptr;
  }

  // A report as a run leaves it: the four result grids laid out for two bidirectional pairs,
  // the counter grid with a row of counters of each size.
  static void PrepareReport() {
    results::CRFC2544Report* report = View().Results().MakeReport();
    for (int benchmark = 0; benchmark < model::kBenchmarkCount; ++benchmark) {
      results::LayoutInput input;
      input.benchmark = benchmark;
      input.config.FrameSize_Start = 64;
      input.config.FrameSize_Step = 1454;
      input.config.FrameSize_Stop = 1518;
      input.config.Select_Bidirect = 1;
      input.pairs = {{{1, 5, 1}, {1, 5, 2}}, {{1, 12, 3}, {1, 12, 4}}};
      results::ReportGridSinkQt sink(report->ResultPage(benchmark)->Grid());
      results::LayOutReportGrid(input, sink);
    }
    shell::GridModel& counters = report->CounterPage()->Grid()->Model();
    const char* const row[] = {"(127,12,4)", "Port-A", "1518", "12", "100.00", "1000M", "81274386", "123364508840",
                               "81274386", "123364508840", "81274386", "0", "0.000", "0", "81274386", "0", "0", "0",
                               "0", "0", "0", "0", "0", "0", "0", "0", "81274386"};
    for (int column = 0; column < counters.GetNumberCols(); ++column) counters.QuickSetText(column, 0, row[column]);
  }

  static shell::CQoApps2544KdApp* app_;
  static StartupProgram* program_;
  static QSize firstSize_;
};

shell::CQoApps2544KdApp* LanguageSwitchTest::app_ = nullptr;
StartupProgram* LanguageSwitchTest::program_ = nullptr;
QSize LanguageSwitchTest::firstSize_;

// The window opens at what its pages need, inside the screen's work area (the test's offscreen
// screen is 1600 x 1000), never below 920 x 700.
TEST_F(LanguageSwitchTest, TheWindowOpensAtWhatItsPagesNeedInsideTheWorkArea) {
  const QRect area = Frame().screen()->availableGeometry();
  ASSERT_GT(area.width(), 920) << "the test's screen is larger than the smallest window";
  // The window with its own frame: never below 920 x 700, inside the work area.
  const QSize decoration = Frame().frameGeometry().size() - Frame().size();
  const QSize window = firstSize_ + decoration;
  EXPECT_GE(window.width(), 920);
  EXPECT_GE(window.height(), 700);
  EXPECT_LE(window.width(), area.width());
  EXPECT_LE(window.height(), area.height());
  // Wider than the smallest size: the test configuration page's sections stand side by side.
  EXPECT_GT(firstSize_.width(), 920);
  Frame().resize(firstSize_);
  const std::pair<const char*, std::function<void()>> pages[] = {
      {"welcome", [] { View().ShowWelcomePage(); }},
      {"system information", [] { View().ShowSystemInfoPage(); }},
      {"port page", [] { View().OnPortConfigPage(); }},
      {"test page", [] { View().OnTestConfigPage(); }},
      {"report", [] { View().OnReportPage(); }},
  };
  for (int p = 0; p < kPageCount; ++p) {
    SCOPED_TRACE(pages[p].first);
    pages[p].second();
    Settle();
    QWidget* page = View().Page(p);
    ASSERT_NE(page, nullptr);
    QScrollArea* scroller = Scroller(page);
    ASSERT_NE(scroller, nullptr);
    // Each page has the room it asks for, except where the work area ran out.
    const QSize hint = page->sizeHint();
    if (firstSize_.width() < area.width()) {
      EXPECT_GE(scroller->viewport()->width(), hint.width());
    }
    if (firstSize_.height() < area.height()) {
      EXPECT_GE(scroller->viewport()->height(), hint.height());
    }
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
  }
  View().ShowWelcomePage();
}

// At the smallest window size the test configuration page wraps its sections instead of
// running off to the right: no sideways scroll bar, and the topology box, Reset, the pairing
// lists and every parameter edit lie within the page's width, in both languages and for every
// topology; the page starts scrolled to its top, where the pairing is in view.
TEST_F(LanguageSwitchTest, TheTestPageNeedsNoSidewaysScrollingAtTheSmallestSize) {
  auto& page = View().TestConfigPageWidget();
  QScrollArea* scroller = Scroller(&page);
  ASSERT_NE(scroller, nullptr);
  for (const int language : {resources::kLanguageEnglish, resources::kLanguageSimplifiedChinese}) {
    Frame().ApplyLanguage(language);
    Frame().resize(920, 700);
    View().OnTestConfigPage();
    Settle();
    ASSERT_EQ(Frame().size(), QSize(920, 700));
    for (int topology = 0; topology < model::kTopologyCount; ++topology) {
      page.SelectTopology(topology);
      Settle();
      SCOPED_TRACE((language == 0 ? "English, topology " : "Chinese, topology ") + std::to_string(topology));
      EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
      EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), 0);
      const QRect viewport = scroller->viewport()->rect();
      std::vector<QWidget*> inView = {page.TopologyCombo(), page.ResetButton()};
      std::vector<QWidget*> acrossOnly;  // within the width; the page may scroll down to them
      switch (topology) {
        case model::kOneToOne: inView.insert(inView.end(), {page.SourceList(), page.DestinationList(), page.PairList()}); break;
        case model::kRotate: inView.insert(inView.end(), {page.RotatePortList(), page.MemberList(), page.GroupList()}); break;
        case model::kFullyMeshed: inView.push_back(page.MeshTree()); break;
        default: inView.insert(inView.end(), {page.OnePortCombo(), page.ManyList(), page.AvailableList()}); break;
      }
      for (int e = 0; e < testconfig::kParamEditCount; ++e) {
        acrossOnly.push_back(page.Edit(static_cast<testconfig::ParamEdit>(e)));
        acrossOnly.push_back(page.SpinButton(static_cast<testconfig::ParamEdit>(e), false));
      }
      acrossOnly.insert(acrossOnly.end(), {page.BenchmarkTabs(), page.EditCustomButton(), page.LearningCombo()});
      for (QWidget* w : inView) {
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
        const QRect shown(w->mapTo(scroller->viewport(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(viewport.contains(shown)) << w->objectName().toStdString() << " at " << shown.x() << ","
                                              << shown.y() << " " << shown.width() << "x" << shown.height();
      }
      for (QWidget* w : acrossOnly) {
        if (!w->isVisible()) continue;
        const QRect shown(w->mapTo(scroller->viewport(), QPoint(0, 0)), w->size());
        EXPECT_GE(shown.left(), viewport.left()) << w->objectName().toStdString();
        EXPECT_LE(shown.right(), viewport.right()) << w->objectName().toStdString();
      }
    }
    page.SelectTopology(model::kOneToOne);
  }
}

TEST_F(LanguageSwitchTest, ChineseReachesEveryPartAndEnglishRestoresEveryText) {
  View().OnTestConfigPage();
  View().TestConfigPageWidget().SelectBenchmarkTab(2);
  View().Navigation().ShowTestDescription(2);
  QListWidget* ports = View().TestConfigPageWidget().SourceList();
  ASSERT_GT(ports->count(), 1);
  ports->setCurrentRow(1);
  View().NavTree()->setCurrentItem(View().NavItem(7));
  // A laid-out throughput grid: its labels follow the language, its figures stay.
  results::CRFC2544Report* report = View().Results().MakeReport();
  results::CRFC2544GridReport* resultGrid = report->ResultPage(0)->Grid();
  {
    results::LayoutInput input;
    input.config.FrameSize_Start = 64;
    input.config.FrameSize_Step = 100;
    input.config.FrameSize_Stop = 264;
    input.pairs = {{{1, 2, 1}, {1, 3, 1}}};
    results::ReportGridSinkQt sink(resultGrid);
    results::LayOutReportGrid(input, sink);
  }
  resultGrid->doItemsLayout();  // the grid's delayed layout now, not during the switch
  results::CRFC2544CntrptConfig* chooser = report->CounterPage()->OpenChooser();
  Settle();
  const QString englishTitle = resultGrid->Model().QuickGetText(0, 0);
  const QString englishChooser = chooser->AutoScrollBox()->text();
  const QStringList english = TextDump(Frame());
  ASSERT_EQ(Frame().LanguageIndex(), 0);

  Frame().CommandAction(cmd::kLanguageChinese)->trigger();
  Settle();
  ASSERT_EQ(Frame().LanguageIndex(), 1);
  EXPECT_EQ(StoredLanguage(), "1");
  EXPECT_TRUE(Frame().CommandAction(cmd::kLanguageChinese)->isChecked());
  EXPECT_FALSE(Frame().CommandAction(cmd::kLanguageEnglish)->isChecked());

  // Each part the switch covers now shows the Chinese text of its string (read under Chinese)
  // and no longer the English one.
  struct Shown {
    const char* part;
    QString text;
    int id;  // 0: a translated text of its own, compared with `english` below
    const char* englishText = "";
  };
  const auto& system = View().SystemInfo().SystemGrid().Model();
  const auto& modules = View().SystemInfo().ModuleGrid().Model();
  auto& portPage = View().PortSettingsPageWidget();
  auto& testPage = View().TestConfigPageWidget();
  const Shown shown[] = {
      {"menu title", Frame().menuBar()->actions().at(0)->text(), 0, "&File"},
      {"menu entry", Frame().CommandAction(cmd::kModuleInformation)->text(), 0, "Module Information"},
      {"tool bar", Frame().CommandAction(cmd::kReconnect)->iconText(), 3010},
      {"ready pane", Frame().PaneText(shell::CMainFrame::kPaneMessage), 57345},
      {"connection pane", Frame().PaneText(shell::CMainFrame::kPaneConnection), 3060},
      {"navigation tree", View().NavItem(2)->text(0), 3043},
      {"benchmark item", View().NavItem(8)->text(0), 3004},
      {"report tree", View().ReportTree()->topLevelItem(0)->child(0)->text(0), 3015},
      {"elapsed time", View().ElapsedTime()->parentWidget()->findChildren<QLabel*>().at(0)->text(), 3070},
      {"port tab", portPage.Tabs()->tabText(1), 3042},
      {"port heading", portPage.PortGrid().Model().QuickGetText(1, -1), 3159},
      {"protocol heading", portPage.ProtocolGrid().Model().QuickGetText(kColIPv4Address, -1), 3192},
      {"benchmark tab", testPage.BenchmarkTabs()->tabText(3), 3004},
      {"report tab", View().Results().MakeReport()->Sheet().TabCtrl().tabText(0), 3037},
      {"system heading", system.QuickGetText(-1, 8), 3154},
      {"module heading", modules.QuickGetText(1, -1), 3131},
      {"counter heading", report->CounterPage()->Grid()->Model().QuickGetText(2, -1), 3216},
      {"counter button", report->CounterPage()->ConfigButton()->text(), 3066},
      {"zoom tool tip", report->ResultPage(1)->ZoomInButton()->toolTip(), 0, "Zoom-In"},
      {"result grid label", resultGrid->Model().QuickGetText(0, 3), 0, "Test Duration(sec) :"},
      {"chooser", chooser->AutoScrollBox()->text(), 0, "Auto Scroll"},
  };
  for (const Shown& s : shown) {
    SCOPED_TRACE(s.part);
    if (s.id != 0) {
      EXPECT_EQ(s.text, LoadString(s.id));
    } else {
      EXPECT_NE(s.text, QString(s.englishText));
      EXPECT_FALSE(s.text.isEmpty());
    }
  }
  // The caption of the benchmark shown is translated.
  EXPECT_EQ(View().Caption()->text(),
            QCoreApplication::translate("CQoApps2544KdView", "Packet Loss Rate Definition :"));
  EXPECT_NE(View().Caption()->text(), "Packet Loss Rate Definition :");
  // Selections stay as they were.
  EXPECT_EQ(View().CurrentPage(), kTestConfigPage);
  EXPECT_EQ(testPage.SelectedBenchmarkTab(), 2);
  EXPECT_EQ(ports->currentRow(), 1);
  EXPECT_EQ(View().NavTree()->currentItem(), View().NavItem(7));

  // The title row keeps its layout: both labels changed, the separator stayed.
  const QString chineseTitle = resultGrid->Model().QuickGetText(0, 0);
  EXPECT_NE(chineseTitle, englishTitle);
  EXPECT_TRUE(chineseTitle.contains("   - "));
  EXPECT_TRUE(chineseTitle.startsWith(QCoreApplication::translate("ReportGrid", "QoApps-2544-Kd  Throughput Test Result")));
  EXPECT_TRUE(chineseTitle.endsWith(QCoreApplication::translate("ReportGrid", "One to One")));

  const QStringList chinese = TextDump(Frame());
  ASSERT_EQ(chinese.size(), english.size());
  EXPECT_NE(chinese, english);

  Frame().CommandAction(cmd::kLanguageEnglish)->trigger();
  Settle();
  EXPECT_EQ(StoredLanguage(), "0");
  EXPECT_TRUE(Frame().CommandAction(cmd::kLanguageEnglish)->isChecked());
  const QStringList back = TextDump(Frame());
  ASSERT_EQ(back.size(), english.size());
  for (qsizetype i = 0; i < english.size(); ++i) EXPECT_EQ(back[i], english[i]) << i;
  EXPECT_EQ(chooser->AutoScrollBox()->text(), englishChooser);
  chooser->close();
}

TEST_F(LanguageSwitchTest, RechoosingTheCurrentLanguageDoesNothingOnceStartedAndEverythingBefore) {
  // Marks that a switch would overwrite: the stored value and the ready pane.
  shell::WriteProgramSetting(shell::kLanguageValue, "7");
  Frame().SetPaneText(shell::CMainFrame::kPaneMessage, "marker");
  Frame().CommandAction(cmd::kLanguageEnglish)->trigger();
  Settle();
  EXPECT_EQ(StoredLanguage(), "7");
  EXPECT_EQ(Frame().PaneText(shell::CMainFrame::kPaneMessage), "marker");
  EXPECT_TRUE(Frame().CommandAction(cmd::kLanguageEnglish)->isChecked());

  View().Data().StartupComplete = 0;
  Frame().CommandAction(cmd::kLanguageEnglish)->trigger();
  View().Data().StartupComplete = 1;
  Settle();
  EXPECT_EQ(StoredLanguage(), "0");
  EXPECT_EQ(Frame().PaneText(shell::CMainFrame::kPaneMessage), "Ready");
}

// With QO_CHINESE_SCREENSHOT=<file>, the window in Chinese is saved as a PNG
// (scripts/chinese_screenshot.sh).
TEST_F(LanguageSwitchTest, ChineseScreenshot) {
  const QString shot = qEnvironmentVariable("QO_CHINESE_SCREENSHOT");
  if (shot.isEmpty()) GTEST_SKIP() << "no QO_CHINESE_SCREENSHOT";
  Frame().resize(1280, 800);
  Frame().CommandAction(cmd::kLanguageChinese)->trigger();
  View().OnPortConfigPage();
  View().NavTree()->setCurrentItem(View().NavItem(3));
  shell::WaitWithPump(300);
  EXPECT_TRUE(Frame().grab().save(shot, "PNG"));
  // The test configuration page beside it, at the smallest size.
  Frame().resize(920, 700);
  View().OnTestConfigPage();
  shell::WaitWithPump(300);
  QString testPageShot = shot;
  testPageShot.replace(QStringLiteral(".png"), QStringLiteral("_test_config.png"));
  EXPECT_TRUE(Frame().grab().save(testPageShot, "PNG"));
}

// With QO_PROTOCOL_SCREENSHOT=<file>, the port page's protocol tab under Layer 3 - IPv6 is
// saved in English and in Chinese at the smallest and at a large window size, as
// <name>_en_920x700.png and so on, and where the grid is wider than its area with its
// address columns scrolled into view, <name>_en_920x700_address.png and _gateway.png
// (scripts/protocol_screenshot.sh).
TEST_F(LanguageSwitchTest, ProtocolTabScreenshots) {
  const QString shot = qEnvironmentVariable("QO_PROTOCOL_SCREENSHOT");
  if (shot.isEmpty()) GTEST_SKIP() << "no QO_PROTOCOL_SCREENSHOT";
  auto& portPage = View().PortSettingsPageWidget();
  for (const int language : {resources::kLanguageEnglish, resources::kLanguageSimplifiedChinese}) {
    Frame().CommandAction(language == resources::kLanguageEnglish ? cmd::kLanguageEnglish : cmd::kLanguageChinese)
        ->trigger();
    for (const QSize size : {QSize(920, 700), QSize(1600, 1000)}) {
      Frame().resize(size);
      Frame().CommandAction(cmd::kPortConfig)->trigger();
      portPage.Tabs()->setCurrentIndex(1);
      portPage.Radio(model::kLayer3IPv6)->click();
      shell::WaitWithPump(300);
      QString name = shot;
      name.replace(QStringLiteral(".png"), QString("_%1_%2x%3.png")
                                               .arg(language == resources::kLanguageEnglish ? "en" : "zh_CN")
                                               .arg(size.width())
                                               .arg(size.height()));
      EXPECT_TRUE(Frame().grab().save(name, "PNG")) << name.toStdString();
      // A grid wider than its area: each address column scrolled into view as well.
      shell::GridCtrl& grid = portPage.ProtocolGrid();
      if (grid.horizontalScrollBar()->maximum() > 0) {
        for (const auto& [column, suffix] : {std::pair{ports::kPColIPv6Address, "_address.png"},
                                             std::pair{ports::kPColIPv6Gateway, "_gateway.png"}}) {
          grid.scrollTo(grid.Model().index(1, column));
          shell::WaitWithPump(100);
          QString scrolled = name;
          scrolled.replace(QStringLiteral(".png"), QString::fromLatin1(suffix));
          EXPECT_TRUE(Frame().grab().save(scrolled, "PNG")) << scrolled.toStdString();
        }
        grid.horizontalScrollBar()->setValue(0);
      }
    }
  }
  portPage.Radio(model::kLayer3IPv4)->click();
  portPage.Tabs()->setCurrentIndex(0);
}

// The receive callback's messages reach the program's DUT MAC look-up.
TEST_F(LanguageSwitchTest, ReceivedMessagesReachTheDutMacLookUp) {
  ports::ArpQuery query;
  query.chassis = 127;
  query.slot = 5;
  query.port = 1;
  query.portMac = {0x06, 0xD4, 0xB1, 0, 0, 1};
  query.portIp = {10, 0, 0, 2};
  query.gateway = {10, 0, 0, 1};
  const ports::MacAddress device = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
  std::vector<std::uint8_t> reply(ports::kReportFrameAt, 0);
  reply[0] = 0x02;
  reply[ports::kReportChassisAt + 1] = 127;
  reply[ports::kReportSlotAt] = 5;
  reply[ports::kReportPortAt] = 1;
  reply.insert(reply.end(), query.portMac.begin(), query.portMac.end());
  reply.insert(reply.end(), device.begin(), device.end());
  reply.insert(reply.end(), {0x08, 0x06, 0, 1, 0x08, 0x00, 6, 4, 0, 2});
  reply.insert(reply.end(), device.begin(), device.end());
  reply.insert(reply.end(), query.gateway.begin(), query.gateway.end());
  reply.insert(reply.end(), query.portMac.begin(), query.portMac.end());
  reply.insert(reply.end(), query.portIp.begin(), query.portIp.end());
  struct Port final : ports::ArpPort {
    bool StartCapture(const ports::ArpQuery&) override { return true; }
    bool SendFrame(const ports::ArpQuery&, std::span<const std::uint8_t>) override { return true; }
    void StopCapture(const ports::ArpQuery&) override {}
    void Wait(double) override { View().Decoder().Services().windows.MacLookupReceive(*message); }
    const std::vector<std::uint8_t>* message = nullptr;
  } port;
  port.message = &reply;
  ports::BindMacLookup({[&](std::uint16_t, std::uint8_t, std::uint8_t, const ports::IPv4Address&) {
                          return std::optional<ports::ArpQuery>(query);
                        },
                        &port});
  ports::MacAddress result{};
  std::uint32_t gateway = 0;
  std::memcpy(&gateway, query.gateway.data(), 4);
  EXPECT_EQ(QoAPI_GetMAC(127, 5, 1, gateway, result.data()), 0u);
  EXPECT_EQ(result, device);
  ports::BindMacLookup({});
}

// The stream chart windows count their points from the latency Duration on the test page.
TEST_F(LanguageSwitchTest, StreamChartsTakeTheLatencyDurationOfTheTestPage) {
  auto& page = View().TestConfigPageWidget();
  const testconfig::BenchmarkSettings before = page.Benchmarks();
  testconfig::BenchmarkSettings settings = before;
  settings.configs[model::kLatency].Duration = 37;
  page.SetBenchmarks(settings);
  ASSERT_TRUE(View().Results().latencyDuration);
  EXPECT_EQ(View().Results().latencyDuration(), 37);
  page.SetBenchmarks(before);
}

// The View menu's dialogs on the whole window.
TEST_F(LanguageSwitchTest, DutInformationCopiesBackOnOkOnly) {
  auto& data = View().Data();
  data.DutName = "before";
  const auto answer = [](Qt::Key key, const char* edit) {
    QTimer::singleShot(0, [key, edit] {
      auto* dialog = dynamic_cast<CDlgDUTInfo*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->Grid().Model().QuickSetText(0, 1, edit);
      QTest::keyClick(dialog->Grid().viewport(), key);
    });
  };
  answer(Qt::Key_Escape, "cancelled");
  Frame().CommandAction(cmd::kDutInformation)->trigger();
  EXPECT_EQ(data.DutName, "before");
  answer(Qt::Key_Return, "after");
  Frame().CommandAction(cmd::kDutInformation)->trigger();
  EXPECT_EQ(data.DutName, "after");
  EXPECT_EQ(data.TesterName, "NewTester");
}

TEST_F(LanguageSwitchTest, ModuleInformationShowsTheGridWithTheDemoCellsAndGivesItBack) {
  shell::GridCtrl& grid = View().SystemInfo().ModuleGrid();
  bool shownInDialog = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<CModuleInfo*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shownInDialog = dialog->isAncestorOf(&grid) && grid.isVisible();
    dialog->accept();
  });
  Frame().CommandAction(cmd::kModuleInformation)->trigger();
  EXPECT_TRUE(shownInDialog);
  EXPECT_EQ(grid.parentWidget(), &View().SystemInfo());
  EXPECT_FALSE(grid.isVisible());
  const auto& model = grid.Model();
  EXPECT_EQ(model.QuickGetText(8, 11), "0JKd22700001");
  EXPECT_EQ(model.QuickGetText(9, 17), "06D4B1112233");
  EXPECT_EQ(model.QuickGetText(8, 18), "OJQS233I001");
  EXPECT_EQ(model.QuickGetText(0, 0), LoadString(3145) + " 1");
  // Demo ports are valid: no red mark on their names.
  for (const auto& port : View().Data().Port_Info) {
    if (port.Port_ID != 1) continue;
    EXPECT_NE(port.isvalidver, 0) << int(port.Board_ID);
    EXPECT_TRUE(model.GetCell(kColModuleName, port.Board_ID - 1).picture.isNull()) << int(port.Board_ID);
  }
}

TEST_F(LanguageSwitchTest, ModuleInformationDuringTheStartUpClosesAtOnce) {
  View().Data().TestPhase = -1;
  QTimer safety;  // only when the dialog failed to close itself
  safety.setSingleShot(true);
  QObject::connect(&safety, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  safety.start(3000);
  QElapsedTimer timer;
  timer.start();
  Frame().CommandAction(cmd::kModuleInformation)->trigger();
  View().Data().TestPhase = 0;
  EXPECT_LT(timer.elapsed(), 2000);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(View().SystemInfo().ModuleGrid().parentWidget(), &View().SystemInfo());
}

// Every page, report tab and dialog of the window, at the smallest window size and at a large
// one, in English and in Simplified Chinese: no shown control's text is wider than the room its
// control gives it. A failure names the widget.
// The walk's own measure: each kind of control squeezed below its text is named, and the same
// controls at their size hints are not. An edit field's value scrolls: only a field its parent
// clips is named.
TEST_F(LanguageSwitchTest, TheMeasureNamesEachKindOfControlSqueezedBelowItsText) {
  QWidget window;
  window.resize(600, 400);
  auto* label = new QLabel("Duration (Secs)", &window);
  label->setObjectName("Label");
  auto* edit = new QLineEdit("50.00", &window);
  edit->setObjectName("Edit");
  auto* box = new QCheckBox("Bi-Direction", &window);
  box->setObjectName("Box");
  auto* radio = new QRadioButton("Layer 3 - IPv4", &window);
  radio->setObjectName("Radio");
  auto* button = new QPushButton("Edit Custom Sizes", &window);
  button->setObjectName("Button");
  auto* tabs = new QTabBar(&window);
  tabs->setObjectName("Tabs");
  tabs->addTab("Throughput");
  tabs->addTab("Back-to-back");
  QWidget* controls[] = {label, box, radio, button, tabs};
  int y = 0;
  for (QWidget* w : controls) {
    w->setGeometry(0, y, w->sizeHint().width(), w->sizeHint().height());
    y += 50;
  }
  edit->setGeometry(0, y, edit->sizeHint().width(), edit->sizeHint().height());
  window.show();
  EXPECT_EQ(test::Describe(test::FindCutTexts(&window)), "");
  for (QWidget* w : controls) {
    SCOPED_TRACE(w->objectName().toStdString());
    const QRect whole = w->geometry();
    int squeezed = whole.width() - 12;
    if (w == tabs) squeezed = tabs->tabRect(0).width() + 10;  // the second tab runs past the bar's end
    w->resize(squeezed, whole.height());
    const std::string cut = test::Describe(test::FindCutTexts(&window));
    EXPECT_NE(cut.find("#" + w->objectName().toStdString()), std::string::npos) << cut;
    w->setGeometry(whole);
  }
  // A folder far longer than its field, in a field narrower than even a short value.
  edit->setText("/" + QString(300, QLatin1Char('d')) + "/Report");
  edit->resize(edit->fontMetrics().horizontalAdvance("50.00"), edit->height());
  EXPECT_EQ(test::Describe(test::FindCutTexts(&window)), "");
  // A control its parent clips is cut, an edit field as well.
  for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(edit)}) {
    SCOPED_TRACE(w->objectName().toStdString());
    const QPoint place = w->pos();
    w->move(window.width() - 20, place.y());
    const std::string cut = test::Describe(test::FindCutTexts(&window));
    EXPECT_NE(cut.find("#" + w->objectName().toStdString() + " (clipped by a parent)"), std::string::npos) << cut;
    w->move(place);
  }
}

// Item views: a grid cell, a grid heading and a tree item, each squeezed below its text, are
// named; the grid as the kit fits it is not.
TEST_F(LanguageSwitchTest, TheMeasureNamesCutCellsHeadingsAndItems) {
  QWidget window;
  window.resize(700, 400);
  auto* grid = new shell::GridCtrl(&window);
  grid->setObjectName("Grid");
  grid->setGeometry(0, 0, 400, 200);
  grid->Model().SetNumberCols(3);
  grid->Model().SetNumberRows(2);
  grid->SetTopHeadingHeight(25);
  grid->SetSideHeadingWidth(70);
  grid->Model().QuickSetText(-1, -1, "Port No.");
  grid->Model().QuickSetText(0, -1, "Frame Loss Rate(%)");
  grid->Model().QuickSetText(1, -1, "Elongated\nFrame Gap");
  grid->Model().QuickSetText(1, 0, "FE80:0000:0000:0000:0000:0000:C0A8:01FE");
  shell::GridCell list;
  list.cellType = shell::kCellTypeDropList;
  list.text = "Force Master";
  grid->Model().SetCell(2, 1, list);
  for (int column = 0; column < 3; ++column) grid->Model().SetColWidth(column, 40);
  auto* tree = new QTreeWidget(&window);
  tree->setObjectName("Tree");
  tree->setGeometry(400, 0, 300, 200);
  tree->setColumnCount(2);
  auto* item = new QTreeWidgetItem(tree, QStringList{"(1,5,1) Vz-Kd667-5", "Reserved"});
  tree->setColumnWidth(0, tree->fontMetrics().horizontalAdvance(item->text(0)) + 40);
  window.show();
  Settle();
  EXPECT_EQ(test::Describe(test::FindCutTexts(&window)), "");

  struct Squeeze {
    const char* name;
    std::function<void()> squeeze;
    const char* named;  // what the walk names
  };
  const Squeeze squeezes[] = {
      {"cell", [&] { grid->setColumnWidth(1, 60); }, "#Grid cell 1,0"},
      {"drop-list cell", [&] { grid->setColumnWidth(2, grid->fontMetrics().horizontalAdvance(list.text) + 8); },
       "#Grid cell 2,1"},
      {"heading width", [&] { grid->setColumnWidth(0, 50); }, "#Grid > QHeaderView heading 0"},
      {"heading lines", [&] { grid->horizontalHeader()->setFixedHeight(20); }, "#Grid > QHeaderView heading 1"},
      {"corner heading", [&] { grid->verticalHeader()->setFixedWidth(30); }, "#Grid > QLabel#GridCorner"},
      {"tree item", [&] { tree->setColumnWidth(0, 40); }, "#Tree item 0,0"},
  };
  for (const Squeeze& s : squeezes) {
    SCOPED_TRACE(s.name);
    grid->FitToTexts();
    tree->setColumnWidth(0, tree->fontMetrics().horizontalAdvance(item->text(0)) + 40);
    s.squeeze();
    const std::string cut = test::Describe(test::FindCutTexts(&window));
    EXPECT_NE(cut.find(s.named), std::string::npos) << cut;
  }
}

TEST_F(LanguageSwitchTest, NoShownTextIsCutOnAnyPageOrDialogAtEitherSizeInEitherLanguage) {
  PrepareReport();
  std::string failures;
  for (const int language : {resources::kLanguageEnglish, resources::kLanguageSimplifiedChinese}) {
    Frame().CommandAction(language == resources::kLanguageEnglish ? cmd::kLanguageEnglish : cmd::kLanguageChinese)
        ->trigger();
    for (const QSize size : {QSize(920, 700), QSize(1600, 1000)}) {
      Frame().resize(size);
      Settle();
      ASSERT_EQ(Frame().size(), size) << "the screen is too small for the walk";
      const std::string at = (language == resources::kLanguageEnglish ? "English " : "Chinese ") +
                             std::to_string(size.width()) + "x" + std::to_string(size.height());
      WalkPages(at, failures);
      WalkDialogs(at, failures);
    }
  }
  EXPECT_TRUE(failures.empty()) << failures;
}

// The report sheet's tabs in the laid-out window after start-up: 110 x 30 each, side by side
// from the left, every title with its picture whole, in either language at either size.
TEST_F(LanguageSwitchTest, ReportTabsKeepTheirFixedSizeInTheLaidOutWindow) {
  View().OnReportPage();
  for (const int language : {resources::kLanguageEnglish, resources::kLanguageSimplifiedChinese}) {
    Frame().CommandAction(language == resources::kLanguageEnglish ? cmd::kLanguageEnglish : cmd::kLanguageChinese)
        ->trigger();
    for (const QSize size : {QSize(920, 700), QSize(1600, 1000)}) {
      SCOPED_TRACE(::testing::Message() << language << ": " << size.width());
      Frame().resize(size);
      Settle();
      shell::CMyTabCtrl& tabs = View().Results().Report()->Sheet().TabCtrl();
      ASSERT_TRUE(tabs.isVisible());
      ASSERT_EQ(tabs.count(), 5);
      EXPECT_GE(tabs.width(), 5 * 110);
      const QRect shown = tabs.visibleRegion().boundingRect();
      for (int i = 0; i < tabs.count(); ++i) {
        SCOPED_TRACE(tabs.tabText(i).toStdString());
        EXPECT_EQ(tabs.tabRect(i), QRect(110 * i, 0, 110, 30));
        const int needed = tabs.fontMetrics().horizontalAdvance(tabs.tabText(i)) + tabs.iconSize().width() + 12;
        EXPECT_LE(needed, 110);
        EXPECT_TRUE(shown.contains(tabs.tabRect(i)));
      }
    }
  }
}

}  // namespace
}  // namespace qo::view
