// The file forms of reservation and group set-up, and the authorization payload file: each
// file is read and parsed whole before anything is sent.
#include <string>

#include "api_log.h"
#include "core_state.h"
#include "group_framing.h"
#include "message_hook.h"
#include "port_lists.h"
#include "qo/wire/group_setup.h"
#include "qo/wire/reservation.h"
#include "qoapi.h"
#include "reservation_forms.h"

namespace qo::api {

namespace wire = qo::wire;

namespace {

// A relative name, so the file is looked up in the process's working directory.
constexpr const char* kAuthorizeFile = "authorize.txt";
constexpr std::uint16_t kMptStartLearning = 0x31;

// One error entry naming the file, the line and the reason.
void LogRefusal(std::uint16_t command, const std::string& file, const ListRefusal& refusal) {
  std::string text = "File refused: " + file;
  if (refusal.line != 0) text += ", line " + std::to_string(refusal.line);
  text += ": " + refusal.reason;
  ApiLog::Instance().AppendDebugErr(0, command, text.c_str());
}

// The file's text; a file that cannot be opened shows `prefix` and the path under `caption`.
std::optional<std::string> OpenListFile(const char* path, const char* prefix, const char* caption,
                                        std::uint16_t command) {
  bool tooLarge = false;
  std::optional<std::string> text = ReadListFile(path, &tooLarge);
  // ReadListFile gives no text in either case, and the flag tells them apart: an oversized file
  // goes to the error log, while a null path, a failed open or a failed read is shown to the user.
  if (tooLarge) {
    LogRefusal(command, path, {0, "larger than " + std::to_string(kMaxListFileBytes) + " bytes"});
  } else if (!text) {
    ShowMessage((std::string(prefix) + (path != nullptr ? path : "")).c_str(), caption);
  }
  return text;
}

std::optional<PortList> LoadPortList(const char* path, PortListKind kind, std::uint16_t command) {
  const std::optional<std::string> text = OpenListFile(path, "Error opening file", " Error", command);
  // The reason has already been reported by OpenListFile, so nothing is added here.
  if (!text) return std::nullopt;
  PortListParse parsed = ParsePortList(*text, kind);
  if (!parsed.list) LogRefusal(command, path, parsed.refusal);
  return std::move(parsed.list);
}

// Sends one status request per chassis, in the order the chassis first appear in the file. The
// first failure ends the run with 0, and chassis already handled are not rolled back. A file that
// lists no ports returns 1 without sending anything.
std::uint32_t ReadPortListFile(const char* path, std::uint16_t force, std::uint16_t mode) {
  const std::optional<PortList> list = LoadPortList(path, PortListKind::kReservation, wire::kReservationCommand);
  if (!list) return 0;
  for (const ListChassis& c : list->chassis) {
    // A reservation list has no key column, so its ports are all collected under key 0.
    const auto& w = c.masks[0].words;
    if (Qo_SetupPortStatus(c.chassis, w[0], w[1], w[2], w[3], force, mode) == 0) return 0;
  }
  return 1;
}

std::uint32_t SetupGroupFromFile(const char* path) {
  const std::optional<PortList> list = LoadPortList(path, PortListKind::kGroup, wire::kGroupSetupCommand);
  if (!list) return 0;
  // Every port is looked up before the first group is set up, so an unknown port refuses the whole
  // file while nothing has been sent. The refusal names the line the port came from.
  for (const ListedPort& p : list->ports) {
    if (Core().ports.FindPortIndex(p.chassis, p.slot, p.port) >= 0) continue;
    const std::string where = "(" + std::to_string(p.chassis) + ", " + std::to_string(p.slot) + ", " +
                              std::to_string(p.port) + ")";
    LogRefusal(wire::kGroupSetupCommand, path, {p.line, "port " + where + " is not in the port table"});
    return 0;
  }
  for (const ListChassis& c : list->chassis) {
    for (std::size_t key = 0; key < kGroupListKeys; ++key) {
      // Keys the file does not use on this chassis have an empty mask and send nothing.
      if (c.masks[key].Empty()) continue;
      // A failure here stops the run but leaves the groups set up so far in place.
      if (!SetupGroup(c.chassis, c.masks[key], static_cast<std::uint8_t>(key))) return 0;
    }
  }
  return 1;
}

}  // namespace

// Gives nothing when the file cannot be read or is refused, and the reason has been reported by
// then. An empty file is accepted and gives an empty payload, so callers must tell that apart from
// no value.
std::optional<std::vector<std::uint8_t>> LoadAuthorizePayload() {
  const std::optional<std::string> text = OpenListFile(kAuthorizeFile, "Error opening file ", "Error", kMptStartLearning);
  if (!text) return std::nullopt;
  AuthorizeParse parsed = ParseAuthorize(*text);
  if (!parsed.bytes) LogRefusal(kMptStartLearning, kAuthorizeFile, parsed.refusal);
  return std::move(parsed.bytes);
}

}  // namespace qo::api

extern "C" {

#define QO_DEFINE_RDFILE_FORM(name, force, mode) \
  QOAPI_EXPORT uint32_t Qo_##name##_RdFile(const char* path) { return qo::api::ReadPortListFile(path, force, mode); }
// Defines one _RdFile export per reservation form; the forms differ only in the force and mode
// values they pass on.
QO_RESERVATION_FORMS(QO_DEFINE_RDFILE_FORM)
#undef QO_DEFINE_RDFILE_FORM

QOAPI_EXPORT uint32_t Qo_SetupGroup_RdFile(const char* path) { return qo::api::SetupGroupFromFile(path); }

}
