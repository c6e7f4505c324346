/*
 * Lets the user edit the protocol settings of the ports in a grid and stores them straight in the
 * shared Port_Info records. Row r shows port r - 1, row 0 acts on several ports at once, and index
 * -1 addresses the headings. SetUpGrid lays out the columns and row 0, SetRowHeading and SetCell
 * fill the port rows, and ApplyProtocol picks the visible columns. User actions arrive in
 * OnCellTypeNotify or the edit callbacks, which change the records under the data lock and update
 * the cells. DUT MAC look-ups work on a copy of the port, because they wait and pump events.
 */
#include "ports/qt/protocol_grid.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <memory>

#include "ports/qt/media_texts.h"
#include "qo/ports/protocol_entry.h"
#include "qo/ports/timing.h"
#include "qo/shell/time_stamp.h"
#include "qo/shell/wait_with_pump.h"

namespace qo::ports {
namespace {

using shell::GridCell;

constexpr int kRowHeight = 20;
constexpr int kTopHeadingHeight = 25;
constexpr int kSideHeadingWidth = 70;
constexpr int kTextPortNo = 3187;
constexpr int kTextIncrease = 3206;
constexpr int kTextDecrease = 3207;
constexpr int kTextDisable = 3208;
constexpr int kTextEnable = 3209;
constexpr int kTextGetAll = 3204;
constexpr int kTextProcessing = 3072;
constexpr int kTextGettingDutMac = 3089;
constexpr int kTextDone = 3090;
constexpr int kTextLayer2 = 3115;
const QColor kHeadingBackground{194, 209, 240};

struct Title {
  int column;
  int id;
  const char* text;  // fixed, when id is 0
};
constexpr Title kTitles[] = {
    {0, 3188, ""},  {1, 3189, ""},  {2, 0, "Dst. MAC"}, {3, 3195, ""},  {4, 3196, ""},  {5, 3197, ""},
    {6, 3198, ""},  {7, 3190, ""},  {9, 3192, ""},      {10, 3193, ""}, {11, 0, "Src. Port"},
    {12, 0, "Dst. Port"}, {13, 0, "NET IPs"}, {14, 3194, ""}, {15, 3199, ""}, {16, 3200, ""}, {17, 3201, ""},
    {18, 3202, ""}, {19, 3203, ""}, {20, 3205, ""},
};

// Column widths by test protocol (Layer 2, IPv4, IPv6) of the columns the protocol decides.
struct ProtocolWidths {
  int column;
  int widths[3];
};
// A width of 0 hides the column. Column 7 shows only in Layer 2, for example, and columns 9, 10
// and 14 only in IPv4. Column 8 stays hidden under every protocol.
constexpr ProtocolWidths kProtocolWidths[] = {
    {7, {80, 0, 0}},   {8, {0, 0, 0}},    {9, {0, 90, 0}},   {10, {0, 90, 0}},  {14, {0, 90, 0}}, {15, {0, 0, 260}},
    {16, {0, 0, 260}}, {17, {0, 0, 80}},  {18, {0, 55, 0}},  {19, {0, 100, 0}}, {20, {0, 40, 0}},
};
// Column 2 is in neither width table, so it keeps the zero width SetUpGrid gives every column
// first. Column 7 is in both: its 80 here holds until ApplyProtocol runs.
constexpr int kFixedWidths[][2] = {{0, 75}, {1, 100}, {3, 80}, {4, 55}, {5, 80}, {6, 80}, {7, 80}};

constexpr int kPortRowEditable[] = {kPColMac, kPColVid, kPColTypeLength, kPColIPv4Address, kPColIPv4Gateway,
                                    kPColIPv4Mask, kPColIPv6Address, kPColIPv6Gateway, kPColIPv6Mask, kPColUdp};
// The columns of kPortRowEditable that are missing here have another kind of cell in row 0: a drop
// list for the MAC and the two addresses, a greyed cell for the VID and a check box for UDP.
constexpr int kAllPortsEditable[] = {kPColTypeLength, kPColIPv4Gateway, kPColIPv4Mask, kPColIPv6Gateway,
                                     kPColIPv6Mask};

// QT_TRANSLATE_NOOP only marks the text for the translation files. The translation itself happens
// when the message is shown, so it follows the language of that moment.
const char* const kPasteRefused = QT_TRANSLATE_NOOP("PortSettings", "The pasted text does not fit this column.");
const char* const kWrongSetting = QT_TRANSLATE_NOOP("PortSettings", "Wrong setting!");
// A DUT MAC cell before a look-up has found the device.
const QString kNotFound = QStringLiteral("n/a");

// The three protocol names have consecutive text ids, so protocol 2 reads text 3115 + 2 = 3117.
// Any other value gives "n/a" instead of reading an unrelated text.
QString ProtocolName(int protocol) {
  if (protocol >= 0 && protocol <= 2) return TableText(kTextLayer2 + protocol);
  return QStringLiteral("n/a");
}

GridCell Centred(GridCell cell) {
  cell.alignment = shell::kAlignCenter | shell::kAlignVCenter;
  return cell;
}

QString MacText(const model::MacAddr& mac) {
  return QString::asprintf("%02X-%02X-%02X-%02X-%02X-%02X", mac.bytes[0], mac.bytes[1], mac.bytes[2], mac.bytes[3],
                           mac.bytes[4], mac.bytes[5]);
}

}  // namespace

// The shared data, log and dialogs are held by reference and must outlive the grid. The test
// protocol is a callback asked at each use, so the grid keeps no copy of it that could go stale.
CRFC2544GridPortProtocolConfig::CRFC2544GridPortProtocolConfig(view::SharedTestData& shared, view::ViewLog& log,
                                                               PortSettingsDialogs& dialogs,
                                                               std::function<std::uint8_t()> testProtocol,
                                                               QWidget* parent)
    : shell::GridCtrl(parent), data_(shared), log_(log), dialogs_(dialogs), testProtocol_(std::move(testProtocol)) {
  // The index is needed before SetUpGrid or SetCell runs, since both put it into cells as their
  // type.
  buttonCellTypeIndex_ = AddCellType(&buttonCellType_);
}

void CRFC2544GridPortProtocolConfig::SetUpGrid() {
  auto& model = Model();
  model.SetNumberCols(kProtocolColumnCount);
  if (model.GetNumberRows() < 1) model.SetNumberRows(1, kRowHeight);
  model.SetRowHeight(0, kRowHeight);
  SetSideHeadingWidth(kSideHeadingWidth);
  // Hiding every column first means that those not in kFixedWidths stay out of sight until
  // ApplyProtocol gives them a width.
  for (int column = 0; column < kProtocolColumnCount; ++column) model.SetColWidth(column, 0);
  for (const auto& w : kFixedWidths) model.SetColWidth(w[0], w[1]);
  GridCell greyed;
  shell::SetCellGreyed(greyed, true);
  // These columns offer no value for all ports, so their row 0 cell is greyed.
  for (const int column : {kPColProtocol, kPColVid, kPColPriority, kPColTtl}) model.SetCell(column, 0, Centred(greyed));
  for (const int column : {kPColMac, kPColVlan, kPColCfi, kPColIPv4Address, kPColIPv6Address}) {
    GridCell list;
    list.cellType = shell::kCellTypeDropList;
    model.SetCell(column, 0, Centred(list));
  }
  for (const int column : {kPColUdp, kPColDhcp}) {
    GridCell box;
    box.cellType = shell::kCellTypeCheckBox;
    model.SetCell(column, 0, Centred(box));
  }
  GridCell button;
  button.cellType = buttonCellTypeIndex_;
  button.background = palette().color(QPalette::Button);
  model.SetCell(kPColDutMac, 0, Centred(button));
  // Must follow the cell set-up above: ReloadTexts reads the row 0 cells back and adds the choices
  // to them, so the cell types have to be in place already.
  ReloadTexts();
  GridCell heading;
  heading.background = kHeadingBackground;
  heading.font = QFont("Arial", 9);
  heading.readOnly = true;
  heading.alignment = shell::kAlignCenter | shell::kAlignVCenter;
  model.SetHeadingDefault(heading);
  SetTopHeadingHeight(kTopHeadingHeight);
}

// Writes the table texts again: headings, row 0's choices, and the protocol, VLAN and CFI words of
// the port rows. Other port cells keep their text.
void CRFC2544GridPortProtocolConfig::ReloadTexts() {
  auto& model = Model();
  model.QuickSetText(-1, -1, TableText(kTextPortNo));
  for (const Title& t : kTitles) {
    model.QuickSetText(t.column, -1, t.id != 0 ? TableText(t.id) : QString::fromUtf8(t.text));
  }
  // Written only while empty, so the "Hop Limit" that ApplyProtocol puts there is not overwritten
  // by a reload.
  if (model.QuickGetText(kPColTtl, -1).isEmpty()) model.QuickSetText(kPColTtl, -1, TableText(3191));
  for (const int column : {11, 12, 13}) model.SetColWidth(column, 0);
  const auto setChoices = [&](int column, int first, int second) {
    // The cell is read, changed and written back whole, which keeps its drop list type and
    // alignment. Clearing the text leaves row 0 with no choice showing.
    GridCell cell = model.GetCell(column, 0);
    cell.choices = QStringList{TableText(first), TableText(second)};
    cell.text.clear();
    model.SetCell(column, 0, cell);
  };
  for (const int column : {kPColMac, kPColIPv4Address, kPColIPv6Address}) setChoices(column, kTextIncrease, kTextDecrease);
  for (const int column : {kPColVlan, kPColCfi}) setChoices(column, kTextDisable, kTextEnable);
  model.QuickSetText(kPColDutMac, 0, TableText(kTextGetAll));
  std::vector<model::PortInfo_T> ports;
  {
    // The records are copied so that the lock is free again before the texts are looked up and the
    // cells written.
    auto lock = data_.Lock();
    ports = data_.Port_Info;
  }
  const int protocol = testProtocol_ ? testProtocol_() : int{model::kLayer2};
  // The grid may have fewer rows than there are ports, and row 0 takes one of them. With 4 ports
  // and 3 rows only ports 0 and 1 are written, in rows 1 and 2.
  for (std::size_t i = 0; i < ports.size() && static_cast<int>(i) + 1 < model.GetNumberRows(); ++i) {
    const int row = static_cast<int>(i) + 1;
    model.QuickSetText(kPColProtocol, row, ProtocolName(protocol));
    model.QuickSetText(kPColVlan, row, TableText(ports[i].Enable_VLAN != 0 ? kTextEnable : kTextDisable));
    model.QuickSetText(kPColCfi, row, TableText(ports[i].CFI != 0 ? kTextEnable : kTextDisable));
  }
}

// Stores the protocol in every port record, then opens the cells that belong to it and sets the
// column widths. The DHCP flags are collected in the same locked pass, so the cells can be written
// after the lock is released.
void CRFC2544GridPortProtocolConfig::ApplyProtocol(std::uint8_t protocol) {
  auto& model = Model();
  std::vector<std::uint8_t> dhcp;
  {
    auto lock = data_.Lock();
    for (model::PortInfo_T& port : data_.Port_Info) {
      port.Protocol = protocol;
      dhcp.push_back(port.DHCP);
    }
  }
  for (std::size_t i = 0; i < dhcp.size() && static_cast<int>(i) + 1 < model.GetNumberRows(); ++i) {
    const int row = static_cast<int>(i) + 1;
    model.QuickSetText(kPColProtocol, row, ProtocolName(protocol));
    // With DHCP on, the address cells are left as they are, since their values are not typed in by
    // hand.
    const bool manual = dhcp[i] == 0;
    if (protocol == model::kLayer2) {
      // Cells are only opened here, never greyed. The address cells of the other protocols go out
      // of sight through their column widths further down.
      SetCellEnabled(kPColVlan, row, true);
    } else if (protocol == model::kLayer3IPv4) {
      if (manual) {
        for (const int column : {kPColIPv4Address, kPColIPv4Gateway, kPColIPv4Mask}) SetCellEnabled(column, row, true);
      }
      SetCellEnabled(kPColDhcp, row, true);
    } else {
      if (manual) {
        for (const int column : {kPColIPv6Address, kPColIPv6Gateway, kPColIPv6Mask}) SetCellEnabled(column, row, true);
      }
      SetCellEnabled(kPColDhcp, row, true);
    }
    RedrawRow(row);
  }
  // A value beyond the known protocols takes the Layer 2 widths, which keeps the index inside the
  // three entries.
  const std::size_t at = protocol <= model::kLayer3IPv6 ? protocol : 0;
  for (const ProtocolWidths& w : kProtocolWidths) model.SetColWidth(w.column, w.widths[at]);
  if (protocol == model::kLayer3IPv6) {
    model.QuickSetText(kPColTtl, -1, QCoreApplication::translate("PortSettings", "Hop Limit"));
  }
  RedrawAll();
}

// Reads the cell, changes its greyed state and writes it back, so text, type and choices survive.
// It does not redraw; that is left to the caller.
void CRFC2544GridPortProtocolConfig::SetCellEnabled(int column, int row, bool enabled) {
  GridCell cell = Model().GetCell(column, row);
  shell::SetCellGreyed(cell, !enabled);
  Model().SetCell(column, row, cell);
}

// Changes only the box, not Test_EnableUDP or the UDP cells of the port rows. It returns early
// when the box already shows the state.
void CRFC2544GridPortProtocolConfig::ShowEnableUdp(bool enabled) {
  GridCell box = Model().GetCell(kPColUdp, 0);
  if (box.checked == enabled) return;
  box.checked = enabled;
  Model().SetCell(kPColUdp, 0, box);
}

void CRFC2544GridPortProtocolConfig::ShowIPv4Cells(int portIndex, bool editable) {
  model::PortInfo_T port;
  {
    // The port is copied under the lock, and an index outside the list leaves the grid unchanged.
    // The three addresses are then formatted from the copy.
    auto lock = data_.Lock();
    if (portIndex < 0 || static_cast<std::size_t>(portIndex) >= data_.Port_Info.size()) return;
    port = data_.Port_Info[static_cast<std::size_t>(portIndex)];
  }
  const int row = portIndex + 1;
  const std::pair<int, const model::IPv4Addr*> cells[] = {
      {kPColIPv4Address, &port.Addr_IPv4}, {kPColIPv4Gateway, &port.Gateway_IPv4}, {kPColIPv4Mask, &port.MASK_v4}};
  for (const auto& [column, address] : cells) {
    GridCell cell = Model().GetCell(column, row);
    cell.text = QString::fromStdString(address->ToString(0));
    shell::SetCellGreyed(cell, !editable);
    Model().SetCell(column, row, cell);
  }
  RedrawRow(row);
}

// Adds rows when the row does not exist yet, so the rows can be filled in order without setting
// their number first. Row 5 needs a count of 6.
void CRFC2544GridPortProtocolConfig::SetRowHeading(int row, const std::string& text) {
  auto& model = Model();
  if (row >= model.GetNumberRows()) model.SetNumberRows(row + 1, kRowHeight);
  model.QuickSetText(-1, row, QString::fromStdString(text));
}

// Builds a new cell from the description and replaces the old one whole, so nothing of the earlier
// cell's type, choices or colours remains.
void CRFC2544GridPortProtocolConfig::SetCell(int column, int row, const view::ProtocolCell& c) {
  // Colours come as 0xRRGGBB: 0xC2D1F0 gives red 194, green 209 and blue 240.
  const auto rgb = [](std::uint32_t v) { return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); };
  GridCell cell;
  // A text id wins over the plain text. For the choices both sources are used, plain ones first.
  cell.text = c.textId != 0 ? TableText(c.textId) : QString::fromStdString(c.text);
  for (const std::string& choice : c.choices) cell.choices << QString::fromStdString(choice);
  for (const int id : c.choiceIds) cell.choices << TableText(id);
  cell.readOnly = c.readOnly;
  cell.background = rgb(c.background);
  cell.textColor = rgb(c.textColor);
  switch (c.kind) {
    case view::ProtocolCell::Kind::DropList:
      cell.cellType = shell::kCellTypeDropList;
      break;
    case view::ProtocolCell::Kind::CheckBox:
      cell.cellType = shell::kCellTypeCheckBox;
      cell.checked = c.checked;
      break;
    case view::ProtocolCell::Kind::Number:
      cell.dataType = shell::CellDataType::Number;
      break;
    case view::ProtocolCell::Kind::NotApplicable:
      // Drawn as a blank button face. A click on it outside the DUT MAC column does nothing,
      // because OnCellTypeNotify checks the column.
      cell.cellType = buttonCellTypeIndex_;
      cell.background = palette().color(QPalette::Button);
      break;
    case view::ProtocolCell::Kind::Text:
      break;
  }
  auto& model = Model();
  if (row >= model.GetNumberRows()) model.SetNumberRows(row + 1, kRowHeight);
  model.SetCell(column, row, Centred(cell));
}

std::vector<int> CRFC2544GridPortProtocolConfig::ShownPortIndexes() const {
  std::vector<int> indexes;
  for (const int row : ShownRows()) indexes.push_back(row - 1);
  return indexes;
}

// Sends each notification to its handler by cell type and code; anything else returns 1. The whole
// grid is redrawn afterwards, because one action in row 0 can change cells in many rows.
int CRFC2544GridPortProtocolConfig::OnCellTypeNotify(int cellType, int column, int row, int code,
                                                     const QVariant& param) {
  int result = 1;
  if (cellType == shell::kCellTypeDropList && code == shell::kDropListSelect) {
    result = OnDropList(column, row, param.toString());
  } else if (cellType == shell::kCellTypeCheckBox && code == shell::kCheckBoxChanged) {
    result = OnCheckBox(column, row, param.toBool());
  } else if (cellType == buttonCellTypeIndex_ && code == shell::kButtonClick && column == kPColDutMac) {
    GetDutMac(row);
  }
  RedrawAll();
  return result;
}

// VID, CFI and priority have a meaning only with VLAN on, so the three cells open and close
// together with it.
void CRFC2544GridPortProtocolConfig::SetVlanCells(int row, bool enabled) {
  for (const int column : {kPColVid, kPColCfi, kPColPriority}) SetCellEnabled(column, row, enabled);
  RedrawRow(row);
}

// Port rows change one record and return 1. Row 0 applies the choice to several ports and returns
// 0 whether or not it was carried out.
int CRFC2544GridPortProtocolConfig::OnDropList(int column, int row, const QString& chosen) {
  if (row < 0) return 1;
  // The choice arrives as displayed text, so it is recognised by comparing it with the table's
  // current texts. The lists must therefore hold the same texts, which is why ReloadTexts renews
  // row 0's choices.
  const bool enable = chosen == TableText(kTextEnable);
  const bool disable = chosen == TableText(kTextDisable);
  if (row > 0) {
    const std::size_t index = static_cast<std::size_t>(row - 1);
    auto lock = data_.Lock();
    if (index >= data_.Port_Info.size()) return 1;
    model::PortInfo_T& port = data_.Port_Info[index];
    if (column == kPColVlan && (enable || disable)) {
      port.Enable_VLAN = enable ? 1 : 0;
      // Released early, so that the cell changes and the redraw run without the data lock.
      lock.unlock();
      SetVlanCells(row, enable);
    } else if (column == kPColCfi && (enable || disable)) {
      port.CFI = enable ? 1 : 0;
    } else if (column == kPColPriority) {
      // Text that is not a number becomes 0 and larger values are cut to 7, the highest priority
      // the 3-bit VLAN field can carry. A "9" is stored as 7.
      port.vlanpriority = static_cast<std::uint8_t>(std::clamp(chosen.toInt(), 0, 7));
    }
    return 1;
  }
  if ((column == kPColVlan || column == kPColCfi) && (enable || disable)) {
    const auto chosenPorts = dialogs_.ChoosePorts();
    // A cancelled dialog and an empty choice are treated alike: nothing changes.
    if (!chosenPorts || chosenPorts->empty()) return 0;
    auto lock = data_.Lock();
    // All chosen ports are checked before the first is changed. One bad index, or for CFI one port
    // without VLAN, leaves every port as it was instead of changing only some.
    for (const int i : *chosenPorts) {
      if (i < 0 || static_cast<std::size_t>(i) >= data_.Port_Info.size()) return 0;
      if (column == kPColCfi && data_.Port_Info[static_cast<std::size_t>(i)].Enable_VLAN == 0) return 0;
    }
    for (const int i : *chosenPorts) {
      model::PortInfo_T& port = data_.Port_Info[static_cast<std::size_t>(i)];
      (column == kPColVlan ? port.Enable_VLAN : port.CFI) = enable ? 1 : 0;
      Model().QuickSetText(column, i + 1, chosen);
      if (column == kPColVlan) SetVlanCells(i + 1, enable);
    }
    return 0;
  }
  const bool increase = chosen == TableText(kTextIncrease);
  const bool decrease = chosen == TableText(kTextDecrease);
  if ((column == kPColMac || column == kPColIPv4Address || column == kPColIPv6Address) && (increase || decrease)) {
    const FillKind kind = column == kPColMac ? FillKind::Mac : column == kPColIPv4Address ? FillKind::IPv4 : FillKind::IPv6;
    // The dialog waits for the user, so it runs before the lock is taken. Only the fill itself is
    // done under the lock.
    const PortSettingsDialogs::FillAnswer answer = dialogs_.RunFillDialog(kind, increase);
    if (!answer.ok) return 0;
    if (kind == FillKind::Mac) {
      view::LogPrintf(log_, "increase mini: %s\nincrease step: %s\n", answer.start.c_str(), answer.step.c_str());
    }
    FillResult fill;
    {
      auto lock = data_.Lock();
      fill = FillAddresses(kind, increase, answer.start, answer.step, answer.ports, data_.Port_Info);
    }
    // One message for each failure the fill counted, shown after the lock is released.
    for (int i = 0; i < fill.failures; ++i) {
      dialogs_.ShowMessage(QCoreApplication::translate("PortSettings", kWrongSetting));
    }
    // Text i belongs to answer.ports[i], so cellTexts must not be longer than the port list.
    // Chosen ports beyond its end keep the text they had.
    for (std::size_t i = 0; i < fill.cellTexts.size(); ++i) {
      Model().QuickSetText(column, answer.ports[i] + 1, QString::fromStdString(fill.cellTexts[i]));
    }
  }
  return 0;
}

// Handles the DHCP boxes, which act only while the test protocol is IPv4, and row 0's UDP box.
// Other boxes return 1 with nothing stored.
int CRFC2544GridPortProtocolConfig::OnCheckBox(int column, int row, bool state) {
  const bool ipv4 = testProtocol_ && testProtocol_() == model::kLayer3IPv4;
  if (column == kPColDhcp && row > 0) {
    if (!ipv4) return 1;
    const int portIndex = row - 1;
    {
      auto lock = data_.Lock();
      if (static_cast<std::size_t>(portIndex) >= data_.Port_Info.size()) return 1;
      model::PortInfo_T& port = data_.Port_Info[static_cast<std::size_t>(portIndex)];
      port.DHCP = state ? 1 : 0;
      if (!state) port.DhcpState = 0;
    }
    if (state) {
      for (const int c : {kPColIPv4Address, kPColIPv4Gateway, kPColIPv4Mask}) {
        GridCell cell = Model().GetCell(c, row);
        cell.text = QStringLiteral("0.0.0.0");
        shell::SetCellGreyed(cell, true);
        Model().SetCell(c, row, cell);
      }
    } else {
      ShowIPv4Cells(portIndex, true);
    }
    return 1;
  }
  if (column == kPColDhcp && row == 0) {
    if (!ipv4) return 1;
    for (const int shown : ShownRows()) {
      GridCell cell = Model().GetCell(kPColDhcp, shown);
      // Rows without a check box and rows already in the wanted state are skipped, so their
      // addresses are not rewritten.
      if (cell.Type() != shell::kCellTypeCheckBox || cell.checked == state) continue;
      // The row's handler stores the flag but does not set the tick, so the cell is changed before
      // the notification is made.
      cell.checked = state;
      Model().SetCell(kPColDhcp, shown, cell);
      OnCellTypeNotify(shell::kCellTypeCheckBox, kPColDhcp, shown, shell::kCheckBoxChanged, state);
    }
    return 1;
  }
  if (column == kPColUdp && row == 0) {
    std::size_t count = 0;
    {
      auto lock = data_.Lock();
      // The flag is stored under every protocol, while the UDP cells of the port rows are opened
      // or greyed only under IPv4.
      data_.Test_EnableUDP = state ? 1 : 0;
      count = data_.Port_Info.size();
    }
    if (!ipv4) return 1;
    for (std::size_t i = 0; i < count; ++i) SetCellEnabled(kPColUdp, static_cast<int>(i) + 1, state);
  }
  return 1;
}

void CRFC2544GridPortProtocolConfig::GetDutMac(int row) {
  if (row == 0) {
    // Get All runs once the button's click has been handled.
    QPointer<CRFC2544GridPortProtocolConfig> self(this);
    // A direct call would open the port choice and pump events inside the button's own
    // notification. The QPointer is null if the grid has gone by the time the call runs.
    QMetaObject::invokeMethod(
        this, [self] {
          if (self) self->OnGetAllDutMac();
        },
        Qt::QueuedConnection);
    return;
  }
  LookUpDutMac(row);
}

// Returns a copy, so callers can wait on a look-up without holding the lock. Valid rows run from 1
// to the number of ports; row 0 gives nothing.
std::optional<model::PortInfo_T> CRFC2544GridPortProtocolConfig::PortOfRow(int row) const {
  auto lock = data_.Lock();
  if (row < 1 || static_cast<std::size_t>(row) > data_.Port_Info.size()) return std::nullopt;
  return data_.Port_Info[static_cast<std::size_t>(row - 1)];
}

QString CRFC2544GridPortProtocolConfig::LookUpLine(const model::PortInfo_T& port) {
  // The board number is padded to two places: chassis 1, board 3, port 0 begins "(1, 3, 0) " and
  // board 12 begins "(1,12, 0) ".
  return QString::asprintf("(%u,%2u, %u) ", port.Chassis_ID, port.Board_ID, port.Port_ID) +
         TableText(kTextGettingDutMac);
}

// Looks up one port and writes its MAC into the cell. While Get All runs, the status window
// belongs to OnGetAllDutMac, so every status call here depends on getAllRunning_.
void CRFC2544GridPortProtocolConfig::LookUpDutMac(int row) {
  const std::optional<model::PortInfo_T> port = PortOfRow(row);
  if (!port) return;
  const QString line = LookUpLine(*port);
  if (!getAllRunning_) {
    dialogs_.StatusStart(TableText(kTextProcessing));
    dialogs_.StatusAddLine(line);
  }
  // Written before the look-up, so an old MAC does not stay after a failure. OnGetAllDutMac also
  // reads this text to tell whether the look-up succeeded.
  Model().QuickSetText(kPColDutMac, row, kNotFound);
  RedrawCell(kPColDutMac, row);
  // Has no line break: the result logged after the look-up finishes the same line.
  view::LogPrintf(log_, "[%s] (%3u, %2u, %u) GetDUT MAC", shell::GetTimeStampText(1).c_str(), port->Chassis_ID,
                  port->Board_ID, port->Port_ID);
  const model::MacAddr mac = dialogs_.GetDutMac(port->Chassis_ID, port->Board_ID, port->Port_ID, port->Gateway_IPv4);
  if (mac == model::MacAddr{}) {
    view::LogPrintf(log_, " Failed!\n");
  } else {
    view::LogPrintf(log_, " Done!\n");
    Model().QuickSetText(kPColDutMac, row, MacText(mac));
    RedrawCell(kPColDutMac, row);
    if (!getAllRunning_) {
      dialogs_.StatusEditLine3(line + TableText(kTextDone));
      // Keeps the finished line in view for a moment while events are still handled; after a
      // failure the window closes at once.
      shell::WaitWithPump(Timing::kDutMacShown.Ms());
    }
  }
  if (!getAllRunning_) dialogs_.StatusClose();
}

// Runs the chosen ports one after another under a single status window. Cancelling the port choice
// opens no window, and the flag is cleared on that path too.
int CRFC2544GridPortProtocolConfig::OnGetAllDutMac() {
  getAllRunning_ = true;
  if (const std::optional<std::vector<int>> chosen = dialogs_.ChoosePorts()) {
    // Set by the status window's Cancel: the port being looked up ends, no further one starts.
    auto aborted = std::make_shared<bool>(false);
    dialogs_.StatusStart(TableText(kTextProcessing));
    // The callback shares ownership of the flag, so it stays valid even if the window keeps the
    // callback after this method has returned.
    dialogs_.StatusSetAbort([aborted] { *aborted = true; });
    for (const int index : *chosen) {
      const int row = index + 1;
      const std::optional<model::PortInfo_T> port = PortOfRow(row);
      if (!port) continue;
      const QString line = LookUpLine(*port);
      dialogs_.StatusAddLine(line);
      LookUpDutMac(row);
      // LookUpDutMac returns no result, so success is read from the cell: a MAC text never equals
      // "n/a".
      if (Model().QuickGetText(kPColDutMac, row) != kNotFound) {
        dialogs_.StatusEditLine3(line + TableText(kTextDone));
        shell::WaitWithPump(Timing::kDutMacShown.Ms());
      }
      // Checked after each port, so the MACs already found stay in the grid when the run is
      // cancelled.
      if (*aborted) break;
    }
    dialogs_.StatusClose();
  }
  getAllRunning_ = false;
  return 1;
}

void CRFC2544GridPortProtocolConfig::OnDClicked(int column, int row, const QRect&, const QPoint&) {
  const auto allowed = [column](const auto& columns) {
    return std::find(std::begin(columns), std::end(columns), column) != std::end(columns);
  };
  if ((row == 0 && allowed(kAllPortsEditable)) || (row > 0 && allowed(kPortRowEditable))) StartEdit(column, row);
}

QLineEdit* CRFC2544GridPortProtocolConfig::CreateLineEditor(QWidget* parent, int, int) {
  // Remembered so that OnEditVerify can insert a paste. The QPointer becomes null by itself when
  // the editor is deleted.
  editor_ = new QLineEdit(parent);
  return editor_;
}

// Decides on each typed character. The result is the column filter's answer, except for a paste,
// which is dealt with here and returns false so that the control character itself is not entered.
bool CRFC2544GridPortProtocolConfig::OnEditVerify(int column, int, QChar* key) {
  constexpr char16_t kPaste = 22;
  if (key->unicode() == kPaste) {
    // A paste goes in whole when every character passes the column's keys, else not at all.
    std::string text = QGuiApplication::clipboard()->text().toStdString();
    if (PasteFitsColumn(column, text)) {
      if (editor_) editor_->insert(QString::fromStdString(text));
    } else {
      dialogs_.ShowMessage(QCoreApplication::translate("PortSettings", kPasteRefused));
    }
    return false;
  }
  if (key->unicode() > 0x7F) {
    // Casting to char would cut the character down: U+0131 would become 0x31, the digit 1, and
    // pass as a number. The probe stands in for it, and the key itself is left unchanged.
    char probe = '~';  // no column with key rules takes it
    return FilterProtocolKey(column, probe);
  }
  char c = static_cast<char>(key->unicode());
  // The filter may replace the character, so c is written back to the key afterwards.
  const bool accepted = FilterProtocolKey(column, c);
  *key = QChar(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return accepted;
}

// Returning true ends the edit, false keeps the editor open. In row 0 a value that cannot be
// parsed or a cancelled port choice ends it with nothing stored; otherwise the value goes to each
// chosen port that exists.
bool CRFC2544GridPortProtocolConfig::OnEditFinish(int column, int row, QString* text, bool cancelled) {
  if (cancelled) return true;
  if (row == 0) {
    const auto value = ParseAllPortsEntry(column, text->toStdString());
    if (!value) return true;
    const auto chosen = dialogs_.ChoosePorts();
    if (!chosen) return true;
    auto lock = data_.Lock();
    for (const int i : *chosen) {
      if (i < 0 || static_cast<std::size_t>(i) >= data_.Port_Info.size()) continue;
      ApplyAllPortsValue(*value, data_.Port_Info[static_cast<std::size_t>(i)]);
      Model().QuickSetText(column, i + 1, QString::fromStdString(value->cellText));
    }
    return true;
  }
  EntryResult result;
  {
    // The lock covers only the parsing and storing and is released before a message box can wait
    // for the user.
    auto lock = data_.Lock();
    result = FinishPortRowEntry(column, text->toStdString(), static_cast<std::size_t>(row - 1), data_.Port_Info);
  }
  if (column == kPColTypeLength && result.endEdit) {
    auto lock = data_.Lock();
    // This is a reference into the records, so the lock is held until the line is logged.
    const auto& bytes = data_.Port_Info.at(static_cast<std::size_t>(row - 1)).TypeLen;
    view::LogPrintf(log_, "G_mParent->Port_Info[%d].TypeLen=%02X%02X\n", row - 1, bytes[0], bytes[1]);
  }
  if (!result.message.empty()) {
    QString message = QCoreApplication::translate("PortSettings", result.message.c_str());
    if (!result.messageArgument.empty()) message = message.arg(QString::fromStdString(result.messageArgument));
    dialogs_.ShowMessage(message);
  }
  if (!result.endEdit) {
    *text = QString::fromStdString(result.editorText);
    return false;
  }
  // Without a cell text the typed text stands as it is.
  if (result.cellText) *text = QString::fromStdString(*result.cellText);
  return true;
}

// Stops the edit from moving on to another cell after row 0's IPv4 gateway and mask. From every
// other cell it may go on to the cell the grid proposes.
bool CRFC2544GridPortProtocolConfig::OnEditContinue(int oldColumn, int oldRow, int*, int*) {
  return !(oldRow == 0 && (oldColumn == kPColIPv4Gateway || oldColumn == kPColIPv4Mask));
}

}  // namespace qo::ports
