#include "editor/base/Cp1250.h"

#include "editor/base/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace bilvor {
namespace {

constexpr char32_t U = kReplacementChar;

// Upper half of Windows-1250; the lower half is ASCII.
constexpr std::array<char32_t, 128> kHigh = {
    0x20AC, U,      0x201A, U,      0x201E, 0x2026, 0x2020, 0x2021, U,      0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, U,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, U,      0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

const std::unordered_map<char32_t, unsigned char>& ReverseTable() {
    static const auto table = [] {
        std::unordered_map<char32_t, unsigned char> map;
        for (std::size_t i = 0; i < kHigh.size(); ++i)
            if (kHigh[i] != U)
                map.emplace(kHigh[i], static_cast<unsigned char>(0x80 + i));
        return map;
    }();
    return table;
}

// The end of the run of ASCII bytes that begins at pos, eight bytes at a time where it can:
// documents are mostly ASCII.
std::size_t AsciiRunEnd(std::string_view text, std::size_t pos) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    while (pos + sizeof(std::uint64_t) <= text.size()) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + pos, sizeof word);
        if (word & kHighBits)
            break;
        pos += sizeof word;
    }
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80)
        ++pos;
    return pos;
}

} // namespace

std::string Cp1250ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    // Runs of ASCII are copied at once.
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t end = AsciiRunEnd(bytes, pos);
        out.append(bytes.substr(pos, end - pos));
        if (end == bytes.size())
            break;
        AppendUtf8(out, kHigh[static_cast<unsigned char>(bytes[end]) - 0x80]);
        pos = end + 1;
    }
    return out;
}

TEncodeResult Utf8ToCp1250(std::string_view utf8) {
    return Utf8ToCp1250InPlace(std::string(utf8));
}

TEncodeResult Utf8ToCp1250InPlace(std::string text) {
    // Every character takes at least one byte in UTF-8 and exactly one here, so the bytes written
    // never overtake the text still to be read.
    TEncodeResult result;
    const auto& reverse = ReverseTable();
    std::size_t out = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        // Copy a run of ASCII at once; only the other characters need the table.
        const std::size_t ascii = AsciiRunEnd(text, pos);
        if (out != pos)
            std::copy(text.begin() + static_cast<std::ptrdiff_t>(pos),
                      text.begin() + static_cast<std::ptrdiff_t>(ascii),
                      text.begin() + static_cast<std::ptrdiff_t>(out));
        out += ascii - pos;
        pos = ascii;
        if (pos == text.size())
            break;
        const std::size_t start = pos;
        const char32_t cp = NextCodePoint(text, pos);
        const auto found = reverse.find(cp);
        if (found != reverse.end()) {
            text[out++] = static_cast<char>(found->second);
        } else {
            result.Unencodable.append(text, start, pos - start);
            text[out++] = '?';
        }
    }
    text.resize(out);
    result.Bytes = std::move(text);
    return result;
}

bool FitsCp1250(std::string_view utf8) {
    return Utf8ToCp1250(utf8).Ok();
}

} // namespace bilvor
