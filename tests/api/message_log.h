#pragma once
// The library's messages, collected as "caption|text" while the log lives.
#include <string>
#include <vector>

#include "qoapi.h"

namespace qo::test {

class MessageLog {
 public:
  MessageLog() {
    Qo_SYS_SetMessageHook(
        [](const char* text, const char* caption, void* self) {
          static_cast<MessageLog*>(self)->lines.push_back(std::string(caption) + "|" + text);
        },
        this);
  }
  ~MessageLog() { Qo_SYS_SetMessageHook(nullptr, nullptr); }
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;

  std::vector<std::string> lines;
};

}  // namespace qo::test
