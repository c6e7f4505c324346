/*
 * Carries the opening and creating of configurations between the selection dialog, the file
 * loader, the shared test data and the pages. LoadConfig hands this object to the loader as its
 * host, and the loaded values come back through the setter overrides; ApplyLoadedConfiguration
 * then hands it to the apply step in the same way. Shared data is changed first and the view hooks
 * run afterwards, outside the lock. A hook that is not set is skipped.
 */
#include "view/qt/config_flow_qt.h"

#include <QFileDialog>
#include <QMessageBox>

#include "qo/resources/string_table.h"
#include "qo/testconfig/loaded_config_apply.h"
#include "testconfig/qt/page_texts.h"

namespace qo::view {
namespace {

constexpr int kTextMessage = 3074;
constexpr std::int32_t kAllBenchmarks = 15;

}  // namespace

// dialog_ receives this object as its host before chooseFile_ and runDialog_, declared after it,
// are constructed. The dialog's constructor must therefore not ask the host for a file.
ConfigFlow::ConfigFlow(SharedTestData& data, testconfig::CRFC2544TestSettingDlg& page, PortSettingsPage& portSettings,
                       ReservationFlow& reservation, ViewHooks hooks, QWidget* owner)
    : data_(data),
      page_(page),
      portSettings_(portSettings),
      reservation_(reservation),
      hooks_(std::move(hooks)),
      dialog_(new testconfig::RFC2544SelectConfig(*this, owner)) {}

ConfigFlow::~ConfigFlow() = default;

void ConfigFlow::RunConfigSelection() {
  // A runner that has been set replaces the blocking exec(). The result code is dropped either
  // way.
  if (runDialog_) {
    runDialog_(*dialog_);
  } else {
    dialog_->exec();
  }
}

void ConfigFlow::OpenFromMenu() {
  // The flag is raised only around this direct call, so the host query OpenFromMenu() tells the OK
  // handler that the menu started it. Left at 1, it would make a later OK look like a menu open
  // too.
  data_.OpenFromMenu = 1;
  dialog_->OnBnClickedOk();
  data_.OpenFromMenu = 0;
}

void ConfigFlow::NewFromMenu() {
  // The reserved ports are released first; the dialog's OK does so itself only after a first
  // reservation, which the demo's start-up never makes.
  if (FirstReservation()) ReleaseReservation(true);
  dialog_->OnBnClickedOk();
}

testconfig::ConfigSnapshot ConfigFlow::CurrentSnapshot() const {
  testconfig::ConfigSnapshot s;
  s.dutName = data_.DutName;
  s.testerName = data_.TesterName;
  s.topology = page_.TestTopology();
  s.meshPortCount = page_.MeshPortCount();
  s.burstCount = data_.m_nLoopCnt;
  s.enableUDP = data_.Test_EnableUDP;
  s.testProtocol = page_.TestProtocol();
  s.benchmarks = page_.Benchmarks();
  // Held until the return, so the port counts, ports, relations and mask all come from the same
  // moment.
  auto lock = data_.Lock();
  s.configPortCounts = data_.ConfigPortCounts;
  s.portInfo = data_.Port_Info;
  s.relations = data_.Ports_Relation;
  s.benchmarkMask = data_.BenchmarkMask;
  return s;
}

void ConfigFlow::SelectAllBenchmarks() { SetBenchmarkMask(kAllBenchmarks); }

void ConfigFlow::SetBenchmarkMask(std::int32_t mask) {
  // A hook that is set takes over completely: the mask is not stored here, so the hook has to
  // store it.
  if (hooks_.setBenchmarkMask) {
    hooks_.setBenchmarkMask(mask);
    return;
  }
  auto lock = data_.Lock();
  data_.BenchmarkMask = mask;
}

void ConfigFlow::ReleaseReservation(bool emptyPairs) {
  {
    auto lock = data_.Lock();
    for (PortInfo_T& port : data_.Port_Info) {
      port.RemapTarget = 0;
      port.SelectedForTest = 0;
    }
    if (emptyPairs) data_.Ports_Relation.clear();
  }
  // Called after the lock's block has ended, so the release can take the data lock itself without
  // meeting one this function still holds.
  reservation_.ReleaseReservedPorts();
}

std::optional<std::string> ConfigFlow::ChooseConfigFile(QWidget* owner) {
  if (chooseFile_) return chooseFile_(owner);
  const QString path = QFileDialog::getOpenFileName(owner, QString(), QString::fromStdString(data_.ConfigPath),
                                                    testconfig::Text(testconfig::kConfigFileFilter));
  // An empty path means the user cancelled, which callers see as nullopt.
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

void ConfigFlow::ClearTestPorts() {
  std::size_t count = 0;
  {
    auto lock = data_.Lock();
    for (PortInfo_T& port : data_.Port_Info) port.SelectedForTest = 0;
    count = data_.Port_Info.size();
  }
  // Port i sits in protocol row i + 1, so three ports collapse rows 1, 2 and 3 and leave row 0
  // alone. The count was copied under the lock because the page calls run without it.
  for (std::size_t i = 0; i < count; ++i) portSettings_.SetProtocolRowHeight(static_cast<int>(i) + 1, 0);
  portSettings_.ReloadPorts();
  portSettings_.RedrawProtocolGrid();
}

void ConfigFlow::LoadConfig(const std::string& path) { testconfig::LoadConfigFile(path, *this); }

model::FreePortCountArray ConfigFlow::FreePortCounts() const {
  auto lock = data_.Lock();
  return data_.FreePortCounts;
}

void ConfigFlow::SetConfigPortCounts(const testconfig::ConfigPortCountArray& counts) {
  auto lock = data_.Lock();
  data_.ConfigPortCounts = counts;
}

void ConfigFlow::SetBurstCount(std::int16_t count) {
  {
    auto lock = data_.Lock();
    data_.m_nLoopCnt = count;
  }
  if (hooks_.showPortSettings) hooks_.showPortSettings();
}

void ConfigFlow::SetEnableUDP(std::uint8_t enable) {
  {
    auto lock = data_.Lock();
    data_.Test_EnableUDP = enable;
  }
  if (hooks_.showPortSettings) hooks_.showPortSettings();
}

void ConfigFlow::SelectProtocol(int protocol) {
  page_.SetTestProtocol(protocol);
  if (hooks_.selectProtocol) hooks_.selectProtocol(protocol);
}

void ConfigFlow::ApplyLoadedConfiguration(testconfig::LoadedConfig& loaded) {
  testconfig::ApplyLoadedConfigurationStep(loaded, *this);
}

void ConfigFlow::ShowMessage(const std::string& text) {
  // The box belongs to the dialog only while that is on screen; the File menu runs OK with the
  // dialog hidden, and then the page is the parent. The cast gives both branches a common pointer
  // type.
  QMessageBox::information(dialog_->isVisible() ? static_cast<QWidget*>(dialog_) : &page_,
                           resources::LoadString(kTextMessage), testconfig::TextByLines(text));
}

std::vector<PortInfo_T> ConfigFlow::ChassisPorts() const {
  auto lock = data_.Lock();
  return data_.Port_Info;
}

void ConfigFlow::CopyPortSettingsAndRefresh(const testconfig::LoadedConfig& loaded) {
  {
    auto lock = data_.Lock();
    testconfig::CopyPortSettings(loaded.configPorts, data_.Port_Info);
  }
  // The grids are filled after the copy, since they are meant to show the new settings.
  if (hooks_.fillPortGrids) hooks_.fillPortGrids();
  if (hooks_.showPortSettings) hooks_.showPortSettings();
}

void ConfigFlow::Log(const std::string& line) {
  if (hooks_.log) hooks_.log(line);
}

}  // namespace qo::view
