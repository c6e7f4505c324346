#pragma once
// The steps of one throughput iteration in the trial loop's order, for tests until the trial
// loops exist: clear, benchmark line, stop, prepare, arm, start counters, the start delay,
// the chassis-wide start, the trial's duration, stop, end of transmission, stop and read the
// counters, the dump and the transmit check. Returns the check's answer.
#include "engine/test_engine.h"
#include "engine/timing.h"

namespace qo::engine::testing {

inline int RunThroughputIteration(TestEngine& engine, IWaiter& waiter, std::int16_t frameSize) {
  view::SharedTestData& data = engine.Services().data;
  engine.TestProc_ClearCounter();
  engine.TestProc_ShowBenchmarkLine(1, 1);
  data.CounterReportEnable = 1;
  data.StreamCounterEnable = 1;
  if (data.DemoMode == 0) engine.TestProc_StartStopTx(false, true);
  engine.TestProc_PrepareTx(frameSize);
  engine.TestProc_StartTx(frameSize);
  engine.TestProc_StartCounter();
  waiter.Wait(Timing::kStartDelay);
  engine.TestProc_StartStopTx(true, false);
  waiter.Wait(Timing::kTrialSecond, engine.RunningConfig().Duration + 1);
  engine.TestProc_StopTx();
  engine.TestProc_WaitTxEnd();
  engine.TestProc_StopCounter();
  engine.TestProc_ReadCounter(frameSize);
  data.CounterReportEnable = 0;
  data.StreamCounterEnable = 0;
  engine.DumpCounters();
  return engine.TestProc_CheckTxZero();
}

}  // namespace qo::engine::testing
