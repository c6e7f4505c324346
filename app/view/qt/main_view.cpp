#include "view/qt/main_view.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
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
#include "qo/shell/wait_with_pump.h"
#include "view/qt/dut_info_dlg.h"
#include "view/qt/module_info_dlg.h"

namespace qo::view {

CQoApps2544KdView* G_mParent = nullptr;

namespace {

constexpr int kNavigationWidth = 220;
constexpr int kPageMargin = 2;  // the pages sit this far inside the page area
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
constexpr int kTextConnected = 3059;
constexpr int kTextDisconnected = 3060;


// Navigation tree items: text (a string-table number, or 0 for the product name), item data,
// parent's data (0: top level), check box.
struct NavItemRow {
  int textId;
  int data;
  int parentData;
  bool checkBox;
};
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
    default: return kNoPage;
  }
}

QString ItemText(int textId) { return textId != 0 ? resources::LoadString(textId) : QString(kProgramTitle); }

QFont DescriptionFont(int pixelHeight) {
  QFont font(QString::fromLatin1(kDescriptionFont));
  font.setPixelSize(pixelHeight);
  font.setWeight(QFont::Black);
  return font;
}

std::string FolderSetting(const char* valueName, const char* subfolder) {
  const QString value = shell::ReadProgramSetting(valueName);
  if (!value.isEmpty() && value != shell::kNoSetting) return value.toStdString();
  return (QCoreApplication::applicationDirPath() + "/" + subfolder + "/").toStdString();
}

// Until the minimum-version tables are in the program every reported version is accepted.
bool AcceptEveryVersion(std::uint16_t, const ModuleVersions&) { return true; }

}  // namespace

void TestPageProtocol::SwitchProtocol(std::uint8_t protocol) {
  const int tab = page_.SelectedBenchmarkTab();
  testconfig::BenchmarkSettings settings = page_.Benchmarks();
  ports::AdjustFrameSizesForProtocol(protocol, settings.configs);
  page_.SetBenchmarks(settings);
  page_.SetTestProtocol(protocol);
  page_.SelectBenchmarkTab(tab);
}

CQoApps2544KdView::CQoApps2544KdView(shell::CMainFrame& frame)
    : QFrame(&frame),
      frame_(frame),
      welcome_(new CSloganDlg(data_)),
      systemInfo_(new CSystemInfoDlg(data_)),
      testConfig_(new testconfig::CRFC2544TestSettingDlg(
          data_, [this](const std::string& line) { LogPrintf(log_, "%s", line.c_str()); })),
      results_(data_, *testConfig_),
      portDialogs_(this),
      protocolRecords_(*testConfig_),
      portSettings_(new ports::CRFC2544PortSettingDlg(ports::PortSettingsServices{
          data_, log_, viewHardware_, portDialogs_, protocolRecords_,
          [this](const std::uint8_t* message, std::size_t length) { decoder_.OnServerMessage(message, length); }})),
      reports_(data_, systemInfo_->ModuleText(), systemInfo_->SystemText(), log_, &AcceptEveryVersion),
      windows_(frame, reports_, systemInfo_->ModuleText()),
      decoder_(data_, ViewServices{log_, *testConfig_, *portSettings_, windows_, results_.Monitor()}),
      navigation_(*this, *this),
      statusBridge_(data_, frame) {
  G_mParent = this;
  setObjectName("CQoApps2544KdView");
  reservation_ = std::make_unique<ports::PortReservationFlow>(data_, log_, reservationHardware_, prompts_);
  reservation_->SetStatusBar(frame_.statusBar());
  reservation_->SetPageParent(&frame_);
  closeHost_ = std::make_unique<ViewCloseHost>(data_, *reservation_, reservationHardware_, prompts_, &frame_);
  dutMac_ = std::make_unique<ports::ViewDutMacLookup>(data_, viewHardware_,
                                                      [](double ms) { shell::WaitWithPump(ms); });
  portDialogs_.dutMac = [this](std::uint16_t chassis, std::uint8_t slot, std::uint8_t port, const model::IPv4Addr& gateway) {
    return dutMac_->Find(chassis, slot, port, gateway);
  };
  report_ = results_.MakeReport();
  BuildControls();
  frame_.SetCommandHandler(shell::cmd::kReport, [this] { OnReportPage(); });
  frame_.SetCommandHandler(shell::cmd::kPortConfig, [this] { OnPortConfigPage(); });
  frame_.SetCommandHandler(shell::cmd::kTestConfig, [this] { OnTestConfigPage(); });
  frame_.SetCommandHandler(shell::cmd::kDutInformation, [this] { OnDutInformation(); });
  frame_.SetCommandHandler(shell::cmd::kModuleInformation, [this] { OnModuleInformation(); });
  frame_.SetLanguageHooks({[this] { ReTextWindows(); }, [this] { return data_.StartupComplete != 0; }});
  ConfigFlow::ViewHooks hooks;
  hooks.setBenchmarkMask = [this](std::int32_t mask) {
    {
      auto lock = data_.Lock();
      data_.BenchmarkMask = mask;
    }
    for (int benchmark = 0; benchmark < model::kBenchmarkCount; ++benchmark) {
      SetItemTicked(benchmark + 5, (mask & (1 << benchmark)) != 0);
    }
  };
  hooks.selectProtocol = [this](int) { ApplyProtocolChoice(); };
  hooks.fillPortGrids = [this] { FillPortGrids(data_, testConfig_->TestProtocol(), Protocol(), *portSettings_); };
  hooks.log = [this](const std::string& line) { LogPrintf(log_, "%s", line.c_str()); };
  configFlow_ = std::make_unique<ConfigFlow>(data_, *testConfig_, *portSettings_, *reservation_, std::move(hooks), this);
  testConfig_->SetTabShownHook([this](int benchmark) {
    if (data_.StartupComplete == 0) return;
    navigation_.ShowTestDescription(benchmark);
    SelectItem(benchmark + 5);
  });
  frame_.SetCommandHandler(shell::cmd::kFileOpen, [this] { configFlow_->OpenFromMenu(); });
  frame_.SetCommandHandler(shell::cmd::kNewConfiguration, [this] { configFlow_->NewFromMenu(); });
  qApp->installEventFilter(this);
}

CQoApps2544KdView::~CQoApps2544KdView() {
  frame_.SetCloseHost(nullptr);
  qApp->removeEventFilter(this);
  frame_.SetLanguageHooks({});
  for (int command : {shell::cmd::kReport, shell::cmd::kPortConfig, shell::cmd::kTestConfig, shell::cmd::kDutInformation,
                      shell::cmd::kModuleInformation, shell::cmd::kFileOpen, shell::cmd::kNewConfiguration}) {
    frame_.SetCommandHandler(command, {});
  }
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
  QObject::connect(navTree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { OnNavItemChanged(item); });
  QObject::connect(navTree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { OnNavItemClicked(item); });

  descriptionLabel_ = new QLabel(resources::LoadString(kTextDescription), this);
  caption_ = new QLabel(QStringLiteral("Title"), this);
  description_ = new QTextEdit(this);
  description_->setReadOnly(true);
  picture_ = new QLabel(this);

  auto* elapsedBox = new QFrame(this);
  elapsedBox->setFrameShape(QFrame::Box);
  elapsedLabel_ = new QLabel(resources::LoadString(kTextElapsedTime), elapsedBox);
  auto* separator = new QFrame(elapsedBox);
  separator->setFrameShape(QFrame::VLine);
  elapsed_ = new QLabel(QStringLiteral("00:00:00"), elapsedBox);
  auto* elapsedLayout = new QHBoxLayout(elapsedBox);
  elapsedLayout->addWidget(elapsedLabel_);
  elapsedLayout->addWidget(separator);
  elapsedLayout->addWidget(elapsed_, 1);

  auto* left = new QVBoxLayout;
  left->addWidget(navTree_, 3);
  left->addWidget(reportTree_, 3);
  left->addWidget(elapsedBox);
  left->addWidget(descriptionLabel_);
  left->addWidget(caption_);
  left->addWidget(description_, 2);
  left->addWidget(picture_);
  auto* leftPanel = new QWidget(this);
  leftPanel->setLayout(left);
  leftPanel->setFixedWidth(kNavigationWidth);

  // The pages place themselves in the page area (PlacePage), as a form view's children do.
  pageArea_ = new QWidget(this);
  pageArea_->setObjectName("PageArea");
  const std::array<QWidget*, kPageCount> pages = {welcome_, systemInfo_, portSettings_, testConfig_, report_};
  for (int p = 0; p < kPageCount; ++p) InstallPage(static_cast<ViewPage>(p), pages[static_cast<std::size_t>(p)]);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(leftPanel);
  layout->addWidget(pageArea_, 1);
}

// ---------------------------------------------------------------- pages

QWidget* CQoApps2544KdView::Page(int page) const {
  return page >= 0 && page < kPageCount ? pages_[static_cast<std::size_t>(page)].data() : nullptr;
}

void CQoApps2544KdView::InstallPage(ViewPage page, QWidget* widget) {
  if (page < 0 || page >= kPageCount || widget == nullptr) return;
  QPointer<QWidget>& slot = pages_[static_cast<std::size_t>(page)];
  if (slot == widget) return;
  // The one replaced stays a hidden child of the view (see the header).
  if (slot) {
    slot->hide();
    slot->setParent(this);
    slot->hide();
  }
  slot = widget;
  widget->setParent(pageArea_);
  const bool shown = navigation_.CurrentPage() == page;
  if (shown) PlacePage(page, navigation_.GetPageRect());
  widget->setVisible(shown);
}

void CQoApps2544KdView::ShowWelcomePage() { navigation_.ShowPage(kWelcomePage); }
void CQoApps2544KdView::ShowSystemInfoPage() { navigation_.ShowPage(kSystemInfoPage); }
void CQoApps2544KdView::OnPortConfigPage() { navigation_.ShowPage(kPortConfigPage); }
void CQoApps2544KdView::OnTestConfigPage() { navigation_.OnTestConfigPage(testConfig_->SelectedBenchmarkTab()); }
void CQoApps2544KdView::OnReportPage() { navigation_.ShowPage(kReportPage); }

void CQoApps2544KdView::PlacePage(int page, const PageRect& rect) {
  if (QWidget* w = Page(page)) {
    w->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    w->update();
  }
}

void CQoApps2544KdView::SetPageVisible(int page, bool visible) {
  if (QWidget* w = Page(page)) w->setVisible(visible);
}

void CQoApps2544KdView::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  const QRect area = pageArea_->rect().adjusted(kPageMargin, kPageMargin, -kPageMargin, -kPageMargin);
  navigation_.SetPageRect({area.left(), area.top(), area.right() + 1, area.bottom() + 1});
  if (navigation_.CurrentPage() != kNoPage) PlacePage(navigation_.CurrentPage(), navigation_.GetPageRect());
}

// ---------------------------------------------------------------- description pane

void CQoApps2544KdView::SetUpDescriptionPane() {
  descriptionLabel_->setFont(DescriptionFont(kDescriptionLabelFont));
  elapsed_->setFont(DescriptionFont(kElapsedFont));
  elapsed_->setAlignment(Qt::AlignCenter);
  elapsedLabel_->setFont(DescriptionFont(kElapsedLabelFont));
  caption_->setFont(DescriptionFont(kCaptionFont));
  QPalette palette = description_->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  description_->setPalette(palette);
  // The general description; LastDescriptionIndex stays -1, as nothing was chosen yet.
  const DescriptionContent general = DescriptionFor(-1);
  ShowDescription(general.textStringId, general.bitmapId,
                  DescriptionCaptions()[static_cast<std::size_t>(general.captionIndex)]);
}

void CQoApps2544KdView::ShowDescription(int textStringId, int bitmapId, const std::string& caption) {
  pictureId_ = bitmapId;
  picture_->setPixmap(resources::DescriptionPicture(bitmapId));
  description_->setPlainText(resources::LoadString(textStringId));
  caption_->setText(QString::fromStdString(caption));
}

// ---------------------------------------------------------------- navigation trees

void CQoApps2544KdView::BuildTrees() {
  navTree_->clear();
  reportTree_->clear();
  navItems_.fill(nullptr);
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
  auto* root = new QTreeWidgetItem(reportTree_);
  root->setText(0, ItemText(0));
  root->setData(0, kNavDataRole, kRootItem);
  auto* report = new QTreeWidgetItem(root);
  report->setText(0, ItemText(3015));
  report->setData(0, kNavDataRole, kReportItem);
  root->setExpanded(true);
}

QTreeWidgetItem* CQoApps2544KdView::NavItem(int data) const {
  return data >= 0 && data < static_cast<int>(navItems_.size()) ? navItems_[static_cast<std::size_t>(data)] : nullptr;
}

void CQoApps2544KdView::OnNavItemChanged(QTreeWidgetItem* item) {
  const int data = item->data(0, kNavDataRole).toInt();
  if (restoringBox_ || data < kFirstBenchmarkItem || data >= kFirstBenchmarkItem + kBenchmarkCount) return;
  toggledItem_ = item;
  // Posted, as the tree's click handler posts WM_SELECT_TEST_PAGE.
  QMetaObject::invokeMethod(this, [this, item] { OnSelectBenchmarkItem(item); }, Qt::QueuedConnection);
}

void CQoApps2544KdView::OnNavItemClicked(QTreeWidgetItem* item) {
  if (item == toggledItem_) {  // a click on the check box: the posted selection handles it
    toggledItem_ = nullptr;
    return;
  }
  const int data = item->data(0, kNavDataRole).toInt();
  const int page = PageOfItem(data);
  if (page != kNoPage) {
    navTree_->setCurrentItem(item);
    navigation_.ShowTestDescription(-1);
    if (page == kTestConfigPage) {
      OnTestConfigPage();
    } else {
      navigation_.ShowPage(page);
    }
    return;
  }
  const int benchmark = data - kFirstBenchmarkItem;
  if (benchmark < 0 || benchmark >= kBenchmarkCount) return;
  navTree_->setCurrentItem(item);
  navigation_.ShowTestDescription(benchmark);
  testConfig_->SelectBenchmarkTab(benchmark);
  OnTestConfigPage();
}

void CQoApps2544KdView::OnSelectBenchmarkItem(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  if (toggledItem_ == item) toggledItem_ = nullptr;
  const int data = item->data(0, kNavDataRole).toInt();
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
  restoringBox_ = true;
  item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
  restoringBox_ = false;
}

void CQoApps2544KdView::ShowTestConfigPage() { frame_.ExecuteCommand(shell::cmd::kTestConfig); }

// ---------------------------------------------------------------- start-up

void CQoApps2544KdView::BuildPages() {
  BuildTrees();
  reportTree_->hide();
  systemInfo_->BuildGrids();
  data_.ReportPath = FolderSetting(shell::kReportFolderValue, "Report");
  shell::LogPrintf("ReportPath: %s\n", data_.ReportPath.c_str());
  data_.ConfigPath = FolderSetting(shell::kConfigFolderValue, "Config");
  shell::LogPrintf("ConfigPath: %s\n", data_.ConfigPath.c_str());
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
  frame_.SetCloseHost(closeHost_.get());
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
    if (row.textId == 0) continue;
    if (QTreeWidgetItem* item = NavItem(row.data)) item->setText(0, ItemText(row.textId));
  }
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
  for (std::size_t b = 0; b < std::size(kBenchmarkCaptions); ++b) {
    SetBenchmarkCaption(static_cast<int>(b),
                        QCoreApplication::translate("CQoApps2544KdView", kBenchmarkCaptions[b]).toStdString());
  }
  const bool testPageShown = navigation_.CurrentPage() == kTestConfigPage;
  navigation_.ShowTestDescription(testPageShown ? testConfig_->SelectedBenchmarkTab() : -1, true);

  for (int page : {kWelcomePage, kSystemInfoPage, kPortConfigPage, kTestConfigPage, kReportPage}) {
    if (auto* texts = dynamic_cast<LanguageTexts*>(Page(page))) texts->ReText();
  }
  // The system panel keeps the module grid even when another page took its place.
  if (Page(kSystemInfoPage) != systemInfo_) systemInfo_->ReText();

  SetStatusText(resources::LoadString(data_.DemoMode != 0 ? kTextDisconnected : kTextConnected).toStdString(),
                shell::CMainFrame::kPaneConnection);
}

void CQoApps2544KdView::OnDutInformation() {
  CDlgDUTInfo dialog(&frame_);
  std::string* texts[] = {&data_.TesterName, &data_.DutName, &data_.DutDescription, &data_.DutNote1, &data_.DutNote2};
  QString* fields[] = {&dialog.testerName, &dialog.dutName, &dialog.mainDescription, &dialog.note1, &dialog.note2};
  for (std::size_t i = 0; i < std::size(texts); ++i) *fields[i] = QString::fromStdString(*texts[i]);
  if (dialog.exec() != QDialog::Accepted) return;
  for (std::size_t i = 0; i < std::size(texts); ++i) *texts[i] = fields[i]->toStdString();
}

void CQoApps2544KdView::OnModuleInformation() {
  CModuleInfo dialog(
      data_, *systemInfo_,
      [this](const std::uint8_t* message, std::size_t length) { decoder_.OnServerMessage(message, length); },
      moduleReprobe_, &frame_);
  dialog.exec();
}

// ---------------------------------------------------------------- keys

bool CQoApps2544KdView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && widget != this && isAncestorOf(widget)) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      for (int swallowed : kSwallowedKeys) {
        if (key == swallowed) return event->type() == QEvent::KeyPress;
      }
    }
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace qo::view
