/*
 * Gives a test scratch space for the lifetime of one object: the constructor creates the
 * directory, Write fills it and the destructor clears it away. File only joins strings and creates
 * nothing.
 */
#pragma once
// A private folder under the system's temporary folder, removed with everything in it.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace qo::util::testing {

class TempFolder {
 public:
  TempFolder() {
    // mkdtemp overwrites the six X in place, so it needs this writable string, which then holds
    // the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "qo-util-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
  }
  ~TempFolder() {
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the same folder a second time, while the other object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  std::string Write(const std::string& name, const std::string& content) const {
    const std::string file = File(name);
    // A name may contain subfolders: "a/b.txt" creates "a" first.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }

 private:
  std::string path_;
};

}  // namespace qo::util::testing
