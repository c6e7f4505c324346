#pragma once
// The main frame window: menu, four tool bars (main, run, indicator, picture; the grid kit's
// CMyToolBar), the status
// bar with its four panes, the accelerators, the size limits and the tool-bar layout. The
// view (the client area) is set by its owner; commands go to registered handlers by number.
#include <QHash>
#include <QLocale>
#include <QMargins>
#include <QMainWindow>
#include <QString>
#include <functional>

class QAction;
class QActionGroup;
class QLabel;
class QToolBar;

namespace qo::shell {

class CloseHost;
class CPictureEx;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  // Status bar panes by index (CQoApps2544KdView::SetStatusText addresses them so).
  enum Pane { kPaneMessage = 0, kPaneInfo = 1, kPanePicture = 2, kPaneConnection = 3, kPaneCount = 4 };

  explicit CMainFrame(QWidget* parent = nullptr);
  ~CMainFrame() override;

  QToolBar* MainToolBar() const { return mainToolBar_; }
  QToolBar* RunToolBar() const { return runToolBar_; }
  QToolBar* PictureToolBar() const { return pictureToolBar_; }
  QToolBar* IndicatorToolBar() const { return indicatorToolBar_; }
  CPictureEx* StatusPicture() const { return statusPicture_; }
  // The animated picture of the picture (logo) tool bar.
  CPictureEx* LogoPicture() const { return logoPicture_; }
  // The animated picture of the indicator tool bar (the run animation).
  CPictureEx* IndicatorPicture() const { return indicatorPicture_; }

  QString PaneText(int pane) const;
  void SetPaneText(int pane, const QString& text);

  // The action of a command of the menu, a tool bar or the accelerators; null when unknown.
  QAction* CommandAction(int command) const;
  // Runs the command: its handler when one is registered, else only CommandTriggered.
  void ExecuteCommand(int command);
  // Registers (or, with an empty function, removes) the handler of a command.
  void SetCommandHandler(int command, std::function<void()> handler);

  // Shows the running (Stop lit) or idle (Run lit) pictures on the run tool bar.
  void SetRunToolbarImages(bool running);
  bool RunToolbarShowsRunning() const { return runImagesRunning_; }

  // Places the tool bars: the main one at the left, run, indicator and picture at the right.
  void LayoutToolBars();

  // The current language index (0 English, 1 Simplified Chinese).
  int LanguageIndex() const { return languageIndex_; }
  // The stored language index; without a stored number the system locale decides (Chinese of
  // Taiwan or Hong Kong means English). Removes the old versions' settings groups.
  static int LoadLanguage(const QLocale& systemLocale = QLocale::system());
  static void SaveLanguage(int index);
  // Switches every text the program shows to the language (0 or 1) and stores the choice.
  void ApplyLanguage(int index);
  bool LanguageChanging() const { return languageChanging_; }
  // The view's part of a switch (its windows' texts and the connection pane) and whether its
  // start-up has completed; unset, a switch covers the frame alone.
  struct LanguageHooks {
    std::function<void()> reTextView;
    std::function<bool()> startupComplete;
  };
  void SetLanguageHooks(LanguageHooks hooks) { languageHooks_ = std::move(hooks); }
  // Read by the view to enable the picture tool bar's button; nothing sets it.
  bool PictureButtonEnabled() const { return pictureButtonEnabled_; }

  // Opens the maker's web site in the default browser; false (with a message) when it fails.
  bool OnOpenWebSite();
  // A message box with "text code".
  void ShowErrorBox(const QString& text, int code);

  // The close request runs the close sequence on this host (the view) once it is set;
  // before, the frame closes directly.
  void SetCloseHost(CloseHost* host) { closeHost_ = host; }

  // Sizes the frame to what its bars and central widget need (their size hints), inside the
  // screen's work area and never below the smallest size, and centres it there. The window's
  // own frame counts: where it is known only once the window is shown, the size is fitted
  // again then if the decorated window would leave the work area.
  void OpenAtFirstSize();

 signals:
  void CommandTriggered(int command);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The current screen's work area.
  virtual QRect WorkArea() const;
  // The window's own frame around its client area; none before the window system tells it.
  virtual QMargins FrameMargins() const;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateMenu();
  void CreateMainToolBar();
  void EqualizeMainToolBarButtons();
  void CreateRunToolBar();
  void CreatePictureToolBar();
  void CreateIndicatorToolBar();
  void CreateStatusBar();
  void CreateAccelerators();
  QAction* AddCommand(int command, const QString& text);
  void ApplySizeLimits();
  void FitToKnownFrame();
  void UpdateLanguageChecks();
  void OnLanguageCommand(int index);
  // The texts the frame sets itself: menu, main tool bar, the ready pane.
  void ReTextFrame();
  bool RunCloseSequenceOnce();

  QToolBar* mainToolBar_ = nullptr;
  QToolBar* runToolBar_ = nullptr;
  QToolBar* pictureToolBar_ = nullptr;
  QToolBar* indicatorToolBar_ = nullptr;
  CPictureEx* logoPicture_ = nullptr;
  CPictureEx* indicatorPicture_ = nullptr;
  CPictureEx* statusPicture_ = nullptr;
  QLabel* panes_[kPaneCount] = {};
  QList<class QMenu*> menus_;  // in the order of MainFrameMenu
  QHash<int, QAction*> actions_;
  QHash<int, std::function<void()>> handlers_;
  QActionGroup* languageGroup_ = nullptr;
  bool runImagesRunning_ = false;
  bool pictureButtonEnabled_ = false;
  int languageIndex_ = 0;
  bool languageChanging_ = false;
  LanguageHooks languageHooks_;
  int mainButtonWidth_ = 65;
  CloseHost* closeHost_ = nullptr;
  bool closing_ = false;
  QSize firstNeed_;
  bool fitToFrame_ = false;
};

}  // namespace qo::shell
