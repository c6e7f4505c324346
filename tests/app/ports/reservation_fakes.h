/*
 * Stands in for the device, the message boxes and the log, so page tests run without hardware or a
 * user. Calls are kept as text that tests compare whole, and callbacks let a test act in the
 * middle of a lock or unlock request. The hardware and log fakes guard their records with a mutex,
 * so one thread can write while another reads.
 */
#pragma once
// A recording reservation hardware and scripted prompts for the page tests.
#include <QString>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ports/port_lock_workers.h"
#include "ports/qt/reservation_prompts.h"
#include "state/view_log.h"

namespace qo::ports::test {

class FakeReservationHardware final : public ReservationHardware {
 public:
  // Record has released the mutex before onLock runs, so the callback may use Calls() without a
  // deadlock. The callback finishes before the result is returned, and it runs even when
  // lockResult is 0.
  std::uint32_t LockPorts(std::uint16_t chassis, const ReservationWords& words) override {
    Record("lock", chassis, words);
    if (onLock) onLock(words);
    return lockResult;
  }
  std::uint32_t ForceUnlockPorts(std::uint16_t chassis, const ReservationWords& words) override {
    Record("unlock", chassis, words);
    if (onUnlock) onUnlock(words);
    return 1;
  }
  std::uint32_t ClearTimeStamps(const TimeStampClearCall& call, std::uint16_t chassis) override {
    std::lock_guard lock(mutex);
    calls.push_back(std::string("clear ") + call.name + " " + std::to_string(chassis) + " " +
                    std::to_string(call.low) + " " + std::to_string(call.high));
    return 1;
  }
  std::uint32_t QueryClientCount() override {
    std::lock_guard lock(mutex);
    calls.push_back("clients");
    return 1;
  }
  int TerminateProcess() override {
    std::lock_guard lock(mutex);
    calls.push_back("terminate");
    return 1;
  }
  // Returns a copy, so the caller can walk through it while further calls are added.
  std::vector<std::string> Calls() {
    std::lock_guard lock(mutex);
    return calls;
  }

  // The mutex does not cover this value or the callbacks; set them before a request starts.
  std::uint32_t lockResult = 1;
  std::function<void(const ReservationWords&)> onLock;
  std::function<void(const ReservationWords&)> onUnlock;

 private:
  void Record(const char* what, std::uint16_t chassis, const ReservationWords& w) {
    std::lock_guard lock(mutex);
    calls.push_back(std::string(what) + " " + std::to_string(chassis) + " " + std::to_string(w[0]) + "," +
                    std::to_string(w[1]) + "," + std::to_string(w[2]) + "," + std::to_string(w[3]));
  }
  std::mutex mutex;
  std::vector<std::string> calls;
};

// Answers at once without opening a window. The same answer serves each question until the test
// changes it.
class ScriptedPrompts final : public ReservationPrompts {
 public:
  void Message(QWidget*, const QString& text) override { messages.push_back(text); }
  bool AskYesNo(QWidget*, const QString& text, const QString&) override {
    questions.push_back(text);
    return answer;
  }
  std::vector<QString> messages;
  std::vector<QString> questions;
  bool answer = true;
};

class CaptureLog final : public view::ViewLog {
 public:
  // Pieces are joined without a separator, so Contains also finds text that arrived in several
  // writes.
  void Write(std::string_view text) override {
    std::lock_guard lock(mutex);
    lines += text;
  }
  bool Contains(const std::string& text) {
    std::lock_guard lock(mutex);
    return lines.find(text) != std::string::npos;
  }

 private:
  std::mutex mutex;
  std::string lines;
};

}  // namespace qo::ports::test
