#pragma once
// The media grid's entries with their hardware side: desired media recorded per port, media
// changes sent (or imitated in demo mode), link reports checked against the desire. Shared
// by the media grid and the run's media check; every entry and port field changes under the
// data lock, never across a library call or a wait.
#include <cstdint>
#include <functional>

#include "qo/ports/media_list.h"
#include "state/port_media.h"
#include "state/shared_test_data.h"
#include "state/view_hardware.h"
#include "state/view_log.h"

namespace qo::ports {

class PortMediaControl final : public view::PortMediaGrid {
 public:
  // `simulateReport` hands a made-up server message to the receive callback (demo mode);
  // `wait` waits the given milliseconds, letting the GUI thread's events run.
  using ReportSink = std::function<void(const std::uint8_t* message, std::size_t length)>;
  using Wait = std::function<void(std::uint32_t ms)>;
  PortMediaControl(view::SharedTestData& data, view::ViewLog& log, view::ViewHardware& hardware,
                   ReportSink simulateReport, Wait wait);

  // Rebuilds the entries from the port records.
  void Reload();
  // Copies the port record into its entry; with `reRecord` a selected port's desire is
  // recorded again and its media-reached flag cleared.
  void AssignFromPort(int portIndex, bool reRecord);
  bool UpdateDesireMediatype(int entry);
  int ApplyDesiredMediatype(int entry) override;
  void CheckDesiredMediaReached(int portIndex, std::uint8_t code);
  std::uint16_t QueryLinkStatus(int entry);
  void SimulateLinkReport(std::uint8_t slot, std::uint8_t port, std::uint8_t code);

  // A copy of the entries, taken under the lock.
  PortMediaList Snapshot() const;
  // Runs `change` on the entries and port records under the lock.
  template <typename Change>
  auto Edit(Change&& change) {
    auto lock = data_.Lock();
    return change(list_, data_.Port_Info);
  }

 private:
  view::SharedTestData& data_;
  view::ViewLog& log_;
  view::ViewHardware& hardware_;
  ReportSink simulateReport_;
  Wait wait_;
  PortMediaList list_;
};

}  // namespace qo::ports
