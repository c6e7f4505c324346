#pragma once
// The hardware fake engine tests share: it keeps every call in order with its numbers and a
// copy of its record, answers with a chosen result, and lets a test play the device (set
// counters, resolve pings) when a call arrives.
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/fakes/fake_clock.h"
#include "engine/hardware.h"

namespace qo::engine::fakes {

struct HardwareCall {
  std::string name;                   // without the "Qo_" prefix
  std::vector<std::uint64_t> values;  // the call's numbers in order: chassis, slot, port, ...
  std::vector<std::uint8_t> record;   // the record's bytes, if the call has one
  std::uint32_t result = 1;
  std::uint64_t atMs = 0;

  PortAddress Port() const;
  // "name(chassis, slot, port)" for port calls, "name(chassis, mask...)" for chassis-wide ones.
  std::string Trace() const;
  template <class Record>
  Record As() const {
    Record r{};
    if (record.size() == sizeof r) std::memcpy(&r, record.data(), sizeof r);
    return r;
  }
};

class RecordingHardware final : public IHardware {
 public:
  explicit RecordingHardware(const FakeClock* clock = nullptr) : clock_(clock) {}

#define QO_RECORD_EXPAND(...) __VA_ARGS__
#define QO_RECORD_HARDWARE_CALL(name, parameters, arguments) \
  std::uint32_t name parameters override { return Take(#name, QO_RECORD_EXPAND arguments); }
  QO_ENGINE_HARDWARE_CALLS(QO_RECORD_HARDWARE_CALL)
#undef QO_RECORD_HARDWARE_CALL
#undef QO_RECORD_EXPAND

  // The result of a call; 1 unless set.
  std::function<std::uint32_t(const HardwareCall&)> reply;
  // Runs after a call is kept: the device's answer.
  std::function<void(const HardwareCall&)> onCall;

  std::vector<HardwareCall> Calls() const;
  std::vector<std::string> Traces() const;
  // The calls of one function.
  std::vector<HardwareCall> CallsOf(const std::string& name) const;
  std::size_t Count() const;
  void Clear();

 private:
  template <class... Values>
  std::uint32_t Take(const char* name, const Values&... values) {
    HardwareCall call;
    call.name = name;
    (Keep(call, values), ...);
    return Finish(std::move(call));
  }
  template <class Value>
  static void Keep(HardwareCall& call, const Value& value) {
    if constexpr (std::is_integral_v<Value>) {
      call.values.push_back(static_cast<std::uint64_t>(value));
    } else {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
      call.record.assign(bytes, bytes + sizeof value);
    }
  }
  std::uint32_t Finish(HardwareCall call);

  const FakeClock* clock_;
  mutable std::mutex mutex_;
  std::vector<HardwareCall> calls_;
};

}  // namespace qo::engine::fakes
