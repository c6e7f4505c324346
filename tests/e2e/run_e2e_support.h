#pragma once
// A whole test run driven from the main window as a user drives it: One to One with one pair,
// throughput and latency ticked in the navigation tree, Run on the run tool bar. The boxes the
// view shows are answered with OK and kept.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidgetItem>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "qo/shell/commands.h"
#include "qo/shell/main_frame.h"
#include "qo/shell/wait_with_pump.h"
#include "testconfig/qt/test_setting_page.h"
#include "view/qt/main_view.h"

namespace qo::e2e {

// Answers the view's message boxes (and the engine's) with their default button, or with Yes
// where a box asks and `yes` is set.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(bool yes = false) : yes_(yes) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(5);
  }
  std::vector<std::string> texts;
  int Count(const std::string& text) const { return static_cast<int>(std::count(texts.begin(), texts.end(), text)); }
  bool Saw(const std::string& text) const {
    for (const std::string& t : texts) {
      if (t == text) return true;
    }
    return false;
  }

 private:
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || box->property("answered").toBool()) return;
    box->setProperty("answered", true);
    texts.push_back(box->text().toStdString());
    QAbstractButton* button = yes_ ? box->button(QMessageBox::Yes) : nullptr;
    if (button == nullptr) button = box->defaultButton();
    if (button == nullptr) button = box->buttons().value(0);
    if (button != nullptr) button->click();
  }
  bool yes_;
  QTimer timer_;
};

// Pumps until done() holds or the time (real milliseconds) is over.
// One to One, `pairs` pairs between the first two offered ports, the benchmarks of the given
// navigation items (5 throughput … 8 back-to-back) at 64 bytes, one trial of one second each.
inline void SetUpOneToOneRun(view::CQoApps2544KdView& view, int pairs = 1,
                             std::initializer_list<int> benchmarkItems = {5, 6}) {
  testconfig::CRFC2544TestSettingDlg& page = view.TestConfigPageWidget();
  page.SelectTopology(model::kOneToOne);
  testconfig::BenchmarkSettings settings = page.Benchmarks();
  for (model::TestConfig& c : settings.configs) {
    c.Duration = 1;
    c.Trail_Number = 1;
    c.FrameSize_Start = 64;
    c.FrameSize_Stop = 64;
    c.FrameSize_Step = 64;
    c.Select_Custom = 0;
  }
  settings.configs[model::kThroughput].Rate_Resolution = 20;
  settings.configs[model::kLatency].Rate_Min = 50;     // loads 50 and 100
  settings.configs[model::kPacketLoss].Rate_Min = 50;  // loads 100 and 50
  page.SetBenchmarks(settings);
  testconfig::PairingModel& pairing = page.Pairing();
  for (int p = 0; p < pairs; ++p) {
    pairing.SelectSource(0);
    pairing.SelectDestination(1);
    pairing.AddPair(false);
  }
  for (int item : benchmarkItems) {
    view.NavItem(item)->setCheckState(0, Qt::Checked);
    shell::WaitWithPump(20);  // the posted selection
  }
}

}  // namespace qo::e2e
