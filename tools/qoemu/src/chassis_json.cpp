/*
 * Turns the JSON text of a chassis file into the ChassisConfig from which the emulator builds its
 * model. LoadChassisFile reads the bytes, ParseChassisJson makes a value tree of them, and
 * ChassisReader checks the tree and fills the config. Reading stops at the first problem, and the
 * caller's config is assigned only after everything has passed. The chassis number and versions
 * are read before the boards, and the boards before the links and locks, because each step uses
 * what the earlier ones left.
 */
#include "chassis_json.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "card_types.h"
#include "json.h"

namespace qoemu {

namespace {

// The limit is 1,048,576 bytes; a file of exactly that size is still accepted.
constexpr std::size_t kMaxFileBytes = 1 << 20;

// Each end stores the other's address, so the cable can be followed from either side. It only
// touches ports already in the config, which is why the boards must be read first.
void Cable(ChassisConfig& config, PortAddress a, PortAddress b) {
  for (auto& p : config.ports) {
    if (p.address == a) p.peer = b;
    if (p.address == b) p.peer = a;
  }
}

// The reading methods share one convention: false means a message is in error_ and the caller must
// return at once, while a missing optional key counts as success and leaves the output at its
// preset value. One reader serves one file, since the chassis number and versions are kept between
// calls.
class ChassisReader {
 public:
  ChassisReader(ChassisConfig* out, std::string* error) : out_(out), error_(error) {}

  bool Read(const json::Value& root) {
    if (!root.IsObject()) return Fail("the file must hold one object");
    ChassisConfig config;
    double chassis = 1;
    if (!OptionalNumber(root, "chassis", 0, 255, &chassis)) return false;
    // Set before any board, link or lock is read, because every address built below takes its
    // chassis number from this member.
    chassis_ = static_cast<std::uint16_t>(chassis);
    if (const auto* v = root.Find("server_version")) {
      if (!v->IsString()) return Fail("server_version must be a string");
      config.server_version = v->String();
    }
    if (const auto* v = root.Find("versions"); v && !ReadVersions(*v, &config.versions)) return false;
    // Boards start from this copy when they give versions of their own, so it must be taken before
    // the controller and modules are read.
    chassisVersions_ = config.versions;
    if (const auto* v = root.Find("controller"); v && !ReadController(*v, &config)) return false;
    if (const auto* v = root.Find("modules")) {
      if (!v->IsArray()) return Fail("modules must be an array");
      for (const auto& m : v->Items()) {
        if (!ReadModule(m, &config)) return false;
      }
    }
    if (const auto* v = root.Find("links")) {
      if (!v->IsArray()) return Fail("links must be an array");
      for (const auto& link : v->Items()) {
        PortAddress a, b;
        if (!ReadLink(link, &a, &b)) return false;
        Cable(config, a, b);
      }
    }
    if (const auto* v = root.Find("phantom_locked")) {
      if (!v->IsArray()) return Fail("phantom_locked must be an array");
      for (const auto& item : v->Items()) {
        PortAddress a;
        if (!ReadSlotPort(item, &a)) return false;
        for (auto& p : config.ports) {
          // The port starts out held by the phantom client, so other clients see it as reserved by
          // someone else and need a forced request to take it. An entry that matches no port
          // changes nothing.
          if (p.address == a) p.owner = kPhantomClient;
        }
      }
    }
    if (const auto* v = root.Find("device"); v && !ReadDevice(*v, &config.device)) return false;
    *out_ = std::move(config);
    return true;
  }

 private:
  // Returns false so that a caller can store the reason and leave in one statement.
  bool Fail(const std::string& why) {
    *error_ = why;
    return false;
  }

  // The caller presets the output with its default, or with a value outside the range when it must
  // tell a missing key from a given one.
  bool OptionalNumber(const json::Value& object, const char* key, double low, double high, double* out) {
    const json::Value* v = object.Find(key);
    if (v == nullptr) return true;
    // The range is tested before the cast, so the cast only sees values that fit. A fraction fails
    // the last test: 2.5 is cast to 2, which differs from 2.5.
    if (!v->IsNumber() || v->Number() < low || v->Number() > high || v->Number() != static_cast<long long>(v->Number())) {
      return Fail(std::string(key) + " must be a whole number from " + std::to_string(static_cast<long long>(low)) +
                  " to " + std::to_string(static_cast<long long>(high)));
    }
    *out = v->Number();
    return true;
  }

  bool ReadTriple(const json::Value& object, const char* key, std::array<std::uint16_t, 3>* out) {
    const json::Value* v = object.Find(key);
    if (v == nullptr) return true;
    if (!v->IsArray() || v->Items().size() != 3) return Fail(std::string(key) + " must be [major, minor, build]");
    for (std::size_t i = 0; i < 3; ++i) {
      const auto& n = v->Items()[i];
      if (!n.IsNumber() || n.Number() < 0 || n.Number() > 65535) return Fail(std::string(key) + ": bad number");
      (*out)[i] = static_cast<std::uint16_t>(n.Number());
    }
    return true;
  }

  bool ReadVersions(const json::Value& v, BoardVersions* out) {
    if (!v.IsObject()) return Fail("versions must be an object");
    // Preset with the current values, so a key that is left out keeps what the chassis or the
    // defaults gave.
    double hw = out->module_hardware, board = out->board_hardware;
    if (!ReadTriple(v, "firmware", &out->firmware) || !ReadTriple(v, "fpga", &out->fpga) ||
        !ReadTriple(v, "prom", &out->prom) || !OptionalNumber(v, "module_hardware", 0, 65535, &hw) ||
        !OptionalNumber(v, "board_hardware", 0, 65535, &board)) {
      return false;
    }
    out->module_hardware = static_cast<std::uint16_t>(hw);
    out->board_hardware = static_cast<std::uint16_t>(board);
    return true;
  }

  // A board's own "versions", starting from the chassis' ones.
  bool ReadBoardVersions(const json::Value& v, std::optional<BoardVersions>* out) {
    const json::Value* own = v.Find("versions");
    // The output stays empty here, and the model's constructor then fills in the chassis versions.
    if (own == nullptr) return true;
    // Working on a copy lets a board name only its firmware, say, and keep the chassis' other
    // versions.
    BoardVersions versions = chassisVersions_;
    if (!ReadVersions(*own, &versions)) return false;
    *out = versions;
    return true;
  }

  // A model name wins: when one is given, card_type is not looked at.
  bool ReadCardType(const json::Value& v, std::uint8_t* out) {
    if (const auto* model = v.Find("model")) {
      if (!model->IsString()) return Fail("model must be a string");
      const auto type = CardTypeOfModel(model->String());
      if (!type) return Fail("unknown model " + model->String());
      *out = *type;
      return true;
    }
    double type = -1;
    if (!OptionalNumber(v, "card_type", 1, 255, &type)) return false;
    // The preset -1 lies outside the allowed 1 to 255, so it can only mean that the key was
    // missing.
    if (type < 0) return Fail("a board needs a model or a card_type");
    *out = static_cast<std::uint8_t>(type);
    return true;
  }

  // Bytes are appended, so the output must start empty. It stays empty without the key, and the
  // model then uses a default image for the card type.
  bool ReadEeprom(const json::Value& v, std::vector<std::uint8_t>* out) {
    const json::Value* image = v.Find("eeprom");
    if (image == nullptr) return true;
    // Two digits make a byte, so 2048 characters are the 1024 bytes allowed, and an odd count
    // would leave half a byte.
    if (!image->IsString() || image->String().size() % 2 != 0 || image->String().size() > 2048) {
      return Fail("eeprom must be hexadecimal text of at most 1024 bytes");
    }
    const std::string& hex = image->String();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      unsigned byte = 0;
      for (std::size_t k = 0; k < 2; ++k) {
        const char c = hex[i + k];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return Fail("eeprom must be hexadecimal text");
        // The first digit is the high half: for "a7" the value goes from 10 to 10 * 16 + 7 = 167.
        byte = byte * 16 + static_cast<unsigned>(digit);
      }
      out->push_back(static_cast<std::uint8_t>(byte));
    }
    return true;
  }

  bool ReadController(const json::Value& v, ChassisConfig* config) {
    if (!v.IsObject()) return Fail("controller must be an object");
    PortConfig port;
    if (!ReadCardType(v, &port.card_type)) return false;
    if (!IsControllerCardType(port.card_type)) return Fail("controller card type " + std::to_string(port.card_type) + " is no controller");
    double slot = 1;
    if (!OptionalNumber(v, "slot", 1, 18, &slot)) return false;
    // The number check above lets through everything from 1 to 18; only the two ends are
    // controller slots.
    if (slot != 1 && slot != 18) return Fail("a controller sits at slot 1 or 18");
    port.address = PortAddress{chassis_, static_cast<std::uint8_t>(slot), 1};
    if (!ReadEeprom(v, &port.eeprom) || !ReadBoardVersions(v, &port.versions)) return false;
    config->ports.push_back(std::move(port));
    return true;
  }

  // One module entry becomes one PortConfig for each port, numbered from 1, all with the same card
  // type, image and versions. Slot 3 with 2 ports gives 3/1 and 3/2.
  bool ReadModule(const json::Value& v, ChassisConfig* config) {
    if (!v.IsObject()) return Fail("every module must be an object");
    std::uint8_t cardType = 0;
    if (!ReadCardType(v, &cardType)) return false;
    // Slot and link code are preset to -1, which neither range allows, to mark them as not given.
    // A module without a port count gets 4.
    double slot = -1, ports = 4, link = -1;
    if (!OptionalNumber(v, "slot", 2, 17, &slot) || !OptionalNumber(v, "ports", 1, 8, &ports) ||
        !OptionalNumber(v, "link_code", 0, 255, &link)) {
      return false;
    }
    if (slot < 0) return Fail("every module needs a slot from 2 to 17");
    std::vector<std::uint8_t> eeprom;
    std::optional<BoardVersions> versions;
    if (!ReadEeprom(v, &eeprom) || !ReadBoardVersions(v, &versions)) return false;
    for (int p = 1; p <= static_cast<int>(ports); ++p) {
      PortConfig port;
      port.address = PortAddress{chassis_, static_cast<std::uint8_t>(slot), static_cast<std::uint8_t>(p)};
      port.card_type = cardType;
      port.eeprom = eeprom;
      port.versions = versions;
      // Without a link code the field stays unset, and the model takes the usual one for the card
      // type.
      if (link >= 0) port.link_code = static_cast<std::uint8_t>(link);
      config->ports.push_back(std::move(port));
    }
    return true;
  }

  // Checks the form and the byte range only; whether the chassis has such a port is not looked at
  // here.
  bool ReadSlotPort(const json::Value& v, PortAddress* out) {
    if (!v.IsArray() || v.Items().size() != 2 || !v.Items()[0].IsNumber() || !v.Items()[1].IsNumber()) {
      return Fail("a port is [slot, port]");
    }
    const double slot = v.Items()[0].Number(), port = v.Items()[1].Number();
    if (slot < 0 || slot > 255 || port < 0 || port > 255) return Fail("a port is [slot, port]");
    *out = PortAddress{chassis_, static_cast<std::uint8_t>(slot), static_cast<std::uint8_t>(port)};
    return true;
  }

  // Settings are collected in a local copy that starts from the defaults, and handed over only
  // after ValidateDeviceSettings has accepted them as a whole.
  bool ReadDevice(const json::Value& v, DeviceSettings* out) {
    if (!v.IsObject()) return Fail("device must be an object");
    DeviceSettings d;
    double buffer = 0, delay = d.media_delay_ms;
    if (!DeviceNumber(v, "capacity", &d.capacity_percent) || !DeviceNumber(v, "latency_us", &d.latency_us) ||
        !DeviceNumber(v, "loss", &d.loss_percent) || !DeviceNumber(v, "buffer", &buffer) ||
        !OptionalNumber(v, "media_delay_ms", 0, 3600000, &delay)) {
      return false;
    }
    // Whole frames; a negative count is refused below with the others' reasons.
    if (buffer != static_cast<double>(static_cast<std::int64_t>(std::clamp(buffer, -1e18, 1e18)))) {
      return Fail("buffer must be a whole number of frames");
    }
    // The check above has made sure that the cast is exact and fits. A count of 2.5 becomes 2
    // there and is refused, and 1e19 is clamped to 1e18 and is refused as well.
    d.buffer_frames = static_cast<std::int64_t>(buffer);
    d.media_delay_ms = static_cast<std::uint32_t>(delay);
    if (const auto* jitter = v.Find("jitter_us")) {
      if (!jitter->IsArray()) return Fail("jitter_us must be a list of microseconds");
      for (const auto& j : jitter->Items()) {
        if (!j.IsNumber()) return Fail("jitter_us must be a list of microseconds");
        d.jitter_us.push_back(j.Number());
      }
    }
    if (const auto* mac = v.Find("mac")) {
      if (!mac->IsString() || !ParseMacAddress(mac->String(), &d.mac)) return Fail("mac must look like 06:D4:B1:FF:00:01");
    }
    if (const auto* ipv4 = v.Find("ipv4")) {
      if (!ipv4->IsString() || !ParseIpv4Address(ipv4->String(), &d.ipv4)) return Fail("ipv4 must look like 192.168.9.254");
    }
    if (!DeviceSwitch(v, "drop_all", &d.drop_all) || !DeviceSwitch(v, "no_ping_reply", &d.no_ping_reply) ||
        !PortList(v, "link_down", &d.link_down) || !PortList(v, "media_never", &d.media_never) ||
        !PortList(v, "no_tx_end", &d.no_tx_end)) {
      return false;
    }
    // Runs last because it judges the finished settings, including the numbers that DeviceNumber
    // took without a range check.
    if (!ValidateDeviceSettings(d, error_)) return false;
    *out = std::move(d);
    return true;
  }

  // Checks only that the value is a number; limits are left to ValidateDeviceSettings.
  bool DeviceNumber(const json::Value& object, const char* key, double* out) {
    const json::Value* v = object.Find(key);
    if (v == nullptr) return true;
    if (!v->IsNumber()) return Fail(std::string(key) + " must be a number");
    *out = v->Number();
    return true;
  }

  bool DeviceSwitch(const json::Value& object, const char* key, bool* out) {
    const json::Value* v = object.Find(key);
    if (v == nullptr) return true;
    if (!v->IsBool()) return Fail(std::string(key) + " must be true or false");
    *out = v->Bool();
    return true;
  }

  // Addresses are appended in file order, and repeated ones are kept.
  bool PortList(const json::Value& object, const char* key, std::vector<PortAddress>* out) {
    const json::Value* v = object.Find(key);
    if (v == nullptr) return true;
    if (!v->IsArray()) return Fail(std::string(key) + " must be a list of [slot, port]");
    for (const auto& item : v->Items()) {
      PortAddress a;
      if (!ReadSlotPort(item, &a)) return false;
      out->push_back(a);
    }
    return true;
  }

  bool ReadLink(const json::Value& v, PortAddress* a, PortAddress* b) {
    if (!v.IsArray() || v.Items().size() != 2) return Fail("a link is [[slot, port], [slot, port]]");
    return ReadSlotPort(v.Items()[0], a) && ReadSlotPort(v.Items()[1], b);
  }

  ChassisConfig* out_;
  std::string* error_;
  std::uint16_t chassis_ = 1;
  // The starting point for boards with their own versions; Read sets it before any board is read.
  BoardVersions chassisVersions_;
};

}  // namespace

ChassisConfig SampleChassis() {
  ChassisConfig config = MakeChassis(1, 49, {{2, 54, 4}, {3, 88, 2}});
  // The addresses are chassis, slot, port.
  Cable(config, {1, 3, 1}, {1, 3, 2});
  return config;
}

bool ParseChassisJson(std::string_view text, ChassisConfig* out, std::string* error) {
  json::Value root;
  if (!json::Parse(text, &root, error)) return false;
  return ChassisReader(out, error).Read(root);
}

bool LoadChassisFile(const std::string& path, ChassisConfig* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open the file";
    return false;
  }
  // One byte more than the limit, so that a file that is too large can be told from one that just
  // fits without reading the rest of it.
  std::string text(kMaxFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A shorter file makes the read end in a failed state, which is the usual case here, so the byte
  // count decides and not the stream's state.
  const auto got = static_cast<std::size_t>(in.gcount());
  if (got > kMaxFileBytes) {
    *error = "the file is larger than 1 MB";
    return false;
  }
  // Cuts off the unused zero bytes, which the parser would otherwise see after the text.
  text.resize(got);
  return ParseChassisJson(text, out, error);
}

}  // namespace qoemu
