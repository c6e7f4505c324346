#pragma once
// The view's side of the frame's close sequence: its flags, the run's Stop, the release of
// this client's ports and the local server's close.
#include <functional>

#include "ports/port_lock_workers.h"
#include "ports/qt/port_reservation_flow.h"
#include "ports/qt/reservation_prompts.h"
#include "qo/shell/close_sequence.h"
#include "state/shared_test_data.h"

namespace qo::view {

class ViewCloseHost final : public shell::CloseHost {
 public:
  ViewCloseHost(SharedTestData& data, ports::PortReservationFlow& flow, ports::ReservationHardware& hardware,
                ports::ReservationPrompts& prompts, QWidget* owner)
      : data_(data), flow_(flow), hardware_(hardware), prompts_(prompts), owner_(owner) {}

  // The run's Stop (the run control); without one the run flag is only cleared.
  void SetStopCommand(std::function<void()> stop) { stop_ = std::move(stop); }
  // Closes the local server (SIGTERM); without one nothing is closed.
  void SetLocalServerCloser(std::function<void()> close) { closeServer_ = std::move(close); }

  bool TestRunning() const override { return data_.TestRunning != 0; }
  void StopTest() override;
  bool ResultsUnsaved() const override { return data_.ResultsUnsaved != 0 && data_.ReportSaved == 0; }
  bool DemoMode() const override { return data_.DemoMode != 0; }
  int ClientCount() const override { return data_.ClientCount; }
  bool RemoteServer() const override { return data_.RemoteServer != 0; }
  bool ServerTerminated() const override { return data_.ServerTerminated != 0; }
  QString ReportPath() const override { return QString::fromStdString(data_.ReportPath); }
  std::uint32_t QueryClientCount() override;
  int TerminateProcess() override;
  void ReleasePorts() override { flow_.ReleaseForClose(); }
  void SetStatusText(const QString& text) override { data_.SetStatusText(text.toStdString(), 0); }
  bool Ask(const QString& text, const QString& caption) override { return prompts_.AskYesNo(owner_, text, caption); }
  void CloseLocalServer() override {
    if (closeServer_) closeServer_();
  }
  void Wait(double ms) override;

 private:
  SharedTestData& data_;
  ports::PortReservationFlow& flow_;
  ports::ReservationHardware& hardware_;
  ports::ReservationPrompts& prompts_;
  QWidget* owner_;
  std::function<void()> stop_;
  std::function<void()> closeServer_;
};

}  // namespace qo::view
