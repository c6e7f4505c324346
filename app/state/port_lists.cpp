/*
 * Builds the texts and cells that show Port_Info in the port lists and the protocol grid.
 * FillAvailablePortLists and FillPortGrids both take what they need under the data lock and call
 * the page objects after releasing it. ProtocolRowCells does the formatting from a single port
 * record and touches no shared state, so it can run on the copies.
 */
#include "state/port_lists.h"

#include <array>
#include <cstdio>

namespace qo::view {
namespace {

constexpr int kTextEnable = 3209;
constexpr int kTextDisable = 3208;
constexpr std::array<int, 3> kProtocolTextIds = {3115, 3116, 3117};  // Layer 2, IPv4, IPv6
constexpr int kRefreshRequeueMedia = 1;


ProtocolCell TextCell(std::string text) {
  ProtocolCell cell;
  cell.text = std::move(text);
  return cell;
}

// The shown text and both choices are string-table ids, so no literal text is stored in the cell.
ProtocolCell SwitchCell(bool on) {
  ProtocolCell cell;
  cell.kind = ProtocolCell::Kind::DropList;
  cell.textId = on ? kTextEnable : kTextDisable;
  cell.choiceIds = {kTextEnable, kTextDisable};
  return cell;
}

// Changes the look and the read-only flag but keeps the cell's value, so it has to follow the code
// that fills the cell; TextCell and SwitchCell replace the whole cell.
void Grey(ProtocolCell& cell, bool readOnly) {
  cell.background = kGreyBackground;
  cell.textColor = kGreyText;
  cell.readOnly = readOnly;
}

}  // namespace

// Differs from PortRowHeading by the blanks after the commas. Mesh tree items are looked up by
// this text, so the spacing matters.
std::string PortListText(const PortInfo_T& port) {
  return FormatText("(%d, %d, %d)", port.Chassis_ID, port.Board_ID, port.Port_ID);
}

std::string PortRowHeading(const PortInfo_T& port) {
  return FormatText("(%d,%d,%d)", port.Chassis_ID, port.Board_ID, port.Port_ID);
}

void FillAvailablePortLists(const SharedTestData& data, AvailablePortLists& lists) {
  std::vector<std::string> available;
  std::vector<std::string> every;
  {
    auto lock = data.Lock();
    for (const PortInfo_T& port : data.Port_Info) {
      every.push_back(PortListText(port));
      // Selection must be exactly 1 here, and a port with a remap target is left out. Such ports
      // still go into `every`, so their mesh items are marked as well.
      if (port.RemapTarget == 0 && port.SelectedForTest == 1) available.push_back(every.back());
    }
  }
  for (const std::string& text : available) lists.AppendPort(text);
  for (const std::string& text : every) lists.MarkMeshItems(text);
}

// Cells not assigned below keep the ProtocolCell defaults, an empty white text cell. That applies
// to kColDstMac and to columns 11 to 13, which have no name in ProtocolColumn.
std::vector<ProtocolCell> ProtocolRowCells(const PortInfo_T& port, std::uint8_t testProtocol, bool udpEnabled) {
  std::vector<ProtocolCell> cells(kProtocolColumnCount);
  // An out-of-range protocol is treated as Layer 2, which keeps the index into kProtocolTextIds
  // valid.
  const std::uint8_t protocol = testProtocol < kProtocolTextIds.size() ? testProtocol : std::uint8_t{model::kLayer2};
  cells[kColProtocol].textId = kProtocolTextIds[protocol];
  cells[kColMac] = TextCell(port.SMAC.ToString(0));
  cells[kColVlan] = SwitchCell(port.Enable_VLAN != 0);
  cells[kColVid] = TextCell(std::to_string(port.Vlan_ID));
  cells[kColCfi] = SwitchCell(port.CFI == 1);
  cells[kColVlanPriority].kind = ProtocolCell::Kind::DropList;
  cells[kColVlanPriority].text = std::to_string(port.vlanpriority);
  cells[kColVlanPriority].choices = {"0", "1", "2", "3", "4", "5", "6", "7"};
  char typeLength[8];
  // Two bytes become four hex digits, so 0x08 and 0x00 give "0800"; with the terminator that takes
  // 5 of the 8 bytes.
  std::snprintf(typeLength, sizeof typeLength, "%02X%02X", port.TypeLen[0], port.TypeLen[1]);
  cells[kColTypeLength] = TextCell(typeLength);
  cells[kColTtl] = TextCell(std::to_string(port.TTL));
  cells[kColIPv4Address] = TextCell(port.Addr_IPv4.ToString(0));
  cells[kColIPv4Gateway] = TextCell(port.Gateway_IPv4.ToString(0));
  cells[kColIPv4Mask] = TextCell(port.MASK_v4.ToString(0));
  cells[kColIPv6Address] = TextCell(port.Addr_IPv6.ToString(0));
  cells[kColIPv6Gateway] = TextCell(port.Gateway_IPv6.ToString(0));
  cells[kColIPv6Mask] = TextCell(std::to_string(port.MASK_v6));
  cells[kColUdp].kind = ProtocolCell::Kind::Number;
  cells[kColUdp].text = std::to_string(port.UDP_Port);
  cells[kColDutMac].kind = ProtocolCell::Kind::NotApplicable;
  cells[kColDutMac].text = "n/a";
  cells[kColDhcp].kind = ProtocolCell::Kind::CheckBox;

  const bool dhcp = port.DHCP != 0;
  // DHCP greys just the address columns of the protocol in force. Under Layer 2 the box stays
  // unchecked even if the port has DHCP set.
  if (protocol == model::kLayer3IPv4 && dhcp) {
    for (int column : {kColIPv4Address, kColIPv4Gateway, kColIPv4Mask}) Grey(cells[column], false);
    cells[kColDhcp].checked = true;
  } else if (protocol == model::kLayer3IPv6 && dhcp) {
    for (int column : {kColIPv6Address, kColIPv6Gateway, kColIPv6Mask}) Grey(cells[column], true);
    cells[kColDhcp].checked = true;
  }
  if (!udpEnabled) Grey(cells[kColUdp], true);
  if (port.Enable_VLAN == 0) {
    for (int column : {kColVid, kColCfi, kColVlanPriority}) Grey(cells[column], true);
  }
  return cells;
}

void FillPortGrids(const SharedTestData& data, std::uint8_t testProtocol, ProtocolGrid& grid,
                   PortSettingsPage& page) {
  std::vector<PortInfo_T> ports;
  bool udpEnabled = false;
  {
    auto lock = data.Lock();
    // The whole list is copied so that rows and UDP flag come from the same moment, and the page
    // calls below run without the lock.
    ports = data.Port_Info;
    udpEnabled = data.Test_EnableUDP != 0;
  }
  for (std::size_t r = 0; r < ports.size(); ++r) {
    const int index = static_cast<int>(r);
    page.RefreshPortRow(index, kRefreshRequeueMedia);
    // The page counts ports from 0, while row headings and cells in the protocol grid start at row
    // 1.
    grid.SetRowHeading(index + 1, PortRowHeading(ports[r]));
    const auto cells = ProtocolRowCells(ports[r], testProtocol, udpEnabled);
    for (int column = 0; column < kProtocolColumnCount; ++column) grid.SetCell(column, index + 1, cells[column]);
  }
  page.RedrawProtocolGrid();
}

}  // namespace qo::view
