#pragma once
// The Select Config dialog: open an existing configuration or create a new one. The start-up
// shows it; the File menu's Open and New commands call its OK without showing it.
#include <QDialog>
#include <optional>
#include <string>

class QRadioButton;

namespace qo::testconfig {

class SelectConfigHost {
 public:
  virtual ~SelectConfigHost() = default;
  virtual bool ServerTerminated() const = 0;
  virtual bool FirstReservation() const = 0;
  virtual bool OpenFromMenu() const = 0;
  virtual int ConfigPageStep() const = 0;
  virtual void SetConfigLoading(bool fromFile) = 0;
  // All four benchmarks chosen, their navigation items ticked.
  virtual void SelectAllBenchmarks() = 0;
  // Drops the reservation made before: remap marks and in-test flags cleared, the pairs
  // emptied when `emptyPairs`, the held ports released while the progress shows.
  virtual void ReleaseReservation(bool emptyPairs) = 0;
  virtual void RunReservationPage() = 0;
  // The file dialog; nothing when cancelled.
  virtual std::optional<std::string> ChooseConfigFile(QWidget* owner) = 0;
  // A cancelled file dialog: no port is in the test, the port grids hide their rows.
  virtual void ClearTestPorts() = 0;
  // Reads the file; its apply step closes this dialog through CloseIfShown.
  virtual void LoadConfig(const std::string& path) = 0;
};

class RFC2544SelectConfig final : public QDialog {
 public:
  explicit RFC2544SelectConfig(SelectConfigHost& host, QWidget* parent = nullptr);

  // OK: the dialog's own button, Enter, and the menu commands (without a window).
  void OnBnClickedOk();
  // Ends the dialog when it is shown; nothing otherwise.
  void CloseIfShown();

  QRadioButton* OpenRadio() const { return open_; }
  QRadioButton* CreateRadio() const { return create_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  SelectConfigHost& host_;
  QRadioButton* open_;
  QRadioButton* create_;
};

}  // namespace qo::testconfig
