/*
 * Holds the engine's services and run state and answers the questions its steps ask about the
 * running benchmark and its ports. Shape combines topology, mesh size and direction; the port
 * walks turn that shape into Port_Info indexes, from which PortCopy and PortAddressOf fetch
 * records and addresses. Shared data is read under its lock and handed back by value, so results
 * stay usable after release, though two successive calls may see different states.
 */
#include "engine/test_engine.h"

#include "engine/module_records.h"

namespace qo::engine {

// The struct is copied, but its members are references: the services behind them must outlive the
// engine.
TestEngine::TestEngine(const EngineServices& services) : s_(services) {}

// Keeps pairs listed for relearning by an earlier run from restricting the first ping pass of the
// next.
void TestEngine::ResetRunState() {
  RelearnListedOnly = false;
  RelearnPairList.clear();
}

void TestEngine::SetBenchmarkStartTime(const LocalTime& time) {
  // The start time has several fields and its own mutex, so a reader on another thread cannot get
  // a half-written one.
  std::lock_guard guard(startTimeMutex_);
  benchmarkStartTime_ = time;
}

TestEngine::LocalTime TestEngine::BenchmarkStartTime() const {
  std::lock_guard guard(startTimeMutex_);
  return benchmarkStartTime_;
}

int TestEngine::RunningBenchmark() const {
  auto lock = s_.data.Lock();
  return s_.data.CurrentTestIndex;
}

bool TestEngine::Bidirectional() const { return s_.context.SelectBidirect(RunningBenchmark()); }

WalkShape TestEngine::Shape() const { return {s_.context.topology, s_.context.meshPortCount, Bidirectional()}; }

std::size_t TestEngine::PairCount() const {
  auto lock = s_.data.Lock();
  return s_.data.Ports_Relation.size();
}

int TestEngine::ReceiverCount() const { return engine::ReceiverCount(Shape(), PairCount()); }

namespace {

// Keeps the order of the walk, one index per stop. pairs refers to the shared vector, so the
// caller must hold the lock.
std::vector<int> PortIndexes(const std::vector<PairEnd>& walk, const std::vector<PortRelation_T>& pairs) {
  std::vector<int> ports;
  ports.reserve(walk.size());
  for (const PairEnd& stop : walk) ports.push_back(PortIndexOf(stop, pairs));
  return ports;
}

}  // namespace

std::vector<int> TestEngine::TestPorts() const {
  // Shape takes the lock itself, so it is called before this method takes it; otherwise the two
  // would nest.
  const WalkShape shape = Shape();
  auto lock = s_.data.Lock();
  return PortIndexes(TestPortWalk(shape, s_.data.Ports_Relation.size()), s_.data.Ports_Relation);
}

std::vector<int> TestEngine::TransmittingPorts() const {
  const WalkShape shape = Shape();
  auto lock = s_.data.Lock();
  return PortIndexes(TransmittingPortWalk(shape, s_.data.Ports_Relation.size()), s_.data.Ports_Relation);
}

std::optional<PortInfo_T> TestEngine::PortCopy(int portIndex) const {
  auto lock = s_.data.Lock();
  const bool valid = portIndex >= 0 && static_cast<std::size_t>(portIndex) < s_.data.Port_Info.size();
  if (!valid) return std::nullopt;
  return s_.data.Port_Info[static_cast<std::size_t>(portIndex)];
}

PortAddress TestEngine::PortAddressOf(int portIndex) const {
  auto lock = s_.data.Lock();
  const bool valid = portIndex >= 0 && static_cast<std::size_t>(portIndex) < s_.data.Port_Info.size();
  // An index outside Port_Info gives a default address and no error; callers who must know the
  // difference use PortCopy.
  return valid ? AddressOf(s_.data.Port_Info[static_cast<std::size_t>(portIndex)]) : PortAddress{};
}

std::vector<PortAddress> TestEngine::AddressesOf(const std::vector<int>& ports) const {
  std::vector<PortAddress> addresses;
  addresses.reserve(ports.size());
  // Every lookup locks separately, so do not call this with the lock held.
  for (const int port : ports) addresses.push_back(PortAddressOf(port));
  return addresses;
}

// Only the low 16 bits are logged, but the full result is returned: 0x10002 appears as 2.
std::uint32_t TestEngine::Logged(const char* name, const PortAddress& port, std::uint32_t result) {
  view::LogPrintfStamped(s_.log, "%s(%u, %u, %u) = %u\n", name, port.chassis, port.slot, port.port, result & 0xFFFF);
  return result;
}

void TestEngine::Status(const std::string& text) { s_.ui.SetStatusText(text, kStatusPane); }

void TestEngine::Status(const UiText& text, std::initializer_list<std::string> args) {
  Status(UiString(s_.ui, text, args));
}

}  // namespace qo::engine
