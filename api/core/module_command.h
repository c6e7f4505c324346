#pragma once
// The framing of the generic module command set: the header with the port lookup and the
// lock check, the send with three tries under the API mutex, and the acknowledgement wait.
#include <array>
#include <cstdint>

namespace qo::api {

// Every operation builds its packet in one zeroed buffer of this size.
inline constexpr std::size_t kModuleCommandBufferSize = 16162;
using ModuleCommandBuffer = std::array<std::uint8_t, kModuleCommandBufferSize>;

inline constexpr int kModuleSendTries = 3;

// True for the commands that run on ports this client has not locked.
bool IsLockExempt(std::uint16_t command);
// Looks the port up and checks its lock; on success clears the buffer, writes the header
// with the next sequence number and returns the port's index. -1 (with an error entry, and
// no sequence number used) when the port is not in the table or not locked by this client.
int BuildModuleHeader(ModuleCommandBuffer& buffer, std::uint16_t command, std::uint16_t subcommand,
                      std::uint16_t chassis, std::uint8_t slot, std::uint8_t port);
// The downloads' header: like BuildModuleHeader, but a port missing from the table leaves
// no error entry.
int BuildDownloadHeader(ModuleCommandBuffer& buffer, std::uint16_t command, std::uint16_t subcommand,
                               std::uint16_t chassis, std::uint8_t slot, std::uint8_t port);
// Sends with up to three tries under the API mutex, each waiting for the acknowledgement;
// no try is sent once the abort event is set. True when acknowledged.
bool SendModuleCommand(ModuleCommandBuffer& buffer, std::uint32_t length, int index, std::uint16_t replyId);

}  // namespace qo::api
