#pragma once
// The port reservation page: the user picks the test's ports (or sees a configuration's
// ports), names tester and device, and reserves the ports on OK. A thin dialog over
// ReservationModel; the lock runs on the flow's worker while timers poll its outcome.
#include <QDialog>
#include <functional>
#include <vector>

#include "ports/port_lock_workers.h"
#include "ports/reservation_model.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace qo::ports {

class ReservationPrompts;
class StatusProgress;

// What the page uses outside itself. The worker belongs to the caller and outlives the page.
struct ReservationPageServices {
  view::SharedTestData& data;
  ReservationHardware& hardware;
  view::ViewLog& log;
  ReservationPrompts& prompts;
  ReservationWorker& lockWorker;
  QStatusBar* statusBar = nullptr;
  // Empties the test configuration page's One to One pair list (a confirmed Cancel).
  std::function<void()> clearPairList;
};

class CRFC2544ReservedPage final : public QDialog {
 public:
  // A configuration from a file lists `configPorts`; else every free port is offered.
  CRFC2544ReservedPage(ReservationPageServices services, bool fromFile,
                       const std::vector<model::PortInfo_T>& configPorts, QWidget* parent = nullptr);
  ~CRFC2544ReservedPage() override;

  const ReservationModel& Model() const { return model_; }
  QTreeWidget* Tree() const { return tree_; }
  QTreeWidgetItem* ChassisItem() const { return chassisItem_; }
  QLineEdit* TesterEdit() const { return tester_; }
  QLineEdit* DutEdit() const { return dut_; }
  QLineEdit* CountEdit() const { return count_; }
  QComboBox* GroupKind() const { return groupKind_; }
  QCheckBox* ModelBox(int group) const { return modelBoxes_[static_cast<std::size_t>(group)]; }
  QCheckBox* SlotBox(int group) const { return slotBoxes_[static_cast<std::size_t>(group)]; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* SelectAllButton() const { return selectAll_; }
  QPushButton* SelectNoneButton() const { return selectNone_; }
  bool LockRunning() const;

  void OnOk();
  void OnCancel();
  // The item's model index, kept in its data.
  static int ItemIndex(const QTreeWidgetItem* item);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override {}  // Escape never closes the page

 private:
  void BuildControls();
  void FillTree(const std::vector<model::PortInfo_T>& configPorts);
  void Refresh();
  void OnItemChanged(QTreeWidgetItem* item);
  void OnGroupKind(int index);
  void StartLock();
  void PollLock();
  void EndLock(bool enable);
  void ClearTimeStamps();

  ReservationPageServices s_;
  ReservationModel model_;
  QTreeWidget* tree_ = nullptr;
  QTreeWidgetItem* chassisItem_ = nullptr;
  QLineEdit* tester_ = nullptr;
  QLineEdit* dut_ = nullptr;
  QLineEdit* count_ = nullptr;
  QComboBox* groupKind_ = nullptr;
  std::array<QCheckBox*, kModelGroupCount> modelBoxes_{};
  std::array<QCheckBox*, kSlotGroupCount> slotBoxes_{};
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* selectAll_ = nullptr;
  QPushButton* selectNone_ = nullptr;
  StatusProgress* progress_ = nullptr;
  QTimer* poll_ = nullptr;
  bool failureShown_ = false;
  int pollPass_ = 0;
  bool refreshing_ = false;
  std::vector<model::PortInfo_T> requested_;
  ReservationWords requestedWords_{};
};

}  // namespace qo::ports
