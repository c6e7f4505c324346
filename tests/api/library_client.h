#pragma once
// A client of the shared library as the program is one: a receive callback that keeps every
// packet, pumping until something arrived, and the connect to an emulator on loopback.
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "qo/wire/byte_order.h"
#include "qoapi.h"
#include "qoemu/emulator.h"

namespace qo::test {

struct LibraryClient {
  static std::vector<std::vector<std::uint8_t>>& Packets() {
    static std::vector<std::vector<std::uint8_t>> packets;
    return packets;
  }
  static std::thread::id& Owner() {
    static std::thread::id owner;
    return owner;
  }
  static int& ForeignThreadCalls() {
    static int calls = 0;
    return calls;
  }
  static void OnPacket(std::uint8_t* packet, std::uint32_t length) {
    if (std::this_thread::get_id() != Owner()) ++ForeignThreadCalls();
    Packets().emplace_back(packet, packet + length);
  }
  static std::vector<std::vector<std::uint8_t>> Received(std::uint16_t cmd) {
    std::vector<std::vector<std::uint8_t>> out;
    for (const auto& p : Packets()) {
      if (qo::wire::GetU16BE(p.data()) == cmd) out.push_back(p);
    }
    return out;
  }
  static bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Qo_SYS_Sleep(2);
    }
    return true;
  }
  // Registers the callback on this thread and connects through the emulator's discovery
  // ports; a discovery answer lost on a loaded machine is asked for again. The low 16 bits
  // of the connect result.
  static std::uint32_t Connect(const qoemu::Emulator& emulator) {
    std::string ports;
    for (std::uint16_t p : emulator.DiscoveryPorts()) ports += (ports.empty() ? "" : ",") + std::to_string(p);
    ::setenv("QO_DISCOVERY_PORTS", ports.c_str(), 1);
    Packets().clear();
    Owner() = std::this_thread::get_id();
    Qo_SYS_Init(OnPacket, 255);
    std::uint32_t connected = 8;
    for (int attempt = 0; attempt < 5 && connected == 8; ++attempt)
      connected = Qo_SYS_ConnectToServer("127.0.0.1") & 0xFFFF;
    return connected;
  }
};

}  // namespace qo::test
