#pragma once
// Text helpers. Texts are UTF-8 std::string. Device fields hold single-byte texts; they are
// read and written as Latin-1, so every byte maps to one character and back without a locale.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qo::util {

// Pieces between separators, empty pieces included; a missing trailing separator is implied.
// "a.b" and "a.b." give a, b; "a..b" gives a, "", b; "" gives one empty piece.
void SplitString(std::string_view text, std::vector<std::string>& pieces, char separator);

// A zero-terminated single-byte text as UTF-8; null gives "".
std::string AnsiToText(const char* text);
// The first n bytes as text, ending earlier at a zero byte.
std::string BufferToText(const std::uint8_t* data, std::int32_t n);
// Bytes first..last (both included) as text, ending earlier at a zero byte; "" when first or
// last lies outside length bytes or last < first.
std::string BytesToText(const std::uint8_t* data, std::uint16_t length, std::uint16_t first, std::uint16_t last);
// The text as single bytes, zero-terminated, at most room - 1 bytes of text.
// Characters without a single-byte form become '?'.
void ToOemText(std::uint8_t* destination, std::int32_t room, std::string_view text);
// The text cut to n characters and stored in exactly n bytes, zero-filled, no terminator
// when it fills the field.
void CopyTextToOemField(std::string_view text, std::uint8_t* field, std::int32_t n);

}  // namespace qo::util
