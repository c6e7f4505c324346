/*
 * Runs the lock and forced-unlock calls as work for a worker thread and hands each result back
 * through a shared atomic. A work function makes its call, logs it and stores 0 or 1 as its last
 * step; Join polls that value, so its caller waits for a bounded time.
 */
#include "ports/port_lock_workers.h"

#include <chrono>
#include <ctime>


namespace qo::ports {

namespace {

std::string TimeStampText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
  return text;
}

}  // namespace

WorkerOutcome NewWorkerOutcome() { return std::make_shared<std::atomic<int>>(-1); }

void LockPortsWork(ReservationHardware& hardware, ReservationRequest request, const WorkerOutcome& outcome,
                   view::ViewLog& log) {
  view::LogPrintf(log, "[%s] lockport\n", TimeStampText().c_str());
  for (int w = 0; w < 4; ++w) {
    view::LogPrintf(log, "membermap[%d] = 0x%08X\n", w, request.words[static_cast<std::size_t>(w)]);
  }
  // Only the low 16 bits decide: a return of 0x00010000 counts as failed.
  const std::uint32_t result = hardware.LockPorts(request.chassis, request.words) & 0xFFFF;
  view::LogPrintfStamped(log, "%s = %u\n", "Qo_LockPortStatus", result);
  view::LogPrintf(log, result != 0 ? "Lock success!\n" : "Lock failed!\n");
  // Stored after the logging, since a waiter may go on as soon as the value leaves -1.
  outcome->store(result != 0 ? 1 : 0);
}

void UnlockPortsWork(ReservationHardware& hardware, ReservationRequest request, const WorkerOutcome& outcome,
                     view::ViewLog& log) {
  const std::uint32_t result = hardware.ForceUnlockPorts(request.chassis, request.words) & 0xFFFF;
  view::LogPrintfStamped(log, "%s = %u\n", "Qo_ForceUnLockPortStatus", result);
  view::LogPrintf(log, result != 0 ? "Unlock success!\n" : "Unlock failed!\n");
  outcome->store(result != 0 ? 1 : 0);
}

// True at once when no thread is held. A limit of 0 only collects a worker that has already stored
// its outcome; on false the thread stays joinable.
bool ReservationWorker::Join(double limitMs) {
  if (!thread_.joinable()) return true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(limitMs);
  while (outcome_->load() < 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (outcome_->load() < 0) return false;
  thread_.join();
  return true;
}

}  // namespace qo::ports
