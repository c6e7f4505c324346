// The modal status window: lines added and the last one replaced, and Cancel offered only
// with an abort callback.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QKeyEvent>

#include "qo/shell/modal_status_dialog.h"
#include "test_support.h"

namespace qo::shell::testing {
namespace {

// sendEvent delivers the key directly to the window and returns once it has been handled, so the
// caller can check the result on the next line without running an event loop.
void PressEscape(QWidget* window) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(window, &press);
}

// Reads the texts from the list widget found by its object name, top to bottom. The status window
// must be open, because neither the window nor the list is checked for null.
QStringList Lines() {
  QStringList lines;
  auto* list = ModalStatusDialog_GetWindow()->findChild<QListWidget*>("StatusLines");
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

TEST(ModalStatusDialog, EntryThreeIsTheLineAddedLastAndCancelCallsTheAbort) {
  EnsureApplication<QApplication>();
  ModalStatusDialog_Start("Processing...");
  // With no line added yet there is nothing to replace. The two-line result below also proves that
  // this call adds none.
  ModalStatusDialog_EditString(3, "nothing to replace yet");
  ModalStatusDialog_AddString("(1, 2, 1) Getting DUT MAC ...");
  // Replaces the text of the line added just before, so the later AddString starts a second line.
  ModalStatusDialog_EditString(3, "(1, 2, 1) Getting DUT MAC ...Done!");
  ModalStatusDialog_AddString("(1, 2, 2) Getting DUT MAC ...");
  EXPECT_EQ(Lines(), (QStringList{"(1, 2, 1) Getting DUT MAC ...Done!", "(1, 2, 2) Getting DUT MAC ..."}));

  auto* cancel = ModalStatusDialog_GetWindow()->findChild<QPushButton*>("StatusCancel");
  ASSERT_NE(cancel, nullptr);
  EXPECT_TRUE(cancel->isHidden());
  // Escape without an abort callback leaves the window up.
  PressEscape(ModalStatusDialog_GetWindow());
  ASSERT_NE(ModalStatusDialog_GetWindow(), nullptr);

  int aborts = 0;
  ModalStatusDialog_SetAbortProc([&aborts] { ++aborts; });
  EXPECT_FALSE(cancel->isHidden());
  // The click and the Escape below each call the abort once, giving 2.
  cancel->click();
  PressEscape(ModalStatusDialog_GetWindow());
  EXPECT_EQ(aborts, 2);
  ASSERT_NE(ModalStatusDialog_GetWindow(), nullptr) << "only the caller closes it";
  // Closing from code is not a cancel, so the count stays at 2.
  ModalStatusDialog_Close();
  EXPECT_EQ(ModalStatusDialog_GetWindow(), nullptr);
  EXPECT_EQ(aborts, 2);
}

}  // namespace
}  // namespace qo::shell::testing
