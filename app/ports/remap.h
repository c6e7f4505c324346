#pragma once
// Remapping a loaded configuration onto free chassis ports of the same card types: the file
// ports still to place, the candidate chassis ports, the results, and rewriting the
// loader's copies of the file's ports and pairs. Marks (RemapTarget) live on Port_Info;
// the caller holds the view's data lock around every call that takes Port_Info.
#include <cstdint>
#include <string>
#include <vector>

#include "qo/testconfig/apply_step.h"
#include "qo/testconfig/config_data.h"

namespace qo::ports {

using testconfig::LoadedConfig;
using testconfig::PortMap_T;
using testconfig::CandidatePorts;

struct PortAddressKey {
  std::uint16_t chassis = 0;
  std::uint8_t slot = 0;
  std::uint8_t port = 0;
  bool operator==(const PortAddressKey&) const = default;
};

// "(%d,%d,%d)" of chassis, slot, port.
std::string PortText(const PortAddressKey& address);

struct RemapResult {
  PortMap_T filePort;       // the file's address and card type
  PortAddressKey newPlace;  // the chassis port it goes to
};
// "(1,5,2)->(1,7,3)".
std::string ResultText(const RemapResult& result);

class RemapSession {
 public:
  // The file ports to place are the loader's remap list, each address once.
  RemapSession(const LoadedConfig& loaded, std::vector<PortMap_T> candidates);

  const std::vector<PortMap_T>& Candidates() const { return candidates_; }
  const std::vector<RemapResult>& Results() const { return results_; }
  // File ports without a result, remap-list order.
  std::vector<PortMap_T> Unplaced() const;
  bool Complete() const { return results_.size() >= toPlace_.size(); }

  // Drops every result and frees its chassis port.
  void ClearResults(std::vector<model::PortInfo_T>& portInfo);
  // Each file port takes the first free, unmarked candidate of its card type.
  void AutoRemap(std::vector<model::PortInfo_T>& portInfo);
  // The candidates a file port may take: its card type, unmarked and free.
  std::vector<PortMap_T> FreeCandidatesFor(const PortMap_T& filePort,
                                           const std::vector<model::PortInfo_T>& portInfo) const;
  // ">": places the file port on the candidate; false when either is not on offer.
  bool Map(const PortMap_T& filePort, const PortMap_T& candidate, std::vector<model::PortInfo_T>& portInfo);
  // "<": gives result `index` up and frees its chassis port.
  bool Unmap(std::size_t index, std::vector<model::PortInfo_T>& portInfo);

 private:
  std::vector<PortMap_T> toPlace_;
  std::vector<PortMap_T> candidates_;
  std::vector<RemapResult> results_;
};

// OK with every file port placed: configuration ports, their IPv4 bytes 2 and 3 (new slot
// and port), both pair ends and the configuration list take the new addresses; addresses
// that were not remapped stay.
void ApplyRemap(LoadedConfig& loaded, const std::vector<RemapResult>& results);

// Back (and the close box): no remapping marks on any chassis port.
void ClearRemapMarks(std::vector<model::PortInfo_T>& portInfo);

}  // namespace qo::ports
