/*
 * Replaces the markers in a single pass over the text, so a "%1" inside an inserted argument is
 * not replaced again.
 */
#include "engine/engine_ui.h"

namespace qo::engine {

std::string FillText(const std::string& translated, std::initializer_list<std::string> args) {
  std::string out;
  out.reserve(translated.size());
  for (std::size_t i = 0; i < translated.size(); ++i) {
    // The zero after the last character keeps a closing "%" as plain text.
    const char next = i + 1 < translated.size() ? translated[i + 1] : '\0';
    const bool marker = translated[i] == '%' && next >= '1' && next <= '9';
    const auto index = static_cast<std::size_t>(next - '1');
    if (marker && index < args.size()) {
      out += *(args.begin() + index);
      ++i;
      continue;
    }
    out += translated[i];
  }
  return out;
}

}  // namespace qo::engine
