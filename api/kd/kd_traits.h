#pragma once
// The Kd module families: one traits row per family. The operation bodies (kd_operations.h)
// take the row; its fields say where the families' packets differ.
#include <cstdint>
#include <span>

#include "packet_encoder.h"
#include "qo/platform/timing.h"

namespace qo::api::kd {

enum class KdFrame : std::uint8_t {
  kOneTry,     // one send, no API mutex, no error entries
  kThreeTries  // up to three sends of the same bytes under the API mutex, error entries
};

// How MediaType forms the media word from the caller's word w and the kind nibble.
enum class MediaWordRule : std::uint8_t {
  kKindIntoBareCode,  // no top nibble in w: low four bits of w with the kind nibble; else w
  kKindOverNibble,    // the same, but the kind nibble also goes over a top nibble of w
  kUnchanged,
  kLowFourBits,
};

// The transmit entry: descriptor layout, mode byte offsets, frame template.
struct TxEntryForm {
  std::span<const FieldCopy> descriptor;
  std::uint16_t modeOffset;        // entry_mode; its parameter follows
  std::uint16_t templateOffset;
  std::uint16_t templateBytes;
  std::uint16_t headerLengthOffset;  // 0: the whole template is sent; else at most that many bytes
};

struct TxConfigForm {
  std::span<const FieldCopy> fields;
  std::uint16_t switchOffset;  // sent when 0 or 1, else 0xFF, at packet byte 44
};

enum class EepromForm : std::uint8_t {
  kWordRange,  // 256-byte image: the read asks for 128 words, a write sends a word range
  kWordMask,   // 1 KB image: the read asks for 512 words, a write sends the whole image behind a mask
};

struct KdTraits {
  const char* model;
  std::uint16_t cardType;
  KdFrame frame;
  std::uint16_t mediaLength;  // 34 sends MediaTypeChange's fourth word behind the mark
  bool mediaChangeKind;       // MediaTypeChange sends the code's low byte with the kind nibble
  MediaWordRule mediaType;
  std::span<const FieldCopy> portConfig;
  const TxEntryForm* txEntry;
  const TxConfigForm* txConfig;
  bool trailerEnableAsFlag;   // SetRxXTrailer sends 1 for any enable but 0
  bool captureLastWord;       // StartRxCapture sends the record's last word; else FF FF
  bool streamOptionBytes;     // SetStreamCounter sends the four option bytes; else FF x 4
  std::uint16_t autoArpOldLength;
  bool nicSendWholeFrame;     // NICModeSend always sends the whole frame area
  std::uint16_t lldpTail;     // the last word of LLDP_Config, written little-endian
  const qo::platform::TimingConstant* eepromReadPause;
  EepromForm eepromForm = EepromForm::kWordRange;
};

// X(model): the rows defined in kd_traits.cpp.
#define QO_KD_OLDER_ROWS(X) \
  X(Kd237) X(Kd277) X(Kd257) X(Kd227) X(Kd247) X(Kd267) X(Kd487) X(Kd497) X(Kd487L) X(Kd427) X(Kd427L) X(Kd467) \
  X(Kd467L) X(Kd4W7)
#define QO_KD_NEWER_ROWS(X) X(Kd647) X(Kd647L) X(Kd6675) X(Kd6675L) X(Kd667) X(Kd667L) X(Kd617) X(Kd617L)
#define QO_KD_DECLARE_ROW(model) extern const KdTraits k##model;
QO_KD_OLDER_ROWS(QO_KD_DECLARE_ROW)
QO_KD_NEWER_ROWS(QO_KD_DECLARE_ROW)
#undef QO_KD_DECLARE_ROW

}  // namespace qo::api::kd
