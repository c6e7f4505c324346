#pragma once
// Texts of the library's dialogs in the user's language: built-in English defaults by key,
// replaced per language by the file "QoAPI-HardwareCheck.lng" (section "Language<n>").
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace qo::util {

inline constexpr const char* kLanguageFileName = "QoAPI-HardwareCheck.lng";

// The key's value in section "Language<language>" of a language file's content, cut to 1023
// characters, with every backslash-n pair turned into a line break; empty when absent.
std::string LanguageFileText(std::string_view content, std::int32_t language, std::string_view key);

class CLangMag {
 public:
  CLangMag();

  void SetLanguage(std::int32_t number) { language_ = number; }
  void SetLanguageFile(std::string path) { file_ = std::move(path); }

  // The file's value of the key in the language's section ("\n" pairs become line breaks),
  // or, when that is empty, the key's default; empty for a key without a default. The file is
  // read again on every call.
  std::string GetString(std::string_view key) const;

 private:
  std::int32_t language_ = 0;
  std::map<std::string, std::string, std::less<>> defaults_;
  std::string file_;
};

}  // namespace qo::util
