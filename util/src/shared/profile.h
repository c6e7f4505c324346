#pragma once
// Reader of INI-style text files: "[section]" lines and "key=value" lines, UTF-8. Section and
// key names are compared without case, blanks around names and values are trimmed, the first
// matching key wins; lines starting with ';' or '#' are comments.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qo::util {

// Files larger than this are not read: no settings or language file comes near it.
inline constexpr std::size_t kMaxProfileFileSize = 1u << 20;

// The value of key in section; empty when the section or the key is absent.
std::string FindProfileValue(std::string_view content, std::string_view section, std::string_view key);

// The whole file, or nothing when it is missing, unreadable, not a regular file or too large.
std::optional<std::string> ReadProfileFile(const std::string& path);

// FindProfileValue over ReadProfileFile; empty when the file cannot be read.
std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key);

}  // namespace qo::util
