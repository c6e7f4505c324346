#pragma once
// One QApplication for a widget test executable (offscreen, set by the test helper).
#include <QApplication>

namespace qo::shell::testing {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "grid_widget_test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: tearing Qt down during static destruction crashes.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace qo::shell::testing
