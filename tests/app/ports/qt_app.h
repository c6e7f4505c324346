#pragma once
// One QApplication for the offscreen page tests, made before any widget.
#include <QApplication>

namespace qo::ports::test {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "ports_page_test";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace qo::ports::test
