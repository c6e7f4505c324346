#pragma once
// State that families keep outside the core and that Qo_SYS_Init resets: each registers a
// hook once, and Init runs them all.
namespace qo::api {

// Adds the hook (at static initialisation); a hook added twice runs twice.
void AddInitHook(void (*hook)());
void RunInitHooks();

}  // namespace qo::api
