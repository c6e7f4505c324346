#pragma once
// The offscreen application of the page tests and an answerer for the next message box.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <string>

namespace qo::testconfig::testing {

inline QApplication& EnsureApplication() {
  static int argc = 1;
  static char name[] = "testconfig_qt_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Answers every message box that opens while it lives with `button`; keeps their texts.
class MessageBoxAnswers {
 public:
  explicit MessageBoxAnswers(QMessageBox::StandardButton button) : button_(button) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || box->property("answered").toBool()) return;
      box->setProperty("answered", true);
      texts.push_back(box->text().toStdString());
      QAbstractButton* answer = box->button(button_);
      if (answer == nullptr) answer = box->buttons().value(0);
      answer->click();
    });
    timer_.start(5);
  }
  void Answer(QMessageBox::StandardButton button) { button_ = button; }
  std::vector<std::string> texts;

 private:
  QMessageBox::StandardButton button_;
  QTimer timer_;
};

}  // namespace qo::testconfig::testing
