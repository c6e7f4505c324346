/*
 * Puts together the main window's view of a network benchmark program: two navigation trees, a
 * description pane, an elapsed-time box and a page area whose pages lie in scroll areas of their
 * own. The constructor joins the pages, the test engine, the port reservation and the
 * configuration flow through callbacks, and the destructor ends the worker and takes those
 * callbacks out of the frame again. Menu commands and tree clicks end in the navigation object,
 * which calls back into the view to place and show pages. A run starts in OnRun, works on a worker
 * thread and ends in OnStop or OnRunFinished. The shared data object carries the state between
 * them: its lock guards the port, pair and selection data, and TestRunning tells the timers and
 * handlers whether a run is on.
 */
#include "view/qt/main_view.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QMessageBox>
#include <QMetaObject>
#include <QVBoxLayout>

#include "qo/ports/port_page_rules.h"
#include "qo/resources/artwork.h"
#include "qo/resources/string_table.h"
#include "qo/shell/commands.h"
#include "qo/shell/debug_log.h"
#include "qo/shell/picture_ex.h"
#include "qo/shell/registry_settings.h"
#include "qo/shell/save_path.h"
#include "qo/shell/set_save_path_dlg.h"
#include "qo/shell/wait_with_pump.h"
#include "state/port_helpers.h"
#include "view/qt/cell_fill_dlgs.h"
#include "view/qt/dut_info_dlg.h"
#include "view/qt/module_info_dlg.h"
#include "view/startup/qt/modal_status_dialog.h"
#include "qo/shell/timing.h"
#include "qo/shell/debug_console.h"
#include "qo/shell/time_stamp.h"
#include <QAction>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>
#include "qo/testconfig/config_writer.h"
#include <QDir>
#include <QFile>

namespace qo::view {

// Set by the constructor. The destructor clears it only while it still names the dying view, so a
// view created in the meantime keeps its entry.
CQoApps2544KdView* G_mParent = nullptr;

namespace {

// eventFilter stops these key presses for the widgets inside the view. Return and Enter are both
// listed because Qt reports the main key and the keypad key separately.
constexpr int kSwallowedKeys[] = {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Up,
                                  Qt::Key_Down};
constexpr char kProgramTitle[] = "QoApps-2544-Kd";
constexpr char kDescriptionFont[] = "Times New Roman";
constexpr int kDescriptionLabelFont = 20;
constexpr int kElapsedFont = 32;
constexpr int kElapsedLabelFont = 14;
constexpr int kCaptionFont = 16;
constexpr int kTextDescription = 3068;
constexpr int kTextElapsedTime = 3070;
constexpr int kTextDiscardResults = 3107;
constexpr int kTextMessageCaption = 3074;
// The items of both trees keep their number under this role. An item without one reads as 0, the
// same as a pair's row.
constexpr int kNavDataRole = Qt::UserRole;
constexpr int kReportText = 3015;
// The description pane's benchmark captions as the pane starts with them; a switch shows
// their translations.
constexpr const char* kBenchmarkCaptions[] = {
    QT_TRANSLATE_NOOP("CQoApps2544KdView", "Throughput Definition :"),
    QT_TRANSLATE_NOOP("CQoApps2544KdView", "Latency Definition :"),
    QT_TRANSLATE_NOOP("CQoApps2544KdView", "Packet Loss Rate Definition :"),
    QT_TRANSLATE_NOOP("CQoApps2544KdView", "Back-to-back Definition :"),
};
constexpr int kTextWaitingForProcesses = 3077;
constexpr int kTextSelectPairs = 3113;
constexpr int kTextSelectBenchmark = 3114;
constexpr int kTextReady = 57345;
constexpr int kTextSaveCompleted = 3078;
constexpr int kTextStartNewConfiguration = 3079;
constexpr int kTimeColumn = 4;
constexpr int kTimeRow = 6;
// Pair rows carry 0, which is neither a page item nor a benchmark item, so the click handlers go
// on to identify them by their text.
constexpr int kPairItemData = 0;
// The message constants hold only the source text marked for translation. ViewText translates them
// at the moment of use, so a language switch takes effect without rebuilding anything.
constexpr const char* kServerEndedText =
    QT_TRANSLATE_NOOP("CQoApps2544KdView", "QoApps-2544-Kd has been disconnect from QoServer, Please Reboot the QoServer!");
constexpr const char* kDhcpIncompleteText =
    QT_TRANSLATE_NOOP("CQoApps2544KdView", "Please press \"DHCP\" button on protocol page first.");
constexpr const char* kRunCompletedText =
    QT_TRANSLATE_NOOP("CQoApps2544KdView", "All tests completed. Click \"OK\" to view result and report.");
constexpr const char* kWaitingStopText = QT_TRANSLATE_NOOP("CQoApps2544KdView", "Waiting stop all tests ...");
// The commands whose states the view rules.
constexpr int kRuledCommands[] = {shell::cmd::kReconnect,   shell::cmd::kFileOpen,   shell::cmd::kFileSave,
                                  shell::cmd::kFileSaveAs,  shell::cmd::kPortConfig, shell::cmd::kTestConfig,
                                  shell::cmd::kReport,      shell::cmd::kPictureButton, shell::cmd::kRun,
                                  shell::cmd::kStop,        shell::cmd::kModuleInformation,
                                  shell::cmd::kNewConfiguration};

// eventFilter compares key presses with the shortcuts of these commands. A new hidden key needs an
// entry here to work under a modal window too.
constexpr int kHiddenKeyCommands[] = {shell::cmd::kAccelDebugConsole, shell::cmd::kAccelSendPause,
                                      shell::cmd::kAccelPassMedia, shell::cmd::kAccelFactoryTest};

// The context must be the one named in the QT_TRANSLATE_NOOP marks above. With another one the
// lookup finds nothing and the source text comes back untranslated.
QString ViewText(const char* source) { return QCoreApplication::translate("CQoApps2544KdView", source); }
constexpr int kTextConnected = 3059;
constexpr int kTextDisconnected = 3060;


// Navigation tree items: text (a string-table number, or 0 for the product name), item data,
// parent's data (0: top level), check box.
struct NavItemRow {
  int textId;
  // Also the item's index in navItems_, so each row needs a number of its own that lies inside
  // that array.
  int data;
  // The parent's row must stand earlier in the table, because BuildTrees looks the parent up among
  // the items it has already created.
  int parentData;
  bool checkBox;
};
// Example: {3037, 5, 4, true} becomes a check box under item 4, which itself hangs under item 1.
// Items 5 to 8 stand for benchmarks 0 to 3, so benchmark plus 5 gives the item.
constexpr NavItemRow kNavItems[] = {
    {0, 1, 0, false},    {3043, 2, 1, false}, {3124, 3, 1, false}, {3125, 4, 1, false}, {3037, 5, 4, true},
    {3038, 6, 4, true},  {3039, 7, 4, true},  {3004, 8, 4, true},  {3015, 9, 1, false},
};
constexpr int kRootItem = 1;
constexpr int kTestConfigItem = 4;
constexpr int kReportItem = 9;

// The page an item (data 1 to 4 or 9) shows when clicked.
int PageOfItem(int data) {
  switch (data) {
    case 1: return kWelcomePage;
    case 2: return kSystemInfoPage;
    case 3: return kPortConfigPage;
    case 4: return kTestConfigPage;
    case 9: return kReportPage;
    // The benchmark items 5 to 8 and the pair rows with 0 end here; OnNavItemClicked handles them
    // by other means.
    default: return kNoPage;
  }
}

QString ItemText(int textId) { return textId != 0 ? resources::LoadString(textId) : QString(kProgramTitle); }

QFont DescriptionFont(int pixelHeight) {
  QFont font(QString::fromLatin1(kDescriptionFont));
  // Sized in pixels rather than points, because the fitting compares the text with label
  // rectangles that are measured in pixels.
  font.setPixelSize(pixelHeight);
  font.setWeight(QFont::Black);
  return font;
}

// Whether the label's text shows whole in its place with this font.
bool TextFits(const QLabel& label, const QFont& font) {
  const QFontMetrics fm(font);
  const QRect room = label.contentsRect();
  if (label.wordWrap()) {
    const QRect needed = fm.boundingRect(room, Qt::TextWordWrap, label.text());
    // Word wrap breaks only between words. A single word wider than the label would stick out
    // sideways while the height still looked right, so the words are measured one by one.
    for (const QString& word : label.text().split(QRegularExpression(QStringLiteral("\\s+")))) {
      if (fm.horizontalAdvance(word) > room.width()) return false;
    }
    return needed.height() <= room.height();
  }
  // Without word wrap only the line breaks in the text count: each line must fit the width, and
  // all of them together the height.
  const QStringList lines = label.text().split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    if (fm.horizontalAdvance(line) > room.width()) return false;
  }
  // One pixel of excess is tolerated: two lines of 15 pixels need 30 and still pass in a label 29
  // pixels high.
  return fm.height() * static_cast<int>(lines.size()) <= room.height() + 1;
}

// The description pane's fonts keep their design size where the text fits its fixed place,
// and step down until it does where it would not (a longer caption, another language).
void FitDescriptionFont(QLabel* label, int designPixelHeight) {
  QFont font = DescriptionFont(designPixelHeight);
  // Starts from the design size on each call, so a shorter text gets its large font back. With a
  // design size of 16 it tries 16, 15 and so on down to 7; if 7 does not fit either, it settles on
  // 6 without a further test.
  for (int size = designPixelHeight; size > 6 && !TextFits(*label, font); --size) font.setPixelSize(size - 1);
  // Setting a font makes Qt send a change event and lay the label out again, so an unchanged font
  // is not set.
  if (font != label->font()) label->setFont(font);
}

}  // namespace

void TestPageProtocol::SwitchProtocol(std::uint8_t protocol) {
  // The navigation tree and the description pane stay where the user left them.
  page_.SetTestProtocol(protocol);
  // Works on a copy of the records: the frame sizes are adjusted to the new protocol there, and
  // the whole set is then handed back to the page at once.
  testconfig::BenchmarkSettings settings = page_.Benchmarks();
  ports::AdjustFrameSizesForProtocol(protocol, settings.configs);
  page_.ReplaceRecords(settings);
}

// Members are initialised in the order of their declaration in the class, not of this list.
// results_ dereferences testConfig_ and run_, reports_ and windows_ read systemInfo_, and decoder_
// needs the port page, windows_ and results_, so the declarations must keep to that order. The
// callback given to the port page names decoder_, which is built later; it must not be called
// before the construction is over.
CQoApps2544KdView::CQoApps2544KdView(shell::CMainFrame& frame)
    : QFrame(&frame),
      frame_(frame),
      run_(std::make_unique<ViewRun>(data_, log_, this, RunHooks())),
      welcome_(new CSloganDlg(data_)),
      systemInfo_(new CSystemInfoDlg(data_)),
      testConfig_(new testconfig::CRFC2544TestSettingDlg(
          data_, [this](const std::string& line) { LogPrintf(log_, "%s", line.c_str()); })),
      results_(data_, *testConfig_, &run_->Engine().Results()),
      portDialogs_(this),
      protocolRecords_(*testConfig_),
      portSettings_(new ports::CRFC2544PortSettingDlg(ports::PortSettingsServices{
          data_, log_, viewHardware_, portDialogs_, protocolRecords_,
          [this](const std::uint8_t* message, std::size_t length) { decoder_.OnServerMessage(message, length); }})),
      reports_(data_, systemInfo_->ModuleText(), systemInfo_->SystemText(), log_),
      windows_(frame, reports_, systemInfo_->ModuleText()),
      decoder_(data_, ViewServices{log_, *testConfig_, *portSettings_, windows_, results_.Monitor()}),
      navigation_(*this, *this),
      statusBridge_(data_, frame) {
  G_mParent = this;
  setObjectName("CQoApps2544KdView");
  reservation_ = std::make_unique<ports::PortReservationFlow>(data_, log_, reservationHardware_, prompts_);
  reservation_->SetStatusBar(frame_.statusBar());
  reservation_->SetPageParent(&frame_);
  // A cancelled reservation leaves no pairs: the test page drops its pairing too.
  reservation_->SetPairListClearer([this] { testConfig_->OfferReservedPorts(); });
  // Holds a reference to the reservation, so it can be created only after reservation_. The same
  // goes for configFlow_ further down.
  closeHost_ = std::make_unique<ViewCloseHost>(data_, *reservation_, reservationHardware_, prompts_, &frame_);
  dutMac_ = std::make_unique<ports::ViewDutMacLookup>(data_, viewHardware_,
                                                      [](double ms) { shell::WaitWithPump(ms); });
  portDialogs_.dutMac = [this](std::uint16_t chassis, std::uint8_t slot, std::uint8_t port, const model::IPv4Addr& gateway) {
    return dutMac_->Find(chassis, slot, port, gateway);
  };
  // Text from elsewhere is passed as an argument to "%s" and not as the format itself, so a
  // percent sign in it is printed and not interpreted.
  results_.debugLog = [this](const std::string& text) { LogPrintf(log_, "%s", text.c_str()); };
  // Read from the test page on each call, so an edit made after this set-up still counts.
  results_.latencyDuration = [this] {
    return static_cast<int>(testConfig_->Benchmarks().configs[model::kLatency].Duration);
  };
  // An empty optional means the dialog was cancelled, which keeps that case apart from one
  // accepted with no port chosen.
  portDialogs_.choosePorts = [this]() -> std::optional<std::vector<int>> {
    CCellSelportDlg dialog(data_, this);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.ChosenPorts();
  };
  // Both dialogs are used through their common base, so the answer is read in one place. A
  // cancelled dialog returns the answer untouched; ok is set only after acceptance.
  portDialogs_.fillDialog = [this](ports::FillKind kind, bool increase) {
    ports::PortSettingsDialogs::FillAnswer answer;
    std::unique_ptr<CCellValueDlg> dialog;
    if (increase) {
      dialog = std::make_unique<CCellIncreaseDlg>(static_cast<int>(kind), data_, this);
    } else {
      dialog = std::make_unique<CCellDecreaseDlg>(static_cast<int>(kind), data_, this);
    }
    if (dialog->exec() != QDialog::Accepted) return answer;
    answer.ok = true;
    answer.start = dialog->StartText().toStdString();
    answer.step = dialog->StepText().toStdString();
    answer.ports = dialog->ChosenPorts();
    return answer;
  };
  // Must exist before BuildControls, which puts it into the page table as the report page.
  report_ = results_.MakeReport();
  run_->ConnectResults(results_,
                       [this](const std::uint8_t* message, std::size_t length) { decoder_.OnServerMessage(message, length); });
  run_->Media().Set(&portSettings_->Media());
  BuildControls();
  ConnectRunCommands();
  frame_.SetCommandHandler(shell::cmd::kReport, [this] { OnReportPage(); });
  frame_.SetCommandHandler(shell::cmd::kPortConfig, [this] { OnPortConfigPage(); });
  frame_.SetCommandHandler(shell::cmd::kTestConfig, [this] { OnTestConfigPage(); });
  frame_.SetCommandHandler(shell::cmd::kDutInformation, [this] { OnDutInformation(); });
  frame_.SetCommandHandler(shell::cmd::kModuleInformation, [this] { OnModuleInformation(); });
  // The first hook sets all texts again after a language change; the second tells the frame
  // whether the start-up has completed.
  frame_.SetLanguageHooks({[this] { ReTextWindows(); }, [this] { return data_.StartupComplete != 0; }});
  ConfigFlow::ViewHooks hooks;
  hooks.setBenchmarkMask = [this](std::int32_t mask) {
    {
      // The lock covers only the mask. It is released before the tree is touched, so no signal
      // handler runs while it is held.
      auto lock = data_.Lock();
      data_.BenchmarkMask = mask;
    }
    // Each bit of the mask is one benchmark: a mask of 5 has bits 0 and 2 set, so items 5 and 7
    // get their tick and item 6 loses it.
    for (int benchmark = 0; benchmark < model::kBenchmarkCount; ++benchmark) {
      SetItemTicked(benchmark + 5, (mask & (1 << benchmark)) != 0);
    }
  };
  // The number passed in is ignored; ApplyProtocolChoice asks the test page for the protocol.
  hooks.selectProtocol = [this](int) { ApplyProtocolChoice(); };
  hooks.fillPortGrids = [this] { FillPortGrids(data_, testConfig_->TestProtocol(), Protocol(), *portSettings_); };
  hooks.showPortSettings = [this] { portSettings_->ShowLoadedSettings(); };
  hooks.log = [this](const std::string& line) { LogPrintf(log_, "%s", line.c_str()); };
  configFlow_ = std::make_unique<ConfigFlow>(data_, *testConfig_, *portSettings_, *reservation_, std::move(hooks), this);
  run_->ConnectPage(*testConfig_);
  // Lets the description and the tree follow the tab. Selecting the item sends no click signal, so
  // this does not come back through OnNavItemClicked. Tabs shown during the start-up are ignored.
  testConfig_->SetTabShownHook([this](int benchmark) {
    if (data_.StartupComplete == 0) return;
    navigation_.ShowTestDescription(benchmark);
    SelectItem(benchmark + 5);
  });
  testConfig_->SetResultPagesLock([this] { results_.LockResultPages(); });
  frame_.SetCommandHandler(shell::cmd::kFileOpen, [this] { OnFileOpen(); });
  frame_.SetCommandHandler(shell::cmd::kNewConfiguration, [this] { OnNewConfiguration(); });
  // Installed on the application and not on the view, because the hidden keys must also be seen
  // while another window has the focus.
  qApp->installEventFilter(this);
}

// The frame, the timers and the pages hold callbacks that capture this view. The worker is ended
// first, as it still uses them; then the frame's hooks and command handlers are emptied.
CQoApps2544KdView::~CQoApps2544KdView() {
  // The worker writes into the pages: it ends (pumped) before any of them goes.
  data_.TestRunning = 0;
  run_->Worker().Stop(engine::GuiThreadPump());
  frame_.SetCloseHost(nullptr);
  qApp->removeEventFilter(this);
  frame_.SetLanguageHooks({});
  // Each command that the constructor or ConnectRunCommands gives a handler must be listed here,
  // or the frame would keep a callback into a destroyed view. The debug console command is handled
  // separately below.
  for (int command : {shell::cmd::kReport, shell::cmd::kPortConfig, shell::cmd::kTestConfig, shell::cmd::kDutInformation,
                      shell::cmd::kModuleInformation, shell::cmd::kFileOpen, shell::cmd::kNewConfiguration,
                      shell::cmd::kRun, shell::cmd::kStop, shell::cmd::kAccelSendPause, shell::cmd::kAccelPassMedia,
                      shell::cmd::kAccelFactoryTest, shell::cmd::kFileSave, shell::cmd::kFileSaveAs,
                      shell::cmd::kReportFolder, shell::cmd::kSetSavePath}) {
    frame_.SetCommandHandler(command, {});
  }
  // This handler captures nothing, so the console key keeps working without a view.
  frame_.SetCommandHandler(shell::cmd::kAccelDebugConsole, [] { shell::ToggleDebugConsole(); });
  if (G_mParent == this) G_mParent = nullptr;
}

void CQoApps2544KdView::BuildControls() {
  navTree_ = new shell::CMyTreeCtrl(this);
  navTree_->setObjectName("NavTree");
  navTree_->setHeaderHidden(true);
  reportTree_ = new shell::CMyTreeCtrl(this);
  reportTree_->setObjectName("ReportTree");
  reportTree_->setHeaderHidden(true);
  reportTree_->hide();
  // itemChanged fires for a changed text as well as for a changed check box. Code that edits this
  // tree therefore blocks its signals or sets restoringBox_. The report tree has no check boxes
  // and is connected for clicks only.
  QObject::connect(navTree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { OnNavItemChanged(item); });
  QObject::connect(navTree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { OnNavItemClicked(item); });
  QObject::connect(reportTree_, &QTreeWidget::itemClicked, this,
                   [this](QTreeWidgetItem* item) { OnReportItemClicked(item); });

  descriptionLabel_ = new QLabel(resources::LoadString(kTextDescription), this);
  caption_ = new QLabel(QStringLiteral("Title"), this);
  description_ = new QTextEdit(this);
  description_->setReadOnly(true);
  picture_ = new shell::CPictureCtrlT(this);

  // The frames behind the trees, the elapsed-time box and the description pane (1000, 1244,
  // 1246) and the page area (1002); OnSize places everything (LayOutView).
  const auto sunkenFrame = [this](const char* name) {
    // The frames are siblings of the controls they surround, so only the stacking order puts them
    // behind: they are lowered here and the controls are raised below.
    auto* frame = new QFrame(this);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->lower();
    return frame;
  };
  treeFrame_ = sunkenFrame("TreeFrame");
  elapsedFrame_ = sunkenFrame("ElapsedFrame");
  paneFrame_ = sunkenFrame("DescriptionFrame");
  elapsedLabel_ = new QLabel(resources::LoadString(kTextElapsedTime), this);
  elapsedLabel_->setWordWrap(true);
  separator_ = new QFrame(this);
  separator_->setFrameShape(QFrame::VLine);
  elapsed_ = new QLabel(QStringLiteral("00:00:00"), this);
  for (QWidget* w : {static_cast<QWidget*>(navTree_), static_cast<QWidget*>(reportTree_), static_cast<QWidget*>(elapsedLabel_),
                     static_cast<QWidget*>(separator_), static_cast<QWidget*>(elapsed_), static_cast<QWidget*>(descriptionLabel_),
                     static_cast<QWidget*>(caption_), static_cast<QWidget*>(description_), static_cast<QWidget*>(picture_)}) {
    w->raise();
  }

  // The pages place themselves in the page area (PlacePage), as a form view's children do.
  pageArea_ = new QFrame(this);
  pageArea_->setObjectName("PageArea");
  pageArea_->setFrameShape(QFrame::Panel);
  pageArea_->setFrameShadow(QFrame::Sunken);
  // With a resizable widget the page fills its scroll area, and scroll bars appear only when the
  // page cannot shrink to the room it has.
  for (QScrollArea*& scroller : pageScrollers_) {
    scroller = new QScrollArea(pageArea_);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->hide();
  }
  // The position in this array becomes the ViewPage number in the loop below, so the order must
  // match that enumeration.
  const std::array<QWidget*, kPageCount> pages = {welcome_, systemInfo_, portSettings_, testConfig_, report_};
  for (int p = 0; p < kPageCount; ++p) InstallPage(static_cast<ViewPage>(p), pages[static_cast<std::size_t>(p)]);
  LayOutControls();
}

// ---------------------------------------------------------------- pages

QWidget* CQoApps2544KdView::Page(int page) const {
  // The entries are QPointers: a page that was destroyed elsewhere reads as null here, the same as
  // a number out of range.
  return page >= 0 && page < kPageCount ? pages_[static_cast<std::size_t>(page)].data() : nullptr;
}

void CQoApps2544KdView::InstallPage(ViewPage page, QWidget* widget) {
  if (page < 0 || page >= kPageCount || widget == nullptr) return;
  QPointer<QWidget>& slot = pages_[static_cast<std::size_t>(page)];
  // Installing the same widget again would take the steps below for a replacement and move the
  // live page out of its scroll area.
  if (slot == widget) return;
  // The one replaced stays a hidden child of the view (see the header).
  QScrollArea* scroller = pageScrollers_[static_cast<std::size_t>(page)];
  if (slot) {
    slot->hide();
    // QScrollArea::setWidget deletes the widget it held before. Taking the old page out first and
    // making it a child of the view keeps it alive for those who still use it.
    if (scroller->widget() == slot) scroller->takeWidget();
    slot->setParent(this);
    slot->hide();
  }
  slot = widget;
  // From here the scroll area owns the page and deletes it along with itself.
  scroller->setWidget(widget);
  // A page that replaces the one on display must appear at once, in the current page rectangle;
  // one installed in the background stays hidden.
  const bool shown = navigation_.CurrentPage() == page;
  if (shown) PlacePage(page, navigation_.GetPageRect());
  widget->setVisible(shown);
  scroller->setVisible(shown);
}

void CQoApps2544KdView::ShowWelcomePage() { navigation_.ShowPage(kWelcomePage); }
void CQoApps2544KdView::ShowSystemInfoPage() { navigation_.ShowPage(kSystemInfoPage); }
void CQoApps2544KdView::OnPortConfigPage() { navigation_.ShowPage(kPortConfigPage); }
void CQoApps2544KdView::OnTestConfigPage() { navigation_.OnTestConfigPage(testConfig_->SelectedBenchmarkTab()); }
void CQoApps2544KdView::OnReportPage() { navigation_.ShowPage(kReportPage); }

void CQoApps2544KdView::PlacePage(int page, const PageRect& rect) {
  if (QWidget* w = Page(page)) {
    // PageRect is in the view's coordinates; the pages are children of the page area.
    const QPoint origin = pageArea_->pos();
    // Example: with the page area at x 200, a rectangle from left 210 to right 810 becomes x 10
    // and width 600.
    const QRect place(rect.left - origin.x(), rect.top - origin.y(), rect.right - rect.left, rect.bottom - rect.top);
    const QSize before = w->size();
    // The size goes to the scroll area, which resizes the page inside it. Comparing the page's
    // size before and after shows whether that happened.
    pageScrollers_[static_cast<std::size_t>(page)]->setGeometry(place);
    const bool sameSize = w->size() == before;
    // Pages lay out their controls only once the start-up completed: one placed at its old
    // size gets its size again.
    if (sameSize) {
      // Qt sends no resize event when the size stays the same, so one is made by hand. sendEvent
      // delivers it before returning, which is why it can live on the stack.
      QResizeEvent resize(w->size(), w->size());
      QCoreApplication::sendEvent(w, &resize);
    }
    w->update();
  }
}

void CQoApps2544KdView::SetPageVisible(int page, bool visible) {
  if (QWidget* w = Page(page)) {
    // The page and its scroll area change together: showing only one of them would leave the area
    // empty.
    w->setVisible(visible);
    pageScrollers_[static_cast<std::size_t>(page)]->setVisible(visible);
  }
}

QSize CQoApps2544KdView::sizeHint() const {
  // Width and height are maximised separately and may come from different pages: 700 by 500 and
  // 600 by 560 give 700 by 560, so that each page fits.
  QSize page;
  for (const QPointer<QWidget>& widget : pages_) {
    if (widget) page = page.expandedTo(widget->sizeHint());
  }
  // A page that wraps to its width keeps a scroll bar it showed at a smaller size until its
  // width holds the page beside the bar.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const ViewRect need = ViewSizeFor(page.width() + bar, page.height());
  return {need.width, need.height};
}

void CQoApps2544KdView::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  LayOutControls();
}

void CQoApps2544KdView::LayOutControls() {
  // Laid out before the start-up completes too, so that the pages have their place at once.
  const ViewLayout l = LayOutView(width(), height());
  const auto place = [](QWidget* w, const ViewRect& r) { w->setGeometry(r.x, r.y, r.width, r.height); };
  place(treeFrame_, l.treeFrame);
  place(navTree_, l.tree);
  // Both trees get the same place, as only one of them is visible at a time; ShowReportTree swaps
  // them.
  place(reportTree_, l.tree);
  place(elapsedFrame_, l.elapsedFrame);
  place(elapsedLabel_, l.elapsedLabel);
  place(separator_, l.separator);
  place(elapsed_, l.elapsed);
  place(paneFrame_, l.paneFrame);
  place(descriptionLabel_, l.paneLabel);
  place(caption_, l.caption);
  place(description_, l.description);
  place(picture_, l.picture);
  place(pageArea_, l.pageArea);
  const ViewRect& r = l.pageRect;
  // A ViewRect holds a size while a PageRect holds edges, so x 10 with width 300 becomes left 10
  // and right 310. PlacePage turns it back into a width.
  navigation_.SetPageRect({r.x, r.y, r.x + r.width, r.y + r.height});
  // Only the page on display is placed here. The rectangle stored just above serves for placing
  // the others later.
  if (navigation_.CurrentPage() != kNoPage) PlacePage(navigation_.CurrentPage(), navigation_.GetPageRect());
  // A font sized in points reports a pixel size of -1, so the fitting is left out until the
  // caption has been given its pixel-sized font.
  if (caption_ != nullptr && caption_->font().pixelSize() > 0) FitDescriptionFonts();
  update();
}

// ---------------------------------------------------------------- description pane

void CQoApps2544KdView::SetUpDescriptionPane() {
  elapsed_->setAlignment(Qt::AlignCenter);
  FitDescriptionFonts();
  const auto colour = [](QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
  };
  colour(descriptionLabel_, QColor(0, 0, 255));
  colour(caption_, QColor(128, 0, 0));
  colour(elapsed_, QColor(0, 128, 0));
  QPalette palette = description_->palette();
  // Gives the read-only text the colour of the surrounding window surface, so that it does not
  // look like an input field.
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  description_->setPalette(palette);
  // The general description; LastDescriptionIndex stays -1, as nothing was chosen yet.
  const DescriptionContent general = DescriptionFor(-1);
  ShowDescription(general.textStringId, general.bitmapId,
                  DescriptionCaptions()[static_cast<std::size_t>(general.captionIndex)]);
}

void CQoApps2544KdView::ShowDescription(int textStringId, int bitmapId, const std::string& caption) {
  picture_->SetBitmapID(bitmapId);
  description_->setPlainText(resources::LoadString(textStringId));
  caption_->setText(QString::fromStdString(caption));
  // The new caption may be longer or shorter than the last one, so its font is fitted again each
  // time.
  FitDescriptionFont(caption_, kCaptionFont);
}

void CQoApps2544KdView::FitDescriptionFonts() {
  FitDescriptionFont(descriptionLabel_, kDescriptionLabelFont);
  FitDescriptionFont(elapsed_, kElapsedFont);
  FitDescriptionFont(elapsedLabel_, kElapsedLabelFont);
  FitDescriptionFont(caption_, kCaptionFont);
}

// ---------------------------------------------------------------- navigation trees

void CQoApps2544KdView::BuildTrees() {
  navTree_->clear();
  reportTree_->clear();
  // clear() has just deleted the items, so the old pointers must go before anything looks one up.
  navItems_.fill(nullptr);
  // Setting texts and check states on items already in the tree emits itemChanged, which would be
  // taken for ticks by the user.
  const QSignalBlocker block(navTree_);
  for (const NavItemRow& row : kNavItems) {
    auto* item = row.parentData == 0 ? new QTreeWidgetItem(navTree_)
                                     : new QTreeWidgetItem(navItems_[static_cast<std::size_t>(row.parentData)]);
    item->setText(0, ItemText(row.textId));
    item->setData(0, kNavDataRole, row.data);
    if (row.checkBox) item->setCheckState(0, Qt::Unchecked);
    navItems_[static_cast<std::size_t>(row.data)] = item;
  }
  navItems_[kRootItem]->setExpanded(true);
  navItems_[kTestConfigItem]->setExpanded(true);
  // The report tree holds just the root and the report item. OnRun later adds the pairs under the
  // report item in both trees.
  auto* root = new QTreeWidgetItem(reportTree_);
  root->setText(0, ItemText(0));
  root->setData(0, kNavDataRole, kRootItem);
  auto* report = new QTreeWidgetItem(root);
  report->setText(0, ItemText(3015));
  report->setData(0, kNavDataRole, kReportItem);
  root->setExpanded(true);
}

QTreeWidgetItem* CQoApps2544KdView::NavItem(int data) const {
  // Returns null for a number outside the array and for 0, which no row of the table uses.
  return data >= 0 && data < static_cast<int>(navItems_.size()) ? navItems_[static_cast<std::size_t>(data)] : nullptr;
}

void CQoApps2544KdView::OnNavItemChanged(QTreeWidgetItem* item) {
  const int data = item->data(0, kNavDataRole).toInt();
  // Leaves out changes made by SetItemTicked and changes to items without a benchmark.
  if (restoringBox_ || data < kFirstBenchmarkItem || data >= kFirstBenchmarkItem + kBenchmarkCount) return;
  // Marks the item for OnNavItemClicked: the tree reports the changed box before the click that
  // caused it, and that click must not select the item a second time.
  toggledItem_ = item;
  // Posted, as the tree's click handler posts WM_SELECT_TEST_PAGE.
  QMetaObject::invokeMethod(this, [this, item] { OnSelectBenchmarkItem(item); }, Qt::QueuedConnection);
}

// Sorts a click into four cases: the echo of a check box, an item with a page, a pair's row, and a
// benchmark, which shows its description and its tab on the test page.
void CQoApps2544KdView::OnNavItemClicked(QTreeWidgetItem* item) {
  if (item == toggledItem_) {  // a click on the check box: the posted selection handles it
    toggledItem_ = nullptr;
    return;
  }
  const int data = item->data(0, kNavDataRole).toInt();
  const int page = PageOfItem(data);
  if (page != kNoPage) {
    navTree_->setCurrentItem(item);
    // No benchmark belongs to these items, so the pane goes back to the general description.
    navigation_.ShowTestDescription(-1);
    if (page == kTestConfigPage) {
      OnTestConfigPage();
    } else {
      navigation_.ShowPage(page);
    }
    return;
  }
  const int benchmark = data - kFirstBenchmarkItem;
  if (benchmark < 0 || benchmark >= kBenchmarkCount) {
    // A pair's row has no number of its own and is recognised by the ")--(" in its text. Other
    // items without a page or a benchmark are ignored.
    if (!item->text(0).contains(QStringLiteral(")--("))) return;
    navTree_->setCurrentItem(item);
    OnReportPage();
    ShowPairChart(item->text(0));
    return;
  }
  navTree_->setCurrentItem(item);
  navigation_.ShowTestDescription(benchmark);
  testConfig_->SelectBenchmarkTab(benchmark);
  OnTestConfigPage();
}

void CQoApps2544KdView::OnSelectBenchmarkItem(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  // A box can change without a click after it. Clearing the mark here keeps the next real click on
  // this item from being dropped.
  if (toggledItem_ == item) toggledItem_ = nullptr;
  const int data = item->data(0, kNavDataRole).toInt();
  // The qualified name is needed: inside the class the plain one finds this method and hides the
  // free function with the same name, which does the work.
  qo::view::OnSelectBenchmarkItem(data, item->checkState(0) == Qt::Checked, data_, navigation_, *this, log_);
}

bool CQoApps2544KdView::ConfirmDiscardResults() {
  return QMessageBox::question(this, resources::LoadString(kTextMessageCaption),
                               resources::LoadString(kTextDiscardResults)) == QMessageBox::Yes;
}

void CQoApps2544KdView::SelectItem(int itemData) {
  if (QTreeWidgetItem* item = NavItem(itemData)) navTree_->setCurrentItem(item);
}

void CQoApps2544KdView::SetItemTicked(int itemData, bool ticked) {
  QTreeWidgetItem* item = NavItem(itemData);
  if (item == nullptr) return;
  // setCheckState emits itemChanged before it returns, so the flag needs to be set only around
  // this one call for OnNavItemChanged to ignore it.
  restoringBox_ = true;
  item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
  restoringBox_ = false;
}

// Goes through the frame's command, so that it takes the same path as the user's menu choice and
// ends in OnTestConfigPage.
void CQoApps2544KdView::ShowTestConfigPage() { frame_.ExecuteCommand(shell::cmd::kTestConfig); }

// ---------------------------------------------------------------- start-up

void CQoApps2544KdView::BuildPages() {
  BuildTrees();
  reportTree_->hide();
  systemInfo_->BuildGrids();
  // Both folders are kept in the shared data: the chart pictures and the report folder command use
  // the first, and saving a configuration uses the second.
  data_.ReportPath = shell::ReportFolder().toStdString();
  shell::LogPrintf("ReportPath: %s\n", data_.ReportPath.c_str());
  data_.ConfigPath = shell::ConfigFolder().toStdString();
  shell::LogPrintf("ConfigPath: %s\n", data_.ConfigPath.c_str());
  // The chart pictures and the file dialogs need the folders; a fresh installation has none.
  for (const std::string* folder : {&data_.ReportPath, &data_.ConfigPath}) QDir().mkpath(QString::fromStdString(*folder));
}

void CQoApps2544KdView::ApplyProtocolChoice() { portSettings_->ShowTestProtocol(testConfig_->TestProtocol()); }

void CQoApps2544KdView::ShowConnectionState(bool demo) {
  shell::CPictureEx* picture = demo ? frame_.LogoPicture() : frame_.StatusPicture();
  if (picture == nullptr) return;
  picture->Load(demo ? resources::DemoLogoFrames() : resources::ConnectedStatusFrames());
  picture->Start();
}

void CQoApps2544KdView::ShowMainWindow() {
  frame_.setWindowTitle(kProgramTitle);
  if (QTreeWidgetItem* root = NavItem(kRootItem)) navTree_->setCurrentItem(root);
  ShowWelcomePage();
  navTree_->setFocus();
  frame_.ApplyLanguage(frame_.LanguageIndex());
  // Right after the start-up completed, the report's sheet and the shown page lay themselves out.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (results::CRFC2544Report* report = results_.Report()) report->Sheet().SetStartupComplete(true);
        LayOutControls();
      },
      Qt::QueuedConnection);
  frame_.SetCloseHost(closeHost_.get());
  frame_.OpenAtFirstSize();
  frame_.show();
  frame_.raise();
  frame_.activateWindow();
}

void CQoApps2544KdView::CloseDebugConsole() { shell::LogStream().CloseConsole(); }

// ---------------------------------------------------------------- language

void CQoApps2544KdView::ReTextWindows() {
  // A text change is no click on a benchmark's box.
  const QSignalBlocker block(navTree_);
  for (const NavItemRow& row : kNavItems) {
    // The root shows the program title, which is not translated.
    if (row.textId == 0) continue;
    if (QTreeWidgetItem* item = NavItem(row.data)) item->setText(0, ItemText(row.textId));
  }
  // The report item is found by its number; the pair rows below it keep their text, because
  // ShowPairChart finds a pair by that text.
  if (QTreeWidgetItem* root = reportTree_->topLevelItem(0)) {
    for (int i = 0; i < root->childCount(); ++i) {
      if (root->child(i)->data(0, kNavDataRole).toInt() == kReportItem) {
        root->child(i)->setText(0, ItemText(kReportText));
        break;
      }
    }
  }

  elapsedLabel_->setText(resources::LoadString(kTextElapsedTime));
  descriptionLabel_->setText(resources::LoadString(kTextDescription));
  FitDescriptionFonts();
  for (std::size_t b = 0; b < std::size(kBenchmarkCaptions); ++b) {
    SetBenchmarkCaption(static_cast<int>(b),
                        QCoreApplication::translate("CQoApps2544KdView", kBenchmarkCaptions[b]).toStdString());
  }
  // Shows the description again in the new language: that of the selected tab while the test page
  // is open, and the general one otherwise.
  const bool testPageShown = navigation_.CurrentPage() == kTestConfigPage;
  navigation_.ShowTestDescription(testPageShown ? testConfig_->SelectedBenchmarkTab() : -1, true);

  for (int page : {kWelcomePage, kSystemInfoPage, kPortConfigPage, kTestConfigPage, kReportPage}) {
    // A page that does not implement LanguageTexts, or is missing, gives a null pointer from the
    // cast and is skipped.
    if (auto* texts = dynamic_cast<LanguageTexts*>(Page(page))) texts->ReText();
  }
  // The system panel keeps the module grid even when another page took its place.
  if (Page(kSystemInfoPage) != systemInfo_) systemInfo_->ReText();

  SetStatusText(resources::LoadString(data_.DemoMode != 0 ? kTextDisconnected : kTextConnected).toStdString(),
                shell::CMainFrame::kPaneConnection);
}

void CQoApps2544KdView::OnDutInformation() {
  CDlgDUTInfo dialog(&frame_);
  // This array, the one of dialog fields and the log names below run in parallel. A new field must
  // go to the same position in all three.
  std::string* texts[] = {&data_.TesterName, &data_.DutName, &data_.DutDescription, &data_.DutNote1, &data_.DutNote2};
  QString* fields[] = {&dialog.testerName, &dialog.dutName, &dialog.mainDescription, &dialog.note1, &dialog.note2};
  for (std::size_t i = 0; i < std::size(texts); ++i) *fields[i] = QString::fromStdString(*texts[i]);
  // The edits live only in the dialog until here, so cancelling leaves the stored texts as they
  // were.
  if (dialog.exec() != QDialog::Accepted) return;
  constexpr const char* kLogNames[] = {"tester", "DUTname", "DUTMainDes", "DUTNote1", "DUTNote2"};
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    *texts[i] = fields[i]->toStdString();
    LogPrintf(log_, "%s:%s\n", kLogNames[i], texts[i]->c_str());
  }
}

void CQoApps2544KdView::OnModuleInformation() {
  CModuleInfo dialog(
      data_, *systemInfo_,
      [this](const std::uint8_t* message, std::size_t length) { decoder_.OnServerMessage(message, length); },
      moduleReprobe_, &frame_);
  dialog.exec();
}

// ---------------------------------------------------------------- run control

engine::QtEngineUi::Hooks CQoApps2544KdView::RunHooks() {
  // The constructor calls this while members are still being initialised. That works because the
  // hooks only capture the view here and touch its members later, when the engine calls them.
  engine::QtEngineUi::Hooks hooks;
  hooks.statusText = [this](const std::string& text, int pane) { data_.SetStatusText(text, pane); };
  hooks.showReportPage = [this] { OnReportPage(); };
  hooks.enableReportPage = [this](int page, bool enable) {
    // The report is looked up on each call and may be null; the request then has no effect.
    if (results::CRFC2544Report* report = results_.Report()) report->Sheet().EnablePage(page, enable);
  };
  hooks.selectReportPage = [this](int page) {
    if (results::CRFC2544Report* report = results_.Report()) report->Sheet().SetActivePage(page);
  };
  hooks.showTestDescription = [this](int benchmark) { navigation_.ShowTestDescription(benchmark); };
  hooks.shownBenchmarkTab = [this] { return testConfig_->SelectedBenchmarkTab(); };
  hooks.drawResultChart = [this](int benchmark, bool initialChart, bool writePicture) {
    results_.Charts().DrawResultChart(benchmark, initialChart, writePicture);
  };
  hooks.stopRunTimer = [this] { elapsedTimer_.stop(); };
  hooks.runFinished = [this] { OnRunFinished(); };
  hooks.stop = [this] { OnStop(); };
  return hooks;
}

void CQoApps2544KdView::ConnectRunCommands() {
  animationTimer_.setInterval(static_cast<int>(shell::Timing::kRunAnimationTick.Ms()));
  elapsedTimer_.setInterval(static_cast<int>(shell::Timing::kElapsedClockTick.Ms()));
  commandTimer_.setInterval(static_cast<int>(shell::Timing::kCommandUpdate.Ms()));
  QObject::connect(&animationTimer_, &QTimer::timeout, this, [this] { OnAnimationTick(); });
  QObject::connect(&elapsedTimer_, &QTimer::timeout, this, [this] { OnElapsedTick(); });
  QObject::connect(&commandTimer_, &QTimer::timeout, this, [this] { UpdateCommandStates(); });
  // This timer runs as long as the view exists, as the states it shows can change without a
  // command. The other two are started by OnRun and stopped when the run ends.
  commandTimer_.start();
  // Checkable, so that the toolbar can show which of the two applies. A click toggles the mark by
  // itself, and UpdateCommandStates puts it right again.
  for (int command : {shell::cmd::kRun, shell::cmd::kStop}) {
    if (QAction* action = frame_.CommandAction(command)) action->setCheckable(true);
  }
  frame_.SetCommandHandler(shell::cmd::kRun, [this] { OnRun(); });
  frame_.SetCommandHandler(shell::cmd::kStop, [this] { OnStop(); });
  frame_.SetCommandHandler(shell::cmd::kFileSave, [this] { OnFileSave(); });
  frame_.SetCommandHandler(shell::cmd::kFileSaveAs, [this] { OnFileSave(); });
  frame_.SetCommandHandler(shell::cmd::kReportFolder, [this] { OnOpenReportFolder(); });
  frame_.SetCommandHandler(shell::cmd::kSetSavePath, [this] { OnSetSavePath(); });
  frame_.SetCommandHandler(shell::cmd::kAccelDebugConsole, [this] { OnAccelDebugConsole(); });
  frame_.SetCommandHandler(shell::cmd::kAccelSendPause, [this] { OnAccelSendPause(); });
  frame_.SetCommandHandler(shell::cmd::kAccelPassMedia, [this] { OnAccelPassMedia(); });
  frame_.SetCommandHandler(shell::cmd::kAccelFactoryTest, [this] { OnAccelFactoryTest(); });
  // Sets the states at once and does not wait for the timer's first tick.
  UpdateCommandStates();
}

void CQoApps2544KdView::UpdateCommandStates() {
  // Both flags are read once before the loop, so the commands are all judged by the same state
  // even if another thread changes a flag meanwhile.
  const bool running = data_.TestRunning.load() != 0;
  const bool ended = data_.ServerTerminated.load() != 0;
  for (int command : kRuledCommands) {
    QAction* action = frame_.CommandAction(command);
    const std::optional<CommandState> state = ViewCommandState(command, running, ended, frame_.PictureButtonEnabled());
    // No state means the rules have nothing to say about the command, and its action is left as it
    // is.
    if (action == nullptr || !state) continue;
    action->setEnabled(state->enabled);
    if (action->isCheckable()) action->setChecked(state->checked);
  }
}

void CQoApps2544KdView::ShowMessage(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kProgramTitle), text, QMessageBox::Ok, this);
  box.setObjectName("ViewMessage");
  // Blocks the caller until the user confirms, but in an event loop of its own, so timers and
  // posted calls still run meanwhile.
  box.exec();
}

QTreeWidgetItem* CQoApps2544KdView::ReportItemOf(shell::CMyTreeCtrl* tree) const {
  QTreeWidgetItem* root = tree->topLevelItem(0);
  if (root == nullptr) return nullptr;
  for (int i = 0; i < root->childCount(); ++i) {
    // Compares the item's number and not its text, which changes with the language.
    if (root->child(i)->data(0, kNavDataRole).toInt() == kReportItem) return root->child(i);
  }
  return nullptr;
}

void CQoApps2544KdView::ReplaceReportItems() {
  // Only the navigation tree has a handler for item changes, so only its signals need blocking.
  const QSignalBlocker block(navTree_);
  for (shell::CMyTreeCtrl* tree : {navTree_, reportTree_}) {
    QTreeWidgetItem* root = tree->topLevelItem(0);
    if (root == nullptr) continue;
    // Deleting the item takes it out of its tree together with the pair rows below it; that is how
    // an earlier run's pairs disappear. Deleting null does nothing.
    delete ReportItemOf(tree);
    auto* item = new QTreeWidgetItem(root);
    item->setText(0, ItemText(kReportText));
    item->setData(0, kNavDataRole, kReportItem);
    // The old item has been deleted, so the lookup table must point to the new one.
    if (tree == navTree_) navItems_[kReportItem] = item;
  }
}

void CQoApps2544KdView::ShowReportTree(bool shown) {
  reportTree_->setVisible(shown);
  navTree_->setVisible(!shown);
}

void CQoApps2544KdView::DeleteChartPictures() {
  const QDir folder(QString::fromStdString(data_.ReportPath));
  // A picture that does not exist only makes remove return false, which is ignored here.
  for (const char* name : kChartPictures) QFile::remove(folder.filePath(QString::fromLatin1(name)));
}

void CQoApps2544KdView::OnRun() {
  UpdateCommandStates();  // a click toggles the checkable action: its state is the view's
  switch (CheckRunStart(data_)) {
    // Refused without a message, as the run is already visible; the other refusals tell the user
    // what to do.
    case RunRefusal::kRunning: return;
    case RunRefusal::kServerEnded: ShowMessage(ViewText(kServerEndedText)); return;
    case RunRefusal::kDhcpIncomplete: ShowMessage(ViewText(kDhcpIncompleteText)); return;
    default: break;
  }
  {
    auto lock = data_.Lock();
    LogPrintf(log_, "Set each ports_reltions source and destination mac\n");
    for (PortRelation_T& pair : data_.Ports_Relation) {
      const std::size_t source = pair.Infoid[model::kInfoidSource];
      const std::size_t destination = pair.Infoid[model::kInfoidDestination];
      // An index beyond the port table leaves the pair's address unchanged. Both ends are checked
      // separately.
      if (source < data_.Port_Info.size()) pair.S_MAC = data_.Port_Info[source].SMAC;
      if (destination < data_.Port_Info.size()) pair.D_MAC = data_.Port_Info[destination].SMAC;
    }
    LogPrintf(log_, "---- Ports_Relation --------------------------\n");
    for (std::size_t i = 0; i < data_.Ports_Relation.size(); ++i) {
      const PortRelation_T& p = data_.Ports_Relation[i];
      LogPrintf(log_, "[%4u]: (%3u, %2u, %u)->(%3u, %2u, %u), Infoid: %2u->%2u\n", static_cast<unsigned>(i),
                p.S_Chassis, p.S_Slot, p.S_Port, p.D_Chassis, p.D_Slot, p.D_Port, p.Infoid[0], p.Infoid[1]);
    }
    LogPrintf(log_, "----------------------------------------------\n");
  }
  elapsedClock_.Reset();
  // The trees are switched before the selection is checked, so a refusal below has to switch them
  // back.
  ShowReportTree(true);
  ReplaceReportItems();

  RunSelection selection;
  {
    auto lock = data_.Lock();
    selection.benchmarkMask = data_.BenchmarkMask;
  }
  const testconfig::PairingModel& pairing = testConfig_->Pairing();
  selection.topology = testConfig_->TestTopology();
  // The sizes of all pairing lists are collected, whatever the topology; CheckRunSelection gets
  // the topology along with them and decides.
  selection.oneToOnePairs = pairing.PairLines().Size();
  selection.multiPorts = pairing.ManyList().Size();
  selection.rotateMembers = pairing.Groups().Size();
  selection.meshPorts = testConfig_->MeshPortCount();
  const RunRefusal refusal = CheckRunSelection(selection);
  if (refusal != RunRefusal::kNone) {
    data_.TestRunning = 0;
    ShowReportTree(false);
    ShowMessage(resources::LoadString(refusal == RunRefusal::kNoBenchmark ? kTextSelectBenchmark : kTextSelectPairs));
    return;
  }

  animationTimer_.start();
  elapsedTimer_.start();
  elapsed_->setText(QString::fromStdString(elapsedClock_.Text()));
  // Must be set before the event loop runs again: OnAnimationTick takes 0 for a finished run and
  // would stop the indicator at its first tick.
  data_.TestRunning = 1;
  SetRunAnimation(true);
  frame_.SetRunToolbarImages(true);
  LogPrintf(log_, "Set each ports_reltions treeview item\n");
  // The row texts are copied while the lock is held, and the trees are filled from the copy
  // afterwards, so no widget work happens under the lock.
  std::vector<std::string> pairTexts;
  {
    auto lock = data_.Lock();
    AssignRunGroups(selection.topology, data_.Ports_Relation);
    for (const PortRelation_T& pair : data_.Ports_Relation) pairTexts.push_back(PairItemText(pair));
  }
  {
    const QSignalBlocker block(navTree_);
    for (shell::CMyTreeCtrl* tree : {navTree_, reportTree_}) {
      QTreeWidgetItem* report = ReportItemOf(tree);
      if (report == nullptr) continue;
      for (const std::string& text : pairTexts) {
        auto* item = new QTreeWidgetItem(report);
        item->setText(0, QString::fromStdString(text));
        item->setData(0, kNavDataRole, kPairItemData);
      }
      report->setExpanded(true);
      // Makes the first pair the current row in both trees.
      if (report->childCount() > 0) tree->setCurrentItem(report->child(0));
    }
  }
  LogPrintf(log_, "ClearAndResetAllGrid()\n");
  results_.ClearAndResetAllGrid();
  LogPrintf(log_, "Begin \"RFC2544_Thread_RunTask\"\n");
  // The page's values must be loaded before the worker starts, so that the run begins with what
  // the page shows now.
  run_->LoadPageValues(*testConfig_);
  run_->Worker().Start();  // frees the result store first
  UpdateCommandStates();
}

// Also works when no run is on: then only the indicator, the toolbar and the clock are reset. With
// a run it halts the traffic, waits for the worker, records the stop time and then clears the
// engine's timers and counters.
void CQoApps2544KdView::OnStop() {
  DeleteChartPictures();
  data_.TestPhase = 0;
  SetRunAnimation(false);
  frame_.SetRunToolbarImages(false);
  elapsedTimer_.stop();
  if (data_.TestRunning.load() != 0) {
    ModalStatusDialog_Start(resources::LoadString(kTextProcessing));
    ModalStatusDialog_SetProgressMode(1);
    ModalStatusDialog_SetAccelerators(&frame_);
    ModalStatusDialog_AddString(resources::LoadString(kTextWaitingForProcesses));
    SetStatusText(ViewText(kWaitingStopText).toStdString(), shell::CMainFrame::kPaneMessage);
    int benchmark = kNoTestIndex;
    {
      auto lock = data_.Lock();
      // Copied before the run is stopped, because the index is reset further down and the stop
      // time must go to the benchmark that was running.
      benchmark = data_.CurrentTestIndex;
    }
    engine::TestEngine& engine = run_->Engine();
    engine.TestProc_StartStopTx(false, true);
    // Cleared before the wait, as events are handled during it. A second OnStop arriving then
    // skips this block, and OnRunFinished shows no completion message.
    data_.TestRunning = 0;
    // The worker's last calls (grid updates, WM_RUN_FINISHED) are handled inside this wait.
    while (run_->Worker().Active()) shell::WaitWithPump(shell::Timing::kStopWaitStep.Ms());
    run_->Worker().Join(engine::GuiThreadPump());
    // With no benchmark running the index lies outside the range, and no stop time is written.
    if (benchmark >= 0 && benchmark < model::kBenchmarkCount) {
      const auto grid = static_cast<engine::EngineGrid>(benchmark);
      engine::IEngineUi& ui = run_->Ui();
      // Reads the cell and writes it back, since the new text is made from the present content
      // together with the local time.
      ui.GridSendText(grid, kTimeColumn, kTimeRow,
                      StopTimeCell(ui.GridCellText(grid, kTimeColumn, kTimeRow), LocalStopTime()));
    }
    engine.ElapsedSeconds = 0;
    // The timers are stopped only after the worker has been joined, so that it can no longer start
    // one.
    run_->Timers().KillTimer(engine::kTrialTimer);
    run_->Timers().KillTimer(engine::kDemoLatencyTimer);
    if (run_->Context().RelearnEnabled()) run_->Timers().KillTimer(engine::kRelearnTimer);
    {
      auto lock = data_.Lock();
      data_.CurrentTestIndex = kNoTestIndex;
    }
    data_.CounterReportEnable = 0;
    data_.StreamCounterEnable = 0;
    engine.TestProc_StopCounter();
    shell::WaitWithPump(shell::Timing::kStopCounterSettle.Ms());
    SetStatusText(resources::LoadString(kTextReady).toStdString(), shell::CMainFrame::kPaneMessage);
    ShowReportTree(false);
    // The grids keep what was measured up to the stop, so there are results to be saved.
    data_.ResultsUnsaved = 1;
    ModalStatusDialog_Close();
  }
  data_.TestRunning = 0;
  UpdateCommandStates();
}

void CQoApps2544KdView::OnRunFinished() {
  // TestRunning is still set when the run ended by itself. OnStop clears it before it waits, so a
  // stopped run gets no completion message. The flag stays set until the message is confirmed.
  if (data_.TestRunning.load() != 0) ShowMessage(ViewText(kRunCompletedText));
  ShowReportTree(false);
  SetStatusText(resources::LoadString(kTextReady).toStdString(), shell::CMainFrame::kPaneMessage);
  data_.TestRunning = 0;
  data_.ResultsUnsaved = 1;
  frame_.SetRunToolbarImages(false);
  UpdateCommandStates();
}

void CQoApps2544KdView::OnElapsedTick() {
  elapsedClock_.Tick();
  elapsed_->setText(QString::fromStdString(elapsedClock_.Text()));
  // The clock also checks for the end of the run, so the indicator stops at whichever of the two
  // timers ticks first.
  OnAnimationTick();
}

void CQoApps2544KdView::OnAnimationTick() {
  // The ticks only watch for the end of the run; while it goes on, the picture animates itself.
  if (data_.TestRunning.load() != 0) return;
  SetRunAnimation(false);
  frame_.SetRunToolbarImages(false);
}

void CQoApps2544KdView::SetRunAnimation(bool running) {
  shell::CPictureEx* picture = frame_.IndicatorPicture();
  if (running) {
    data_.RunAnimationIdle = 0;
    if (picture != nullptr) {
      picture->Load(resources::IndicatorFrames());
      picture->Start();
    }
    return;
  }
  // The ticks may call this again after the run. The flag keeps the still picture from being
  // loaded each time.
  if (data_.RunAnimationIdle != 0) return;
  const QList<QPixmap> frames = resources::IndicatorFrames();
  if (picture != nullptr && !frames.isEmpty()) {
    // Loading only the first frame leaves the indicator standing still.
    picture->Load({frames.first()});
    picture->Start();
  }
  data_.RunAnimationIdle = 1;
  // Nothing remains to be watched until OnRun starts the timer again.
  animationTimer_.stop();
}

void CQoApps2544KdView::OnReportItemClicked(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  reportTree_->setCurrentItem(item);
  const int data = item->data(0, kNavDataRole).toInt();
  // These two are no pairs; the text of the other rows is looked up among the pairs.
  if (data == kRootItem || data == kReportItem) return;
  ShowPairChart(item->text(0));
}

void CQoApps2544KdView::ShowPairChart(const QString& itemText) {
  std::optional<int> pair;
  {
    auto lock = data_.Lock();
    // The search and the stored index belong under one lock, as the index is valid only for the
    // pair list as it was searched. If no pair matches, the earlier selection stays.
    pair = FindPairByText(data_.Ports_Relation, itemText.toStdString());
    if (pair) data_.SelectedPairIndex = *pair;
  }
  results::CRFC2544Report* report = results_.Report();
  if (!pair || report == nullptr) return;
  const int active = report->Sheet().GetActiveIndex();
  // Only report tabs numbered like a benchmark have a chart to redraw. It is drawn neither as an
  // initial chart nor into a picture file.
  if (active >= 0 && active < model::kBenchmarkCount) results_.Charts().DrawResultChart(active, false, false);
}

// ---------------------------------------------------------------- configuration files

void CQoApps2544KdView::OnFileSave() {
  DeleteChartPictures();
  // On the report page the save command means the report; elsewhere it writes the configuration.
  if (navigation_.CurrentPage() == kReportPage) {
    if (saveReport_) saveReport_();
    return;
  }
  const testconfig::PairingModel& pairing = testConfig_->Pairing();
  int pairs = 0;
  switch (testConfig_->TestTopology()) {
    case model::kOneToOne: pairs = pairing.PairLines().Size(); break;
    case model::kOneToMany:
    case model::kManyToOne: pairs = pairing.ManyList().Size(); break;
    case model::kRotate: pairs = pairing.Groups().Size(); break;
    // A mesh has no pair list: it counts as one pair from two ports on, so a single port gives 0
    // and the message below.
    case model::kFullyMeshed: pairs = testConfig_->MeshPortCount() >= 2 ? 1 : 0; break;
    // A topology not listed above ends the save without a message.
    default: return;
  }
  if (pairs == 0) {
    ShowMessage(resources::LoadString(kTextSelectPairs));
    return;
  }
  // The clock is read once, so the date and the time in the proposed name belong to the same
  // moment, even around midnight.
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  const std::string proposed =
      ProposedConfigName(data_.TesterName, data_.DutName, d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
  const QString folder = QString::fromStdString(data_.ConfigPath);
  QString path;
  // A chooser set from outside takes the place of the file dialog. Both ways leave the path empty
  // when nothing was chosen.
  if (chooseSavePath_) {
    path = chooseSavePath_(folder, QString::fromStdString(proposed));
  } else {
    QFileDialog dialog(this, QString(), QDir(folder).filePath(QString::fromStdString(proposed)),
                       QStringLiteral("XML Files (*.xml);;All Files (*.*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added only when the typed name has no suffix: "lab" becomes "lab.xml".
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) path = dialog.selectedFiles().first();
  }
  if (path.isEmpty()) return;
  const testconfig::SaveResult result = testconfig::WriteConfigFile(path.toStdString(), configFlow_->CurrentSnapshot());
  if (!result.ok) {
    ShowMessage(QString::fromStdString(testconfig::SaveFailedMessage(path.toStdString(), result)));
    return;
  }
  ShowMessage(resources::LoadString(kTextSaveCompleted));
}

bool CQoApps2544KdView::AskStartNewConfiguration() {
  const QString question = resources::LoadString(kTextStartNewConfiguration);
  // A question handler set from outside replaces the message box. In the box, anything but Yes
  // counts as a refusal.
  return ask_ ? ask_(question)
              : QMessageBox::question(this, QString::fromLatin1(kProgramTitle), question) == QMessageBox::Yes;
}

void CQoApps2544KdView::OnFileOpen() {
  if (!AskStartNewConfiguration()) return;
  {
    auto lock = data_.Lock();
    // The targets left from the previous configuration are cleared before the new one reserves its
    // ports.
    for (PortInfo_T& port : data_.Port_Info) port.RemapTarget = 0;
  }
  configFlow_->OpenFromMenu();
  // The ports the file's configuration reserved: the port page's rows and, on a chassis,
  // their links and port settings.
  ShowReservedPortRows(data_, *portSettings_);
  // Demo mode has no hardware to set up.
  if (data_.DemoMode == 0) ConfigureReservedPorts(data_, viewHardware_, log_);
}

void CQoApps2544KdView::OnNewConfiguration() {
  if (!AskStartNewConfiguration()) return;
  data_.DutName = "New_DUT_Device";
  data_.TesterName = "New_Tester";
  {
    auto lock = data_.Lock();
    for (PortInfo_T& port : data_.Port_Info) port.RemapTarget = 0;
    data_.ConfigPortCounts.fill(0);
  }
  // The configuration selection's "Create a New Configuration": the ports are released and
  // reserved again, the pairs cleared.
  configFlow_->NewFromMenu();
  // The ports reserved now: the port page's rows, the test page's lists (emptied of the old
  // pairs) and, on a chassis, their links and port settings.
  ShowReservedPortRows(data_, *portSettings_);
  testConfig_->OfferReservedPorts();
  if (data_.DemoMode == 0) ConfigureReservedPorts(data_, viewHardware_, log_);
  // Removes the last run's pair rows from both trees along with the old report items.
  ReplaceReportItems();
  results_.LockResultPages();
  if (results::CRFC2544Report* report = results_.Report()) report->CounterPage()->RecreateGrid();
  // The old results have been given up, so there is nothing left to save.
  data_.ResultsUnsaved = 0;
  testConfig_->OnBnClickedReset();
}

// The dialog stores both folders on Apply; the view takes them from there.
void CQoApps2544KdView::OnSetSavePath() {
  shell::CSetSavePath dialog(this, QString::fromStdString(data_.ReportPath), QString::fromStdString(data_.ConfigPath));
  if (dialog.exec() != QDialog::Accepted) return;
  data_.ReportPath = dialog.ReportFolder().toStdString();
  data_.ConfigPath = dialog.ConfigFolder().toStdString();
}

void CQoApps2544KdView::OnOpenReportFolder() {
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(data_.ReportPath)));
}

// ---------------------------------------------------------------- hidden keys

namespace {

// Toggles a test-control flag while the debug console is open; false when it is closed.
bool ToggleFlag(std::atomic<std::uint8_t>& flag, bool& now) {
  // When the console is closed, neither the flag nor the caller's variable is changed.
  if (!shell::LogStream().IsLogging()) return false;
  // Any value but 0 counts as on: 0 gives true and stores 1, anything else gives false and stores
  // 0.
  now = flag.load() == 0;
  flag = now ? 1 : 0;
  return true;
}

void LogToggle(const char* handler, bool now) {
  shell::LogPrintf("[%s] %s (%s)\n", shell::GetTimeStampText(1).c_str(), handler, now ? "true" : "false");
}

}  // namespace

void CQoApps2544KdView::OnAccelDebugConsole() {
  if (shell::LogStream().IsLogging()) {
    shell::LogStream().CloseConsole();
    return;
  }
  // Under the modal status window there may be no active window: that window gets the focus back.
  QPointer<QWidget> active = QApplication::activeWindow();
  if (!active) active = ModalStatusDialog_GetWindow();
  shell::ToggleDebugConsole();
  // The pointer is guarded, so a window destroyed in the meantime reads as null and is not raised.
  if (active) {
    active->raise();
    active->activateWindow();
  }
}

void CQoApps2544KdView::OnAccelSendPause() {
  bool now = false;
  if (!ToggleFlag(data_.SendPause, now)) return;
  // A holding loop logs its own " Continue!".
  if (data_.SendPauseHolding.load() == 0) LogToggle("OnAccelSendPause", now);
}

void CQoApps2544KdView::OnAccelPassMedia() {
  bool now = false;
  if (ToggleFlag(data_.PassMedia, now)) LogToggle("OnAccelPassMedia", now);
}

void CQoApps2544KdView::OnAccelFactoryTest() {
  bool now = false;
  if (ToggleFlag(data_.FactoryTest, now)) LogToggle("OnAccelFactoryTest", now);
}

// ---------------------------------------------------------------- keys

bool CQoApps2544KdView::eventFilter(QObject* watched, QEvent* event) {
  // A hidden key reaches this as a key press only when its shortcut could not fire, as under
  // a modal window that blocks the frame: the key runs its command here.
  if (event->type() == QEvent::KeyPress) {
    // The cast is valid because the type was checked. The combination includes the modifier keys,
    // so the plain key does not match a shortcut that has Ctrl.
    const QKeyCombination pressed = static_cast<QKeyEvent*>(event)->keyCombination();
    for (int command : kHiddenKeyCommands) {
      const QAction* action = frame_.CommandAction(command);
      // Only the first key combination of a shortcut is compared.
      if (action != nullptr && !action->shortcut().isEmpty() && action->shortcut()[0] == pressed) {
        frame_.ExecuteCommand(command);
        // Reports the key as handled, so the widget that has the focus does not receive it as
        // well.
        return true;
      }
    }
  }
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // isAncestorOf is true only within the same window. Dialogs opened on top of the view are thus
    // left out, and Enter and Escape still work in them.
    if (widget != nullptr && widget != this && isAncestorOf(widget)) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      for (int swallowed : kSwallowedKeys) {
        // Only the key press itself is stopped. A ShortcutOverride, which Qt sends first to ask
        // whether the widget wants the key, goes through.
        if (key == swallowed) return event->type() == QEvent::KeyPress;
      }
    }
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace qo::view
