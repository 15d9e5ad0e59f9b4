#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bilvor {

constexpr char32_t kReplacementChar = 0xFFFD;

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

// Decodes the code point at pos and advances pos; malformed input yields U+FFFD and advances one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

// Number of characters (code points), not bytes.
std::size_t Utf8Length(std::string_view text);

// Byte offset of the character with the given index (or text.size() past the end).
std::size_t Utf8Offset(std::string_view text, std::size_t charIndex);

// Characters [first, first + count) of the text.
std::string Utf8Substr(std::string_view text, std::size_t first, std::size_t count = std::string::npos);

} // namespace bilvor
