#pragma once
// The modal status window: a small window with a title text, an optional busy bar and the
// lines added since it opened. It blocks input to the other windows while it is up, but
// does not run a loop of its own: the caller's pumped waits keep it painted. GUI thread.
#include <QString>

#include <functional>

class QWidget;

// Opens the window with its first text (an open window is closed first).
void ModalStatusDialog_Start(const QString& text);
// With an abort callback the window offers Cancel, which calls it; Close does not.
void ModalStatusDialog_SetAbortProc(std::function<void()> abort);
// 1 shows the busy bar, 0 hides it.
void ModalStatusDialog_SetProgressMode(int mode);
// The window whose accelerators should keep working while the status window is up: its
// actions are added to the status window.
void ModalStatusDialog_SetAccelerators(QWidget* window);
void ModalStatusDialog_AddString(const QString& text);
// Replaces an entry: 1 the title, 3 the line added last (nothing without a line).
void ModalStatusDialog_EditString(int entry, const QString& text);
// Shows the bar as a percentage (0 to 100).
void ModalStatusDialog_SetProgressPos(int percent);
void ModalStatusDialog_Close();
// The open status window, or null.
QWidget* ModalStatusDialog_GetWindow();
