/*
 * Looks up one value in INI-style text. ReadProfileString loads the whole file into memory and
 * hands it to FindProfileValue, which walks it once line by line, remembering only whether the
 * current line lies in the wanted section. Nothing is cached, so each lookup by path reads the
 * file again. An unreadable file, an absent key and an empty value all come back from it as an
 * empty string.
 */
#include "profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qo::util {
namespace {

// Carriage return counts as a blank, so lines ending in CR LF come out clean after the split at
// the newline.
std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string FindProfileValue(std::string_view content, std::string_view section, std::string_view key) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // A mark left in place would stick to the first line and hide a section header there.
  if (content.substr(0, kByteOrderMark.size()) == kByteOrderMark) content.remove_prefix(kByteOrderMark.size());
  const std::string_view wantedSection = Trim(section);
  const std::string_view wantedKey = Trim(key);
  bool inSection = false;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    const std::string_view line = Trim(content.substr(0, end));
    // On a last line without a newline, end is npos: the line took all the rest, and content is
    // emptied here to end the loop.
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      // A header without ']' ends the current section. A section that appears again later is
      // searched too, since each header sets the flag afresh.
      inSection = close != std::string_view::npos && SameName(Trim(line.substr(1, close - 1)), wantedSection);
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!inSection || equals == std::string_view::npos) continue;
    // The first '=' divides the line: "a=b=c" gives key "a" and value "b=c".
    if (SameName(Trim(line.substr(0, equals)), wantedKey)) return std::string(Trim(line.substr(equals + 1)));
  }
  return {};
}

std::optional<std::string> ReadProfileFile(const std::string& path) {
  // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; the regular-file test
  // below then turns it away.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> content;
  // Type and size are taken from the open descriptor, not the path, so they describe the very file
  // that is read.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) <= kMaxProfileFileSize) {
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t filled = 0;
    // read may deliver less than asked, hence the loop. A file that grows meanwhile is read only
    // up to the size taken above.
    while (filled < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
      if (n <= 0) break;
      filled += static_cast<std::size_t>(n);
    }
    bytes.resize(filled);  // a file that shrank while read gives what was there
    content = std::move(bytes);
  }
  ::close(fd);
  return content;
}

std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key) {
  const std::optional<std::string> content = ReadProfileFile(path);
  return content ? FindProfileValue(*content, section, key) : std::string();
}

}  // namespace qo::util
