#pragma once
// The element tables of the configuration file. Writer and loader both walk them, so the
// names, the order and the conversions of the two cannot drift apart.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "qo/testconfig/config_data.h"

namespace qo::testconfig {

enum class ReadRule : std::uint8_t {
  Plain,        // read without checking the find: an absent element yields the last child's text
  WithDefault,  // an absent element yields the default
  NotRead,      // written only; the loader sets the fixed value
};

template <class Record>
struct ElementRule {
  const char* name;
  std::string (*write)(const Record&);
  void (*read)(Record&, std::string_view text);
  ReadRule rule;
  void (*setDefault)(Record&);  // WithDefault: an absent element; NotRead: always
  bool throughputOnly = false;  // TestConfig elements of the throughput record only
};

// The 31 elements of one "Port%d" element, in file order.
std::span<const ElementRule<PortInfo_T>> PortElements();
// The elements of "Config_Throughput" (all) and of the other three records (without the
// throughput-only ones), in file order.
std::span<const ElementRule<TestConfig>> TestConfigElements();
std::span<const ElementRule<CustomThroughputEntry>> CustomThroughputElements();
std::span<const ElementRule<CustomLoadEntry>> CustomLoadElements();

// The nine per-media-kind port counts, in file order (not index order).
struct PortCountElement {
  const char* name;
  model::PortCountKind kind;          // ConfigPortCounts entry kind - 1
  model::PortCountKind alsoAvailable;  // further free ports that may serve this kind
  const char* shortageText;
};
std::span<const PortCountElement> PortCountElements();

// Per benchmark, index = BenchmarkIndex.
struct BenchmarkElementNames {
  const char* select;
  const char* custom;
  const char* config;
};
std::span<const BenchmarkElementNames> BenchmarkElements();

inline constexpr const char* kRootElement = "QoApps-2544-Kd_Config";

// Names of numbered elements: "Port" 3 gives "Port3", "Pair_" 2 "_S" gives "Pair_2_S".
std::string NumberedElement(std::string_view prefix, int number, std::string_view suffix = {});

}  // namespace qo::testconfig
