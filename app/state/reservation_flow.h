#pragma once
// How Select Config, the loader's apply step and the close sequence reach the port
// reservation and remapping pages and the unlock worker.
namespace qo::testconfig {
struct LoadedConfig;
}  // namespace qo::testconfig

namespace qo::view {

class ReservationFlow {
 public:
  virtual ~ReservationFlow() = default;
  // The port reservation page, modal; on OK the chosen ports are held and the first
  // reservation is recorded. GUI thread.
  virtual void RunReservationPage() = 0;
  // The port remapping page, modal, over the loader's remap, config and candidate lists.
  virtual void RunRemapPage(testconfig::LoadedConfig& loaded) = 0;
  // Releases every port this client holds (the unlock worker) while the progress shows;
  // returns once the worker ended or its bound passed. GUI thread.
  virtual void ReleaseReservedPorts() = 0;
};

}  // namespace qo::view
