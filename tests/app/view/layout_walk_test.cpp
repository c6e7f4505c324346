// Every page, report tab and dialog of the program's real window in demo mode, at the smallest
// window size and at a large one, in English and in Simplified Chinese: no shown control's text
// is wider than the room its control gives it. A failure names the widget.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "cut_texts.h"
#include "modal_driver.h"
#include "qo/resources/language.h"
#include "qo/shell/app_object.h"
#include "qo/shell/commands.h"
#include "qo/shell/main_frame.h"
#include "qo/shell/registry_settings.h"
#include "qo/shell/wait_with_pump.h"
#include "results/qt/result_pages.h"
#include "view/qt/main_view.h"
#include "view/startup/qt/startup_program.h"

namespace qo::view {
namespace {

namespace cmd = shell::cmd;

class LayoutWalkTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "layout_walk_test";
    static char* argv[] = {name, nullptr};
    static QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    app_ = new shell::CQoApps2544KdApp(argc, argv);
    shell::WriteProgramSetting(shell::kLanguageValue, "0");
    ASSERT_TRUE(app_->InitInstance());
    program_ = new StartupProgram(*app_->MainFrame(), [] { return std::vector<DiscoveredServer>{}; });
    test::ModalDriver driver([](CConnectServerDlg& d) { d.DemoButton()->click(); }, true);
    ASSERT_EQ(program_->Start(), StartupOutcome::Ready);
    Settle();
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

  static void Settle() { shell::WaitWithPump(20); }
  static shell::CMainFrame& Frame() { return *app_->MainFrame(); }
  static CQoApps2544KdView& View() { return program_->View(); }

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
      const std::vector<test::CutText> cut = test::FindCutTexts(dialog);
      if (!cut.empty()) failures += "[" + where + "]\n" + test::Describe(cut);
      dialog->reject();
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
  }

  static shell::CQoApps2544KdApp* app_;
  static StartupProgram* program_;
};

shell::CQoApps2544KdApp* LayoutWalkTest::app_ = nullptr;
StartupProgram* LayoutWalkTest::program_ = nullptr;

// The walk's own measure: each kind of control squeezed below its text is named, and the same
// controls at their size hints are not.
TEST_F(LayoutWalkTest, TheMeasureNamesEachKindOfControlSqueezedBelowItsText) {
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
  QWidget* controls[] = {label, edit, box, radio, button, tabs};
  int y = 0;
  for (QWidget* w : controls) {
    w->setGeometry(0, y, w->sizeHint().width(), w->sizeHint().height());
    y += 50;
  }
  window.show();
  EXPECT_EQ(test::Describe(test::FindCutTexts(&window)), "");
  for (QWidget* w : controls) {
    SCOPED_TRACE(w->objectName().toStdString());
    const QRect whole = w->geometry();
    int squeezed = whole.width() - 12;
    if (w == tabs) squeezed = tabs->tabRect(0).width() + 10;  // the second tab runs past the bar's end
    if (w == edit) squeezed = edit->fontMetrics().horizontalAdvance(edit->text());  // no room for the frame
    w->resize(squeezed, whole.height());
    const std::string cut = test::Describe(test::FindCutTexts(&window));
    EXPECT_NE(cut.find("#" + w->objectName().toStdString()), std::string::npos) << cut;
    w->setGeometry(whole);
  }
  // A control its parent clips is cut as well.
  label->move(window.width() - 20, 0);
  EXPECT_NE(test::Describe(test::FindCutTexts(&window)).find("clipped"), std::string::npos);
}

TEST_F(LayoutWalkTest, NoShownTextIsCutOnAnyPageOrDialogAtEitherSizeInEitherLanguage) {
  std::string failures;
  for (const int language : {resources::kLanguageEnglish, resources::kLanguageSimplifiedChinese}) {
    Frame().CommandAction(language == resources::kLanguageEnglish ? cmd::kLanguageEnglish : cmd::kLanguageChinese)
        ->trigger();
    for (const QSize size : {QSize(920, 700), QSize(1600, 1000)}) {
      Frame().resize(size);
      Settle();
      const std::string at = (language == resources::kLanguageEnglish ? "English " : "Chinese ") +
                             std::to_string(size.width()) + "x" + std::to_string(size.height());
      WalkPages(at, failures);
      WalkDialogs(at, failures);
    }
  }
  EXPECT_TRUE(failures.empty()) << failures;
}

}  // namespace
}  // namespace qo::view
