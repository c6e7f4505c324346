/*
 * Decodes two kinds of module report at fixed byte offsets and spreads their fields over the
 * module and system grids. A report first gives its slot, which selects the grid row; the
 * management slot is treated apart, since its values also describe the chassis as a whole. Version
 * reports of the other slots update the port table under its lock as well. The management board's
 * EEPROM report ends by storing ModuleInfoRead, so its grid writes have to come before that store.
 */
#include "view/startup/module_reports.h"

#include <cstdio>

#include "qo/model/card_types.h"
#include "view/message_reader.h"

namespace qo::view {
namespace {

constexpr std::size_t kSlotOffset = 22;
constexpr std::size_t kPortOffset = 23;
// Message offsets of three 16-bit words each, in the order ReadTriple passes them to CVer. The
// words of one version are not all adjacent: the third firmware word is at 42, after the PROM and
// FPGA words.
constexpr std::size_t kFirmwareOffsets[3] = {28, 30, 42};
constexpr std::size_t kFpgaOffsets[3] = {36, 38, 40};
constexpr std::size_t kPromOffsets[3] = {32, 34, 44};
constexpr std::size_t kModuleHardwareOffset = 46;
constexpr std::size_t kBoardPcbOffset = 68;
constexpr std::size_t kModuleMacOffset = 70;
constexpr std::size_t kImageOffset = 26;
// Each pair is an offset inside the EEPROM image and a length. With the image at byte 26 of the
// message, the serial number covers bytes 102 to 121, the date 122 to 133 and the MAC 154 to 159.
constexpr std::size_t kSerialBytes[2] = {76, 20};
constexpr std::size_t kDateBytes[2] = {96, 12};
constexpr std::size_t kMacBytes[2] = {128, 6};
constexpr int kLastSlot = 18;

// A word that the reader cannot supply counts as 0, so a short report still gives a version
// instead of being dropped.
CVer ReadTriple(const MessageReader& m, const std::size_t (&offsets)[3]) {
  return {m.U16BE(offsets[0]).value_or(0), m.U16BE(offsets[1]).value_or(0), m.U16BE(offsets[2]).value_or(0)};
}

std::string SingleVersion(std::uint16_t v) { return FormatText("v%d", v); }

std::string MacText(std::span<const std::uint8_t> b) {
  if (b.size() < 6) return {};
  return FormatText("%02X%02X%02X%02X%02X%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
}

// Image bytes as characters; a zero byte ends the visible text.
std::string ImageChars(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (std::uint8_t b : bytes) {
    if (b == 0) break;
    text.push_back(static_cast<char>(b));
  }
  return text;
}

// "YYYY-MM-DD hh:mm" of twelve characters; a zero byte ends the visible text.
std::string DateText(std::span<const std::uint8_t> b) {
  if (b.size() < 12) return {};
  const std::string c(b.begin(), b.end());
  const std::string text =
      c.substr(0, 4) + "-" + c.substr(4, 2) + "-" + c.substr(6, 2) + " " + c.substr(8, 2) + ":" + c.substr(10, 2);
  return text.substr(0, text.find('\0'));
}

// Slots count from 1 and grid rows from 0, so slot 18 is row 17, just above the chassis row.
// Callers check the slot range first.
int BoardRow(std::uint8_t slot) { return slot - 1; }

}  // namespace

std::string VersionText(const CVer& v) { return v.ToString(0); }

void ModuleReports::OnVersionReport(std::span<const std::uint8_t> message) {
  const MessageReader m(message);
  const auto slot = m.U8(kSlotOffset);
  if (!slot || *slot < 1 || *slot > kLastSlot) return;
  const ModuleVersions versions{ReadTriple(m, kFpgaOffsets), ReadTriple(m, kFirmwareOffsets),
                                ReadTriple(m, kPromOffsets)};
  const int row = BoardRow(*slot);
  // The management board fills its own row, the chassis row and the system grid. It returns before
  // the port table is touched, so its slot never sets a bit in VersionReportedSlots here.
  if (model::IsManagementSlot(*slot)) {
    const std::string pcb = SingleVersion(m.U16BE(kBoardPcbOffset).value_or(0));
    systemGrid_.SetText(0, kSysPcbVersion, pcb);
    systemGrid_.SetText(0, kSysHardwareVersion, VersionText(versions.fpga));
    systemGrid_.SetText(0, kSysFirmwareVersion, VersionText(versions.firmware));
    moduleGrid_.SetText(kColHardware, kChassisRow, pcb);
    moduleGrid_.SetText(kColFpga, kChassisRow, VersionText(versions.fpga));
    moduleGrid_.SetText(kColFirmware, row, VersionText(versions.firmware));
    moduleGrid_.SetText(kColProm, row, VersionText(versions.prom));
    return;
  }
  moduleGrid_.SetText(kColModuleMac, row, MacText(m.Slice(kModuleMacOffset, 6)));
  moduleGrid_.SetText(kColFpga, row, VersionText(versions.fpga));
  moduleGrid_.SetText(kColFirmware, row, VersionText(versions.firmware));
  moduleGrid_.SetText(kColHardware, row, SingleVersion(m.U16BE(kModuleHardwareOffset).value_or(0)));
  moduleGrid_.SetText(kColProm, row, VersionText(versions.prom));

  // Log lines are collected while the port table is locked and written after the lock is released,
  // so the log is not called with the lock held.
  std::vector<std::string> lines;
  // The bit number is the slot number itself, not the row: slot 3 sets 0x8, and bit 0 stays
  // unused.
  data_.VersionReportedSlots.fetch_or(std::uint32_t{1} << *slot);
  {
    auto lock = data_.Lock();
    for (PortInfo_T& port : data_.Port_Info) {
      if (port.Board_ID != *slot) continue;
      // With an empty check function the port counts as not valid, since the condition is false
      // before the call is made.
      port.isvalidver = check_ && check_(port.Cardtype, versions) ? 1 : 0;
      lines.push_back(FormatText("(%3u,%2u,%2u) %s, %s, %s, %s, isvalidver:%d\n", port.Chassis_ID, port.Board_ID,
                                 port.Port_ID, model::GetModuleDisplayName(port.Cardtype),
                                 VersionText(versions.firmware).c_str(), VersionText(versions.fpga).c_str(),
                                 VersionText(versions.prom).c_str(), port.isvalidver));
    }
  }
  for (const std::string& line : lines) log_.Write(line);
}

void ModuleReports::OnEepromReport(std::span<const std::uint8_t> message) {
  const MessageReader m(message);
  const auto slot = m.U8(kSlotOffset);
  const auto port = m.U8(kPortOffset);
  if (!slot || !port) return;
  // Logged before the range check, so a report for an unexpected slot still leaves a trace even
  // though it changes no grid.
  LogPrintf(log_, "EEPROMREADREPORT_ID (%u, %u)\n", *slot, *port);
  if (*slot < 1 || *slot > kLastSlot) return;
  const int row = BoardRow(*slot);
  const std::string serial = ImageChars(m.Slice(kImageOffset + kSerialBytes[0], kSerialBytes[1]));
  // Other modules contribute their serial number alone; their MAC address comes from the version
  // report. The date and MAC in the image are read for the management board.
  if (!model::IsManagementSlot(*slot)) {
    moduleGrid_.SetText(kColSerial, row, serial);
    return;
  }
  systemGrid_.SetText(0, kSysSerial, serial);
  moduleGrid_.SetText(kColSerial, kChassisRow, serial);
  // The serial number belongs to the chassis row, so the board's own row shows "n/a". For the MAC
  // address it is the other way round.
  moduleGrid_.SetText(kColSerial, row, "n/a");
  systemGrid_.SetText(0, kSysManufactureDate, DateText(m.Slice(kImageOffset + kDateBytes[0], kDateBytes[1])));
  const std::string mac = MacText(m.Slice(kImageOffset + kMacBytes[0], kMacBytes[1]));
  systemGrid_.SetText(0, kSysMac, mac);
  moduleGrid_.SetText(kColLockState, row, "n/a");
  moduleGrid_.SetText(kColModuleMac, row, mac);
  moduleGrid_.SetText(kColLockState, kChassisRow, "n/a");
  moduleGrid_.SetText(kColModuleMac, kChassisRow, "n/a");
  // Set last: the start-up's wait reads the grids once this is seen.
  data_.ModuleInfoRead.store(1);
}

}  // namespace qo::view
