#include "own_home.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace qo::test {
namespace {

namespace fs = std::filesystem;

// The user's settings that change the program's style, scale, fonts or language.
constexpr const char* kClearedVariables[] = {
    "QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",
    "QT_ENABLE_HIGHDPI_SCALING", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_SCALE_FACTOR_ROUNDING_POLICY",
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LC_TIME",
    "LC_CTYPE", "LC_COLLATE", "LC_MONETARY"};

class Home {
 public:
  Home() : owner_(::getpid()) {
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / "qo-test-home-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("qo-test-home");
      std::abort();
    }
    path_ = pattern;
    const auto folder = [this](const char* name) {
      const std::string path = path_ + "/" + name;
      ::mkdir(path.c_str(), 0700);
      return path;
    };
    ::setenv("HOME", path_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", folder(".config").c_str(), 1);
    folder(".local");
    ::setenv("XDG_DATA_HOME", folder(".local/share").c_str(), 1);
    ::setenv("XDG_STATE_HOME", folder(".local/state").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", folder(".cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", folder("run").c_str(), 1);
    // No settings of the machine's (Qt's system scope reads these folders).
    ::setenv("XDG_CONFIG_DIRS", folder(".system-config").c_str(), 1);
    for (const char* name : kClearedVariables) ::unsetenv(name);
    ::setenv("LANG", "C.UTF-8", 1);
  }
  ~Home() {
    if (::getpid() != owner_) return;  // a forked child leaves its parent's folder alone
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Home(const Home&) = delete;
  Home& operator=(const Home&) = delete;

  const std::string& Path() const { return path_; }

 private:
  pid_t owner_;
  std::string path_;
};

Home& TheHome() {
  static Home home;
  return home;
}

// Made before main, so that the environment is set before any library reads it.
const bool kMadeBeforeMain = (TheHome(), true);

}  // namespace

const std::string& OwnHome() { return TheHome().Path(); }

}  // namespace qo::test
