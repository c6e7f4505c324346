/*
 * Keeps one shared record per re-query family and finds it by card type. The records are
 * function-local statics made on first call, which is why the routes hold accessor functions and
 * not addresses.
 */
#include "requery.h"

#include <iterator>

namespace qo::api {

RequeryRecord& Wq5ModuleRequery() {
  static RequeryRecord record;
  return record;
}

RequeryRecord& Fy500GGRequery() {
  static RequeryRecord record;
  return record;
}

RequeryRecord& Fy500GNRequery() {
  static RequeryRecord record;
  return record;
}

namespace {

struct RequeryRoute {
  std::uint16_t cardType;
  RequeryRecord& (*record)();
};

// Every Wq module answers into the Wq5Module record; each Fy model into its own.
constexpr RequeryRoute kRoutes[] = {
    {0x5227, Wq5ModuleRequery}, {0x5247, Wq5ModuleRequery}, {0x5267, Wq5ModuleRequery},
    {0x5497, Wq5ModuleRequery}, {0x5498, Wq5ModuleRequery}, {0x5487, Wq5ModuleRequery},
    {0x5427, Wq5ModuleRequery}, {0x5467, Wq5ModuleRequery}, {0x5617, Wq5ModuleRequery},
    {56, Fy500GGRequery},       {69, Fy500GNRequery},
};

}  // namespace

RequeryRecord* RequeryRecordForCardType(std::uint16_t cardType) {
  // Card type 0x5247 gives the Wq5Module record and 69 the Fy500GN record; 57 matches no route and
  // gives null.
  for (const RequeryRoute& route : kRoutes) {
    if (route.cardType == cardType) return &route.record();
  }
  return nullptr;
}

}  // namespace qo::api
