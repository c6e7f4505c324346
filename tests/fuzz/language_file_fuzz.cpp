// Language and settings files from outside: the profile reader and the language texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lang_table.h"
#include "profile.h"

namespace {

constexpr const char* kKeys[] = {"IDS_ConnServr_Connect", "ids_connservr_demo", " IDS_ConnServr_Cancel ", "", "="};
constexpr const char* kSections[] = {"Language0", "language1", "General", "", "]"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const std::int32_t language = size > 0 ? static_cast<std::int8_t>(data[0]) : 0;
  for (const char* key : kKeys) {
    (void)qo::util::LanguageFileText(content, language, key);
    (void)qo::util::LanguageFileText(content, 1, key);
    for (const char* section : kSections) (void)qo::util::FindProfileValue(content, section, key);
  }
  return 0;
}
