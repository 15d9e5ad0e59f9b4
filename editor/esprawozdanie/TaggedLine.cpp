/*
 * Reads, replaces and removes tab-separated tagged fields. Each of the three public functions goes
 * through FindField, which accepts an occurrence of the tag only when it starts a field and is
 * followed by a blank, a tab or the line end. It returns the span from the tag up to the next tab
 * or the line end.
 */
#include "editor/esprawozdanie/TaggedLine.h"

namespace bilvor {
namespace {

struct TFieldSpan {
    std::size_t Begin = std::string_view::npos;
    std::size_t End = std::string_view::npos; // one past the field, at the tab or the line end

    bool Found() const { return Begin != std::string_view::npos; }
};

TFieldSpan FindField(std::string_view line, std::string_view tag) {
    if (tag.empty())
        return {};
    // Searching again from pos + 1 skips a rejected occurrence, such as "#kwota1" inside
    // "#kwota10", and keeps looking for a later real field.
    for (std::size_t pos = line.find(tag); pos != std::string_view::npos; pos = line.find(tag, pos + 1)) {
        const bool startsField = pos == 0 || line[pos - 1] == '\t';
        const std::size_t after = pos + tag.size();
        const bool wholeTag = after == line.size() || line[after] == ' ' || line[after] == '\t';
        if (startsField && wholeTag) {
            // The end is searched from the tag itself, so a span never runs past the next tab.
            const std::size_t end = line.find('\t', pos);
            return {pos, end == std::string_view::npos ? line.size() : end};
        }
    }
    return {};
}

} // namespace

std::string FieldValue(std::string_view line, std::string_view tag) {
    const TFieldSpan span = FindField(line, tag);
    if (!span.Found())
        return {};
    const std::string_view field = line.substr(span.Begin, span.End - span.Begin);
    const std::size_t blank = field.find(' ');
    // Everything after the first blank is the value, so blanks inside the value are kept.
    return std::string(blank == std::string_view::npos ? field : field.substr(blank + 1));
}

std::string SetFieldValue(std::string_view line, std::string_view tag, std::string_view value) {
    std::string field(tag);
    field += ' ';
    field += value;
    const TFieldSpan span = FindField(line, tag);
    std::string out(line);
    if (span.Found())
        out.replace(span.Begin, span.End - span.Begin, field);
    else
        out += '\t' + field;
    return out;
}

std::string RemoveField(std::string_view line, std::string_view tag) {
    const TFieldSpan span = FindField(line, tag);
    std::string out(line);
    if (!span.Found())
        return out;
    // Erasing the tab before the field keeps the other fields separated by single tabs. A field
    // that starts the line takes the tab after it, or no tab when it is the only field.
    if (span.Begin > 0)
        out.erase(span.Begin - 1, span.End - span.Begin + 1);
    else
        out.erase(0, span.End < line.size() ? span.End + 1 : span.End);
    return out;
}

} // namespace bilvor
