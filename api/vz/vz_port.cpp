// Media type, link and board status, PHY and debug registers, and the single settings.
#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"
#include "vz_operations.h"

namespace qo::api::vz {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;

namespace {

constexpr std::uint16_t kWritePhy = 0x11;
constexpr std::uint16_t kReadPhy = 0x12;
constexpr std::uint16_t kSetAlarm = 0x13;
constexpr std::uint16_t kDebugWrite = 0x15;
constexpr std::uint16_t kDebugRead = 0x16;
constexpr std::uint16_t kSetLoopBack = 0x1F;
constexpr std::uint16_t kDisconnect = 0x20;
constexpr std::uint16_t kSetUdfSeed = 0x29;
constexpr std::uint16_t kSetAutoMdix = 0x35;

// How a media table turns the code into the type word sent.
enum class TypeWord : std::uint8_t {
  kAsGiven,
  kForcedElse7,  // codes 0 to 3 as given, any other 7
  kAutoAs11,     // the auto-negotiating codes 4 to 7, 10 and 11 sent as 11
  kAutoAs13,     // the same codes sent as 13
};

// One media rule: the codes it knows with their masks, how the type word is formed and what
// happens to a code it does not list.
struct MediaTableRow {
  TypeWord typeWord;
  bool refuseOtherCodes;                                          // else a code without a mask sends mask 0
  std::array<std::pair<std::uint16_t, std::uint16_t>, 13> masks;  // (code, mask); unused rows stay (0, 0)
  // Has to equal the number of pairs filled in. If it is too small, the last codes are treated as
  // unlisted, and are then refused or sent with mask 0.
  std::size_t count;
};

// Indexed by MediaTable.
constexpr MediaTableRow kMediaTables[] = {
    {TypeWord::kAsGiven,
     true,
     {{{0, 0x01}, {4, 0x01}, {1, 0x03}, {5, 0x03}, {2, 0x07}, {6, 0x07}, {3, 0x0F}, {7, 0x0F}, {255, 0x0F}}},
     9},
    {TypeWord::kAsGiven,
     true,
     {{{0, 0x01},
       {4, 0x01},
       {1, 0x03},
       {5, 0x03},
       {2, 0x07},
       {6, 0x07},
       {3, 0x0F},
       {7, 0x0F},
       {8, 0x2F},
       {9, 0x2F},
       {10, 0x2F},
       {11, 0x2F},
       {255, 0x2F}}},
     13},
    {TypeWord::kForcedElse7, false, {{{4, 0x01}, {5, 0x03}, {6, 0x07}, {7, 0x0F}}}, 4},
    {TypeWord::kAutoAs11, false, {{{4, 0x01}, {5, 0x03}, {6, 0x07}, {7, 0x0F}, {10, 0x2F}, {11, 0x2F}}}, 6},
    {TypeWord::kAsGiven, false, {{{11, 0x2F}}}, 1},
    {TypeWord::kAutoAs13,
     false,
     {{{4, 0x01}, {5, 0x03}, {6, 0x07}, {7, 0x0F}, {10, 0x1F}, {11, 0x3F}, {12, 0x6F}, {13, 0x6F}, {255, 0x6F}}},
     9},
};

// Codes 12, 13 and 255 are not in this set, so kAutoAs13 sends them unchanged even though its
// table lists masks for them.
bool AutoNegotiating(std::uint16_t code) { return (code >= 4 && code <= 7) || code == 10 || code == 11; }

// Changes the type word only. The mask is looked up by the original code, so under kAutoAs13 codes
// 10 and 11 both go out as 13 but keep their own masks, 0x1F and 0x3F.
std::uint16_t TypeWordOf(TypeWord rule, std::uint16_t code) {
  switch (rule) {
    case TypeWord::kForcedElse7:
      // 3 stays 3, while 4 and 255 both become 7.
      return code <= 3 ? code : 7;
    case TypeWord::kAutoAs11:
      return AutoNegotiating(code) ? 11 : code;
    case TypeWord::kAutoAs13:
      return AutoNegotiating(code) ? 13 : code;
    case TypeWord::kAsGiven:
      break;
  }
  return code;
}

// The type word and mask of a code, or nothing when the family refuses it.
std::optional<std::pair<std::uint16_t, std::uint16_t>> TranslateMedia(MediaTable table, std::uint16_t code) {
  // The enumerator's value is the row number, so a table added to one list must be added at the
  // same place in the other.
  const MediaTableRow& row = kMediaTables[static_cast<std::size_t>(table)];
  for (std::size_t i = 0; i < row.count; ++i) {
    if (row.masks[i].first == code) return std::pair{TypeWordOf(row.typeWord, code), row.masks[i].second};
  }
  // The first table refuses code 8, which it does not list. The kAutoAs11 table lets an unlisted
  // code 1 through as type 1 with mask 0, while its listed code 5 gives type 11 with mask 0x03.
  if (row.refuseOtherCodes) return std::nullopt;
  return std::pair{TypeWordOf(row.typeWord, code), std::uint16_t{0}};
}

// The media-type command; a refused code has spent its sequence number.
bool SendMediaType(const VzTraits& t, Chassis c, U8 s, U8 p, U32 type) {
  // Drops the upper 16 bits before the lookup, so 0x10004 is treated as code 4.
  const auto code = static_cast<std::uint16_t>(type);
  return Run<30>(t, cmd::kMediaChange, 0, c, s, p, [&](std::uint8_t* packet) -> std::optional<U32> {
           const auto words = TranslateMedia(t.media, code);
           if (!words) return std::nullopt;
           wire::PutU16BE(packet + 24, words->first);
           wire::PutU16BE(packet + 26, words->second);
           PutMarker(packet, 28, t.mediaMarker);
           return 30u;
         }) != 0;
}

// Port 1 gives 2 and any other port 18 under the first rule; port 2 gives 5 under kPortPlus3.
// kFromRecord yields 0 here because the address then belongs in the record overloads, which do not
// call this.
std::uint16_t PhyAddressOf(PhyAddress rule, std::uint8_t port) {
  switch (rule) {
    case PhyAddress::kTwoForPortOneElse18:
      return port == 1 ? 2 : 18;
    case PhyAddress::kPortPlus3:
      return static_cast<std::uint16_t>(port + 3);
    case PhyAddress::kZero:
    case PhyAddress::kFromRecord:
      break;
  }
  return 0;
}

// Link and board status of the families that fill the header themselves: the port lookup
// only, no card-type or lock test, FF FF at 24.
U32 StatusByLookup(const VzTraits& t, std::uint16_t command, Chassis c, U8 s, U8 p) {
  // Takes the place of the family's own header rules, so the tests those would make do not apply
  // to these two status commands.
  const VzHeader lookupOnly{{CardTypeCheck::kNone, t.CardType(), HeaderCardType::kFamily, &ExemptEveryCommand},
                            SubcommandForm::kNone};
  const Outcome outcome = RunCommand<24>(lookupOnly, command, 0, c, s, p, [](std::uint8_t* packet) {
    PutMarker(packet, 24, kMarkFFFF);
    // The marker at 24 lies beyond this length.
    return 24u;
  });
  // A refusal and a missing acknowledgement both end as 0; the caller cannot tell them apart.
  return outcome == Outcome::kAcknowledged ? 1 : 0;
}

U32 Status(const VzTraits& t, std::uint16_t command, Chassis c, U8 s, U8 p) {
  return t.Rules().statusByLookupOnly ? StatusByLookup(t, command, c, s, p) : HeaderOnly(t, command, c, s, p);
}

}  // namespace

// The pause follows only an acknowledged command, so a refused code or a failed send returns 0 at
// once.
U32 MediaType(const VzTraits& t, Chassis c, U8 s, U8 p, U32 type) {
  return SendMediaType(t, c, s, p, type) ? PauseAfterSuccess(t.mediaPause) : 0;
}

U32 DuvMediaType(const VzTraits& t, Chassis c, U8 s, U8 p, U32 type, U32 advertMask) {
  // The cut to 16 bits comes before the fold test, so 0x1003F counts as 0x3F and is sent as 0x2F
  // by a folding family. A mask such as 0x0F passes unchanged.
  std::uint16_t mask = static_cast<std::uint16_t>(advertMask);
  if (t.duvMask == DuvMask::kFold1F3FTo2F && (mask == 0x1F || mask == 0x3F)) mask = 0x2F;
  const U32 acknowledged = Run<30>(t, cmd::kMediaChange, 0, c, s, p, [&](std::uint8_t* packet) {
    wire::PutU16BE(packet + 24, static_cast<std::uint16_t>(type));
    wire::PutU16BE(packet + 26, mask);
    PutMarker(packet, 28, t.mediaMarker);
    return 30u;
  });
  return acknowledged != 0 ? PauseAfterSuccess(t.mediaPause) : 0;
}

U32 LedTest(const VzTraits& t, Chassis c, U8 s, U8 p, U32 type, U32 delayMs) {
  if (!SendMediaType(t, c, s, p, type)) return 0;
  // Only the low 16 bits count: 70000 waits 4464 ms, and 65536 asks for a wait of 0.
  Pause(delayMs & 0xFFFF);  // the caller's milliseconds, as given
  return 1;
}

U32 LinkStatus(const VzTraits& t, Chassis c, U8 s, U8 p) { return Status(t, cmd::kLinkStatus, c, s, p); }
U32 BoardStatus(const VzTraits& t, Chassis c, U8 s, U8 p) { return Status(t, cmd::kBoardStatus, c, s, p); }

// The port serves twice, to route the command and to derive the PHY address at 24.
U32 WritePhy(const VzTraits& t, Chassis c, U8 s, U8 p, U16 reg, U16 value) {
  const U32 acknowledged = Run<30>(t, kWritePhy, 0, c, s, p, [&](std::uint8_t* packet) {
    wire::PutU16BE(packet + 24, PhyAddressOf(t.writePhy, p));
    wire::PutU16BE(packet + 26, reg);
    wire::PutU16BE(packet + 28, value);
    return 30u;
  });
  return acknowledged != 0 ? PauseAfterSuccess(t.writePhyPause) : 0;
}

// Sends four words from the record, 32 bytes instead of 30, and leaves the traits' address rule
// unused. The pause after success is the same as in the other form.
U32 WritePhy(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_PHY_T& r) {
  const U32 acknowledged = Run<32>(t, kWritePhy, 0, c, s, p, [&](std::uint8_t* packet) {
    wire::PutU16BE(packet + 24, r.phy_word0);
    wire::PutU16BE(packet + 26, r.phy_word1);
    wire::PutU16BE(packet + 28, r.phy_word2);
    wire::PutU16BE(packet + 30, r.phy_word3);
    return 32u;
  });
  return acknowledged != 0 ? PauseAfterSuccess(t.writePhyPause) : 0;
}

U32 ReadPhy(const VzTraits& t, Chassis c, U8 s, U8 p, U16 reg) {
  // The length is a family rule and does not follow from the 28 bytes filled below; the 30 given
  // to Run is only the buffer size.
  const U32 length = t.Rules().readPhyLength;
  return Run<30>(t, kReadPhy, 0, c, s, p, [&](std::uint8_t* packet) {
    wire::PutU16BE(packet + 24, PhyAddressOf(t.readPhy, p));
    wire::PutU16BE(packet + 26, reg);
    return length;
  });
}

// Uses three of the record's four words; phy_word3 is not sent.
U32 ReadPhy(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_PHY_T& r) {
  return Run<30>(t, kReadPhy, 0, c, s, p, [&](std::uint8_t* packet) {
    wire::PutU16BE(packet + 24, r.phy_word0);
    wire::PutU16BE(packet + 26, r.phy_word1);
    wire::PutU16BE(packet + 28, r.phy_word2);
    return 30u;
  });
}

U32 DbgRead(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_DBGREAD_T& r) {
  return Run<28>(t, kDebugRead, 0, c, s, p, [&](std::uint8_t* packet) {
    // Copies the bytes in memory order. Going through PutU32BE instead would reverse them on a
    // little-endian host and change what the module receives.
    std::memcpy(packet + 24, reinterpret_cast<const std::uint8_t*>(&r) + offsetof(Vz_DBGREAD_T, reg_address),
                4);  // as stored
    return 28u;
  });
}

U32 DbgWrite(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_DBGWRITE_T& r) {
  return Run<36>(t, kDebugWrite, 0, c, s, p, [&](std::uint8_t* packet) {
    // Takes 12 bytes starting at dbg_word1, so the fields that follow it in the record go along.
    // Their order and packing in the record are therefore part of the packet format.
    std::memcpy(packet + 24, reinterpret_cast<const std::uint8_t*>(&r) + offsetof(Vz_DBGWRITE_T, dbg_word1),
                12);  // as stored
    return 36u;
  });
}

U32 SetLoopBack(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_LOOPBACK_T& r) {
  return Run<28>(t, kSetLoopBack, 0, c, s, p, [&](std::uint8_t* packet) {
    packet[24] = r.loop_a;
    packet[25] = r.loop_b;
    // Here the marker counts towards the length, which ends right after it at 28.
    PutMarker(packet, 26, t.marker);
    return 28u;
  });
}

U32 SetAutoMdix(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_AUTOMDIX_T& r) {
  return Run<28>(t, kSetAutoMdix, 0, c, s, p, [&](std::uint8_t* packet) {
    wire::PutU16BE(packet + 24, r.mdix_mode);
    PutMarker(packet, 26, t.marker);
    // Stops before the marker: the buffer of 28 holds it at 26, but the length handed over covers
    // the mode word only.
    return 26u;
  });
}

// The seed goes out high byte first, so 0x01020304 is sent as 01 02 03 04, and no marker follows
// it.
U32 SetUdfRandomSeed(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_UDFSEED_T& r) {
  return Run<28>(t, kSetUdfSeed, 0, c, s, p, [&](std::uint8_t* packet) {
    wire::PutU32BE(packet + 24, r.seed);
    return 28u;
  });
}

// Neither this nor Disconnect has fields of its own. Both use HeaderOnly for each family, even one
// whose status commands go by lookup only.
U32 SetAlarm(const VzTraits& t, Chassis c, U8 s, U8 p) { return HeaderOnly(t, kSetAlarm, c, s, p); }
U32 Disconnect(const VzTraits& t, Chassis c, U8 s, U8 p) { return HeaderOnly(t, kDisconnect, c, s, p); }

}  // namespace qo::api::vz
