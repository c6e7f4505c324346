#pragma once
// One call of a command set and what the server must see from it, checked against a
// loopback peer: the packets in order under one sequence number, the result, the sequence
// numbers spent, and any further effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "command_peer.h"
#include "core_state.h"
#include "expected_packet.h"

namespace qo::test {

struct OperationRow {
  OperationRow(std::string n, std::function<std::uint32_t()> c, std::vector<Expected> p, std::uint32_t r = 1,
               int spent = -1, std::function<void()> further = {})
      : name(std::move(n)), call(std::move(c)), packets(std::move(p)), result(r), sequenceNumbersSpent(spent),
        check(std::move(further)) {}
  std::string name;  // the operation
  std::function<std::uint32_t()> call;
  std::vector<Expected> packets;  // sent in this order under one sequence number
  std::uint32_t result;
  int sequenceNumbersSpent;     // -1: one when something is sent, else none
  std::function<void()> check;  // further effects
};

inline void ExpectSameBytes(const Bytes& sent, const Bytes& expected, std::size_t packet) {
  EXPECT_EQ(sent.size(), expected.size()) << "packet " << packet;
  const std::size_t n = std::min(sent.size(), expected.size());
  for (std::size_t at = 0; at < n; ++at) {
    if (sent[at] != expected[at]) {
      ADD_FAILURE() << "packet " << packet << ": first difference at byte " << at << ": sent " << int{sent[at]}
                    << ", expected " << int{expected[at]};
      return;
    }
  }
}

inline void RunOperationRow(const CommandPeer& peer, const OperationRow& row) {
  SCOPED_TRACE(row.name);
  const std::uint32_t seq = qo::api::Core().sequence.Peek();
  const std::size_t before = peer.Count();
  EXPECT_EQ(row.call(), row.result);
  const auto packets = peer.Packets();
  ASSERT_EQ(packets.size() - before, row.packets.size());
  for (std::size_t i = 0; i < row.packets.size(); ++i) {
    Expected expected = row.packets[i];
    expected.Seq(seq);
    ExpectSameBytes(packets[before + i], expected.bytes, i);
  }
  const int spent = row.sequenceNumbersSpent >= 0 ? row.sequenceNumbersSpent : (row.packets.empty() ? 0 : 1);
  EXPECT_EQ(qo::api::Core().sequence.Peek(), seq + static_cast<std::uint32_t>(spent));
  if (row.check) row.check();
}

}  // namespace qo::test
