// A stand-in link monitor for the hand-off tests. It writes its arguments, each followed by a
// zero byte, to $QO_STUB_ARGV_FILE; when $QO_STUB_RECORD_FILE is set it then serves
// "Port Status List.sock" in $XDG_RUNTIME_DIR for one connection, writes the bytes it got to
// that file and answers with one byte. It gives up after a few seconds.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kGiveUpMs = 10000;

void WriteWhole(const char* path, const std::string& bytes) {
  const std::string partial = std::string(path) + ".partial";
  if (FILE* file = std::fopen(partial.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    std::rename(partial.c_str(), path);  // the test never sees half a file
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* argvFile = std::getenv("QO_STUB_ARGV_FILE")) {
    std::string all;
    for (int i = 0; i < argc; ++i) all.append(argv[i]).push_back('\0');
    WriteWhole(argvFile, all);
  }
  const char* recordFile = std::getenv("QO_STUB_RECORD_FILE");
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  if (recordFile == nullptr || folder == nullptr) return 0;

  const std::string path = std::string(folder) + "/Port Status List.sock";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 4) != 0) {
    return 1;
  }
  pollfd waiting{listener, POLLIN, 0};
  if (::poll(&waiting, 1, kGiveUpMs) == 1) {
    const int connection = ::accept(listener, nullptr, nullptr);
    std::string record;
    char buffer[64];
    pollfd reading{connection, POLLIN, 0};
    while (record.size() < 28 && ::poll(&reading, 1, kGiveUpMs) == 1) {
      const ssize_t n = ::read(connection, buffer, sizeof buffer);
      if (n <= 0) break;
      record.append(buffer, static_cast<std::size_t>(n));
    }
    WriteWhole(recordFile, record);
    const char answer = 1;
    (void)::write(connection, &answer, 1);
    ::close(connection);
  }
  ::close(listener);
  ::unlink(path.c_str());
  return 0;
}
