/*
 * Folds a shift code and four switches into one word; their bits never overlap, so each can be
 * read back separately.
 */
#include "vz_fill_common.h"

namespace qo::api::vz {

std::uint16_t StreamControlWord(unsigned shiftCode, bool a, bool b, bool c, bool d) {
  unsigned word = 0x0200;
  word |= 1u << (shiftCode <= 4 ? shiftCode : 0);  // a code above 4 counts as 0
  if (a) word |= 0x0020;
  if (b) word |= 0x0100;
  if (c) word |= 0x0040;
  if (d) word |= 0x0080;
  return static_cast<std::uint16_t>(word);
}

}  // namespace qo::api::vz
