#pragma once
// Status texts from any thread to the main frame's status bar (WM_STATUS_TEXT): the text is
// stored under the shared lock and a queued call carries it to its pane on the GUI thread.
#include <QObject>
#include <QPointer>

#include "qo/shell/main_frame.h"
#include "state/shared_test_data.h"

namespace qo::view {

class ViewStatusBridge final : public QObject {
 public:
  // Construct on the GUI thread; installs itself as the data's status poster.
  ViewStatusBridge(SharedTestData& data, shell::CMainFrame& frame);
  ~ViewStatusBridge() override;

  // OnStatusText: the pane gets the text posted for it. GUI thread.
  void OnStatusText(int pane, const QString& text);

 private:
  SharedTestData& data_;
  QPointer<shell::CMainFrame> frame_;
};

}  // namespace qo::view
