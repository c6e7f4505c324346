#pragma once
// The test run: Start frees the result store and starts the worker that prepares the ports
// and runs the selected benchmarks in the order throughput, latency, packet loss,
// back-to-back; Stop ends it cooperatively.
#include <atomic>
#include <functional>
#include <thread>

#include "engine/test_engine.h"

namespace qo::engine {

class RunWorker {
 public:
  explicit RunWorker(TestEngine& engine) : engine_(engine) {}
  RunWorker(const RunWorker&) = delete;
  RunWorker& operator=(const RunWorker&) = delete;
  ~RunWorker();

  // Lays out a benchmark's result grid right after its part of the store is built (worker).
  std::function<void(int benchmark)> layoutReportGrid;

  // Run: sets TestRunning, frees the result store and starts the worker. False while a
  // worker still runs.
  bool Start();
  // Stop: clears TestRunning, stops traffic and counters on every test port and waits for the
  // worker, running `pump` (the GUI thread's events) meanwhile. Returns CurrentTestIndex as it
  // was before the stop (-1 when no benchmark ran).
  int Stop(const std::function<void()>& pump = {});
  // Waits for a worker that ends by itself, running `pump` meanwhile.
  void Join(const std::function<void()>& pump = {});
  bool Active() const { return active_.load(); }

  // The worker's procedure; public for tests that run it on their own thread.
  void RFC2544_Thread_RunTask();

 private:
  // Values the page refuses are clamped and logged so that a run cannot divide by zero or
  // search for ever.
  void ClampRunSettings();
  void PrepareResults();
  void CopyPairAddresses();
  void CheckPortsLockedAndReserved();
  void ConfigurePorts();
  void RunSelectedBenchmarks();
  void FinishRun();

  TestEngine& engine_;
  std::thread thread_;
  std::atomic<bool> active_{false};
};

}  // namespace qo::engine
