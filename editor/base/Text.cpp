/*
 * Case-insensitive text helpers for UTF-8 with ASCII fast paths, plus trimming, splitting, integer
 * parsing and the escaping of record values. Case mapping decodes each non-ASCII character with
 * NextCodePoint, looks it up in kCasePairs and re-encodes it only when it changes. The comparison
 * functions try a byte-wise ASCII check first and fall back to comparing ToLower copies as soon as
 * a non-ASCII byte appears.
 */
#include "editor/base/Text.h"

#include "editor/base/Utf8.h"

#include <charconv>

namespace bilvor {
namespace {

// Upper/lower pairs outside ASCII that Windows-1250 holds.
constexpr std::pair<char32_t, char32_t> kCasePairs[] = {
    {0x0104, 0x0105}, {0x0106, 0x0107}, {0x0118, 0x0119}, {0x0141, 0x0142}, {0x0143, 0x0144},
    {0x00D3, 0x00F3}, {0x015A, 0x015B}, {0x0179, 0x017A}, {0x017B, 0x017C}, {0x0160, 0x0161},
    {0x0164, 0x0165}, {0x017D, 0x017E}, {0x015E, 0x015F}, {0x013D, 0x013E}, {0x0154, 0x0155},
    {0x00C1, 0x00E1}, {0x00C2, 0x00E2}, {0x0102, 0x0103}, {0x00C4, 0x00E4}, {0x0139, 0x013A},
    {0x00C7, 0x00E7}, {0x010C, 0x010D}, {0x00C9, 0x00E9}, {0x00CB, 0x00EB}, {0x011A, 0x011B},
    {0x00CD, 0x00ED}, {0x00CE, 0x00EE}, {0x010E, 0x010F}, {0x0110, 0x0111}, {0x0147, 0x0148},
    {0x00D4, 0x00F4}, {0x0150, 0x0151}, {0x00D6, 0x00F6}, {0x0158, 0x0159}, {0x016E, 0x016F},
    {0x00DA, 0x00FA}, {0x0170, 0x0171}, {0x00DC, 0x00FC}, {0x00DD, 0x00FD}, {0x0162, 0x0163},
};

// ASCII letters are shifted by 32 ('a' 97 to 'A' 65); other code points are looked up linearly in
// the pair table, and anything not listed comes back unchanged.
char32_t MapCase(char32_t cp, bool toUpper) {
    if (cp < 0x80) {
        if (toUpper && cp >= 'a' && cp <= 'z')
            return cp - 32;
        if (!toUpper && cp >= 'A' && cp <= 'Z')
            return cp + 32;
        return cp;
    }
    for (const auto& [upper, lower] : kCasePairs) {
        if (toUpper && cp == lower)
            return upper;
        if (!toUpper && cp == upper)
            return lower;
    }
    return cp;
}

std::string MapText(std::string_view text, bool toUpper) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80) {
            out += static_cast<char>(MapCase(c, toUpper));
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        const char32_t cp = NextCodePoint(text, pos);
        const char32_t mapped = MapCase(cp, toUpper);
        // An unchanged character is copied as its original bytes, so malformed bytes, which decode
        // to U+FFFD, pass through untouched rather than becoming U+FFFD.
        if (mapped == cp)
            out.append(text.substr(start, pos - start));
        else
            AppendUtf8(out, mapped);
    }
    return out;
}

} // namespace

std::string ToLower(std::string_view text) {
    return MapText(text, false);
}
std::string ToUpper(std::string_view text) {
    return MapText(text, true);
}

// Only equal byte lengths with all-ASCII content stay on the fast path; the first non-ASCII byte,
// or any difference in length, leads to the full ToLower comparison.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() == b.size()) {
        bool same = true;
        for (std::size_t i = 0; i < a.size() && same; ++i) {
            const auto x = static_cast<unsigned char>(a[i]);
            const auto y = static_cast<unsigned char>(b[i]);
            if (x >= 0x80 || y >= 0x80)
                return ToLower(a) == ToLower(b);
            same = MapCase(x, false) == MapCase(y, false);
        }
        return same;
    }
    return ToLower(a) == ToLower(b);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // ASCII letters map to ASCII letters alone: where both beginnings are ASCII, they decide.
    if (text.size() >= prefix.size()) {
        std::size_t i = 0;
        for (; i < prefix.size(); ++i) {
            const auto x = static_cast<unsigned char>(text[i]);
            const auto y = static_cast<unsigned char>(prefix[i]);
            if (x >= 0x80 || y >= 0x80)
                break;
            if (MapCase(x, false) != MapCase(y, false))
                return false;
        }
        // Reached when every byte of the prefix was ASCII and matched; a text shorter than the
        // prefix, or a non-ASCII byte, falls through to the lowercase comparison.
        if (i == prefix.size())
            return true;
    }
    return StartsWith(ToLower(text), ToLower(prefix));
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// An all-blank text yields an empty view. The result points into text, so it is valid only while
// text lives.
std::string_view TrimView(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return text.substr(begin, end - begin);
}

std::string Trim(std::string_view text) {
    return std::string(TrimView(text));
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty pattern would match at the same position forever without advancing start, so the
    // text is returned unchanged.
    if (from.empty())
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    // Matches are found left to right and never overlap: replacing "aa" with "b" in "aaa" gives
    // "ba".
    for (std::size_t found; (found = text.find(from, start)) != std::string_view::npos;) {
        out.append(text.substr(start, found - start));
        out.append(to);
        start = found + from.size();
    }
    out.append(text.substr(start));
    return out;
}

// There is always at least one part: "" gives [""], and "a..b" gives ["a", "", "b"]; a trailing
// separator adds an empty last part.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(separator, start)) != std::string_view::npos;) {
        parts.emplace_back(text.substr(start, found - start));
        start = found + 1;
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

std::optional<long long> ParseInteger(std::string_view text) {
    // std::from_chars does not accept a leading '+', so it is removed here; an empty text,
    // surrounding blanks, trailing characters or overflow (errc::result_out_of_range) give
    // nothing.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::string EscapeValue(std::string_view text) {
    // Text without CR, LF or tab is returned as a plain copy.
    if (text.find_first_of("\r\n\t") == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            // A CR LF pair is consumed as one line break: "a\r\nb" becomes "a<:CRLF:>b", not two
            // placeholders.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "<:CRLF:>";
        } else if (c == '\n') {
            out += "<:CRLF:>";
        } else if (c == '\t') {
            out += "<:TAB:>";
        } else {
            out += c;
        }
    }
    return out;
}

std::string UnescapeValue(std::string_view text) {
    if (text.find("<:") == std::string_view::npos)
        return std::string(text);
    // Every "<:CRLF:>" comes back as CR LF, so a lone CR or LF that was escaped returns as a CR LF
    // pair.
    return ReplaceAll(ReplaceAll(text, "<:CRLF:>", "\r\n"), "<:TAB:>", "\t");
}

} // namespace bilvor
