#pragma once
// The lock and unlock workers behind the reservation hardware seam. Each takes copies of
// its inputs and reports through state it shares with its starter, so neither touches a
// page or the view that may be gone when it ends.
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "ports/reservation_bits.h"
#include "state/view_log.h"

namespace qo::ports {

// The library calls of reserving and releasing ports. Any thread.
class ReservationHardware {
 public:
  virtual ~ReservationHardware() = default;
  virtual std::uint32_t LockPorts(std::uint16_t chassis, const ReservationWords& words) = 0;
  virtual std::uint32_t ForceUnlockPorts(std::uint16_t chassis, const ReservationWords& words) = 0;
  virtual std::uint32_t ClearTimeStamps(const TimeStampClearCall& call, std::uint16_t chassis) = 0;
  virtual std::uint32_t QueryClientCount() = 0;
  virtual int TerminateProcess() = 0;
};

// What a worker was asked to do.
struct ReservationRequest {
  std::uint16_t chassis = 0;
  ReservationWords words{};
};

// The outcome a worker leaves: -1 while it runs, then 0 (failed) or 1 (the library agreed).
using WorkerOutcome = std::shared_ptr<std::atomic<int>>;
WorkerOutcome NewWorkerOutcome();

// Calls the lock and leaves its outcome; logs as the program's debug log shows it.
void LockPortsWork(ReservationHardware& hardware, ReservationRequest request, const WorkerOutcome& outcome,
                   view::ViewLog& log);
// Calls the forced unlock and leaves its outcome.
void UnlockPortsWork(ReservationHardware& hardware, ReservationRequest request, const WorkerOutcome& outcome,
                     view::ViewLog& log);

// A worker thread: Join waits for its outcome up to a limit; a worker still running then is
// joined by the next Start or the destructor (the library's calls end by their own limits).
class ReservationWorker {
 public:
  ReservationWorker() = default;
  ReservationWorker(const ReservationWorker&) = delete;
  ReservationWorker& operator=(const ReservationWorker&) = delete;
  ~ReservationWorker() {
    if (thread_.joinable()) thread_.join();
  }

  template <typename Work>
  WorkerOutcome Start(Work work) {
    if (thread_.joinable()) thread_.join();
    outcome_ = NewWorkerOutcome();
    thread_ = std::thread([work = std::move(work), outcome = outcome_]() mutable { work(outcome); });
    return outcome_;
  }
  // Waits up to `limitMs` for the worker's outcome; returns whether it ended.
  bool Join(double limitMs);
  const WorkerOutcome& Outcome() const { return outcome_; }

 private:
  std::thread thread_;
  WorkerOutcome outcome_;
};

}  // namespace qo::ports
