/*
 * Shows server events in the main frame and the module grid: a message box, the connection pane
 * with its status picture, and a lock text per slot.
 */
#include "view/qt/view_windows_qt.h"

#include <QMessageBox>
#include <QString>

#include "qo/resources/artwork.h"
#include "qo/resources/string_table.h"
#include "qo/shell/picture_ex.h"

namespace qo::view {
namespace {

constexpr int kDisconnectedString = 3060;
constexpr char kProgramName[] = "QoApps-2544-Kd";

}  // namespace

void ViewWindowsQt::ShowServerMessage(const std::string& text) {
  // The call returns only once the user closes the box; Qt's event loop keeps running meanwhile.
  QMessageBox::information(frame_, kProgramName, QString::fromStdString(text));
}

void ViewWindowsQt::ShowServerDisconnected() {
  shell::CMainFrame* frame = frame_.data();
  if (frame == nullptr) return;
  if (shell::CPictureEx* picture = frame->StatusPicture()) {
    picture->Load(resources::StatusFrames());
    picture->Start();
  }
  frame->SetPaneText(shell::CMainFrame::kPaneConnection, resources::LoadString(kDisconnectedString));
}

void ViewWindowsQt::SetModuleLockState(std::uint8_t slot, bool locked) {
  // Slots count from 1 and grid rows from 0, so slot 1 writes row 0; slot 0 would give row -1.
  if (slot < 1 || slot > kChassisRow) return;
  moduleGrid_.SetText(kColLockState, slot - 1, resources::LoadString(locked ? kTextLock : kTextUnlock).toStdString());
}

}  // namespace qo::view
