/*
 * Finds the running program's folder through the /proc link to its executable, and waits while the
 * calling thread's posted tasks still run.
 */
#include "host.h"

#include <unistd.h>

#include <climits>

#include "qo/platform/clock.h"
#include "qo/platform/event.h"

namespace qo::util {

std::string GetModuleDirectory() {
  char path[PATH_MAX];
  // readlink writes no terminator, so the text is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string text(path, static_cast<std::size_t>(n));
  // The cut keeps the slash: "/opt/app/run" gives "/opt/app/".
  const std::size_t slash = text.rfind('/');
  return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}

void WaitPumpingMessages(std::uint32_t milliseconds) {
  qo::platform::SleepPumping(qo::platform::Deadline::After(milliseconds), qo::platform::PumpOptions{});
}

}  // namespace qo::util
