/*
 * Finds the display text for a key, first in the language file and then among built-in English
 * texts. The file is read again on each lookup, so an edit to it takes effect at once, at the cost
 * of file access per text.
 */
#include "lang_table.h"

#include <array>
#include <optional>
#include <utility>

#include "profile.h"

namespace qo::util {
namespace {

struct DefaultText {
  const char* key;
  const char* text;
};

// The size must match the number of rows: a missing row would leave null pointers for the
// constructor to turn into strings.
constexpr std::array<DefaultText, 8> kDefaultTexts{{
    {"IDS_ConnServr_DevConn", "Device & Connection"},
    {"IDS_ConnServr_QoServer", "QoStreams QoServer"},
    {"IDS_ConnServr_Local", "Localhost"},
    {"IDS_ConnServr_Remote", "Remote"},
    {"IDS_ConnServr_DeviceIP", "Device IP:"},
    {"IDS_ConnServr_Demo", "Demo"},
    {"IDS_ConnServr_Connect", "Connect"},
    {"IDS_ConnServr_Cancel", "Cancel"},
}};

// A value is read with room for 1023 characters.
constexpr std::size_t kMaxValueCharacters = 1023;

// The text cut to at most n UTF-8 characters, never inside one.
std::string CutCharacters(std::string text, std::size_t n) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character, so only the first byte of each one is
    // counted.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // True at the first byte of character n + 1. For n = 1 and the bytes C3 A9 61, the cut falls
    // before 61 and keeps both bytes of the first character.
    if (characters++ == n) {
      text.resize(i);
      break;
    }
  }
  return text;
}

std::string ExpandLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash before any other character, or at the very end, stays as it is. There is no
    // escape for the backslash itself.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

std::string LanguageFileText(std::string_view content, std::int32_t language, std::string_view key) {
  const std::string section = "Language" + std::to_string(language);
  // The cut comes before the expansion, so a written \n counts as two of the 1023 characters.
  return ExpandLineBreaks(CutCharacters(FindProfileValue(content, section, key), kMaxValueCharacters));
}

CLangMag::CLangMag() {
  for (const DefaultText& row : kDefaultTexts) defaults_.emplace(row.key, row.text);
}

std::string CLangMag::GetString(std::string_view key) const {
  if (!file_.empty()) {
    const std::optional<std::string> content = ReadProfileFile(file_);
    if (content) {
      std::string value = LanguageFileText(*content, language_, key);
      // An empty value counts as missing, so a file cannot blank out a built-in text.
      if (!value.empty()) return value;
    }
  }
  const auto found = defaults_.find(key);
  return found != defaults_.end() ? found->second : std::string();
}

}  // namespace qo::util
