#include "message_hook.h"

#include <cstdio>

#include "host_hook.h"

namespace qo::api {

namespace {

// Built on first use, so a hook can be set even while other static objects are still being
// initialised.
HostHook<Qo_MessageHook>& TheHook() {
  static HostHook<Qo_MessageHook> hook;
  return hook;
}

}  // namespace

void SetMessageHook(Qo_MessageHook hook, void* context) { TheHook().Set(hook, context); }

void ShowMessage(const char* text, const char* caption) {
  const auto [hook, context] = TheHook().Get();
  if (hook != nullptr) {
    hook(text, caption, context);
  } else {
    std::fprintf(stderr, "%s: %s\n", caption != nullptr ? caption : "QoAPI", text != nullptr ? text : "");
  }
}

}  // namespace qo::api
