/*
 * Passes status texts from the posting thread to the frame's pane through Qt's event queue, from
 * construction until the destructor removes the poster.
 */
#include "view/qt/view_status_bridge.h"

#include <QMetaObject>
#include <QString>

namespace qo::view {

ViewStatusBridge::ViewStatusBridge(SharedTestData& data, shell::CMainFrame& frame) : data_(data), frame_(&frame) {
  data_.SetStatusPoster([this](int pane, const std::string& text) {
    // The text is captured as its own QString, since the caller's string may be gone when the
    // queued call runs.
    return QMetaObject::invokeMethod(
        this, [this, pane, shown = QString::fromStdString(text)] { OnStatusText(pane, shown); }, Qt::QueuedConnection);
  });
}

ViewStatusBridge::~ViewStatusBridge() { data_.SetStatusPoster(nullptr); }

void ViewStatusBridge::OnStatusText(int pane, const QString& text) {
  shell::CMainFrame* frame = frame_.data();
  if (frame == nullptr) return;
  frame->SetPaneText(pane, text);
}

}  // namespace qo::view
