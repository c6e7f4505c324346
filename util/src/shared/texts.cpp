/*
 * Converts between UTF-8 texts and the single-byte Latin-1 form of device fields, and splits text
 * at a separator. Reading functions check their pointer and range, then share Latin1ToText, which
 * stops at a zero byte. Writing functions share TextToLatin1, which limits the length before
 * anything is copied, and differ in whether they add a terminator or fill the field with zeros.
 */
#include "texts.h"

#include <cstring>

namespace qo::util {
namespace {

void AppendLatin1(std::string& out, std::uint8_t byte) {
  if (byte < 0x80) {
    out.push_back(static_cast<char>(byte));
  } else {
    // The top two bits go into the first byte and the low six into the second: 0xE9 becomes 0xC3
    // 0xA9.
    out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
    out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
  }
}

std::string Latin1ToText(const std::uint8_t* data, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n && data[i] != 0; ++i) AppendLatin1(out, data[i]);
  return out;
}

// UTF-8 characters as single bytes: U+0000..U+00FF map to their byte, others to '?'.
// A malformed sequence counts as one character per byte.
std::string TextToLatin1(std::string_view text, std::size_t maxCharacters) {
  std::string out;
  std::size_t i = 0;
  // Every turn adds exactly one byte, so out.size() counts the characters so far and the limit
  // cannot fall inside a UTF-8 sequence.
  while (i < text.size() && out.size() < maxCharacters) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    std::size_t length = 0;  // 0: not a lead byte
    if (lead < 0x80) length = 1;
    else if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    // The length test comes first, so the loop below does not read past the end of a cut-off
    // sequence.
    bool wellFormed = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; wellFormed && k < length; ++k) {
      wellFormed = (static_cast<std::uint8_t>(text[i + k]) & 0xC0) == 0x80;
    }
    if (!wellFormed) {
      out.push_back('?');
      // Moving on by one byte lets a valid character right after a broken lead byte still be read.
      ++i;
      continue;
    }
    if (length == 1) {
      out.push_back(static_cast<char>(lead));
    } else if (length == 2 && lead <= 0xC3) {
      // Only the leads 0xC2 and 0xC3 encode U+0080..U+00FF: 0xC3 0xA9 gives (3 << 6) | 0x29, which
      // is 0xE9.
      out.push_back(static_cast<char>(((lead & 0x03) << 6) | (static_cast<std::uint8_t>(text[i + 1]) & 0x3F)));
    } else {
      out.push_back('?');
    }
    i += length;
  }
  return out;
}

}  // namespace

void SplitString(std::string_view text, std::vector<std::string>& pieces, char separator) {
  pieces.clear();
  std::string terminated(text);
  // With a separator at the end, the loop finds every piece the same way and needs no extra step
  // for the last one.
  if (terminated.empty() || terminated.back() != separator) terminated.push_back(separator);
  std::size_t start = 0;
  for (std::size_t at = terminated.find(separator); at != std::string::npos;
       at = terminated.find(separator, start)) {
    pieces.push_back(terminated.substr(start, at - start));
    start = at + 1;
  }
}

std::string AnsiToText(const char* text) {
  if (text == nullptr) return {};
  return Latin1ToText(reinterpret_cast<const std::uint8_t*>(text), std::strlen(text));
}

std::string BufferToText(const std::uint8_t* data, std::int32_t n) {
  if (data == nullptr || n <= 0) return {};
  return Latin1ToText(data, static_cast<std::size_t>(n));
}

std::string BytesToText(const std::uint8_t* data, std::uint16_t length, std::uint16_t first, std::uint16_t last) {
  if (data == nullptr || length == 0 || first > length - 1 || last > length - 1 || last < first) return {};
  // Both ends count: first 2 and last 5 read four bytes.
  return Latin1ToText(data + first, static_cast<std::size_t>(last - first) + 1);
}

void ToOemText(std::uint8_t* destination, std::int32_t room, std::string_view text) {
  if (destination == nullptr || room <= 0) return;
  // One byte of room is kept for the terminator; a room of 1 yields just the zero.
  const std::string bytes = TextToLatin1(text, static_cast<std::size_t>(room - 1));
  std::memcpy(destination, bytes.data(), bytes.size());
  destination[bytes.size()] = 0;
}

void CopyTextToOemField(std::string_view text, std::uint8_t* field, std::int32_t n) {
  if (field == nullptr || n <= 0) return;
  const std::string bytes = TextToLatin1(text, static_cast<std::size_t>(n));
  // Clearing the whole field first leaves no old bytes behind a shorter text; the conversion
  // yields at most n bytes, so the copy fits.
  std::memset(field, 0, static_cast<std::size_t>(n));
  std::memcpy(field, bytes.data(), bytes.size());
}

}  // namespace qo::util
