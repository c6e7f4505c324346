#pragma once
// Files that appear under their name only when complete: the content is written to a new
// file beside the target under a unique name, flushed, and renamed over the target.
#include <string>
#include <string_view>

namespace qo::shell {

// A temporary file beside `path` for a writer that opens it by name (a document or workbook
// library). The destructor removes the temporary unless Commit succeeded.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile();

  // Creates the empty temporary; false (with error) when the folder takes no new file.
  bool Create(const std::string& path, std::string& error);
  // The temporary's name, for the writer.
  const std::string& Name() const { return temporary_; }
  // Flushes the finished temporary to disk and renames it over the target. On failure the
  // target is untouched and the temporary is gone.
  bool Commit(std::string& error);
  // Removes the temporary (also done by the destructor).
  void Abandon();

 private:
  std::string path_;
  std::string temporary_;
};

// Writes contents to a temporary file beside path, flushes it to disk and renames it over
// path. On failure path is untouched, the temporary file is gone and error says why.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string& error);

}  // namespace qo::shell
