#pragma once
// What the tests of the generic module set and of the per-model families expect alike.
#include <cstddef>
#include <cstdint>

#include "expected_packet.h"

namespace qo::test {

// The fields of the LLDP configuration (24 to 1145) from a record whose byte i is byteAt(i):
// the sections, 0xFF between some of them, the last section ahead of the eight entries.
inline Expected& WithLldpConfigFields(Expected& e, std::uint8_t (*byteAt)(std::size_t) = Pattern) {
  const auto raw = [byteAt](std::size_t s, std::size_t n) { return qo::test::Pat(s, n, byteAt); };
  const auto be = [byteAt](std::size_t s, std::size_t width, std::size_t count = 1) {
    return qo::test::Be(s, width, count, byteAt);
  };
  e.At(24, be(4, 2, 6))
      .At(36, raw(16, 128))
      .At(164, be(144, 2, 2))
      .At(168, raw(148, 4))
      .At(172, be(152, 2))
      .At(174, {0xFF})
      .At(175, raw(154, 1))
      .At(176, be(155, 2, 3))
      .At(182, raw(161, 32))
      .At(214, be(193, 2))
      .At(216, raw(195, 32))
      .At(248, {0xFF})
      .At(249, raw(227, 1))
      .At(250, be(228, 2, 2))
      .At(254, raw(232, 6))
      .At(260, be(238, 2, 2))
      .At(264, {0xFF})
      .At(265, raw(242, 1))
      .At(266, be(243, 4))
      .At(270, be(247, 2, 2))
      .At(274, raw(251, 1))
      .At(275, {0xFF})
      .At(276, raw(252, 2))
      .At(278, be(254, 2))
      .At(280, raw(256, 4))
      .At(284, raw(260, 32))
      .At(316, {0xFF})
      .At(317, raw(293, 3))
      .At(320, be(296, 2))
      .At(322, raw(298, 7))
      .At(329, {0xFF})
      .At(330, raw(306, 224))
      .At(554, raw(1090, 4))
      .At(558, raw(1094, 4))
      .Fill(562, 24, 0xFF);
  for (std::size_t k = 0; k < 8; ++k)
    e.At(586 + 70 * k, raw(530 + 70 * k, 4)).At(590 + 70 * k, be(534 + 70 * k, 2)).At(592 + 70 * k, raw(536 + 70 * k, 64));
  return e;
}

}  // namespace qo::test
