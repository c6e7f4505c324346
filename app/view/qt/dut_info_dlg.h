#pragma once
// The DUT information dialog: five free texts (tester, device, description, two notes)
// edited in a small grid. The caller sets the texts, runs the dialog and reads them back on
// OK. Enter anywhere in the dialog means OK, Escape means Cancel.
#include <QDialog>
#include <QString>

#include "grid/grid_ctrl.h"

namespace qo::view {

// One data column, five rows with their side headings; a left click edits a text cell.
class CDUTInfoGrid final : public shell::GridCtrl {
 public:
  static constexpr int kRows = 5;
  explicit CDUTInfoGrid(QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class CDlgDUTInfo final : public QDialog {
 public:
  explicit CDlgDUTInfo(QWidget* parent = nullptr);

  QString testerName;
  QString dutName;
  QString mainDescription;
  QString note1;
  QString note2;

  CDUTInfoGrid& Grid() { return *grid_; }
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString* Member(int row);

  CDUTInfoGrid* grid_;
  bool filled_ = false;
};

}  // namespace qo::view
