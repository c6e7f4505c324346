// The whole generic module command set through the shared library against the emulator:
// every operation is acknowledged on a port this client holds, and the commands that send
// frames or load a module never leave the library for a port another client holds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "held_port_session.h"
#include "kd_module_operations.h"
#include "library_client.h"
#include "qo/platform/timing.h"
#include "qo/wire/byte_order.h"
#include "qoapi.h"
#include "qoemu/emulator.h"

namespace {

using Client = qo::test::LibraryClient;

bool FramesOrLoading(std::uint16_t command) { return command == 0x28 || command == 0x0E || command == 0x24; }

using KdModuleSetE2eTest = qo::test::HeldPortSession;

TEST_F(KdModuleSetE2eTest, EveryOperationIsAcknowledgedOnAHeldPort) {
  int shown = 0;
  Qo_SYS_SetMessageHook([](const char*, const char*, void* count) { ++*static_cast<int*>(count); }, &shown);
  ASSERT_EQ(Qo_LockPortStatus(1, 0x1, 0, 0, 0), 1u);
  for (const auto& op : qo::test::AllKdModuleOperations()) EXPECT_EQ(op.call(1, 2, 1), 1u) << op.name;
  EXPECT_EQ(shown, 1);  // the image shown once
  Qo_SYS_SetMessageHook(nullptr, nullptr);
  EXPECT_EQ(Client::ForeignThreadCalls(), 0);
}

TEST_F(KdModuleSetE2eTest, FramesAndDownloadsStayOffAPortAnotherClientHolds) {
  emulator_->recorder().Clear();
  std::size_t refused = 0;
  for (const auto& op : qo::test::AllKdModuleOperations()) {
    if (!FramesOrLoading(op.command)) continue;
    EXPECT_EQ(op.call(1, 2, 2), 0u) << op.name;
    ++refused;
  }
  EXPECT_EQ(refused, 9u);  // seven NIC-mode commands and two downloads
  // A reading command goes to the same port, so the emulator has seen this client since.
  EXPECT_EQ(Qo_KdModule_LinkStatus(1, 2, 2), 1u);
  EXPECT_EQ(emulator_->recorder().Count([](const qoemu::RecordedPacket& p) {
    return p.bytes.size() >= 2 && FramesOrLoading(qo::wire::GetU16BE(p.bytes.data()));
  }),
            0u);
  EXPECT_EQ(emulator_->recorder().Count(qoemu::WithCommand(0x0F)), 1u);
}

}  // namespace
