// Arbitrary texts through the port-list and authorization-file readers, as a user's files
// could hold them. Every accepted list must keep its ports inside the masks it names.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "port_lists.h"

namespace {

void CheckList(const qo::api::PortListParse& parsed) {
  if (!parsed.list) {
    if (parsed.refusal.line == 0 || parsed.refusal.reason.empty()) __builtin_trap();
    return;
  }
  const qo::api::PortList& list = *parsed.list;
  if (list.chassis.size() > qo::api::kMaxListChassis) __builtin_trap();
  for (const qo::api::ListedPort& p : list.ports) {
    if (p.key >= qo::api::kGroupListKeys) __builtin_trap();
    bool found = false;
    for (const qo::api::ListChassis& c : list.chassis)
      found = found || (c.chassis == p.chassis && c.masks[p.key].IsSelected(p.slot, p.port));
    if (!found) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckList(qo::api::ParsePortList(text, qo::api::PortListKind::kReservation));
  CheckList(qo::api::ParsePortList(text, qo::api::PortListKind::kGroup));
  const qo::api::AuthorizeParse payload = qo::api::ParseAuthorize(text);
  if (payload.bytes && payload.bytes->size() > qo::api::kMaxAuthorizeBytes) __builtin_trap();
  return 0;
}
