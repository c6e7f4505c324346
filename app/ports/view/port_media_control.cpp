/*
 * Ties the media grid's entries to the port records and to the hardware's media and link calls.
 * The methods that reach the hardware copy the port record under the data lock and release it
 * before the call or the demo wait. In demo mode a made-up link report goes to the report sink in
 * place of a library call.
 */
#include "ports/view/port_media_control.h"

#include <vector>

#include "qo/model/link_modes.h"
#include "qo/ports/media_rules.h"
#include "qo/ports/timing.h"

namespace qo::ports {
namespace {

// The link report the demo makes up, in the server's layout.
constexpr std::size_t kLinkReportSize = 1782;
constexpr std::uint8_t kLinkReportId[] = {0x80, 0xFC};
constexpr std::uint8_t kDemoReportCardType = 48;
constexpr std::size_t kReportCardTypeAt = 9;
constexpr std::size_t kReportSlotAt = 22;
constexpr std::size_t kReportPortAt = 23;
constexpr std::size_t kReportCodeAt = 25;

// The sign is tested first because the cast would turn a negative index into a huge unsigned one.
bool InRange(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

}  // namespace

PortMediaControl::PortMediaControl(view::SharedTestData& data, view::ViewLog& log, view::ViewHardware& hardware,
                                   ReportSink simulateReport, Wait wait)
    : data_(data), log_(log), hardware_(hardware), simulateReport_(std::move(simulateReport)), wait_(std::move(wait)) {}

void PortMediaControl::Reload() {
  auto lock = data_.Lock();
  list_.Reload(data_.Port_Info);
}

// The lock is still held when UpdateDesireMediatype takes it again, so Lock() must allow nesting
// on one thread.
void PortMediaControl::AssignFromPort(int portIndex, bool reRecord) {
  auto lock = data_.Lock();
  if (!InRange(portIndex, data_.Port_Info.size())) return;
  const int entry = list_.EntryOfPort(portIndex);
  if (entry < 0) return;
  model::PortInfo_T& port = data_.Port_Info[static_cast<std::size_t>(portIndex)];
  model::CTempMediatype* wanted = list_.Entry(entry);
  if (wanted == nullptr) return;
  // The ports:: prefix is needed: inside the class the plain name finds this member, not the free
  // function.
  ports::AssignFromPort(*wanted, port);
  if (reRecord && port.SelectedForTest != 0) {
    UpdateDesireMediatype(entry);
    // A new desire makes the earlier result stale, so the flag is cleared after the desire has
    // been recorded.
    port.MediaReached = 0;
  }
}

bool PortMediaControl::UpdateDesireMediatype(int entry) {
  auto lock = data_.Lock();
  if (!list_.UpdateDesireMediatype(entry, data_.Port_Info)) return false;
  const std::uint8_t code = list_.Entry(entry)->desiredLinkMode;  // the update found the entry
  view::LogPrintf(log_, "[UpdateDesireMediatype] index(%u), %s\n", static_cast<unsigned>(entry),
                  model::GetLinkModeName(code));
  return true;
}

// Returns 0 when the entry or its port is gone or when MediaCodeFor has no code for the card type,
// before anything is sent. The port record and the words are local copies, so they stay consistent
// once the lock is released.
int PortMediaControl::ApplyDesiredMediatype(int entry) {
  model::PortInfo_T port;
  model::MediaChangeWords words;
  {
    auto lock = data_.Lock();
    const model::CTempMediatype* e = list_.Entry(entry);
    if (e == nullptr || !InRange(e->portIndex, data_.Port_Info.size())) return 0;
    port = data_.Port_Info[static_cast<std::size_t>(e->portIndex)];
    const auto code = MediaCodeFor(*e, port.Cardtype);
    if (!code) return 0;
    words = *code;
  }
  if (data_.DemoMode != 0) {
    // The demo imitates a renegotiating link: a link-down report, a pause, then a report with the
    // new mode.
    SimulateLinkReport(port.Board_ID, port.Port_ID, model::kLinkModeDown);
    if (wait_) wait_(Timing::kDemoMediaChange.Ms());
    SimulateLinkReport(port.Board_ID, port.Port_ID, static_cast<std::uint8_t>(words.media));
    return 1;
  }
  view::LogPrintf(log_, "(%d, %d, %d) change mediatype med:%u, cap:%u, manu:%u\n", port.Chassis_ID, port.Board_ID,
                  port.Port_ID, words.media, words.capability, words.masterSlave);
  const std::uint32_t result =
      hardware_.MediaTypeChange(port.Chassis_ID, port.Board_ID, port.Port_ID, words.media, words.capability,
                                words.masterSlave);
  view::LogPrintfStamped(log_, "%s(%u, %u, %u) = %u\n", "Qo_KdModule_MediaTypeChange", port.Chassis_ID,
                         port.Board_ID, port.Port_ID, result & 0xFFFF);
  // Success is judged by the low 16 bits alone, so 0x10000 counts as 0, the same value the log
  // line shows.
  return (result & 0xFFFF) != 0 ? 1 : 0;
}

void PortMediaControl::CheckDesiredMediaReached(int portIndex, std::uint8_t code) {
  auto lock = data_.Lock();
  list_.CheckDesiredMediaReached(portIndex, code, data_.Port_Info);
}

std::uint16_t PortMediaControl::QueryLinkStatus(int entry) {
  model::PortInfo_T port;
  {
    auto lock = data_.Lock();
    const model::CTempMediatype* e = list_.Entry(entry);
    if (e == nullptr) return 0;
    const int portIndex = e->portIndex;
    if (!InRange(portIndex, data_.Port_Info.size())) return 0;
    port = data_.Port_Info[static_cast<std::size_t>(portIndex)];
  }
  if (data_.DemoMode != 0) {
    // The demo reports the mode the port record already holds, cut to the one byte the report has
    // for it.
    SimulateLinkReport(port.Board_ID, port.Port_ID, static_cast<std::uint8_t>(port.LinkMode & 0xFF));
    return 1;
  }
  const std::uint32_t result = hardware_.LinkStatus(port.Chassis_ID, port.Board_ID, port.Port_ID);
  view::LogPrintfStamped(log_, "%s(%u, %u, %u) = %u\n", "Qo_KdModule_LinkStatus", port.Chassis_ID, port.Board_ID,
                         port.Port_ID, result & 0xFFFF);
  return static_cast<std::uint16_t>(result & 0xFFFF);
}

// Fills a zeroed message of the full report size with the id, card type, slot, port and mode code.
// No chassis number is set in it.
void PortMediaControl::SimulateLinkReport(std::uint8_t slot, std::uint8_t port, std::uint8_t code) {
  std::vector<std::uint8_t> message(kLinkReportSize, 0);
  message[0] = kLinkReportId[0];
  message[1] = kLinkReportId[1];
  message[kReportCardTypeAt] = kDemoReportCardType;
  message[kReportSlotAt] = slot;
  message[kReportPortAt] = port;
  message[kReportCodeAt] = code;
  if (simulateReport_) simulateReport_(message.data(), message.size());
}

PortMediaList PortMediaControl::Snapshot() const {
  // The returned copy is built before the lock, a local, is destroyed.
  auto lock = data_.Lock();
  return list_;
}

}  // namespace qo::ports
