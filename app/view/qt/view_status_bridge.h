#pragma once
// Status texts from any thread to the main frame's status bar (WM_STATUS_TEXT): the text is
// stored under the shared lock and a queued call shows the latest one on the GUI thread.
#include <QObject>
#include <QPointer>

#include "qo/shell/main_frame.h"
#include "view/shared_test_data.h"

namespace qo::view {

class ViewStatusBridge final : public QObject {
 public:
  // Construct on the GUI thread; installs itself as the data's status poster.
  ViewStatusBridge(SharedTestData& data, shell::CMainFrame& frame);
  ~ViewStatusBridge() override;

  // OnStatusText: the pane gets the latest stored text. GUI thread.
  void OnStatusText(int pane);

 private:
  SharedTestData& data_;
  QPointer<shell::CMainFrame> frame_;
};

}  // namespace qo::view
