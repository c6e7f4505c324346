#pragma once
// A fixture base for commands sent to a command peer: the check that a call sent exactly
// the packets expected.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "command_peer.h"
#include "expected_packet.h"

namespace qo::test {

class PeerTest : public ::testing::Test {
 protected:
  // Runs the call, expecting result 1 and exactly these packets.
  void ExpectSent(const std::function<std::uint32_t()>& call, const std::vector<Bytes>& expected) {
    const std::size_t before = peer_->Count();
    EXPECT_EQ(call(), 1u);
    const auto packets = peer_->Packets();
    ASSERT_EQ(packets.size() - before, expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(packets[before + i], expected[i]) << "packet " << i;
  }
  std::unique_ptr<CommandPeer> peer_;
};

}  // namespace qo::test
