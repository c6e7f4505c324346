#include "view/qt/view_status_bridge.h"

#include <QMetaObject>
#include <QString>

namespace qo::view {

ViewStatusBridge::ViewStatusBridge(SharedTestData& data, shell::CMainFrame& frame) : data_(data), frame_(&frame) {
  data_.SetStatusPoster([this](int pane) {
    return QMetaObject::invokeMethod(this, [this, pane] { OnStatusText(pane); }, Qt::QueuedConnection);
  });
}

ViewStatusBridge::~ViewStatusBridge() { data_.SetStatusPoster(nullptr); }

void ViewStatusBridge::OnStatusText(int pane) {
  shell::CMainFrame* frame = frame_.data();
  if (frame == nullptr) return;
  frame->SetPaneText(pane, QString::fromStdString(data_.StatusTextCopy()));
}

}  // namespace qo::view
