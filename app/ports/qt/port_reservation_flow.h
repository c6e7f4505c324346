#pragma once
// The reservation flow the configuration choice and the close use: the reservation and
// remapping pages, and the release of this client's ports through the unlock worker.
#include <QPointer>
#include <QStatusBar>
#include <QWidget>
#include <QString>
#include <functional>
#include <memory>

#include "ports/port_lock_workers.h"
#include "state/reservation_flow.h"
#include "state/shared_test_data.h"


namespace qo::ports {

class ReservationPrompts;

class PortReservationFlow final : public view::ReservationFlow {
 public:
  PortReservationFlow(view::SharedTestData& data, view::ViewLog& log, ReservationHardware& hardware,
                      ReservationPrompts& prompts);
  ~PortReservationFlow() override;

  void SetStatusBar(QStatusBar* bar) { statusBar_ = bar; }
  void SetPageParent(QWidget* parent) { pageParent_ = parent; }
  void SetPairListClearer(std::function<void()> clear) { clearPairList_ = std::move(clear); }

  // A configuration from a file (ConfigLoading set) lists the ends of Ports_Relation; else
  // every free port is offered.
  void RunReservationPage() override;
  void RunRemapPage(testconfig::LoadedConfig& loaded) override;
  void ReleaseReservedPorts() override;

  // The close's release: the same worker under the "Terminating..." display.
  void ReleaseForClose();

 private:
  void Release(const QString& progressText);

  view::SharedTestData& data_;
  view::ViewLog& log_;
  ReservationHardware& hardware_;
  ReservationPrompts& prompts_;
  QPointer<QStatusBar> statusBar_;
  QPointer<QWidget> pageParent_;
  std::function<void()> clearPairList_;
  ReservationWorker lockWorker_;
  ReservationWorker unlockWorker_;
};

// The configuration's ports: both ends of each pair, each address once, pair order.
std::vector<model::PortInfo_T> PairPortsOf(const view::SharedTestData& data);

}  // namespace qo::ports
