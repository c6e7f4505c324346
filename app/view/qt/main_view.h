#pragma once
// The main form view: navigation trees on the left with the description pane and the
// elapsed-time box under them, the page area on the right. It owns the shared test data
// and the receive callback's decoder; the pages that do not exist yet are stand-ins.
#include <QFrame>
#include <QLabel>
#include <QTextEdit>
#include <QTreeWidget>
#include <array>
#include <memory>

#include "qo/shell/main_frame.h"
#include "view/qt/server_event_pump.h"
#include "view/qt/shell_view_log.h"
#include "view/qt/view_status_bridge.h"
#include "view/qt/view_windows_qt.h"
#include "view/server_event_decoder.h"
#include "view/shared_test_data.h"
#include "view/standins.h"
#include "view/view_pages.h"

namespace qo::view {

class CQoApps2544KdView final : public QFrame, private PageHost, private DescriptionPane {
 public:
  // Stores itself in G_mParent and registers the receive callback (Qo_SYS_Init). No
  // connection is opened here.
  explicit CQoApps2544KdView(shell::CMainFrame& frame);
  ~CQoApps2544KdView() override;

  SharedTestData& Data() { return data_; }
  ServerEventDecoder& Decoder() { return decoder_; }
  ViewNavigation& Navigation() { return navigation_; }
  ViewLog& Log() { return log_; }

  // Any thread: the text is stored under the lock and shown by a queued call.
  bool SetStatusText(const std::string& text, int pane) { return data_.SetStatusText(text, pane); }

  QTreeWidget* NavTree() const { return navTree_; }
  QTreeWidget* ReportTree() const { return reportTree_; }
  QWidget* Page(int page) const;
  QLabel* Caption() const { return caption_; }
  QTextEdit* Description() const { return description_; }
  QLabel* ElapsedTime() const { return elapsed_; }
  int DescriptionPicture() const { return pictureId_; }

 protected:
  // Escape, Enter, Space, Up and Down never reach the trees, pages or grids below the view.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlacePage(int page, const PageRect& rect) override;
  void SetPageVisible(int page, bool visible) override;
  void ShowDescription(int textStringId, int bitmapId, const std::string& caption) override;
  void BuildControls();

  SharedTestData data_;
  ShellViewLog log_;
  StandInTestConfigPage testPage_;
  StandInPortSettingsPage portSettings_;
  ViewWindowsQt windows_;
  StandInLiveMonitor liveMonitor_;
  ServerEventDecoder decoder_;
  ViewNavigation navigation_;
  ViewStatusBridge statusBridge_;
  std::unique_ptr<ServerEventPump> pump_;

  QTreeWidget* navTree_ = nullptr;
  QTreeWidget* reportTree_ = nullptr;
  QLabel* caption_ = nullptr;
  QTextEdit* description_ = nullptr;
  QLabel* picture_ = nullptr;
  QLabel* elapsed_ = nullptr;
  QWidget* pageArea_ = nullptr;
  std::array<QWidget*, kPageCount> pages_{};
  int pictureId_ = 0;
};

// The one view; every part of the program reaches it through this.
extern CQoApps2544KdView* G_mParent;

}  // namespace qo::view
