/*
 * Opens the reservation and remap pages and releases the ports that are held. Both release calls
 * differ only in their progress text and share one path: collect the held ports, start the forced
 * unlock on a worker, then keep the event loop running until the ports are reported free or a
 * limit passes. The shared test data is read and changed under its lock, which is let go before
 * each wait.
 */
#include "ports/qt/port_reservation_flow.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "ports/qt/remap_page.h"
#include "ports/qt/reservation_page.h"
#include "ports/qt/reservation_timing.h"
#include "ports/qt/status_progress.h"
#include "ports/reservation_model.h"
#include "qo/model/port_helpers.h"
#include "qo/resources/string_table.h"
#include "qo/shell/wait_with_pump.h"

namespace qo::ports {

namespace {

constexpr int kStringProcessing = 3072;

bool HoldsAny(const ReservationWords& words) {
  return words[0] != 0 || words[1] != 0 || words[2] != 0 || words[3] != 0;
}

}  // namespace

// Lists each port of the pairs once, in the order first met, so the pairs A-B and B-A give just A
// and B. A port the chassis doesn't have is still listed, with the default card type.
std::vector<model::PortInfo_T> PairPortsOf(const view::SharedTestData& data) {
  std::vector<model::PortInfo_T> ports;
  auto add = [&](std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
    if (model::FindPort(ports, chassis, slot, port) != nullptr) return;
    model::PortInfo_T p;
    p.Chassis_ID = chassis;
    p.Board_ID = slot;
    p.Port_ID = port;
    if (const model::PortInfo_T* chassisPort = model::FindPort(data.Port_Info, chassis, slot, port)) {
      p.Cardtype = chassisPort->Cardtype;
    }
    ports.push_back(p);
  };
  auto lock = data.Lock();
  for (const model::PortRelation_T& r : data.Ports_Relation) {
    add(r.S_Chassis, r.S_Slot, r.S_Port);
    add(r.D_Chassis, r.D_Slot, r.D_Port);
  }
  return ports;
}

PortReservationFlow::PortReservationFlow(view::SharedTestData& data, view::ViewLog& log,
                                         ReservationHardware& hardware, ReservationPrompts& prompts)
    : data_(data), log_(log), hardware_(hardware), prompts_(prompts) {}

PortReservationFlow::~PortReservationFlow() = default;

void PortReservationFlow::RunReservationPage() {
  // The module versions decide which ports can be chosen: the start-up's module probe runs
  // on by itself, so its reports are awaited (bounded) and taken in before the listing.
  if (data_.DemoMode == 0) {
    QElapsedTimer waited;
    waited.start();
    while (data_.ModuleProbeDone == 0 && waited.elapsed() < Timing::kModuleProbeWait.Ms()) {
      shell::WaitWithPump(Timing::kProgressStep.Ms());
    }
    shell::WaitWithPump(Timing::kReportSettle.Ms());
  }
  const bool fromFile = data_.ConfigLoading != 0;
  const std::vector<model::PortInfo_T> configPorts = fromFile ? PairPortsOf(data_) : std::vector<model::PortInfo_T>{};
  // The lock worker belongs to this flow, not to the page, so a lock call still running when the
  // page closes keeps its owner.
  ReservationPageServices services{data_, hardware_, log_, prompts_, lockWorker_, statusBar_, clearPairList_};
  CRFC2544ReservedPage page(std::move(services), fromFile, configPorts, pageParent_);
  page.exec();
}

void PortReservationFlow::RunRemapPage(testconfig::LoadedConfig& loaded) {
  CRFC2544RemapPage page(data_, loaded, prompts_, pageParent_);
  page.exec();
}

void PortReservationFlow::ReleaseReservedPorts() { Release(resources::LoadString(kStringProcessing)); }

void PortReservationFlow::ReleaseForClose() {
  Release(QCoreApplication::translate("PortReservationFlow", "Terminating..."));
}

void PortReservationFlow::Release(const QString& progressText) {
  ReservationRequest request;
  {
    auto lock = data_.Lock();
    request.chassis = static_cast<std::uint16_t>(data_.ChassisIdList[0]);
    request.words = HeldPortWords(data_.Port_Info);
    if (data_.DemoMode != 0) {
      // The demo's ports are released without a call.
      for (model::PortInfo_T& p : data_.Port_Info) {
        if (p.PortLocked == 2) p.PortLocked = 0;
      }
      data_.membermap = {};
      data_.CountFreePorts();
      return;
    }
  }
  // With no port held there is nothing to unlock, so the hardware isn't called and only the member
  // map is cleared.
  if (!HoldsAny(request.words)) {
    auto lock = data_.Lock();
    data_.membermap = {};
    return;
  }
  // These local references let the worker capture the hardware and the log without `this`; the
  // request is copied because the worker can outlast this function.
  ReservationHardware& hardware = hardware_;
  view::ViewLog& log = log_;
  const WorkerOutcome outcome = unlockWorker_.Start(
      [&hardware, &log, request](const WorkerOutcome& o) { UnlockPortsWork(hardware, request, o, log); });
  StatusProgress progress(statusBar_);
  progress.Run(progressText);
  // Then, bounded, until the worker ended and the released ports' reports came in.
  const double limit = Timing::kUnlockJoinLimit.Ms();
  QElapsedTimer elapsed;
  elapsed.start();
  auto released = [&] {
    auto lock = data_.Lock();
    return HeldPortWords(data_.Port_Info) == ReservationWords{};
  };
  // A failed unlock (0) ends the wait at once, while a successful one (1) goes on until no port
  // record is held any more. The pumping lets the reports that change those records come in.
  while (elapsed.elapsed() < limit && (outcome->load() < 0 || (outcome->load() == 1 && !released()))) {
    shell::WaitWithPump(Timing::kProgressStep.Ms());
  }
  // No further waiting: a finished worker is collected, and one still running is left for later.
  unlockWorker_.Join(0);
  // After a failure or a timeout the member map keeps its ports, as their release isn't confirmed.
  if (outcome->load() == 1) {
    auto lock = data_.Lock();
    data_.membermap = {};
  }
}

}  // namespace qo::ports
