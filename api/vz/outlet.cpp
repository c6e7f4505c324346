// The power outlet: one kept record per device, changed only by acknowledged settings.
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "core_state.h"
#include "init_hooks.h"
#include "outlet_operations.h"
#include "qo/wire/byte_order.h"
#include "sends_and_waits.h"
#include "vz_transport.h"

namespace qo::api::poe {

namespace wire = qo::wire;

namespace {

// Keeps a byte image of each power outlet's record and sends settings as edited copies of it. A
// setting copies the kept record into a packet, changes it there, sends it, and writes the change
// back once the device has acknowledged it; SyncAPI alone edits the kept record directly. Records
// are created from defaults and the settings file on first use, and the init hook empties the
// cache and reads that file again. One mutex guards the records, the settings and the directory.
constexpr std::uint16_t kRecordCommand = 0x03;
constexpr std::uint16_t kSettingSub = 0, kReadSub = 1, kWholeSub = 2;
constexpr std::size_t kRecordAt = 20;  // record byte k travels at packet byte 20 + k
// 20 + 581 = 601 bytes: a setting carries the whole record, however little of it changes.
constexpr std::size_t kPacketLength = kRecordAt + kOutletRecordSize;
constexpr const char* kSettingsFile = "QoAPIOutlet.ini";
constexpr const char* kSettingsSection = "Outlet";

// Record offsets.
namespace at {
constexpr std::size_t kFirstAccount = 10, kSecondAccount = 42, kFirstPassword = 74, kSecondPassword = 106;
constexpr std::size_t kProduct = 138, kDeviceIp = 172, kNetmask = 176, kIp180 = 180, kIp184 = 184;
constexpr std::size_t kControl = 188, kControlSecond = 190, kValue1 = 192, kValue2 = 196, kValue3 = 200;
constexpr std::size_t kDataLog = 204, kWord210 = 210, kIp212 = 212;
// A table because the spacing is uneven: each threshold takes 8 bytes, but the fifth starts at
// 268, not at 252.
constexpr std::size_t kThresholds[6] = {220, 228, 236, 244, 268, 276};
constexpr std::size_t kWord284 = 284, kIp288 = 288, kEmail1 = 292, kEmail2 = 356, kNotify = 420, kIp472 = 472;
constexpr std::size_t kAlarmEnable = 476, kWord484 = 484, kDns = 500, kNtp = 504, kHostOrder13 = 536;
constexpr std::size_t kValue4 = 540, kCpuName = 544, kDeviceName = 560, kValue5 = 576, kStore = 580;
}  // namespace at

constexpr double kDefaultThresholds[6] = {90, 265, 0, 8, 0, 850};
// Entry i is the alarm bit for selection bit i. The bits are not contiguous, so a plain shift of
// the selection would not do.
constexpr std::uint32_t kAlarmBits[6] = {0x20, 0x40, 0x80, 0x100, 0x800, 0x1000};

// Just the first `used` records are valid, and `mutex` must be held for access to any other
// member. The directory outlives a reset; records and settings do not.
struct Cache {
  std::mutex mutex;
  std::array<OutletRecord, kOutletCacheSlots> records{};
  std::size_t used = 0;
  OutletSettings settings;
  std::string directory;
};

// A function-local static is built on first use, so it is ready whatever order static initialisers
// run in.
Cache& TheCache() {
  static Cache cache;
  return cache;
}

void ResetCache() {
  Cache& cache = TheCache();
  std::string directory;
  {
    // The directory is copied out so that the file can be read without holding the lock; the lock
    // is taken again to install the result.
    std::lock_guard lock(cache.mutex);
    directory = cache.directory;
  }
  OutletSettings settings = ReadOutletSettings(directory);
  std::lock_guard lock(cache.mutex);
  // Setting the count to 0 is enough, because RecordFor overwrites a slot completely before
  // handing it out.
  cache.used = 0;
  cache.settings = std::move(settings);
}

// The initialiser exists for its side effect, registering the hook while statics are set up; the
// comma expression only supplies a value to store.
const bool kResetAtInit = (AddInitHook(&ResetCache), true);

// The result keeps its trailing slash: "/opt/app/tool" gives "/opt/app/". On failure it is empty,
// and the settings file is then sought in the working directory.
std::string ExecutableDirectory() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  // readlink does not terminate its output, so the returned length bounds the text.
  const std::string text(path, static_cast<std::size_t>(n));
  const std::size_t slash = text.rfind('/');
  return slash == std::string::npos ? std::string{} : text.substr(0, slash + 1);
}

// The carriage return is in the set so that files with Windows line ends give the same values.
// Text of blanks alone becomes empty.
std::string Trim(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::optional<std::array<std::uint8_t, 4>> ParseIpv4(const std::string& text) {
  std::array<std::uint8_t, 4> out{};
  std::istringstream in(text);
  for (std::size_t i = 0; i < 4; ++i) {
    int value = -1;
    if (!(in >> value) || value < 0 || value > 255) return std::nullopt;
    out[i] = static_cast<std::uint8_t>(value);
    if (i < 3 && in.get() != '.') return std::nullopt;
  }
  return in.peek() == std::char_traits<char>::eof() ? std::optional(out) : std::nullopt;
}

// Relies on the record being zeroed beforehand, as nothing here writes the terminator. Longer text
// is cut: in a field of 32, a 40-character account keeps 31.
void PutText(OutletRecord& r, std::size_t offset, std::size_t width, const std::string& text) {
  // Always zero-terminated inside the field.
  std::memcpy(r.data() + offset, text.data(), std::min(text.size(), width - 1));
}
void PutIp(OutletRecord& r, std::size_t offset, std::array<std::uint8_t, 4> ip) {
  std::copy(ip.begin(), ip.end(), r.begin() + static_cast<std::ptrdiff_t>(offset));
}
// Sends the bit pattern of the double, high byte first: 90.0 is 0x4056800000000000, so its first
// bytes are 40 56 80.
void PutDouble(std::uint8_t* at, double value) { wire::PutU64BE(at, std::bit_cast<std::uint64_t>(value)); }

OutletRecord BuildDefault(const OutletSettings& settings, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  constexpr std::array<std::uint8_t, 4> kGateway{192, 168, 1, 254};
  // Fields not set below stay zero, among them the alarm-enable word, the notification word and
  // the store byte. PutText also depends on this clearing.
  OutletRecord r{};
  wire::PutU16BE(r.data(), chassis);
  r[2] = slot;
  r[3] = port;
  PutText(r, at::kFirstAccount, 32, settings.firstAccount);
  PutText(r, at::kSecondAccount, 32, settings.secondAccount);
  PutText(r, at::kFirstPassword, 32, settings.firstPassword);
  PutText(r, at::kSecondPassword, 32, settings.secondPassword);
  PutText(r, at::kProduct, 32, "QoOutlet");
  PutIp(r, at::kDeviceIp, {192, 168, 1, 1});
  PutIp(r, at::kNetmask, {255, 255, 255, 0});
  for (std::size_t offset : {at::kIp180, at::kIp184, at::kIp212, at::kIp288, at::kIp472}) PutIp(r, offset, kGateway);
  wire::PutU16BE(r.data() + at::kControl, 1);
  for (std::size_t offset : {at::kValue1, at::kValue2, at::kValue3, at::kDataLog}) wire::PutU32BE(r.data() + offset, 1);
  wire::PutU16BE(r.data() + at::kWord210, 5005);
  for (std::size_t i = 0; i < 6; ++i) PutDouble(r.data() + at::kThresholds[i], kDefaultThresholds[i]);
  wire::PutU32BE(r.data() + at::kWord284, 2);
  PutText(r, at::kEmail1, 64, settings.email);
  PutText(r, at::kEmail2, 64, settings.email);
  wire::PutU32BE(r.data() + at::kWord484, 5);
  PutIp(r, at::kDns, settings.dns);
  PutText(r, at::kNtp, 32, settings.ntpServer);
  // Unlike the other numbers written here, this one is little-endian: the bytes are 0D 00 00 00.
  wire::PutU32LE(r.data() + at::kHostOrder13, 13);
  PutText(r, at::kCpuName, 16, "qoltcpu00001");
  PutText(r, at::kDeviceName, 16, "qoltdevice00001");
  return r;
}

// The first four bytes of a record are its key: chassis, slot and port. An edit that changed them
// would detach the record from its device.
bool Holds(const OutletRecord& r, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  return wire::GetU16BE(r.data()) == chassis && r[2] == slot && r[3] == port;
}

// The device's slot, created with the defaults when missing; -1 when all 50 are taken. The
// caller holds the cache's lock.
int RecordFor(Cache& cache, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  for (std::size_t i = 0; i < cache.used; ++i)
    if (Holds(cache.records[i], chassis, slot, port)) return static_cast<int>(i);
  if (cache.used == kOutletCacheSlots) return -1;
  // The slot is filled before the count is raised, which keeps the rule that records below `used`
  // are complete.
  cache.records[cache.used] = BuildDefault(cache.settings, chassis, slot, port);
  return static_cast<int>(cache.used++);
}

// Any nonzero flag counts as set: first alone gives 4, second alone 8, both 12.
std::uint16_t NotificationWord(const VzOutlet_ALARMNOTIFY_T& r) {
  return static_cast<std::uint16_t>((r.first != 0 ? 4 : 0) + (r.second != 0 ? 8 : 0));
}


// `thresholds` points at six doubles of a packed record.
bool ThresholdsInRange(const void* thresholds) {
  // A packed record may hold the doubles at unaligned addresses, so they are copied before being
  // compared.
  double t[6];
  std::memcpy(t, thresholds, sizeof t);
  // Written so that NaN fails every test.
  return 90 <= t[0] && t[0] <= 300 && 90 <= t[1] && t[1] <= 300 && t[2] <= 6 && t[3] <= 6 && t[4] <= 850 && t[5] <= 850;
}

void PutDeviceControl(std::uint8_t* record, const VzOutlet_DEVICECTRL_T& r) {
  wire::PutU16BE(record + at::kControl, r.control);
  wire::PutU16BE(record + at::kControlSecond, r.control_second);
  wire::PutU32BE(record + at::kValue1, r.value1);
  wire::PutU32BE(record + at::kValue2, r.value2);
  wire::PutU32BE(record + at::kValue3, r.value3);
  wire::PutU32BE(record + at::kValue4, r.value4);
  wire::PutU32BE(record + at::kValue5, r.value5);
}
// `thresholds` points at six doubles of a packed record: copied out, never referenced in place.
void PutThresholds(std::uint8_t* record, const void* thresholds) {
  double t[6];
  std::memcpy(t, thresholds, sizeof t);
  for (std::size_t i = 0; i < 6; ++i) PutDouble(record + at::kThresholds[i], t[i]);
}

// Says what is written back after an acknowledgement. kNotificationWord copies just record bytes
// 420 and 421, so other edits made to the packet, such as the store byte in SetAlarmNotification,
// stay out of the kept record.
enum class Keep : std::uint8_t { kWholeRecord, kNotificationWord };

// The course of every setting: abort, header, the kept record (created when missing), the
// change, send and wait, and the change kept on acknowledgement. `change` edits the record
// in the packet and may refuse it; the cache's lock is never held across the wait.
template <typename Change>
U32 SendRecord(const PoeTraits& t, Chassis c, U8 s, U8 p, std::uint16_t subcommand, Keep keep, Change&& change) {
  vz::Packet<kPacketLength> packet;
  const int index = vz::StartCommand(packet, t.header, kRecordCommand, 0, c, s, p);
  if (index < 0) return 0;
  Cache& cache = TheCache();
  {
    std::lock_guard lock(cache.mutex);
    const int slotIndex = RecordFor(cache, c, s, p);
    if (slotIndex < 0) return 0;
    const OutletRecord& kept = cache.records[static_cast<std::size_t>(slotIndex)];
    std::copy(kept.begin(), kept.end(), packet.begin() + kRecordAt);
  }
  vz::SetSubcommand(packet.data(), subcommand);
  std::uint8_t* record = packet.data() + kRecordAt;
  // The edit works on the packet's copy, so a refusal sends nothing and leaves the kept values as
  // they were. A first setting that is refused still leaves the default record created above.
  if (!change(record)) return 0;
  if (!vz::SendCommandAndWait(packet.data(), kPacketLength, index, vz::ReplyTo(kRecordCommand))) return 0;
  std::lock_guard lock(cache.mutex);
  // Init may have emptied the cache during the wait: then the record starts again from the
  // defaults, as for a new device.
  const int slotIndex = RecordFor(cache, c, s, p);
  // The device has already accepted the setting, so a full cache does not turn the result into a
  // failure. The slot is looked up afresh because the earlier index may no longer belong to this
  // device.
  if (slotIndex < 0) return 1;
  OutletRecord& kept = cache.records[static_cast<std::size_t>(slotIndex)];
  if (keep == Keep::kWholeRecord) {
    std::copy(record, record + kOutletRecordSize, kept.begin());
  } else {
    std::copy(record + at::kNotify, record + at::kNotify + 2, kept.begin() + at::kNotify);
  }
  return 1;
}

// Edits the kept record rather than a blank one, so fields that VzOutlet_CONFIG_T does not supply,
// such as accounts and e-mail, travel with their kept values.
U32 SendWhole(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzOutlet_CONFIG_T& r, std::uint8_t store) {
  return SendRecord(t, c, s, p, kWholeSub, Keep::kWholeRecord, [&](std::uint8_t* record) {
    wire::PutU16BE(record, c);
    record[2] = s;
    record[3] = p;
    PutDeviceControl(record, r.device);
    wire::PutU32BE(record + at::kDataLog, r.data_log.data_log);
    // With 0 as the kept word, enable bits outside the six alarms are cleared; SetAlarmThreshold
    // preserves them instead.
    wire::PutU32BE(record + at::kAlarmEnable, AlarmEnableBits(r.threshold.selection, 0));
    PutThresholds(record, &r.threshold.threshold);
    wire::PutU16BE(record + at::kNotify, NotificationWord(r.notify));
    record[at::kStore] = store;
    return true;
  });
}

}  // namespace

// Each alarm bit is cleared and then set again if selected. Selection 0b000101 with kept 0 gives
// 0x20 + 0x80 = 0xA0; selection 0b10 with kept 0x21 gives 0x41, where bit 0x01 survives.
std::uint32_t AlarmEnableBits(std::uint32_t selection, std::uint32_t kept) {
  for (std::size_t i = 0; i < 6; ++i) {
    kept &= ~kAlarmBits[i];
    if ((selection >> i & 1u) != 0) kept |= kAlarmBits[i];
  }
  return kept;
}

// Reads only the [Outlet] section and ignores unknown keys. When a key is repeated the last one
// wins, and "Email=" sets an empty text rather than keeping the default.
OutletSettings ReadOutletSettings(const std::string& directory) {
  OutletSettings settings;
  std::ifstream in((directory.empty() ? ExecutableDirectory() : directory + "/") + kSettingsFile);
  if (!in) return settings;
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (!line.empty() && line.front() == '[') {
      inSection = line == std::string("[") + kSettingsSection + "]";
      continue;
    }
    const std::size_t eq = line.find('=');
    if (!inSection || eq == std::string::npos) continue;
    // The split is at the first equals sign, so a value may contain others: "FirstAccount=a=b"
    // gives "a=b".
    const std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
    if (key == "FirstAccount") settings.firstAccount = value;
    if (key == "SecondAccount") settings.secondAccount = value;
    if (key == "FirstPassword") settings.firstPassword = value;
    if (key == "SecondPassword") settings.secondPassword = value;
    if (key == "Email") settings.email = value;
    if (key == "NtpServer") settings.ntpServer = value;
    // An address that does not parse leaves the DNS as it was.
    if (key == "Dns") settings.dns = ParseIpv4(value).value_or(settings.dns);
  }
  return settings;
}

// Takes effect at the next reset of the cache; settings already loaded and records already kept do
// not change.
void SetOutletSettingsDirectory(const std::string& directory) {
  std::lock_guard lock(TheCache().mutex);
  TheCache().directory = directory;
}

// Builds a fresh record without taking a cache slot, whether or not one is kept for the device.
OutletRecord DefaultOutletRecord(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  std::lock_guard lock(TheCache().mutex);
  return BuildDefault(TheCache().settings, chassis, slot, port);
}

// A lookup alone: unlike RecordFor it creates nothing for an unknown device.
std::optional<OutletRecord> KeptOutletRecord(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  for (std::size_t i = 0; i < cache.used; ++i)
    if (Holds(cache.records[i], chassis, slot, port)) return cache.records[i];
  return std::nullopt;
}

U32 SetDataLogCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzOutlet_DATALOG_T& r) {
  return SendRecord(t, c, s, p, kSettingSub, Keep::kWholeRecord, [&](std::uint8_t* record) {
    wire::PutU32BE(record + at::kDataLog, r.data_log);
    return true;
  });
}

U32 SetAlarmNotification(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzOutlet_ALARMNOTIFY_T& r) {
  return SendRecord(t, c, s, p, kSettingSub, Keep::kNotificationWord, [&](std::uint8_t* record) {
    wire::PutU16BE(record + at::kNotify, NotificationWord(r));
    record[at::kStore] = 0;
    return true;
  });
}

U32 SetAlarmThreshold(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzOutlet_ALARMTHRESHOLD_T& r) {
  return SendRecord(t, c, s, p, kSettingSub, Keep::kWholeRecord, [&](std::uint8_t* record) {
    if (!ThresholdsInRange(&r.threshold)) return false;
    // The enable word is read back from the packet's copy, so bits outside the six alarms keep
    // their kept values.
    wire::PutU32BE(record + at::kAlarmEnable, AlarmEnableBits(r.selection, wire::GetU32BE(record + at::kAlarmEnable)));
    PutThresholds(record, &r.threshold);
    record[at::kStore] = 0;
    return true;
  });
}

U32 SetDeviceCtrl(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzOutlet_DEVICECTRL_T& r) {
  return SendRecord(t, c, s, p, kSettingSub, Keep::kWholeRecord, [&](std::uint8_t* record) {
    PutDeviceControl(record, r);
    // A control value of 2 sets the store byte; every other value clears it.
    record[at::kStore] = r.control == 2 ? 1 : 0;
    return true;
  });
}

// Differs from PasteConfig just in the store byte, 1 here and 0 there.
U32 WriteConfig(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzOutlet_CONFIG_T& r) {
  return SendWhole(t, c, s, p, r, 1);
}
U32 PasteConfig(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzOutlet_CONFIG_T& r) {
  return SendWhole(t, c, s, p, r, 0);
}

U32 ReadConfig(const PoeTraits& t, Chassis c, U8 s, U8 p) {
  vz::Packet<24> packet;
  const int index = vz::StartCommand(packet, t.header, kRecordCommand, 0, c, s, p);
  if (index < 0) return 0;
  vz::SetSubcommand(packet.data(), kReadSub);
  {
    std::lock_guard lock(TheCache().mutex);
    // The record is created before the request goes out, and a device for which no slot is left is
    // not asked at all. The request itself is 24 bytes and carries no record.
    if (RecordFor(TheCache(), c, s, p) < 0) return 0;
  }
  return vz::SendCommandAndWait(packet.data(), 24, index, vz::ReplyTo(kRecordCommand)) ? 1 : 0;
}

// Big-endian like every other number of the record.
U32 SyncAPI(const PoeTraits&, Chassis c, U8 s, U8 p, QO_SYS_SIMPLE_TYPE_T, U32 value) {
  // Sends nothing: the new control word reaches the device with a later setting, unless that
  // setting writes the control word itself. The value is cut to 16 bits, so 0x10002 is stored as
  // 2.
  if (IsAborted()) return 0;
  std::lock_guard lock(TheCache().mutex);
  const int slotIndex = RecordFor(TheCache(), c, s, p);
  if (slotIndex < 0) return 0;
  wire::PutU16BE(TheCache().records[static_cast<std::size_t>(slotIndex)].data() + at::kControl,
                 static_cast<std::uint16_t>(value));
  return 1;
}

}  // namespace qo::api::poe
