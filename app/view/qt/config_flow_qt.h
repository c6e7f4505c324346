#pragma once
// Opening and creating configurations: the Select Config dialog's host, the configuration
// loader's host and its apply step, over the view's data, the test configuration page and
// the reservation pages' seam.
#include <functional>
#include <optional>
#include <string>

#include "qo/testconfig/apply_step.h"
#include "qo/testconfig/config_loader.h"
#include "testconfig/qt/select_config.h"
#include "testconfig/qt/test_setting_page.h"
#include "state/port_settings_page.h"
#include "state/reservation_flow.h"
#include "state/shared_test_data.h"

namespace qo::view {

class ConfigFlow final : public testconfig::SelectConfigHost,
                         public testconfig::ConfigLoadHost,
                         private testconfig::ApplyConfigHost {
 public:
  struct ViewHooks {
    std::function<void(std::int32_t mask)> setBenchmarkMask;  // mask and navigation ticks
    std::function<void(int protocol)> selectProtocol;
    std::function<void()> fillPortGrids;
    // The port page shows the view's burst count, waits and UDP flag.
    std::function<void()> showPortSettings;
    std::function<void(const std::string&)> log;
  };
  ConfigFlow(SharedTestData& data, testconfig::CRFC2544TestSettingDlg& page, PortSettingsPage& portSettings,
             ReservationFlow& reservation, ViewHooks hooks, QWidget* owner);
  ~ConfigFlow() override;

  testconfig::RFC2544SelectConfig& Dialog() { return *dialog_; }
  // Start-up: the dialog, modal.
  void RunConfigSelection();
  // File menu: Open (Ctrl+O) and New call OK without showing the dialog; New releases every
  // reserved port.
  void OpenFromMenu();
  void NewFromMenu();

  // The configuration as the pages and the view hold it now, for the file writer.
  testconfig::ConfigSnapshot CurrentSnapshot() const;

  using FileChooser = std::function<std::optional<std::string>(QWidget* owner)>;
  void SetFileChooser(FileChooser choose) { chooseFile_ = std::move(choose); }
  using DialogRunner = std::function<int(QDialog&)>;
  void SetDialogRunner(DialogRunner run) { runDialog_ = std::move(run); }

  // SelectConfigHost
  bool ServerTerminated() const override { return data_.ServerTerminated != 0; }
  bool FirstReservation() const override { return data_.FirstReservation != 0; }
  bool OpenFromMenu() const override { return data_.OpenFromMenu != 0; }
  int ConfigPageStep() const override { return data_.ConfigPageStep; }
  void SetConfigLoading(bool fromFile) override { data_.ConfigLoading = fromFile ? 1 : 0; }
  void SelectAllBenchmarks() override;
  void ReleaseReservation(bool emptyPairs) override;
  void RunReservationPage() override { reservation_.RunReservationPage(); }
  std::optional<std::string> ChooseConfigFile(QWidget* owner) override;
  void ClearTestPorts() override;
  void LoadConfig(const std::string& path) override;

  // ConfigLoadHost
  const std::vector<PortInfo_T>& PortInfo() const override { return data_.Port_Info; }
  model::FreePortCountArray FreePortCounts() const override;
  void SetDutName(const std::string& name) override { data_.DutName = name; }
  void SetTesterName(const std::string& name) override { data_.TesterName = name; }
  void SetConfigPortCounts(const testconfig::ConfigPortCountArray& counts) override;
  void SetBurstCount(std::int16_t count) override;
  void SetEnableUDP(std::uint8_t enable) override;
  void SetBenchmarkMask(std::int32_t mask) override;
  void SelectTopology(int topology) override { page_.SelectTopology(topology); }
  int TestTopology() const override { return page_.TestTopology(); }
  void SelectProtocol(int protocol) override;
  testconfig::BenchmarkSettings Benchmarks() const override { return page_.Benchmarks(); }
  void SetBenchmarks(const testconfig::BenchmarkSettings& settings) override { page_.SetBenchmarks(settings); }
  void ApplyLoadedConfiguration(testconfig::LoadedConfig& loaded) override;
  void FinishLoad() override {}
  void ShowMessage(const std::string& text) override;

 private:
  // ApplyConfigHost
  bool DemoMode() const override { return data_.DemoMode != 0; }
  bool OpenExistingMode() const override { return data_.ConfigLoading != 0; }
  std::vector<PortInfo_T> ChassisPorts() const override;
  void CopyPortSettingsAndRefresh(const testconfig::LoadedConfig& loaded) override;
  void RebuildPairs(const testconfig::LoadedConfig& loaded) override { page_.ApplyLoadedPairs(loaded); }
  void RunRemapPage(testconfig::LoadedConfig& loaded) override { reservation_.RunRemapPage(loaded); }
  void CloseSelectConfig() override { dialog_->CloseIfShown(); }
  void Log(const std::string& line) override;

  SharedTestData& data_;
  testconfig::CRFC2544TestSettingDlg& page_;
  PortSettingsPage& portSettings_;
  ReservationFlow& reservation_;
  ViewHooks hooks_;
  testconfig::RFC2544SelectConfig* dialog_;
  FileChooser chooseFile_;
  DialogRunner runDialog_;
};

}  // namespace qo::view
