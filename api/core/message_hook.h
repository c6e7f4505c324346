#pragma once
// The library's messages to the user go to the host's message hook (default: standard error).
#include "qoapi.h"

namespace qo::api {

void SetMessageHook(Qo_MessageHook hook, void* context);
void ShowMessage(const char* text, const char* caption);

}  // namespace qo::api
