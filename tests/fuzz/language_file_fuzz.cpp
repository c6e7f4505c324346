// Language and settings files from outside: the profile reader and the language texts.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "lang_table.h"
#include "profile.h"

namespace {

constexpr const char* kKeys[] = {"IDS_ConnServr_Connect", "ids_connservr_demo", " IDS_ConnServr_Cancel ", "", "="};
constexpr const char* kSections[] = {"Language0", "language1", "General", "", "]"};

}  // namespace

// One key and one section per input, picked by its second and third bytes, so that a run
// stays short; the fuzzer varies the picks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const std::int32_t language = size > 0 ? static_cast<std::int8_t>(data[0]) : 0;
  const char* key = kKeys[size > 1 ? data[1] % std::size(kKeys) : 0];
  const char* section = kSections[size > 2 ? data[2] % std::size(kSections) : 0];
  (void)qo::util::LanguageFileText(content, language, key);
  (void)qo::util::LanguageFileText(content, 1, key);
  (void)qo::util::FindProfileValue(content, section, key);
  return 0;
}
