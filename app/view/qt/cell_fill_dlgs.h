#pragma once
// The port value fill dialogs of the protocol grid: pick test ports (all chosen on opening)
// and, for the two value dialogs, a start value and a step. They only collect: the grid
// checks the values and writes the cells. On OK the caller reads ChosenPorts (indices into
// Port_Info in list order) and, for the value dialogs, StartText and StepText.
#include <QDialog>
#include <QString>
#include <vector>

#include "view/cell_fill.h"
#include "state/shared_test_data.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qo::view {

// The port list with its select-all and clear-all buttons.
class CCellSelportDlg : public QDialog {
 public:
  explicit CCellSelportDlg(SharedTestData& data, QWidget* parent = nullptr);

  const std::vector<int>& ChosenPorts() const { return chosen_; }
  int ChosenCount() const { return count_; }

  QTreeWidget* Tree() const { return tree_; }
  QPushButton* SelectAllButton() const { return selectAll_; }
  QPushButton* ClearAllButton() const { return clearAll_; }

  void OnSelectAll();
  void OnClearAll();

 protected:
  // Puts the controls of a value dialog above the port list.
  void AddValueRows(QWidget* rows);

 private:
  void Rebuild();

  SharedTestData& data_;
  std::vector<model::PortInfo_T> ports_;  // as they were when the dialog opened
  QTreeWidget* tree_;
  QPushButton* selectAll_;
  QPushButton* clearAll_;
  std::vector<int> chosen_;
  int count_ = 0;
  bool rebuilding_ = false;
};

// Start value, step and ports; ascending from a minimum or descending from a maximum.
class CCellValueDlg : public CCellSelportDlg {
 public:
  QString StartText() const;
  QString StepText() const;
  QLineEdit* StartEdit() const { return start_; }
  QLineEdit* StepEdit() const { return step_; }

 protected:
  CCellValueDlg(int kind, bool ascending, SharedTestData& data, QWidget* parent);

 private:
  QLineEdit* start_;
  QLineEdit* step_;
};

class CCellIncreaseDlg final : public CCellValueDlg {
 public:
  CCellIncreaseDlg(int kind, SharedTestData& data, QWidget* parent = nullptr);
};

class CCellDecreaseDlg final : public CCellValueDlg {
 public:
  CCellDecreaseDlg(int kind, SharedTestData& data, QWidget* parent = nullptr);
};

}  // namespace qo::view
