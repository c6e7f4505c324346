#pragma once
// The last command of a family that re-queries, and the server's answer to the re-query.
// The family's header builder writes the command; the dispatcher writes only the answer.
// `no_requery` is the family's permission: 0 lets a lost acknowledgement be re-queried.
#include <atomic>
#include <cstdint>

namespace qo::api {

struct RequeryRecord {
  std::atomic<std::uint16_t> chassis{0};
  std::atomic<std::uint8_t> slot{0};
  std::atomic<std::uint8_t> port{0};
  std::atomic<std::uint16_t> last_cmd{0};
  std::atomic<std::uint32_t> seq{0};
  std::atomic<std::uint32_t> requery_answer{0};
  std::atomic<std::uint8_t> no_requery{0};
};

RequeryRecord& Wq5ModuleRequery();
RequeryRecord& Fy500GGRequery();
RequeryRecord& Fy500GNRequery();

// The record whose answer a packet of this card type carries, or null.
RequeryRecord* RequeryRecordForCardType(std::uint16_t cardType);

}  // namespace qo::api
