/*
 * Builds and repaints the media grid and turns its list choices, button clicks and alias edits
 * into changes of the port records and media entries. InitPortRows must come first, as it creates
 * the rows that ReloadPorts then shows or hides and that PaintPortCell fills. A list choice is
 * stored through the media control, sent to the hardware when the rules ask for it, and then
 * recorded as the desired media. Throughout, grid row N stands for port index N - 1, and row 0
 * passes its action on to the shown ports.
 */
#include "ports/qt/port_media_grid.h"

#include <cstring>

#include "grid/button_press.h"
#include "grid/pictures.h"
#include "ports/qt/media_texts.h"
#include "qo/model/card_types.h"
#include "qo/ports/media_rules.h"
#include "state/port_config_record.h"

namespace qo::ports {
namespace {

using shell::GridCell;

constexpr int kRowHeight = 20;
constexpr int kTopHeadingHeight = 30;
constexpr int kSideHeadingWidth = 80;
constexpr int kTextPortNo = 3157;
constexpr int kTextApplyAll = 3166;
constexpr int kTextReloadAll = 3167;
constexpr int kReloadBitmap = 310;  // green circular arrows on light grey
constexpr int kTextApply = 3181;
constexpr int kTextGapTitle = 3244;
const QColor kHeadingBackground{194, 209, 240};
const QColor kButtonBackground{230, 230, 230};

struct ColumnRow {
  int column;
  int titleId;        // 0: the fixed text
  const char* title;  // fixed English title, never translated
  int width;
};
// A width of 0 leaves a column without room but keeps its number, so the columns after it don't
// shift.
constexpr ColumnRow kColumns[] = {
    {0, 3158, "", 80},  {1, 3159, "", 100}, {2, 0, "Source/Dest. Module", 0}, {3, 3160, "", 90},
    {4, 3161, "", 70},  {5, 3162, "", 0},   {6, 3163, "", 90},  {7, 0, "Media waiting time", 0},
    {8, 0, "Media timeout", 0}, {9, 3164, "", 90}, {10, 3165, "", 0}, {11, kTextGapTitle, "", 90},
    {12, 0, "", 60},    {13, 0, "", 60},
};

// The media-code config record: every byte of the first 53 0xFF but the address and, when
// asked, the MDI-X mode (host order; the library writes the packet).
constexpr std::size_t kPortConfigFilled = 53;
// Lies within the 53 bytes filled with 0xFF, so the mode must be written after the fill.
constexpr std::size_t kPortConfigMdixAt = 30;

GridCell Centred(GridCell cell) {
  cell.alignment = shell::kAlignCenter | shell::kAlignVCenter;
  return cell;
}

GridCell Greyed() {
  GridCell cell;
  shell::SetCellGreyed(cell, true);
  return Centred(cell);
}

std::string PortLabel(const model::PortInfo_T& port) {
  char text[48];
  std::snprintf(text, sizeof text, "(%d,%d,%d)", port.Chassis_ID, port.Board_ID, port.Port_ID);
  return text;
}

}  // namespace

CRFC2544GridPortConfig::CRFC2544GridPortConfig(view::SharedTestData& shared, view::ViewLog& log,
                                               view::ViewHardware& hardware, PortMediaControl& media, QWidget* parent)
    : shell::GridCtrl(parent), data_(shared), log_(log), hardware_(hardware), media_(media),
      reloadBitmap_(shell::LoadBitmapResource(kReloadBitmap)) {
  // The index is assigned at run time; the button cells and OnCellTypeNotify both use it to
  // recognise this cell type, so it must be set before rows are built.
  buttonCellTypeIndex_ = AddCellType(&buttonCellType_);
}

// The ports are copied under the lock and the grid is built from the copy, so the lock isn't held
// during the grid work. With 4 ports the grid gets 5 rows: row 0, then rows 1 to 4 for port
// indexes 0 to 3.
void CRFC2544GridPortConfig::InitPortRows() {
  std::vector<model::PortInfo_T> ports;
  {
    auto lock = data_.Lock();
    ports = data_.Port_Info;
  }
  auto& model = Model();
  model.SetNumberCols(kMediaColumnCount);
  model.SetNumberRows(static_cast<int>(ports.size()) + 1, kRowHeight);
  SetTopHeadingHeight(kTopHeadingHeight);
  SetSideHeadingWidth(kSideHeadingWidth);
  GridCell heading;
  heading.background = kHeadingBackground;
  heading.font = QFont("Arial", 9);
  heading.readOnly = true;
  heading.alignment = shell::kAlignCenter | shell::kAlignVCenter;
  model.SetHeadingDefault(heading);
  SetHeadings(true);
  for (const ColumnRow& c : kColumns) model.SetColWidth(c.column, c.width);
  SetAllPortsRow();
  for (std::size_t i = 0; i < ports.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    model.QuickSetText(-1, row, QString::fromStdString(PortLabel(ports[i])));
    GridCell name;
    name.text = QString::fromUtf8(model::GetModuleDisplayName(ports[i].Cardtype));
    model.SetCell(0, row, Centred(name));
    GridCell alias;
    alias.text = QString::fromStdString(ports[i].Alias);
    model.SetCell(1, row, Centred(alias));
    model.SetCell(2, row, Centred(GridCell{}));
  }
  RedrawAll();
}

void CRFC2544GridPortConfig::SetHeadings(bool english) {
  auto& model = Model();
  model.QuickSetText(-1, -1, TableText(kTextPortNo));
  for (const ColumnRow& c : kColumns) {
    QString title = c.titleId != 0 ? TableText(c.titleId) : QString::fromUtf8(c.title);
    // Only this title has its line breaks turned into spaces, and only when the language isn't
    // English.
    if (c.titleId == kTextGapTitle && !english) title.replace('\n', ' ');
    model.QuickSetText(c.column, -1, title);
  }
}

// Rebuilds row 0 from scratch, so a text chosen there earlier is gone after a language change.
void CRFC2544GridPortConfig::SetAllPortsRow() {
  auto& model = Model();
  model.SetRowHeight(0, kRowHeight);
  for (const int column : {0, 1, 5, 9, 10}) model.SetCell(column, 0, Greyed());
  for (const int column : {kColSpeed, kColDuplex, kColAutoNegotiate, kColElongatedGap}) {
    GridCell list;
    list.cellType = shell::kCellTypeDropList;
    list.choices = ShownTexts(AllPortsChoices(column));
    list.background = Qt::white;
    model.SetCell(column, 0, Centred(list));
  }
  GridCell apply;
  apply.cellType = buttonCellTypeIndex_;
  apply.text = TableText(kTextApplyAll);
  apply.background = kButtonBackground;
  apply.textColor = Qt::black;
  model.SetCell(kColApply, 0, Centred(apply));
  apply.text = TableText(kTextReloadAll);
  model.SetCell(kColReload, 0, Centred(apply));
}

// The entries are reloaded first, then read from one snapshot. Every port row starts at height 0
// and only those in ShownRowList get their height back, so a port dropped from the test disappears
// without its row being removed, and the link between row and port index holds.
void CRFC2544GridPortConfig::ReloadPorts() {
  media_.Reload();
  const PortMediaList list = media_.Snapshot();
  auto& model = Model();
  const int rows = model.GetNumberRows();
  for (int row = 1; row < rows; ++row) model.SetRowHeight(row, 0);
  for (int i = 0; i < list.ShownRowList.Count(); ++i) {
    const long* row = list.ShownRowList.GetNode(i);
    // ShownRowList holds grid rows, not port indexes; a row beyond the grid built by InitPortRows
    // is skipped.
    if (row != nullptr && *row < rows) model.SetRowHeight(static_cast<int>(*row), kRowHeight);
  }
  for (int row = 1; row < rows; ++row) {
    GridCell button;
    button.cellType = buttonCellTypeIndex_;
    button.background = kButtonBackground;
    button.textColor = Qt::black;
    button.readOnly = false;
    button.text = TableText(kTextApply);
    model.SetCell(kColApply, row, Centred(button));
    // The same cell is reused for the second button, so the Apply text must be cleared before the
    // picture is set.
    button.text.clear();
    button.picture = reloadBitmap_;
    model.SetCell(kColReload, row, Centred(button));
  }
  RedrawAll();
}

void CRFC2544GridPortConfig::RefreshPortRow(int portIndex, bool reRecord) {
  // The lambda returns true when there is nothing to refresh: a port index outside the records or
  // a port without a media entry.
  if (media_.Edit([&](PortMediaList& list, std::vector<model::PortInfo_T>& ports) {
        return portIndex < 0 || static_cast<std::size_t>(portIndex) >= ports.size() || list.EntryOfPort(portIndex) < 0;
      })) {
    return;
  }
  // Must run before the painting, since PaintPortCell reads the entry that this updates.
  media_.AssignFromPort(portIndex, reRecord);
  for (const int column : kPaintedMediaColumns) PaintPortCell(column, portIndex);
  RedrawRow(portIndex + 1);
}

// The cell's content is worked out inside Edit, where entry and port record are at hand, and
// returned by value; the grid is touched only afterwards. Without a port, an entry or a painted
// column the cell stays as it was.
void CRFC2544GridPortConfig::PaintPortCell(int column, int portIndex) {
  std::optional<MediaCell> painted = media_.Edit(
      [&](PortMediaList& list, std::vector<model::PortInfo_T>& ports) -> std::optional<MediaCell> {
        if (column < 0 || portIndex < 0 || static_cast<std::size_t>(portIndex) >= ports.size()) return std::nullopt;
        const int entry = list.EntryOfPort(portIndex);
        if (entry < 0) return std::nullopt;
        const model::CTempMediatype* found = list.Entry(entry);
        if (found == nullptr) return std::nullopt;
        return PaintMediaCell(column, *found, ports[static_cast<std::size_t>(portIndex)]);
      });
  // The port's row is portIndex + 1, so the grid needs at least portIndex + 2 rows: with 5 rows,
  // index 3 is painted in row 4 and index 4 is left out.
  if (!painted || Model().GetNumberRows() <= portIndex + 1) return;
  const bool isPainted = std::find(std::begin(kPaintedMediaColumns), std::end(kPaintedMediaColumns), column) !=
                         std::end(kPaintedMediaColumns);
  if (!isPainted) return;
  GridCell cell;
  if (painted->greyed) {
    cell = Greyed();
  } else {
    cell.text = ShownText(painted->text);
    cell.background = Qt::white;
    cell.textColor = Qt::black;
    cell.readOnly = painted->readOnly;
    // Without choices the cell keeps the default type and just shows its text, so it can't raise a
    // list choice.
    if (!painted->choices.empty()) {
      cell.cellType = shell::kCellTypeDropList;
      cell.choices = ShownTexts(painted->choices);
    }
  }
  Model().SetCell(column, portIndex + 1, Centred(cell));
}

int CRFC2544GridPortConfig::OnCellTypeNotify(int cellType, int column, int row, int code, const QVariant& param) {
  if (cellType == shell::kCellTypeDropList) {
    if (code != shell::kDropListSelect) return 1;
    return OnDropListSelect(column, row, param.toString());
  }
  if (cellType == buttonCellTypeIndex_) return OnButtonClick(column, row, code);
  RedrawAll();
  return 1;
}

int CRFC2544GridPortConfig::OnDropListSelect(int column, int row, const QString& chosen) {
  if (row < 0) return 1;
  auto& model = Model();
  // A choice in row 0 is replayed on each shown port row as if it had been made there, so each
  // port goes through its own rules and its own sending. The replayed calls have a row above 0, so
  // this goes only one level deep.
  if (row == 0) {
    const PortMediaList list = media_.Snapshot();
    for (int i = 0; i < list.ShownRowList.Count(); ++i) {
      const long* row = list.ShownRowList.GetNode(i);
      if (row == nullptr) break;
      const int shownRow = static_cast<int>(*row);
      const GridCell cell = model.GetCell(column, shownRow);
      // Ports that can't take the choice are passed over: the cell must be a writable list that
      // offers exactly this shown text. A greyed cell is no list and drops out here.
      if (cell.Type() != shell::kCellTypeDropList || cell.IsReadOnly() || !cell.choices.contains(chosen)) continue;
      OnCellTypeNotify(shell::kCellTypeDropList, column, shownRow, shell::kDropListSelect, chosen);
      model.QuickSetText(column, shownRow, chosen);
    }
    RedrawAll();
    return 0;
  }
  const int portIndex = row - 1;
  struct Change {
    int entry = -1;
    MediaChoiceResult result;
  };
  // Looks up and changes the entry in one Edit. Each early return leaves `accepted` as a fresh
  // result has it, and the entry number at -1 when the port or its entry is absent.
  const Change change = media_.Edit([&](PortMediaList& list, std::vector<model::PortInfo_T>& ports) {
    Change c;
    if (static_cast<std::size_t>(portIndex) >= ports.size()) return c;
    c.entry = list.EntryOfPort(portIndex);
    if (c.entry < 0) return c;
    model::CTempMediatype* found = list.Entry(c.entry);
    if (found == nullptr) return c;
    model::CTempMediatype& entry = *found;
    model::PortInfo_T& port = ports[static_cast<std::size_t>(portIndex)];
    // The shown text is matched against the choices the rules give for the present state, which
    // both undoes the translation and rejects a choice no longer on offer.
    const std::string text = TextOfShown(chosen, PaintMediaCell(column, entry, port).choices);
    if (text.empty()) return c;
    c.result = ApplyMediaChoice(column, text, entry, port);
    return c;
  });
  if (change.entry < 0 || !change.result.accepted) return 0;
  // One choice can change what the other columns of the row allow, so these are painted again from
  // the updated entry.
  if (change.result.repaintRow) {
    for (const int c : {kColDuplex, kColFlowControl, kColAutoNegotiate, kColMdix, kColSfpMode}) {
      PaintPortCell(c, portIndex);
    }
  }
  // In demo mode nothing is sent and the choice goes on as if it had been. A failed sending
  // returns here, before the desired media is recorded, though the entry and the port record
  // already hold the choice.
  if (change.result.sendPortConfig && data_.DemoMode == 0 &&
      !SendPortConfig(portIndex, change.result.mdixInConfig)) {
    return 0;
  }
  RedrawRow(row);
  media_.UpdateDesireMediatype(change.entry);
  media_.Edit([&](PortMediaList&, std::vector<model::PortInfo_T>& ports) {
    // The desired media has just been recorded anew, so the port must count as not having reached
    // it yet.
    ports[static_cast<std::size_t>(portIndex)].MediaReached = 0;
    return 0;
  });
  return 1;
}

// Copies the port under the lock and calls the hardware without it. The index must be valid, since
// at() throws otherwise.
bool CRFC2544GridPortConfig::SendPortConfig(int portIndex, bool withMdix) {
  model::PortInfo_T port;
  {
    auto lock = data_.Lock();
    port = data_.Port_Info.at(static_cast<std::size_t>(portIndex));
  }
  view::PortConfigRecord record{};
  // The order matters: the fill comes first, then the address overwrites the start, with the
  // chassis from byte 0, the board in byte 2 and the port in byte 3. Without MDI-X the rest of the
  // 53 bytes stays 0xFF, and bytes after them stay 0.
  std::fill_n(record.begin(), kPortConfigFilled, std::uint8_t{0xFF});
  std::memcpy(record.data(), &port.Chassis_ID, sizeof port.Chassis_ID);
  record[2] = port.Board_ID;
  record[3] = port.Port_ID;
  if (withMdix) {
    std::memcpy(record.data() + kPortConfigMdixAt, &port.MDI_X, sizeof port.MDI_X);
    view::LogPrintf(log_, "(%d, %d, %d) change portconfig mdix : %u\n", port.Chassis_ID, port.Board_ID, port.Port_ID,
                    port.MDI_X);
  }
  const std::uint32_t result = hardware_.PortConfig(port.Chassis_ID, port.Board_ID, port.Port_ID, record);
  view::LogPrintfStamped(log_, "%s(%u, %u, %u) = %u\n", "Qo_KdModule_PortConfig", port.Chassis_ID, port.Board_ID,
                         port.Port_ID, result & 0xFFFF);
  return (result & 0xFFFF) != 0;
}

// Gathers the media entries concerned, then applies or queries them one by one. It works on a
// snapshot, so changes made by those calls don't disturb the loop.
int CRFC2544GridPortConfig::OnButtonClick(int column, int row, int code) {
  if (code != shell::kButtonClick || row < 0) return 1;
  if (column != kColApply && column != kColReload) return 1;
  const PortMediaList list = media_.Snapshot();
  model::CLinkedList<int> entries;
  if (row == 0) {
    entries = list.ShownEntryList;
  } else {
    // ShownEntryList holds entry numbers, which need not equal port indexes, so the entry is found
    // by its portIndex: a click in row 3 looks for portIndex 2. If the port isn't shown, the list
    // stays empty and nothing happens.
    for (int i = 0; i < list.ShownEntryList.Count(); ++i) {
      const int* entry = list.ShownEntryList.GetNode(i);
      const model::CTempMediatype* e = entry != nullptr ? list.Entry(*entry) : nullptr;
      if (e != nullptr && e->portIndex == row - 1) {
        entries.AddTail(*entry);
        break;
      }
    }
  }
  for (int i = 0; i < entries.Count(); ++i) {
    const int* node = entries.GetNode(i);
    if (node == nullptr) break;
    const int entry = *node;
    if (column == kColApply) {
      media_.ApplyDesiredMediatype(entry);
    } else {
      media_.QueryLinkStatus(entry);
    }
  }
  return 1;
}

void CRFC2544GridPortConfig::OnDClicked(int column, int row, const QRect&, const QPoint&) {
  if (column == kColAlias && row > 0) StartEdit(column, row);
}

// Stores the alias straight into the port record under the lock. Row 1 writes Port_Info[0]; a
// cancelled edit or another column leaves the records alone.
bool CRFC2544GridPortConfig::OnEditFinish(int column, int row, QString* text, bool cancelled) {
  if (cancelled || column != kColAlias || row < 1) return true;
  auto lock = data_.Lock();
  if (static_cast<std::size_t>(row - 1) < data_.Port_Info.size()) {
    data_.Port_Info[static_cast<std::size_t>(row - 1)].Alias = text->toStdString();
  }
  return true;
}

// Headings and row 0 come from the string table again, then the port rows are repainted. The port
// count is read under the lock, which is released before the painting starts.
void CRFC2544GridPortConfig::ReloadTexts(bool english) {
  SetHeadings(english);
  SetAllPortsRow();
  const int rows = Model().GetNumberRows();
  for (int row = 1; row < rows; ++row) Model().QuickSetText(kColApply, row, TableText(kTextApply));
  std::size_t count = 0;
  {
    auto lock = data_.Lock();
    count = data_.Port_Info.size();
  }
  // Every port row gets the new language's texts and choices at once.
  for (std::size_t i = 0; i < count; ++i) {
    for (const int column : kPaintedMediaColumns) PaintPortCell(column, static_cast<int>(i));
  }
  RedrawAll();
}

}  // namespace qo::ports
