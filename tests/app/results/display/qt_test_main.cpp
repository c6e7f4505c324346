// main of the widget tests: one QApplication (offscreen, set by the test helper) around
// all tests. It takes the place of gtest's own main.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
