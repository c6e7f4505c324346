// The rows of the Kd families and the record layouts in which they differ.
#include "kd_traits.h"

#include "kd_module_encoding.h"

#include "timing.h"

namespace qo::api::kd {

namespace {

// Port configuration: settings the family takes no value for go out as 0xFF.
constexpr FieldCopy kPortConfigKd237[] = {Raw(4, 24, 8),     Be16(12, 32, 10),   Be32(32, 52),
                                          Fill(0xFF, 56, 2), Be16(38, 58, 2),    Fill(0xFF, 62, 32),
                                          Mark(94)};
// Same packet shape as Kd237, but the two words at P+58 come from record bytes 36 to 39 instead of
// 38 to 41.
constexpr FieldCopy kPortConfigKd277[] = {Raw(4, 24, 8),     Be16(12, 32, 10),   Be32(32, 52),
                                          Fill(0xFF, 56, 2), Be16(36, 58, 2),    Fill(0xFF, 62, 32),
                                          Mark(94)};
// Only one word follows the long setting here: P+56 to P+59 are filled and record byte 38 goes to
// P+60.
constexpr FieldCopy kPortConfigKd257[] = {Raw(4, 24, 8),     Be16(12, 32, 10), Be32(32, 52),      Fill(0xFF, 56, 4),
                                          Be16(38, 60),      Fill(0xFF, 62, 32), Mark(94)};
// Eight words from record byte 36 fill P+58 to P+73, then 20 fill bytes lead up to the mark at
// P+94. Every form ends there, because PortConfig sends 96 bytes for all rows.
constexpr FieldCopy kPortConfig[] = {Raw(4, 24, 8),     Be16(12, 32, 10), Be32(32, 52),       Fill(0xFF, 56, 2),
                                     Be16(36, 58, 8),   Fill(0xFF, 74, 20), Mark(94)};
// The shorter record of the newer families: seven words where the older one has ten (the
// last three go out as 0xFF), then three forms of what follows the long setting.
#define QO_KD_PORTCONFIG2_HEAD Raw(4, 24, 8), Be16(12, 32, 7), Fill(0xFF, 46, 6), Be32(26, 52)
// Starts at P+75 because each of the three forms settles byte 74 itself; 75 + 19 = 94 meets the
// mark.
#define QO_KD_PORTCONFIG2_TAIL Fill(0xFF, 75, 19), Mark(94)
// Record bytes 30 and 31 are not sent: P+56 to P+59 are filled, and the seven words start at
// record byte 32.
constexpr FieldCopy kPortConfigG[] = {QO_KD_PORTCONFIG2_HEAD, Fill(0xFF, 56, 4), Be16(32, 60, 7), Raw(46, 74, 1),
                                      QO_KD_PORTCONFIG2_TAIL};
// Sends one word more than the G form, record bytes 30 and 31 at P+58; everything from P+60 on is
// the same.
constexpr FieldCopy kPortConfigH[] = {QO_KD_PORTCONFIG2_HEAD, Fill(0xFF, 56, 2), Be16(30, 58, 8), Raw(46, 74, 1),
                                      QO_KD_PORTCONFIG2_TAIL};
// The H form without its last one-byte setting: P+74 goes out as 0xFF.
constexpr FieldCopy kPortConfigI[] = {QO_KD_PORTCONFIG2_HEAD, Fill(0xFF, 56, 2), Be16(30, 58, 8), Fill(0xFF, 74, 1),
                                      QO_KD_PORTCONFIG2_TAIL};
#undef QO_KD_PORTCONFIG2_TAIL
#undef QO_KD_PORTCONFIG2_HEAD
// Kd497 leaves the second, third, sixth and seventh one-byte settings alone.
constexpr FieldCopy kPortConfigKd497[] = {Raw(4, 24, 2),     Fill(0xFF, 26, 2), Raw(8, 28, 2),
                                          Fill(0xFF, 30, 2), Be16(12, 32, 10),  Be32(32, 52),
                                          Fill(0xFF, 56, 2), Be16(36, 58, 8),   Fill(0xFF, 74, 20),
                                          Mark(94)};

// The 96-byte descriptor has no values for three pairs of words the 108-byte one carries.
constexpr FieldCopy kShortTxDescriptor[] = {Be32(4, 24, 5),     Be16(24, 44, 12),   Fill(0xFF, 68, 4),
                                            Be16(48, 72, 3),    Fill(0xFF, 78, 4),  Be16(54, 82, 3),
                                            Fill(0xFF, 88, 4),  Be16(60, 92, 3),    Be16(66, 98),
                                            Be16(70, 102),      Fill(0xFF, 104, 16), Be16(88, 120, 4),
                                            Fill(0xFF, 128, 32), Mark(160)};
// The descriptor leaves P+100 and P+101 open between its words at P+98 and P+102. Record byte 68,
// the mode, and the byte after it lie in the matching gap between record words 66 and 70.
constexpr TxEntryForm kTxEntryFullTemplate{kShortTxDescriptor, 68, 96, 1514, 0};
// Differs from the full form only in the template size, 64 bytes instead of 1514.
constexpr TxEntryForm kTxEntryShortTemplate{kShortTxDescriptor, 68, 96, 64, 0};
// The three extra pairs of words take 12 bytes, which moves the mode from 68 to 80 and the
// template from 96 to 108. Offset 78 is not 0, so the record's header length limits how much of
// the template is sent.
constexpr TxEntryForm kTxEntryHeaderLength{kTxEntryLayout, 80, 108, 2048, 78};

// Packet byte 44 is left out on purpose: it belongs to the switch at record byte 22, which
// TxConfigForm handles apart. The last words end at record byte 56, for a record of 57 bytes.
constexpr FieldCopy kTxConfig57[] = {Raw(4, 24, 15),  Fill(0xFF, 39, 2), Raw(19, 41, 3),     Raw(23, 45, 2),
                                     Fill(0xFF, 47, 1), Be32(25, 48, 4), Be16(41, 64, 8),    Fill(0xFF, 80, 32),
                                     Mark(112)};
// One more single-byte setting than the 57-byte record, sent at P+47 where the other has a fill.
// Every later record offset moves up by one, while the packet offsets stay.
constexpr FieldCopy kTxConfig58[] = {Raw(4, 24, 15), Fill(0xFF, 39, 2), Raw(19, 41, 3),     Raw(23, 45, 3),
                                     Be32(26, 48, 4), Be16(42, 64, 8),  Fill(0xFF, 80, 32), Mark(112)};
// Forms A and B share switch offset 22 because their records first differ at byte 25.
constexpr TxConfigForm kTxConfigA{kTxConfig57, 22};
constexpr TxConfigForm kTxConfigB{kTxConfig58, 22};
constexpr TxConfigForm kTxConfigC{kTxConfigLayout, kTxConfigModeOffset};

// Written low byte first, so this goes out as FF 00 and the next constant as FF EE.
constexpr std::uint16_t kLldpTailFf00 = 0x00FF;
constexpr std::uint16_t kLldpTailMark = 0xEEFF;
// The rows hold the address of a timing constant, not its value, so initialising a row does not
// read the constant.
const qo::platform::TimingConstant* const kReadPause = &timing::kKdEepromReadPause;
const qo::platform::TimingConstant* const kSettle = &timing::kKdNewerEepromSettle;

using enum KdFrame;
using enum MediaWordRule;
using enum EepromForm;

}  // namespace

// model, card type, frame, media length, media change kind, media word, port configuration,
// transmit entry, transmit configuration, trailer flag, capture last word, stream option bytes,
// old auto-reply length, whole NIC frame, LLDP tail, read pause
const KdTraits kKd237{"Kd237", 60, kOneTry, 32, false, kUnchanged, kPortConfigKd237, &kTxEntryFullTemplate,
                      &kTxConfigA, false, true, false, 44, true, kLldpTailFf00, kReadPause};
// The initialisers are positional, and three bools stand side by side (trailer flag, last word,
// option bytes), so swapping two of them compiles without complaint. This row differs from Kd237
// in card type and port configuration only.
const KdTraits kKd277{"Kd277", 61, kOneTry, 32, false, kUnchanged, kPortConfigKd277, &kTxEntryFullTemplate,
                      &kTxConfigA, false, true, false, 44, true, kLldpTailFf00, kReadPause};
const KdTraits kKd257{"Kd257", 62, kOneTry, 32, false, kUnchanged, kPortConfigKd257, &kTxEntryFullTemplate,
                      &kTxConfigA, false, true, false, 44, true, kLldpTailFf00, kReadPause};
// The first of the rows with locked retries. Its media length of 34 is what makes MediaTypeChange
// send the fourth word.
const KdTraits kKd227{"Kd227", 66, kThreeTries, 34, true, kKindIntoBareCode, kPortConfig, &kTxEntryShortTemplate,
                      &kTxConfigB, true, true, false, 108, false, kLldpTailFf00, kReadPause};
// The same as Kd227 except that the kind plays no part: both media operations send the caller's
// media word as it is.
const KdTraits kKd247{"Kd247", 67, kThreeTries, 34, false, kUnchanged, kPortConfig, &kTxEntryShortTemplate,
                      &kTxConfigB, true, true, false, 108, false, kLldpTailFf00, kReadPause};
const KdTraits kKd267{"Kd267", 68, kThreeTries, 34, false, kUnchanged, kPortConfig, &kTxEntryShortTemplate,
                      &kTxConfigB, true, true, false, 108, false, kLldpTailFf00, kReadPause};
// Kd227's values with the stream option bytes switched on.
const KdTraits kKd487{"Kd487", 54, kThreeTries, 34, true, kKindIntoBareCode, kPortConfig, &kTxEntryShortTemplate,
                      &kTxConfigB, true, true, true, 108, false, kLldpTailFf00, kReadPause};
// An older row that already uses the long transmit records of the newer families, so callers fill
// the 108-byte descriptor form and not the 96-byte one.
const KdTraits kKd497{"Kd497", 55, kThreeTries, 34, true, kKindIntoBareCode, kPortConfigKd497,
                      &kTxEntryHeaderLength, &kTxConfigC, true, true, true, 108, false, kLldpTailFf00, kReadPause};
const KdTraits kKd487L{"Kd487L", 57, kThreeTries, 34, true, kKindIntoBareCode, kPortConfig, &kTxEntryShortTemplate,
                       &kTxConfigB, true, true, true, 108, false, kLldpTailFf00, kReadPause};
const KdTraits kKd427{"Kd427", 52, kThreeTries, 34, true, kKindIntoBareCode, kPortConfig, &kTxEntryShortTemplate,
                      &kTxConfigB, true, true, false, 108, false, kLldpTailFf00, kReadPause};
// Differs from Kd427 in the media rule as well as the card type: a word that already has a top
// nibble still receives the kind, in MediaType only.
const KdTraits kKd427L{"Kd427L", 58, kThreeTries, 34, true, kKindOverNibble, kPortConfig, &kTxEntryShortTemplate,
                       &kTxConfigB, true, true, false, 108, false, kLldpTailFf00, kReadPause};
const KdTraits kKd467{"Kd467", 53, kThreeTries, 34, false, kUnchanged, kPortConfig, &kTxEntryShortTemplate,
                      &kTxConfigB, true, true, false, 108, false, kLldpTailFf00, kReadPause};
// MediaType sends 0x8006 as 0x0006 here, while MediaTypeChange passes the same word unchanged,
// since mediaChangeKind is false.
const KdTraits kKd467L{"Kd467L", 59, kThreeTries, 34, false, kLowFourBits, kPortConfig, &kTxEntryShortTemplate,
                       &kTxConfigB, true, true, false, 108, false, kLldpTailFf00, kReadPause};
// Apart from the model and card type the values equal those of Kd467; the accessory operations
// need no field of their own.
const KdTraits kKd4W7{"Kd4W7", 70, kThreeTries, 34, false, kUnchanged, kPortConfig, &kTxEntryShortTemplate,
                      &kTxConfigB, true, true, false, 108, false, kLldpTailFf00, kReadPause};

// The newer families: three-try frame, 32-byte media packets with the kind, the long transmit
// records, the capture's last word as FF FF, all option bytes.
#define QO_KD_NEWER_ROW(model, card, portConfig, lldpTail, eeprom)                                        \
  const KdTraits k##model{#model, card, kThreeTries, 32, true, kKindIntoBareCode, portConfig, &kTxEntryHeaderLength, \
                          &kTxConfigC, true, false, true, 108, false, lldpTail, kSettle, eeprom};
// Card types must match the hardware exactly, because the header check compares for equality. An L
// model repeats its base row under another card type. The older rows leave out the last field and
// get kWordRange by default, which the Kd617 pair names explicitly.
QO_KD_NEWER_ROW(Kd647, 87, kPortConfigG, kLldpTailMark, kWordMask)
QO_KD_NEWER_ROW(Kd647L, 101, kPortConfigG, kLldpTailMark, kWordMask)
QO_KD_NEWER_ROW(Kd6675, 84, kPortConfigH, kLldpTailMark, kWordMask)
QO_KD_NEWER_ROW(Kd6675L, 100, kPortConfigH, kLldpTailMark, kWordMask)
QO_KD_NEWER_ROW(Kd667, 88, kPortConfigG, kLldpTailMark, kWordMask)
QO_KD_NEWER_ROW(Kd667L, 102, kPortConfigG, kLldpTailMark, kWordMask)
QO_KD_NEWER_ROW(Kd617, 89, kPortConfigI, kLldpTailFf00, kWordRange)
QO_KD_NEWER_ROW(Kd617L, 103, kPortConfigI, kLldpTailFf00, kWordRange)
#undef QO_KD_NEWER_ROW

}  // namespace qo::api::kd
