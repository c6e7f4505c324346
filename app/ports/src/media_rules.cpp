/*
 * Decides what each cell of the port media table shows and offers, and turns a chosen text back
 * into settings. A table keyed by card type supplies the speed list and the kind of
 * auto-negotiation cell, from which PaintMediaCell builds the cell. ApplyMediaChoice goes the
 * other way and writes the choice into the entry and, for some columns, into the port.
 * MediaCodeFor then maps an entry to a link mode code. Painting and applying share the same texts,
 * so a text changed on one side must change on the other.
 */
#include "qo/ports/media_rules.h"

#include <algorithm>
#include <array>

#include "qo/model/card_types.h"
#include "qo/model/translatable.h"

namespace qo::ports {
namespace {

using model::CTempMediatype;
using model::PortInfo_T;

// Codes 0 to 17 are searched in order by MediaCodeFor; raising this needs a link mode behind each
// added code, as the lookup result is used without a test.
constexpr int kMediaCodeCount = 18;

enum class AutoNegCell : std::uint8_t { Empty, AutoOrForce, MasterOrSlave, FixedForce };

// Rules for a group of card types. Both functions receive the port because some answers depend on
// whether it is fiber, not on the card type alone.
struct CardMediaRow {
  std::uint16_t cardTypes[4];
  std::vector<std::string> (*speedChoices)(const PortInfo_T& port);
  AutoNegCell (*autoNegCell)(const CTempMediatype& entry, const PortInfo_T& port);
};

std::vector<std::string> GigOnly(const PortInfo_T&) { return {"1G", "LinkDown"}; }
std::vector<std::string> GigCopper(const PortInfo_T&) { return {"1G", "100M", "10M", "LinkDown"}; }
std::vector<std::string> GigByFiber(const PortInfo_T& p) { return p.IsFiber != 0 ? GigOnly(p) : GigCopper(p); }
std::vector<std::string> FastOnly(const PortInfo_T&) { return {"100M", "LinkDown"}; }
std::vector<std::string> FastCopper(const PortInfo_T&) { return {"100M", "10M", "LinkDown"}; }
std::vector<std::string> TenGigOnly(const PortInfo_T&) { return {"10G", "LinkDown"}; }
std::vector<std::string> MultiGig(const PortInfo_T&) { return {"10G", "5G", "2.5G", "1G", "100M", "LinkDown"}; }
std::vector<std::string> NoSpeed(const PortInfo_T&) { return {"LinkDown"}; }

AutoNegCell AutoOrForce(const CTempMediatype&, const PortInfo_T&) { return AutoNegCell::AutoOrForce; }
AutoNegCell FixedForce(const CTempMediatype&, const PortInfo_T&) { return AutoNegCell::FixedForce; }
AutoNegCell NoAutoNeg(const CTempMediatype&, const PortInfo_T&) { return AutoNegCell::Empty; }
// Master and slave are offered only for 1G on copper. The same port at 100M gets the plain Auto
// and Force list, which is one reason a speed change repaints the row.
AutoNegCell CopperGigMaster(const CTempMediatype& e, const PortInfo_T& p) {
  return e.speed == model::kSpeed1G && p.IsFiber == 0 ? AutoNegCell::MasterOrSlave : AutoNegCell::AutoOrForce;
}
AutoNegCell MultiGigMaster(const CTempMediatype& e, const PortInfo_T&) {
  const bool masterSpeeds = e.speed == model::kSpeed1G || e.speed == model::kSpeed2500M || e.speed == model::kSpeed5G;
  return masterSpeeds ? AutoNegCell::MasterOrSlave : AutoNegCell::AutoOrForce;
}

const CardMediaRow kCardMediaRows[] = {
    {{52}, GigOnly, AutoOrForce},
    {{53}, GigCopper, CopperGigMaster},
    {{54, 55}, GigByFiber, CopperGigMaster},
    {{66, 67}, FastOnly, FixedForce},
    {{68}, FastCopper, AutoOrForce},
    {{84, 87, 88, 89}, TenGigOnly, AutoOrForce},
    {{147, 148}, MultiGig, MultiGigMaster},
};
const CardMediaRow kOtherCards = {{}, NoSpeed, NoAutoNeg};

// The first row that lists the type wins, so a type belongs in one row only. A type that no row
// matches gets kOtherCards: LinkDown as its sole speed and an empty, read-only auto-negotiation
// cell.
const CardMediaRow& CardRow(std::uint16_t cardType) {
  for (const CardMediaRow& row : kCardMediaRows) {
    if (std::find(std::begin(row.cardTypes), std::end(row.cardTypes), cardType) != std::end(row.cardTypes)) {
      return row;
    }
  }
  return kOtherCards;
}

bool IsOneOf(std::uint16_t cardType, std::initializer_list<std::uint16_t> types) {
  return std::find(types.begin(), types.end(), cardType) != types.end();
}
bool IsMultiGig(std::uint16_t cardType) { return IsOneOf(cardType, {147, 148}); }
// Not the same set as the 10G row: 84 and 88 have the fine steps, 87 and 89 do not.
bool HasFineGap(std::uint16_t cardType) { return IsOneOf(cardType, {84, 88, 147, 148}); }

// Read in both directions, rate to text for painting and text to rate for applying, so both must
// be unique. Speeds with forcesFull set the duplex to full when chosen.
struct SpeedName {
  std::int16_t rate;
  const char* text;
  bool forcesFull;
};
constexpr SpeedName kSpeeds[] = {
    {model::kSpeed10M, "10M", false},  {model::kSpeed100M, "100M", false}, {model::kSpeed1G, "1G", true},
    {model::kSpeed10G, "10G", true},   {model::kSpeed2500M, "2.5G", true}, {model::kSpeed5G, "5G", true},
    {model::kSpeedNoLink, "LinkDown", false},
};

// Frame-gap values by text; fine steps only on the card types that have them.
struct GapName {
  const char* text;
  std::uint8_t value;
};
// The values do not follow the size of the step: 5 is -1.875 ppm and 8 is -50 ppm. Look them up
// here and do not compute them.
constexpr GapName kFineGaps[] = {{"Disable", 0},   {"-1.875 ppm", 5}, {"-3.75 ppm", 4}, {"-7.5 ppm", 3},
                                 {"-15 ppm", 2},   {"-30 ppm", 1},    {"-50 ppm", 8},   {"-60 ppm", 6},
                                 {"-120 ppm", 7}};
// Enable and -30 ppm share the value 1, so a stored 1 reads as -30 ppm on cards with fine steps
// and as Enable on the others.
constexpr GapName kAllGapChoices[] = {{"Disable", 0},    {"Enable", 1},   {"-1.875 ppm", 5}, {"-3.75 ppm", 4},
                                      {"-7.5 ppm", 3},   {"-15 ppm", 2},  {"-30 ppm", 1},    {"-50 ppm", 8},
                                      {"-60 ppm", 6},    {"-120 ppm", 7}};

const char* FineGapText(std::uint8_t value) {
  for (const GapName& g : kFineGaps) {
    if (g.value == value) return g.text;
  }
  return "";
}

// The macro only marks the text for translation and yields it unchanged, so cells carry the
// English source text. ApplyMediaChoice compares with that text and must not be given a translated
// one.
constexpr const char* kSfpNormal = QT_TRANSLATE_NOOP("PortSettings", "Normal");
constexpr const char* kSfpShadow = QT_TRANSLATE_NOOP("PortSettings", "Shadow");

struct MdixName {
  const char* text;
  std::uint16_t value;
};
constexpr MdixName kMdix[] = {{QT_TRANSLATE_NOOP("PortSettings", "Force MDI-II"), 0},
                              {"Auto", 1},
                              {QT_TRANSLATE_NOOP("PortSettings", "Force MDI-X"), 2}};

MediaCell Choice(std::string text, std::vector<std::string> choices) {
  MediaCell c;
  c.text = std::move(text);
  c.choices = std::move(choices);
  return c;
}
MediaCell Greyed() {
  MediaCell c;
  c.greyed = true;
  c.readOnly = true;
  return c;
}
MediaCell ReadOnly(std::string text) {
  MediaCell c;
  c.text = std::move(text);
  c.readOnly = true;
  return c;
}

}  // namespace

bool IsValidMediaCode(std::uint8_t code) { return code < kMediaCodeCount || code == model::kLinkModeDown; }

// Finds the code whose speed, duplex and auto-negotiation all match the entry; the lowest code
// wins. Flow control, MDI-X and SFP mode play no part. An entry such as 1G with half duplex gives
// nullopt unless a link mode has just that combination.
std::optional<model::MediaChangeWords> MediaCodeFor(const CTempMediatype& entry, std::uint16_t cardType) {
  // Tested first because duplex and auto-negotiation have no meaning without a link and could
  // prevent a match.
  if (entry.speed == model::kSpeedNoLink) return model::MediaChangeWords{model::kLinkModeDown, 0, 0};
  for (int code = 0; code < kMediaCodeCount; ++code) {
    const auto mode = model::FindLinkMode(code);
    if (mode->speedCode == entry.speed && mode->duplex == entry.duplex &&
        mode->autoNegotiation == entry.autoNegotiation) {
      return model::FindMediaChangeWords(code, cardType, entry.master);
    }
  }
  return std::nullopt;
}

// Compares the seven settings that AssignFromPort copies; a field added to one belongs in the
// other too.
bool EqualsPort(const CTempMediatype& e, const PortInfo_T& p) {
  return e.speed == p.Rate && e.duplex == p.Duplex && e.flowControl == p.flowcontrol &&
         e.autoNegotiation == p.autonegotiation && e.master == p.master && e.mdix == p.MDI_X &&
         e.sfpMode == p.SFP_Mode;
}

void AssignFromPort(CTempMediatype& e, const PortInfo_T& p) {
  // The comparison must come before the copies, after which the two would be equal. The mark is
  // only raised here, and clearing it is left to the caller.
  if (!EqualsPort(e, p)) e.changed = 1;
  e.speed = p.Rate;
  e.duplex = p.Duplex;
  e.flowControl = p.flowcontrol;
  e.autoNegotiation = p.autonegotiation;
  e.master = p.master;
  e.mdix = p.MDI_X;
  e.sfpMode = p.SFP_Mode;
}

const char* SpeedText(std::int16_t rate) {
  for (const SpeedName& s : kSpeeds) {
    if (s.rate == rate) return s.text;
  }
  return "n/a";
}

MediaCell PaintMediaCell(int column, const CTempMediatype& e, const PortInfo_T& p) {
  const bool linkDown = e.speed == model::kSpeedNoLink;
  const CardMediaRow& card = CardRow(p.Cardtype);
  switch (column) {
    case kColSpeed:
      return Choice(SpeedText(e.speed), card.speedChoices(p));
    case kColDuplex: {
      if (linkDown) return Greyed();
      // Duplex is a real choice only at 10M and 100M, and there only on copper ports of cards that
      // are not multi-gig. A value other than 0 or 1 shows as empty text.
      if (e.speed == model::kSpeed10M || e.speed == model::kSpeed100M) {
        const std::string text = e.duplex == 0 ? "Half" : e.duplex == 1 ? "Full" : "";
        if (p.IsFiber != 0 || IsMultiGig(p.Cardtype)) return ReadOnly(text);
        return Choice(text, {"Full", "Half"});
      }
      // This goes by the numeric order of the speed constants, so renumbering them changes which
      // speeds show Full.
      if (e.speed >= model::kSpeed1G && e.speed <= model::kSpeed5G) return ReadOnly("Full");
      return ReadOnly("");
    }
    case kColFlowControl:
      return linkDown ? Greyed() : ReadOnly(QT_TRANSLATE_NOOP("PortSettings", "Off"));
    case kColAutoNegotiate: {
      if (linkDown) return Greyed();
      switch (card.autoNegCell(e, p)) {
        case AutoNegCell::AutoOrForce:
          return Choice(e.autoNegotiation != 0 ? "Auto" : "Force", {"Auto", "Force"});
        case AutoNegCell::MasterOrSlave:
          // Auto hides the master setting: auto-negotiation 1 with master 1 shows Auto, while 0
          // with master 1 shows Force Master and 0 with master 0 Force Slave.
          return Choice(e.autoNegotiation != 0 ? "Auto" : e.master != 0 ? "Force Master" : "Force Slave",
                        {"Auto", "Force Master", "Force Slave"});
        case AutoNegCell::FixedForce:
          return ReadOnly("Force");
        case AutoNegCell::Empty:
          return ReadOnly("");
      }
      return ReadOnly("");
    }
    case kColMdix: {
      if (p.IsFiber != 0) return Greyed();
      std::string text;
      for (const MdixName& m : kMdix) {
        // A value without a name leaves the text empty, but the three choices are still offered.
        if (m.value == e.mdix) text = m.text;
      }
      return Choice(text, {"Auto", "Force MDI-II", "Force MDI-X"});
    }
    case kColSfpMode:
      if (!IsMultiGig(p.Cardtype)) return Greyed();
      return Choice(e.sfpMode == 0 ? kSfpNormal : e.sfpMode == 1 ? kSfpShadow : "", {kSfpNormal, kSfpShadow});
    case kColElongatedGap: {
      if (HasFineGap(p.Cardtype)) {
        std::vector<std::string> choices;
        for (const GapName& g : kFineGaps) choices.emplace_back(g.text);
        // The gap is read from the port and not from the entry, which is why ApplyMediaChoice
        // stores it there.
        return Choice(FineGapText(p.ElongatedCtrl), std::move(choices));
      }
      return Choice(p.ElongatedCtrl != 0 ? "Enable" : "Disable", {"Disable", "Enable"});
    }
    default:
      return {};
  }
}

// Choices for setting all ports at once, joined over the card types, so they may include some that
// a given port's own cell does not list. Columns without a list here give an empty one.
std::vector<std::string> AllPortsChoices(int column) {
  switch (column) {
    case kColSpeed:
      return {"10G", "5G", "2.5G", "1G", "100M", "10M", "LinkDown"};
    case kColDuplex:
      return {"Full", "Half"};
    case kColAutoNegotiate:
      return {"Auto", "Force", "Force Master", "Force Slave"};
    case kColElongatedGap: {
      std::vector<std::string> choices;
      for (const GapName& g : kAllGapChoices) choices.emplace_back(g.text);
      return choices;
    }
    default:
      return {};
  }
}

// Applies one chosen text. Speed, duplex and auto-negotiation change only the entry, so EqualsPort
// can still tell it from the port. MDI-X and SFP mode are written to both and ask for the port
// configuration to be sent. The changed mark is not touched here.
MediaChoiceResult ApplyMediaChoice(int column, const std::string& text, CTempMediatype& e, PortInfo_T& p) {
  MediaChoiceResult r;
  switch (column) {
    case kColSpeed: {
      const auto speed = std::find_if(std::begin(kSpeeds), std::end(kSpeeds),
                                      [&](const SpeedName& s) { return text == s.text; });
      if (speed == std::end(kSpeeds)) return r;
      e.speed = speed->rate;
      // Going from 100M half to 1G sets full duplex, and it stays full on a return to 100M. Slower
      // speeds and LinkDown keep the duplex as it is.
      if (speed->forcesFull) e.duplex = 1;
      // The duplex and auto-negotiation cells depend on the speed, so the whole row must be drawn
      // again.
      r.repaintRow = true;
      break;
    }
    case kColDuplex:
      if (text == "Half") {
        e.duplex = 0;
      } else if (text == "Full") {
        e.duplex = 1;
      } else {
        return r;
      }
      break;
    case kColAutoNegotiate:
      if (text == "Auto") {
        e.autoNegotiation = 1;
      } else if (text == "Force") {
        // Plain Force leaves master as it was, so an earlier master or slave choice survives.
        e.autoNegotiation = 0;
      } else if (text == "Force Master" || text == "Force Slave") {
        e.autoNegotiation = 0;
        e.master = text == "Force Master" ? 1 : 0;
        // The role is copied to the port at once, unlike the auto-negotiation flag, which stays in
        // the entry.
        p.master = e.master;
      } else {
        return r;
      }
      break;
    case kColMdix: {
      const auto m = std::find_if(std::begin(kMdix), std::end(kMdix), [&](const MdixName& n) { return text == n.text; });
      if (m == std::end(kMdix)) return r;
      e.mdix = m->value;
      p.MDI_X = e.mdix;
      r.sendPortConfig = true;
      r.mdixInConfig = true;
      break;
    }
    case kColSfpMode:
      if (text == "Normal") {
        e.sfpMode = 0;
      } else if (text == "Shadow") {
        e.sfpMode = 1;
      } else {
        return r;
      }
      p.SFP_Mode = e.sfpMode;
      r.sendPortConfig = true;
      break;
    case kColElongatedGap:
      for (const GapName& g : kAllGapChoices) {
        if (text == g.text) p.ElongatedCtrl = g.value;
      }
      break;
    default:
      return r;
  }
  r.accepted = true;
  return r;
}

}  // namespace qo::ports
