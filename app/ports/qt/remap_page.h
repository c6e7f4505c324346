#pragma once
// The port remapping page: the file ports that the chassis cannot serve get free chassis
// ports of their card types, automatically or by hand. A thin dialog over RemapSession; OK
// rewrites the loader's copies, Back (and the close box) abandons the configuration.
#include <QDialog>

#include "ports/remap.h"
#include "state/shared_test_data.h"

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace qo::ports {

class ReservationPrompts;

class CRFC2544RemapPage final : public QDialog {
 public:
  CRFC2544RemapPage(view::SharedTestData& shared, LoadedConfig& loaded, ReservationPrompts& prompts,
                    QWidget* parent = nullptr);

  const RemapSession& Session() const { return session_; }
  QRadioButton* BackRadio() const { return back_; }
  QRadioButton* RemapRadio() const { return remap_; }
  QComboBox* Mode() const { return mode_; }
  QListWidget* RemapList() const { return remapList_; }
  QListWidget* CandidateList() const { return candidates_; }
  QListWidget* ResultList() const { return results_; }
  QPushButton* MapButton() const { return map_; }
  QPushButton* UnmapButton() const { return unmap_; }
  QPushButton* OkButton() const { return ok_; }

  void OnBack();
  void OnPortRemapping();
  void OnModeChanged();
  void OnRemapSelection();
  void OnMap();
  void OnUnmap();
  void OnOk();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override {}  // Escape never closes the page

 private:
  void BuildControls();
  void ShowResults();
  void SetManualEnabled(bool enabled);
  // Back and the close box: the configuration is abandoned.
  void Abandon();

  view::SharedTestData& data_;
  LoadedConfig& loaded_;
  ReservationPrompts& prompts_;
  RemapSession session_;
  QRadioButton* back_ = nullptr;
  QRadioButton* remap_ = nullptr;
  QComboBox* mode_ = nullptr;
  QListWidget* remapList_ = nullptr;
  QListWidget* candidates_ = nullptr;
  QListWidget* results_ = nullptr;
  QPushButton* map_ = nullptr;
  QPushButton* unmap_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace qo::ports
