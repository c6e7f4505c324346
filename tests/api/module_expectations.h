#pragma once
// What the tests of the generic module set and of the per-model families expect alike.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "expected_packet.h"
#include "qoapi.h"

namespace qo::test {

// The fields of the LLDP configuration (24 to 1145) from a patterned record: the sections,
// 0xFF between some of them, the last section ahead of the eight entries of 70 bytes.
inline Expected& WithLldpConfigFields(Expected& e) {
  e.At(24, Be(4, 2, 6))
      .At(36, Pat(16, 128))
      .At(164, Be(144, 2, 2))
      .At(168, Pat(148, 4))
      .At(172, Be(152, 2))
      .At(174, {0xFF})
      .At(175, Pat(154, 1))
      .At(176, Be(155, 2, 3))
      .At(182, Pat(161, 32))
      .At(214, Be(193, 2))
      .At(216, Pat(195, 32))
      .At(248, {0xFF})
      .At(249, Pat(227, 1))
      .At(250, Be(228, 2, 2))
      .At(254, Pat(232, 6))
      .At(260, Be(238, 2, 2))
      .At(264, {0xFF})
      .At(265, Pat(242, 1))
      .At(266, Be(243, 4))
      .At(270, Be(247, 2, 2))
      .At(274, Pat(251, 1))
      .At(275, {0xFF})
      .At(276, Pat(252, 2))
      .At(278, Be(254, 2))
      .At(280, Pat(256, 4))
      .At(284, Pat(260, 32))
      .At(316, {0xFF})
      .At(317, Pat(293, 3))
      .At(320, Be(296, 2))
      .At(322, Pat(298, 7))
      .At(329, {0xFF})
      .At(330, Pat(306, 224))
      .At(554, Pat(1090, 4))
      .At(558, Pat(1094, 4))
      .Fill(562, 24, 0xFF);
  for (std::size_t k = 0; k < 8; ++k)
    e.At(586 + 70 * k, Pat(530 + 70 * k, 4)).At(590 + 70 * k, Be(534 + 70 * k, 2)).At(592 + 70 * k, Pat(536 + 70 * k, 64));
  return e;
}

// What the library last showed through the message hook.
struct ShownMessage {
  std::string text, caption;
  int times = 0;
};
inline ShownMessage& LastShown() {
  static ShownMessage shown;
  return shown;
}
// Runs `show` with a hook that keeps what it shows.
inline std::uint32_t ShowThroughTheHook(const std::function<std::uint32_t()>& show) {
  LastShown() = ShownMessage{};
  Qo_SYS_SetMessageHook(
      [](const char* text, const char* caption, void*) {
        LastShown().text = text;
        LastShown().caption = caption;
        ++LastShown().times;
      },
      nullptr);
  const std::uint32_t result = show();
  Qo_SYS_SetMessageHook(nullptr, nullptr);
  return result;
}

}  // namespace qo::test
