#include "message_hook.h"

#include <cstdio>
#include <mutex>

namespace qo::api {

namespace {

struct Hook {
  std::mutex mutex;
  Qo_MessageHook hook = nullptr;
  void* context = nullptr;
};

Hook& TheHook() {
  static Hook hook;
  return hook;
}

}  // namespace

void SetMessageHook(Qo_MessageHook hook, void* context) {
  std::lock_guard lock(TheHook().mutex);
  TheHook().hook = hook;
  TheHook().context = context;
}

void ShowMessage(const char* text, const char* caption) {
  Qo_MessageHook hook;
  void* context;
  {
    std::lock_guard lock(TheHook().mutex);
    hook = TheHook().hook;
    context = TheHook().context;
  }
  if (hook != nullptr) {
    hook(text, caption, context);
  } else {
    std::fprintf(stderr, "%s: %s\n", caption != nullptr ? caption : "QoAPI", text != nullptr ? text : "");
  }
}

}  // namespace qo::api
