#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

// Case mapping for ASCII and the letters of Windows-1250 (Polish and its neighbours).
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWith(std::string_view text, std::string_view prefix);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);

// Removes blanks and control characters (code <= 32) at both ends, as the file reader does.
std::string Trim(std::string_view text);
// The same without a copy: a view into the text.
std::string_view TrimView(std::string_view text);

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
std::vector<std::string> Split(std::string_view text, char separator);

// Whole decimal integer with an optional sign; nothing when the text is not exactly that.
std::optional<long long> ParseInteger(std::string_view text);

// Escaping of record values: CR LF as "<:CRLF:>", tab as "<:TAB:>". A lone CR or LF is also
// written as "<:CRLF:>" so that no value can ever break a line of the file.
std::string EscapeValue(std::string_view text);
std::string UnescapeValue(std::string_view text);

} // namespace bilvor
