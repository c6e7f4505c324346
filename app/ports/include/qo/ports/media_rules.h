#pragma once
// The media grid's rules: the media code of a wanted setting, the cells a port row shows by
// card type, and what a drop-list choice does to the entry and the port record. Texts are the
// grid's English texts; the page translates them for display.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qo/model/link_modes.h"
#include "qo/model/port_info.h"
#include "qo/model/temp_mediatype.h"

namespace qo::ports {

inline constexpr std::uint8_t kNoDesiredMedia = 254;  // no code: matches no link report

// True for codes 0 to 17 and 255.
bool IsValidMediaCode(std::uint8_t code);

// The media code, capability mask and master/slave word of the entry's settings on a port of
// `cardType`: speed 255 gives code 255 with mask 0; a setting without a code gives nothing.
std::optional<model::MediaChangeWords> MediaCodeFor(const model::CTempMediatype& entry, std::uint16_t cardType);

// The entry's media fields from the port record; marks the entry changed when they differ.
void AssignFromPort(model::CTempMediatype& entry, const model::PortInfo_T& port);
bool EqualsPort(const model::CTempMediatype& entry, const model::PortInfo_T& port);

// Media grid columns.
enum MediaColumn : int {
  kColCardType = 0,
  kColAlias = 1,
  kColSpeed = 3,
  kColDuplex = 4,
  kColFlowControl = 5,
  kColAutoNegotiate = 6,
  kColMdix = 9,
  kColSfpMode = 10,
  kColElongatedGap = 11,
  kColApply = 12,
  kColReload = 13,
  kMediaColumnCount = 14,
};
inline constexpr int kPaintedMediaColumns[] = {kColSpeed, kColDuplex, kColFlowControl, kColAutoNegotiate,
                                               kColMdix, kColSfpMode, kColElongatedGap};

// One media cell of a port row. A cell with choices is an editable drop list; a greyed cell is
// read-only and shows nothing.
struct MediaCell {
  std::string text;
  std::vector<std::string> choices;
  bool greyed = false;
  bool readOnly = false;
};

MediaCell PaintMediaCell(int column, const model::CTempMediatype& entry, const model::PortInfo_T& port);

// The choices of row 0, by column (empty for columns without a row-0 drop list).
std::vector<std::string> AllPortsChoices(int column);

// A drop-list choice in a port row, applied to the entry (and, for master, MDI-X, SFP mode and
// the frame gap, to the port record).
struct MediaChoiceResult {
  bool accepted = false;
  bool sendPortConfig = false;   // MDI-X or SFP mode changed: the module gets a port configuration
  bool mdixInConfig = false;     // the configuration carries the MDI-X field
  bool repaintRow = false;       // the speed changed: the row's other cells follow
};
MediaChoiceResult ApplyMediaChoice(int column, const std::string& text, model::CTempMediatype& entry,
                                   model::PortInfo_T& port);

// Speed texts by speed code; "n/a" for an unknown code.
const char* SpeedText(std::int16_t rate);

}  // namespace qo::ports
