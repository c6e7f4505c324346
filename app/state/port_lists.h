#pragma once
// The port lists of the test configuration page and the rows of the port settings page's
// protocol grid, made from Port_Info. The pages only show what these write.
#include <cstdint>
#include <string>
#include <vector>

#include "state/port_settings_page.h"
#include "state/shared_test_data.h"

namespace qo::view {

// A grid written cell by cell: (column, row, text).
class InfoGrid {
 public:
  virtual ~InfoGrid() = default;
  virtual void SetText(int column, int row, const std::string& text) = 0;
};

// The test configuration page's five port lists and its Fully Meshed port tree.
class AvailablePortLists {
 public:
  virtual ~AvailablePortLists() = default;
  virtual void AppendPort(const std::string& text) = 0;
  // Every top-level tree item with this text gets an empty check box.
  virtual void MarkMeshItems(const std::string& text) = 0;
};

inline constexpr std::uint32_t kGreyBackground = 0xE6E6E6;
inline constexpr std::uint32_t kGreyText = 0xAAAAAA;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kBlack = 0x000000;

struct ProtocolCell {
  enum class Kind { Text, DropList, Number, CheckBox, NotApplicable };
  Kind kind = Kind::Text;
  std::string text;
  int textId = 0;                    // a string-table text in place of `text` when not 0
  std::vector<std::string> choices;  // drop lists
  std::vector<int> choiceIds;        // string-table texts in place of `choices` when not empty
  bool checked = false;
  bool readOnly = false;
  std::uint32_t background = kWhite;  // 0xRRGGBB
  std::uint32_t textColor = kBlack;
};

// Column numbers of the protocol grid.
enum ProtocolColumn : int {
  kColProtocol = 0,
  kColMac = 1,
  kColDstMac = 2,
  kColVlan = 3,
  kColVid = 4,
  kColCfi = 5,
  kColVlanPriority = 6,
  kColTypeLength = 7,
  kColTtl = 8,
  kColIPv4Address = 9,
  kColIPv4Gateway = 10,
  kColIPv4Mask = 14,
  kColIPv6Address = 15,
  kColIPv6Gateway = 16,
  kColIPv6Mask = 17,
  kColUdp = 18,
  kColDutMac = 19,
  kColDhcp = 20,
  kProtocolColumnCount = 21,
};

class ProtocolGrid {
 public:
  virtual ~ProtocolGrid() = default;
  virtual void SetRowHeading(int row, const std::string& text) = 0;
  virtual void SetCell(int column, int row, const ProtocolCell& cell) = 0;
};

// "(%d, %d, %d)" and "(%d,%d,%d)" of a port's chassis, slot and port.
std::string PortListText(const PortInfo_T& port);
std::string PortRowHeading(const PortInfo_T& port);

// Appends every selected port not taken on the remap page; only appends (the caller empties
// the lists first when it needs to). Then marks the mesh items of every port.
void FillAvailablePortLists(const SharedTestData& data, AvailablePortLists& lists);

// The cells of protocol grid row r + 1 for Port_Info record r under the test protocol.
std::vector<ProtocolCell> ProtocolRowCells(const PortInfo_T& port, std::uint8_t testProtocol, bool udpEnabled);

// Refreshes every port grid row and writes every protocol grid row.
void FillPortGrids(const SharedTestData& data, std::uint8_t testProtocol, ProtocolGrid& grid,
                   PortSettingsPage& page);

}  // namespace qo::view
