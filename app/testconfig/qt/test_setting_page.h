#pragma once
// The test configuration page: the four benchmarks' parameters on their tabs and the pairing
// of the test ports for one of five topologies. Thin: the rules, lists and pairs live in
// qo/testconfig (parameter_rules.h, custom_sizes.h, pairing.h); this shows them and passes
// the user's choices on.
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "qo/testconfig/config_data.h"
#include "qo/testconfig/pairing.h"
#include "qo/testconfig/parameter_rules.h"
#include "state/shared_test_data.h"
#include "state/port_lists.h"
#include "state/test_page.h"
#include "state/language_texts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QTreeWidget;

namespace qo::shell {
class CTransparentPic;
}

namespace qo::testconfig {

class CRFC2544TestSettingDlg final : public QWidget,
                                     public view::TestConfigPage,
                                     public view::AvailablePortLists,
                                     public view::LanguageTexts,
                                     private PairingHost {
 public:
  // `log` takes the debug log's lines.
  CRFC2544TestSettingDlg(view::SharedTestData& testData, std::function<void(const std::string&)> log,
                         QWidget* parent = nullptr);
  ~CRFC2544TestSettingDlg() override;

  // LanguageTexts: captions, tabs, choices and tips in the language in force.
  void ReText() override;

  // TestConfigPage
  int TestTopology() const override { return pairing_.Topology(); }
  std::uint8_t TestProtocol() const override { return protocol_; }
  int MeshPortCount() const override { return pairing_.MeshPortCount(); }
  bool SelectBidirect(int benchmark) const override;
  // The engine's re-learning flag of the running benchmark, through the flag source.
  bool RelearnEnabled() const override { return relearnFlag_ && relearnFlag_(); }
  void SetRelearnFlag(std::function<bool()> flag) { relearnFlag_ = std::move(flag); }
  // The engine's pair-list refresh: the One to One pair lines made from the view's pairs with
  // the Bi-Direction state given, the selected line kept when it still exists.
  using PairListRefresh = std::function<PortList(bool biDirection, int selected)>;
  void SetPairListRefresh(PairListRefresh refresh) { refreshPairList_ = std::move(refresh); }

  // AvailablePortLists: the start-up offers the reserved ports.
  void AppendPort(const std::string& text) override;
  void MarkMeshItems(const std::string&) override {}

  // The benchmark tab shown; selecting one runs the tab change.
  int SelectedBenchmarkTab() const;
  void SelectBenchmarkTab(int benchmark);
  int OneToOnePairCount() const;
  void EnablePairRemoveButtons() {}

  // The loader's side of the page.
  void SelectTopology(int topology);
  BenchmarkSettings Benchmarks() const { return settings_; }
  // Shows the throughput tab, then takes the records' option boxes into their controls.
  void SetBenchmarks(const BenchmarkSettings& settings);
  // New records under the tab shown now; the view's tree and description are not told.
  void ReplaceRecords(const BenchmarkSettings& settings);
  void ApplyLoadedPairs(const LoadedConfig& loaded);
  // The protocol radios: custom sizes and the smallest frame size follow the protocol.
  void SetTestProtocol(int protocol);
  // Ports offered again after a reservation: the pairing in force is dropped.
  void OfferReservedPorts();

  // Reset (button and New Configuration).
  void OnBnClickedReset();

  PairingModel& Pairing() { return pairing_; }
  const EditValues& Values() const { return values_; }

  // Widgets, for tests and the view.
  QLineEdit* Edit(ParamEdit edit) const { return edits_[edit]; }
  QToolButton* SpinButton(ParamEdit edit, bool up) const { return spins_[edit][up ? 0 : 1]; }
  QTabBar* BenchmarkTabs() const { return tabs_; }
  QComboBox* TopologyCombo() const { return topology_; }
  QComboBox* LearningCombo() const { return learning_; }
  QCheckBox* CustomBox() const { return custom_; }
  QPushButton* EditCustomButton() const { return editCustom_; }
  QCheckBox* BidirectionBox() const { return bidirection_; }
  QPushButton* ResetButton() const { return reset_; }
  QListWidget* SourceList() const { return sources_; }
  QListWidget* DestinationList() const { return destinations_; }
  QListWidget* PairList() const { return pairLines_; }
  QComboBox* OnePortCombo() const { return onePort_; }
  // The arrows from the one port to the many list (One to Many) and back (Many to One).
  QWidget* ToManyArrow() const;
  QWidget* ToOneArrow() const;
  QListWidget* ManyList() const { return many_; }
  QListWidget* AvailableList() const { return available_; }
  QListWidget* RotatePortList() const { return rotatePorts_; }
  QListWidget* MemberList() const { return members_; }
  QListWidget* GroupList() const { return groups_; }
  QTreeWidget* MeshTree() const { return mesh_; }
  QPushButton* AddPairButton() const { return addPair_; }
  QPushButton* RemovePairButton() const { return removePair_; }
  QPushButton* RemoveAllPairsButton() const { return removeAllPairs_; }

  // Called with the benchmark whenever a tab is shown: the view's description and tree follow.
  void SetTabShownHook(std::function<void(int benchmark)> hook) { tabShown_ = std::move(hook); }

  // Locks the report's four result pages and shows its counter page: run when results are
  // dropped for a pairing change.
  void SetResultPagesLock(std::function<void()> lock) { lockResultPages_ = std::move(lock); }

  // Runs the custom frame-size dialog; `run` replaces the modal run in tests.
  using DialogRunner = std::function<int(QDialog&)>;
  void SetDialogRunner(DialogRunner run) { runDialog_ = std::move(run); }
  void OnBnClickedEditCustomSizes();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // PairingHost
  bool ResultsUnsaved() const override { return data_.ResultsUnsaved != 0; }
  bool ConfirmDiscardResults(bool honourReportSaved) override;
  void MarkResultsUnsaved() override { data_.ResultsUnsaved = 1; }
  void ShowMessage(const std::string& text) override;
  void Log(const std::string& line) override { if (log_) log_(line); }

  void BuildParameters(QWidget* area);
  void BuildPairing(QWidget* area);
  model::TestConfig& Record() { return settings_.configs[static_cast<std::size_t>(benchmark_)]; }
  RuleContext Context() const { return {benchmark_, frameSizeMin_}; }
  void OnEditChanged(ParamEdit edit);
  void OnEditLeft(ParamEdit edit);
  void OnSpin(ParamEdit edit, bool up);
  // The tab switch: shows the benchmark's record once the start-up is complete.
  void OnTcnSelchangeBenchmarkTab(int tab);
  // `announce`: the view's description and tree follow the tab.
  void ShowTab(int benchmark, bool announce = true);
  void WriteTexts();
  void WriteText(ParamEdit edit, const QString& text);
  void ApplyControlStates();
  void RefreshPairing();
  void AfterTopologyShown();

  view::SharedTestData& data_;
  std::function<void(const std::string&)> log_;
  PairingModel pairing_;
  BenchmarkSettings settings_;
  EditValues values_;
  int benchmark_ = 0;
  std::uint8_t protocol_ = model::kLayer2;
  std::uint16_t frameSizeMin_ = kFrameSizeMinL2;
  bool writing_ = false;
  bool refreshing_ = false;
  DialogRunner runDialog_;
  std::function<void(int)> tabShown_;
  std::function<bool()> relearnFlag_;
  PairListRefresh refreshPairList_;
  std::function<void()> lockResultPages_;

  QComboBox* topology_ = nullptr;
  QPushButton* reset_ = nullptr;
  QStackedWidget* layouts_ = nullptr;
  QListWidget* sources_ = nullptr;
  QListWidget* destinations_ = nullptr;
  QListWidget* pairLines_ = nullptr;
  QPushButton* addPair_ = nullptr;
  QPushButton* removePair_ = nullptr;
  QPushButton* removeAllPairs_ = nullptr;
  QPushButton* clearChoice_ = nullptr;
  QComboBox* onePort_ = nullptr;
  shell::CTransparentPic* toManyArrow_ = nullptr;
  shell::CTransparentPic* toOneArrow_ = nullptr;
  QLabel* oneLabel_ = nullptr;
  QLabel* manyLabel_ = nullptr;
  QListWidget* many_ = nullptr;
  QListWidget* available_ = nullptr;
  QPushButton* addMany_ = nullptr;
  QPushButton* removeMany_ = nullptr;
  QPushButton* removeAllMany_ = nullptr;
  QListWidget* rotatePorts_ = nullptr;
  QListWidget* members_ = nullptr;
  QListWidget* groups_ = nullptr;
  QPushButton* addMember_ = nullptr;
  QPushButton* removeMember_ = nullptr;
  QPushButton* removeAllMembers_ = nullptr;
  QPushButton* addGroup_ = nullptr;
  QPushButton* removeGroup_ = nullptr;
  QPushButton* removeAllGroups_ = nullptr;
  QTreeWidget* mesh_ = nullptr;
  QPushButton* meshAll_ = nullptr;
  QPushButton* meshNone_ = nullptr;
  QTabBar* tabs_ = nullptr;
  std::array<QLineEdit*, kParamEditCount> edits_{};
  std::array<std::array<QToolButton*, 2>, kParamEditCount> spins_{};
  QLabel* minRateLabel_ = nullptr;
  QComboBox* learning_ = nullptr;
  QComboBox* payload_ = nullptr;
  QCheckBox* custom_ = nullptr;
  QPushButton* editCustom_ = nullptr;
  QCheckBox* bidirection_ = nullptr;
};

}  // namespace qo::testconfig
