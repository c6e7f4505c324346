#pragma once
// One run of the DHCP client over the ports with DHCP set: a worker sends the DISCOVERs out
// of each port in turn while its receive capture is on; the GUI thread hands in the replies
// the receive callback picked from the captured frames, sends the REQUESTs and takes the
// leases. No host socket: every frame goes through the library.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "qo/ports/dhcp.h"
#include "state/shared_test_data.h"
#include "state/view_hardware.h"
#include "state/view_log.h"

namespace qo::ports {

class DhcpClientRun {
 public:
  struct Hooks {
    std::function<void(const std::string&)> addStatusLine;    // any thread
    std::function<void(const std::string&)> editStatusLine3;  // any thread
    std::function<void(int portIndex)> postResult;            // worker: the port is finished
    std::function<void(std::uint32_t ms)> guiWait;            // GUI thread: a wait that pumps
    std::function<std::uint32_t()> random;                    // transaction ids
  };
  DhcpClientRun(view::SharedTestData& data, view::ViewLog& log, view::ViewHardware& hardware, Hooks hooks);
  ~DhcpClientRun();
  DhcpClientRun(const DhcpClientRun&) = delete;
  DhcpClientRun& operator=(const DhcpClientRun&) = delete;

  // GUI thread: takes the ports with DHCP set and a link (their state bits 0) and starts the
  // worker. Not while a run is going on.
  void Start();
  // 1 from construction and from the worker's end on; 0 while a run goes on.
  std::uint8_t DhcpDone() const { return done_.load(); }
  void Join();

  // GUI thread: a captured reply of the run (the captured-packet record, the BOOTP message's
  // offset in its frame). 1 when it belonged to a port of the run.
  int TakeReply(const std::vector<std::uint8_t>& record, int bootpOffset);

 private:
  struct Port {
    int index = 0;
    std::uint16_t chassis = 0;
    std::uint8_t slot = 0;
    std::uint8_t port = 0;
    std::unique_ptr<DhcpPortExchange> exchange;
  };
  void Work();
  void Send(const Port& port, std::span<const std::uint8_t> frame);
  void MirrorState(const Port& port);

  view::SharedTestData& data_;
  view::ViewLog& log_;
  view::ViewHardware& hardware_;
  Hooks hooks_;
  std::vector<Port> ports_;  // fixed while the worker runs
  std::atomic<std::uint8_t> done_{1};
  std::thread worker_;
};

}  // namespace qo::ports
