/*
 * Builds the main window and ties its menus, tool bars and accelerators to numbered commands. Each
 * command has one shared QAction; triggering it runs the registered handler, if there is one, and
 * then emits CommandTriggered. The constructor installs the language first, because the texts are
 * looked up while the parts are built, and a language change later walks the same parts again.
 * Size limits and first placement are worked out again once the window system reports the
 * decorations. Closing is handed to the close sequence while a close host is set.
 */
#include "qo/shell/main_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QSysInfo>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "grid/flicker_free_controls.h"
#include "qo/resources/artwork.h"
#include "qo/resources/language.h"
#include "qo/resources/string_table.h"
#include "qo/shell/close_sequence.h"
#include "qo/shell/commands.h"
#include "qo/shell/debug_console.h"
#include "qo/shell/debug_log.h"
#include "qo/shell/main_frame_layout.h"
#include "qo/shell/main_frame_menu.h"
#include "qo/shell/picture_ex.h"
#include "qo/shell/registry_settings.h"

namespace qo::shell {
namespace {

using qo::resources::LoadString;

// The maker's web site opened by Help > Korvane Web.
constexpr char kMakerWebSite[] = "https://www.korvane.example/";

// Main tool bar buttons in order, with the string of each button's text.
struct ToolButtonRow {
  int command;
  int textString;
};
// The position in this table also selects the picture from MainToolBarImages(), so rows and
// pictures must keep the same order.
constexpr ToolButtonRow kMainToolBarRows[] = {
    {cmd::kReconnect, 3010}, {cmd::kFileOpen, 3011},   {cmd::kFileSave, 3012},
    {cmd::kPortConfig, 3013}, {cmd::kTestConfig, 3014}, {cmd::kReport, 3015},
};

// The four accelerators; no other key is bound.
struct AcceleratorRow {
  int command;
  QKeyCombination key;
};
const AcceleratorRow kAccelerators[] = {
    {cmd::kAccelDebugConsole, Qt::CTRL | Qt::SHIFT | Qt::Key_F1},
    {cmd::kAccelSendPause, Qt::CTRL | Qt::Key_F2},
    {cmd::kAccelPassMedia, Qt::CTRL | Qt::Key_F3},
    {cmd::kAccelFactoryTest, Qt::CTRL | Qt::SHIFT | Qt::Key_F4},
};

constexpr int kTextReady = 57345;
// The first and last of the old versions' settings groups ("v1.0b030" .. "v1.0b039").
constexpr int kFirstOldVersion = 30;
constexpr int kLastOldVersion = 39;

constexpr int kInfoPaneWidth = 250;
constexpr int kPicturePaneWidth = 30;
constexpr int kConnectionPaneWidth = 80;
constexpr QPoint kLogoPictureAt{2, 2};
constexpr QPoint kIndicatorPictureAt{4, 4};

// Bars are docked in the order of these calls and cannot be moved by the user, which
// LayoutToolBars() relies on when it positions them by width alone.
QToolBar* NewToolBar(CMainFrame* frame, const QString& name) {
  auto* bar = new CMyToolBar(name, frame);
  bar->setObjectName(name);
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setContextMenuPolicy(Qt::PreventContextMenu);
  frame->addToolBar(Qt::TopToolBarArea, bar);
  return bar;
}

}  // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("QoWIN"));
  setWindowIcon(qo::resources::ProgramIcon());
  setContextMenuPolicy(Qt::NoContextMenu);

  // LoadLanguage() can return 0 to 2; a value other than Simplified Chinese starts the program in
  // English.
  languageIndex_ = LoadLanguage() == qo::resources::kLanguageSimplifiedChinese ? qo::resources::kLanguageSimplifiedChinese
                                                                             : qo::resources::kLanguageEnglish;
  qo::resources::InstallLanguage(languageIndex_);

  CreateMenu();
  CreateMainToolBar();
  g_LogStream << "OSversion: " << QSysInfo::kernelVersion().toStdString() << "\n";
  CreateRunToolBar();
  // Docked in this order: run, indicator and picture sit side by side at the right.
  CreateIndicatorToolBar();
  CreatePictureToolBar();
  CreateStatusBar();
  CreateAccelerators();

  // The view takes this place once it exists.
  auto* client = new QFrame(this);
  client->setFrameShape(QFrame::StyledPanel);
  client->setFrameShadow(QFrame::Sunken);
  setCentralWidget(client);

  // These are the commands the frame serves itself. A command without a handler still reaches
  // listeners through CommandTriggered.
  SetCommandHandler(cmd::kAppExit, [this] { close(); });
  SetCommandHandler(cmd::kWebSite, [this] { OnOpenWebSite(); });
  SetCommandHandler(cmd::kAccelDebugConsole, [] { ToggleDebugConsole(); });
  SetCommandHandler(cmd::kLanguageChinese, [this] { OnLanguageCommand(qo::resources::kLanguageSimplifiedChinese); });
  SetCommandHandler(cmd::kLanguageEnglish, [this] { OnLanguageCommand(qo::resources::kLanguageEnglish); });

  ApplySizeLimits();
  // An empty QSize is -1 by -1 and asks for no room, so the minimum frame size decides until
  // OpenAtFirstSize() supplies a real need.
  setGeometry(FirstFrameGeometry(QSize(), WorkArea()));
  // Needs the menus, tool bars and status panes to exist, since it writes to them without testing
  // for null.
  ReTextFrame();
}

// takeCentralWidget() passes ownership to the caller, so the base class does not delete the view a
// second time.
CMainFrame::~CMainFrame() {
  // The view goes first, while the frame it registered its commands with is still whole.
  delete takeCentralWidget();
}

QAction* CMainFrame::AddCommand(int command, const QString& text) {
  // A repeated command gets its first action back and the new text is ignored. CreateMenu() runs
  // before the tool bars, so a button for a menu command shares the menu's action, and enabling or
  // disabling it affects both.
  if (QAction* existing = actions_.value(command)) return existing;
  auto* action = new QAction(text, this);
  action->setData(command);
  connect(action, &QAction::triggered, this, [this, command] { ExecuteCommand(command); });
  actions_.insert(command, action);
  return action;
}

void CMainFrame::CreateMenu() {
  languageGroup_ = new QActionGroup(this);
  languageGroup_->setExclusive(true);
  for (const MenuDefinition& menuRow : MainFrameMenu()) {
    QMenu* menu = menuBar()->addMenu(QCoreApplication::translate(kMenuContext, menuRow.title));
    menus_.append(menu);
    for (const MenuEntry& entry : menuRow.entries) {
      // Command 0 marks a separator and never gets an action.
      if (entry.command == 0) {
        menu->addSeparator();
        continue;
      }
      QAction* action = AddCommand(entry.command, QCoreApplication::translate(kMenuContext, entry.text));
      if (entry.command == cmd::kLanguageChinese || entry.command == cmd::kLanguageEnglish) {
        action->setCheckable(true);
        languageGroup_->addAction(action);
      }
      menu->addAction(action);
    }
  }
  // Reads both language actions without a null test, so the menu definition must contain both
  // commands.
  UpdateLanguageChecks();
}

// A click has already moved the check mark by the time its command runs, so the marks are set
// again from languageIndex_. setChecked() does not emit triggered, so this cannot start another
// language change.
void CMainFrame::UpdateLanguageChecks() {
  actions_.value(cmd::kLanguageChinese)->setChecked(languageIndex_ == 1);
  actions_.value(cmd::kLanguageEnglish)->setChecked(languageIndex_ == 0);
}

// Removes the old settings groups on each call, then takes the stored language if it is a number
// from 0 to 2. Missing text, "abc" or "7" falls through to the system locale, where Chinese for
// Taiwan or Hong Kong gives English and Chinese for Singapore gives Simplified Chinese. The choice
// made from the locale is not stored here.
int CMainFrame::LoadLanguage(const QLocale& systemLocale) {
  for (int version = kFirstOldVersion; version <= kLastOldVersion; ++version) {
    DeleteProgramSubkey(QStringLiteral("v1.0b%1").arg(version, 3, 10, QLatin1Char('0')));
  }
  bool number = false;
  const int stored = ReadProgramSetting(kLanguageValue).trimmed().toInt(&number);
  if (number && stored >= 0 && stored <= 2) return stored;
  if (systemLocale.language() != QLocale::Chinese) return qo::resources::kLanguageEnglish;
  const QLocale::Territory territory = systemLocale.territory();
  if (territory == QLocale::Taiwan || territory == QLocale::HongKong) return qo::resources::kLanguageEnglish;
  return qo::resources::kLanguageSimplifiedChinese;
}

void CMainFrame::SaveLanguage(int index) { WriteProgramSetting(kLanguageValue, QString::number(index)); }

void CMainFrame::OnLanguageCommand(int index) {
  // A missing hook counts as startup not complete. In that state even the current language is
  // applied in full, so that texts set so far are renewed; afterwards choosing it again only
  // repairs the check marks.
  const bool started = languageHooks_.startupComplete && languageHooks_.startupComplete();
  if (index == languageIndex_ && started) {
    UpdateLanguageChecks();
    return;
  }
  ApplyLanguage(index);
}

void CMainFrame::ApplyLanguage(int index) {
  languageChanging_ = true;
  qo::resources::InstallLanguage(index);
  // Read back rather than copied from index, so that the check marks and the saved setting follow
  // the language that was really installed.
  languageIndex_ = qo::resources::InstalledLanguage();
  // Must follow InstallLanguage(), because the texts are looked up again in whatever language is
  // installed at that moment. The frame comes before the view.
  ReTextFrame();
  if (languageHooks_.reTextView) languageHooks_.reTextView();
  // The accelerators are bound to keys, not to texts: they stay as they are.
  languageChanging_ = false;
  UpdateLanguageChecks();
  update();
  SaveLanguage(languageIndex_);
}

void CMainFrame::ReTextFrame() {
  const auto definitions = MainFrameMenu();
  // menus_ was filled in the order of MainFrameMenu(), so the index alone pairs a menu with its
  // definition. The second bound guards against lists of different length.
  for (qsizetype m = 0; m < menus_.size() && m < std::ssize(definitions); ++m) {
    const MenuDefinition& menuRow = definitions[static_cast<std::size_t>(m)];
    menus_[m]->setTitle(QCoreApplication::translate(kMenuContext, menuRow.title));
    for (const MenuEntry& entry : menuRow.entries) {
      if (entry.command == 0) continue;
      if (QAction* action = actions_.value(entry.command)) {
        action->setText(QCoreApplication::translate(kMenuContext, entry.text));
      }
    }
  }
  // Puts the ready text back, replacing whatever message the pane showed.
  panes_[kPaneMessage]->setText(LoadString(kTextReady));
  for (const ToolButtonRow& row : kMainToolBarRows) {
    const QString text = LoadString(row.textString);
    QAction* action = actions_.value(row.command);
    // A tool button shows the icon text, while the menu shows the text set above; keeping them
    // apart lets one action carry both wordings.
    action->setIconText(text);
    action->setToolTip(text);
  }
  // The new texts can change the button width, and LayoutToolBars() works from the width measured
  // here, so this order matters.
  EqualizeMainToolBarButtons();
  LayoutToolBars();
}

void CMainFrame::CreateMainToolBar() {
  mainToolBar_ = NewToolBar(this, QStringLiteral("MainToolBar"));
  mainToolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  mainToolBar_->setIconSize(QSize(qo::resources::kMainToolBarImageSize, qo::resources::kMainToolBarImageSize));
  const QList<QPixmap> images = qo::resources::MainToolBarImages();
  for (qsizetype i = 0; i < std::ssize(kMainToolBarRows); ++i) {
    const ToolButtonRow& row = kMainToolBarRows[i];
    const QString text = LoadString(row.textString);
    QAction* action = AddCommand(row.command, text);
    action->setIconText(text);
    action->setToolTip(text);
    // With fewer pictures than rows the remaining buttons keep their text and have no icon.
    if (i < images.size()) action->setIcon(QIcon(images[i]));
    mainToolBar_->addAction(action);
  }
  EqualizeMainToolBarButtons();
}

void CMainFrame::EqualizeMainToolBarButtons() {
  // All six buttons get one width: at least the design's, wider when a text needs it.
  int width = kMainToolBarButtonSize.width();
  for (QAction* action : mainToolBar_->actions()) {
    // The size hint comes from the button's content and not from its fixed size, so the shared
    // width can shrink again after a change to a language with shorter texts. If the widest button
    // asks for 90 and the design's width is less, each button gets 90.
    if (QWidget* button = mainToolBar_->widgetForAction(action)) width = std::max(width, button->sizeHint().width());
  }
  for (QAction* action : mainToolBar_->actions()) {
    if (QWidget* button = mainToolBar_->widgetForAction(action)) button->setFixedSize(width, kMainToolBarButtonSize.height() + 4);
  }
  mainButtonWidth_ = width;
}

void CMainFrame::CreateRunToolBar() {
  runToolBar_ = NewToolBar(this, QStringLiteral("RunToolBar"));
  runToolBar_->setIconSize(QSize(qo::resources::kRunImageWidth, qo::resources::kRunImageHeight));
  runToolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (int command : {cmd::kRun, cmd::kStop}) {
    QAction* action = AddCommand(command, command == cmd::kRun ? QStringLiteral("Run") : QStringLiteral("Stop"));
    runToolBar_->addAction(action);
    if (QWidget* button = runToolBar_->widgetForAction(action)) button->setFixedSize(kRunToolBarButtonSize);
  }
  // Comes last because it looks up both actions, which the loop above has just created.
  SetRunToolbarImages(false);
}

void CMainFrame::SetRunToolbarImages(bool running) {
  // Expects at least two pictures, run first and stop second; the indexes are not checked.
  const QList<QPixmap> images = qo::resources::RunToolBarImages(running);
  actions_.value(cmd::kRun)->setIcon(QIcon(images[0]));
  actions_.value(cmd::kStop)->setIcon(QIcon(images[1]));
  runImagesRunning_ = running;
  runToolBar_->update();
}

void CMainFrame::CreatePictureToolBar() {
  pictureToolBar_ = NewToolBar(this, QStringLiteral("PictureToolBar"));
  QAction* action = AddCommand(cmd::kPictureButton, QString());
  action->setEnabled(pictureButtonEnabled_);
  pictureToolBar_->addAction(action);
  if (QWidget* button = pictureToolBar_->widgetForAction(action)) button->setFixedSize(kPictureToolBarButtonSize);
  // The animation is a child of the tool bar but not part of its layout, so it is positioned by
  // hand and raised to lie over the button.
  logoPicture_ = new CPictureEx(pictureToolBar_);
  logoPicture_->Load(qo::resources::LogoFrames());
  logoPicture_->move(kLogoPictureAt);
  logoPicture_->raise();
  logoPicture_->Start();
}

void CMainFrame::CreateIndicatorToolBar() {
  indicatorToolBar_ = NewToolBar(this, QStringLiteral("IndicatorToolBar"));
  QAction* action = AddCommand(cmd::kIndicator, QString(14, QLatin1Char(' ')));
  indicatorToolBar_->addAction(action);
  // The blank text gives the button no useful size, so the fixed size reserves the room that the
  // animation covers.
  if (QWidget* button = indicatorToolBar_->widgetForAction(action)) button->setFixedSize(kIndicatorToolBarButtonSize);
  indicatorPicture_ = new CPictureEx(indicatorToolBar_);
  indicatorPicture_->Load(qo::resources::IndicatorFrames());
  indicatorPicture_->move(kIndicatorPictureAt);
  indicatorPicture_->raise();
  indicatorPicture_->Start();
}

void CMainFrame::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setSizeGripEnabled(true);
  panes_[kPaneMessage] = new QLabel(LoadString(kTextReady), bar);
  // Stretch 1 gives this pane the width the others leave over. As a normal widget it can be
  // covered by a temporary status message, while the permanent panes below stay visible.
  bar->addWidget(panes_[kPaneMessage], 1);

  panes_[kPaneInfo] = new QLabel(QStringLiteral(" "), bar);
  panes_[kPaneInfo]->setFixedWidth(kInfoPaneWidth);

  statusPicture_ = new CPictureEx(bar);
  statusPicture_->setFixedWidth(kPicturePaneWidth);
  statusPicture_->setAlignment(Qt::AlignCenter);
  statusPicture_->Load(qo::resources::StatusFrames());
  statusPicture_->setFixedWidth(kPicturePaneWidth);
  statusPicture_->Start();
  panes_[kPanePicture] = statusPicture_;

  panes_[kPaneConnection] = new QLabel(LoadString(3060), bar);
  panes_[kPaneConnection]->setMinimumWidth(kConnectionPaneWidth);

  // The order here is the order on screen, from left to right.
  for (int pane : {kPaneInfo, kPanePicture, kPaneConnection}) {
    panes_[pane]->setFrameShape(QFrame::Panel);
    panes_[pane]->setFrameShadow(QFrame::Sunken);
    bar->addPermanentWidget(panes_[pane]);
  }
}

void CMainFrame::CreateAccelerators() {
  for (const AcceleratorRow& row : kAccelerators) {
    QAction* action = AddCommand(row.command, QString());
    action->setShortcut(QKeySequence(row.key));
    // Application scope lets the keys work while another window of the program is active, such as
    // the debug console.
    action->setShortcutContext(Qt::ApplicationShortcut);
    // These actions appear in no tool bar, and Qt only honours a shortcut whose action belongs to
    // a widget, so the frame takes them.
    addAction(action);
  }
}

QString CMainFrame::PaneText(int pane) const {
  // An unknown pane or the picture pane gives an empty string rather than an error.
  if (pane < 0 || pane >= kPaneCount || pane == kPanePicture) return {};
  return panes_[pane]->text();
}

void CMainFrame::SetPaneText(int pane, const QString& text) {
  // The picture pane shows its animation, never text.
  if (pane < 0 || pane >= kPaneCount || pane == kPanePicture) return;
  panes_[pane]->setText(text);
}

QAction* CMainFrame::CommandAction(int command) const { return actions_.value(command); }

void CMainFrame::ExecuteCommand(int command) {
  // value() returns a copy, so a handler may replace or remove its own entry while it runs. The
  // signal goes out after the handler has returned.
  if (const auto handler = handlers_.value(command)) handler();
  emit CommandTriggered(command);
}

void CMainFrame::SetCommandHandler(int command, std::function<void()> handler) {
  // An empty function unregisters the command; its action stays and goes on emitting the signal.
  if (handler) handlers_.insert(command, std::move(handler));
  else handlers_.remove(command);
}

void CMainFrame::ApplySizeLimits() {
  // Qt's size limits do not include the window decorations, so the margins are taken off. The work
  // area is read afresh because the frame may have moved to another screen.
  const FrameSizeLimits limits = FrameLimits(WorkArea().size(), FrameMargins());
  setMinimumSize(limits.minimum);
  setMaximumSize(limits.maximum);
}

QRect CMainFrame::WorkArea() const {
  const QScreen* current = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  return current != nullptr ? current->availableGeometry() : QRect(QPoint(0, 0), kMinimumFrameSize);
}

QMargins CMainFrame::FrameMargins() const {
  // Qt reports equal rectangles until the decorations are known, which makes all four margins 0.
  // With an outer left edge at 100 and an inner one at 108 the left margin is 8.
  const QRect outer = frameGeometry();
  const QRect inner = geometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

void CMainFrame::OpenAtFirstSize() {
  // Kept so that FitToKnownFrame() can repeat the placement with the same need once the real
  // margins arrive.
  firstNeed_ = sizeHint();
  fitToFrame_ = true;
  ApplySizeLimits();
  setGeometry(FirstFrameGeometry(firstNeed_, WorkArea(), FrameMargins()));
}

void CMainFrame::FitToKnownFrame() {
  if (!fitToFrame_ || !isVisible()) return;
  const QMargins frame = FrameMargins();
  // Null margins mean that the window system has not reported yet; the request stays pending for
  // the next move, resize or show.
  if (frame.isNull()) return;
  // Cleared before setGeometry(), whose move and resize events call this method again.
  fitToFrame_ = false;
  ApplySizeLimits();
  // The window is placed anew only if it sticks out of the work area with its decorations;
  // otherwise its position is left alone.
  if (!WorkArea().contains(geometry().marginsAdded(frame))) {
    setGeometry(FirstFrameGeometry(firstNeed_, WorkArea(), frame));
  }
}

void CMainFrame::LayoutToolBars() {
  const ToolBarPlacement placement = PlaceToolBars(width(), mainButtonWidth_, 40);
  // The top dock lays its bars out left to right: the main tool bar's width carries the gap,
  // so that the other three end up at their places at the right edge.
  const int mainWidth = std::max(placement.main.width(), placement.run.x() - std::max(0, placement.main.x()));
  mainToolBar_->setFixedWidth(mainWidth);
  runToolBar_->setFixedSize(placement.run.size());
  indicatorToolBar_->setFixedSize(placement.indicator.size());
  pictureToolBar_->setFixedSize(placement.picture.size());
  for (QToolBar* bar : {mainToolBar_, runToolBar_, indicatorToolBar_, pictureToolBar_}) bar->update();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  LayoutToolBars();
  FitToKnownFrame();
}

void CMainFrame::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  FitToKnownFrame();
}

void CMainFrame::showEvent(QShowEvent* event) {
  // Repeated here because the screen may have changed since the limits were last set.
  ApplySizeLimits();
  QMainWindow::showEvent(event);
  FitToKnownFrame();
  // The window system may tell the frame only after the window is shown.
  QTimer::singleShot(0, this, [this] { FitToKnownFrame(); });
}

bool CMainFrame::OnOpenWebSite() {
  if (QDesktopServices::openUrl(QUrl(QString::fromLatin1(kMakerWebSite)))) return true;
  QMessageBox::warning(this, windowTitle(), QStringLiteral("Error to open the browser!"));
  return false;
}

void CMainFrame::ShowErrorBox(const QString& text, int code) {
  QMessageBox::critical(this, windowTitle(), QStringLiteral("%1 %2\n").arg(text).arg(code));
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Without a host there is nothing to ask or release, and the window closes in the normal way.
  if (closeHost_ == nullptr) {
    QMainWindow::closeEvent(event);
    return;
  }
  // The sequence keeps the events flowing; a second request meanwhile is not a second close.
  if (closing_ || !RunCloseSequenceOnce()) {
    event->ignore();
    return;
  }
  event->accept();
}

bool CMainFrame::RunCloseSequenceOnce() {
  closing_ = true;
  const bool close = RunCloseSequence(*closeHost_);
  closing_ = false;
  // Dropping the host after an agreed close lets a later close event pass straight through, so
  // ports are not released and questions are not asked twice. After a refusal the host stays for
  // the next attempt.
  if (close) closeHost_ = nullptr;
  return close;
}

}  // namespace qo::shell
