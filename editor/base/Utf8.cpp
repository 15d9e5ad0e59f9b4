/*
 * Encodes and decodes UTF-8 one code point at a time and builds character-based length, offset and
 * substring on the decoder. NextCodePoint is the single decoding step: it refuses truncated,
 * overlong, surrogate and out-of-range sequences, and on such input it yields U+FFFD and advances
 * one byte, so every loop over it makes progress and counts each bad byte as one character.
 */
#include "editor/base/Utf8.h"

namespace bilvor {

// Example: U+0105 is 0x105 and takes two bytes, 0xC0|4 = 0xC4 followed by 0x80|5 = 0x85.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Requires pos < text.size(); it reads the lead byte without a check.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return kReplacementChar;
    }
    // The last continuation byte sits at pos + extra, so a sequence cut off by the end of the text
    // is refused.
    if (pos + extra >= text.size()) {
        ++pos;
        return kReplacementChar;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char c = byte(pos + i);
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return kReplacementChar;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // Refuses overlong forms (C0 80 decodes to 0, below the minimum 0x80), values above U+10FFFF
    // and UTF-16 surrogates.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacementChar;
    }
    pos += extra + 1;
    return cp;
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count)
        NextCodePoint(text, pos);
    return count;
}

// Stops at text.size() when charIndex is past the end, so the result never exceeds the text's
// length.
std::size_t Utf8Offset(std::string_view text, std::size_t charIndex) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < charIndex && pos < text.size(); ++i)
        NextCodePoint(text, pos);
    return pos;
}

std::string Utf8Substr(std::string_view text, std::size_t first, std::size_t count) {
    const std::size_t begin = Utf8Offset(text, first);
    if (count == std::string::npos)
        return std::string(text.substr(begin));
    // The end is counted from begin within the remaining text, so count is measured in characters
    // and is clamped at the end of the text.
    const std::size_t end = begin + Utf8Offset(text.substr(begin), count);
    return std::string(text.substr(begin, end - begin));
}

} // namespace bilvor
