#pragma once
// A raw TCP peer on 127.0.0.1 with an ephemeral port, standing in for a chassis server in
// the tests of the connection layer.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qo::test {

class LoopbackListener {
 public:
  LoopbackListener();
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  std::uint16_t Port() const { return port_; }
  // The accepted descriptor, or -1 after timeoutMs.
  int Accept(int timeoutMs = 5000);

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

bool SendAll(int fd, const void* data, std::size_t length);
bool SendAll(int fd, const std::vector<std::uint8_t>& bytes);
// Reads exactly length bytes; false on close, error or time-out.
bool ReceiveExact(int fd, void* data, std::size_t length, int timeoutMs = 5000);
// Reads one packet by its length field (at least a header); empty on failure.
std::vector<std::uint8_t> ReceivePacket(int fd, int timeoutMs = 5000);
void CloseFd(int fd);

}  // namespace qo::test
