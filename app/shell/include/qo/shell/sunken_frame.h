#pragma once
// A 3-D frame round a control that lies over other widgets (a grid over a tab's area): a
// sibling just below the control, one pixel larger on every side, following its geometry and
// visibility.
#include <QWidget>

namespace qo::shell {

class SunkenFrame final : public QWidget {
 public:
  explicit SunkenFrame(QWidget& control);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Follow();

  QWidget& control_;
};

}  // namespace qo::shell
