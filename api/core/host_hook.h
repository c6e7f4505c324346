#pragma once
// A host function with its context pointer, replaced and read under a lock.
#include <mutex>
#include <utility>

namespace qo::api {

template <typename Function>
class HostHook {
 public:
  void Set(Function function, void* context) {
    std::lock_guard lock(mutex_);
    function_ = function;
    context_ = context;
  }
  std::pair<Function, void*> Get() const {
    std::lock_guard lock(mutex_);
    return {function_, context_};
  }

 private:
  mutable std::mutex mutex_;
  Function function_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace qo::api
