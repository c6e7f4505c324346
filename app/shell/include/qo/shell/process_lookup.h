#pragma once
// Finds a running process by the base name of its executable, as the start-up does for the
// chassis server. Scans every entry of /proc.
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace qo::shell {

// Called once with the process id of the first match.
using ProcessMatch = std::function<void(pid_t pid)>;

// True when a running process (not a zombie) whose executable's base name equals name,
// without regard to letter case, exists. An empty name matches nothing.
bool FindProcessByModuleName(std::string_view name, const ProcessMatch& onMatch = {});

// True when a running process of this user id runs the executable at exactly this path (its
// /proc link, not its name).
bool FindProcessByExecutablePath(const std::string& path, uid_t uid, const ProcessMatch& onMatch = {});

// The executable base name of one process, or "" when it cannot be read or is a zombie.
std::string ProcessModuleName(pid_t pid);

}  // namespace qo::shell
