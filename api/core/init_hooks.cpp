/*
 * Keeps a list of callbacks behind a mutex and runs them in the order they were added.
 */
#include "init_hooks.h"

#include <mutex>
#include <vector>

namespace qo::api {

namespace {

struct Hooks {
  std::mutex mutex;
  std::vector<void (*)()> list;
};

Hooks& TheHooks() {
  // Created on first use, so hooks may register during static initialisation.
  static Hooks hooks;
  return hooks;
}

}  // namespace

void AddInitHook(void (*hook)()) {
  std::lock_guard lock(TheHooks().mutex);
  TheHooks().list.push_back(hook);
}

void RunInitHooks() {
  std::vector<void (*)()> hooks;
  {
    std::lock_guard lock(TheHooks().mutex);
    // Hooks run from a copy, outside the lock, so a hook may itself add one.
    hooks = TheHooks().list;
  }
  for (auto* hook : hooks) hook();
}

}  // namespace qo::api
