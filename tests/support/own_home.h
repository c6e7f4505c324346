#pragma once
// Every test process runs in a home of its own: before main, HOME, the XDG folders (settings,
// data, caches, run-time sockets) and the system settings folders point into a fresh temporary
// folder that the process removes when it ends. Test processes that CTest runs side by side
// share no settings file, save folder, font cache or socket, and none reads the user's own.
// Environment variables that change how Qt draws or which language it speaks are cleared.
#include <string>

namespace qo::test {

// The process's own home folder (absolute, without a trailing separator).
const std::string& OwnHome();

}  // namespace qo::test
