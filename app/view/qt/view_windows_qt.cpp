#include "view/qt/view_windows_qt.h"

#include <QMessageBox>
#include <QString>

#include "qo/resources/string_table.h"

namespace qo::view {
namespace {

constexpr int kDisconnectedString = 3060;
constexpr char kProgramName[] = "QoApps-2544-Kd";

}  // namespace

void ViewWindowsQt::ShowServerMessage(const std::string& text) {
  QMessageBox::information(frame_, kProgramName, QString::fromStdString(text));
}

void ViewWindowsQt::ShowServerDisconnected() {
  if (frame_ == nullptr) return;
  frame_->SetPaneText(shell::CMainFrame::kPaneConnection, resources::LoadString(kDisconnectedString));
}

}  // namespace qo::view
