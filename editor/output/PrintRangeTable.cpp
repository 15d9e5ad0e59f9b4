/*
 * Reads a print-range table. The bytes are converted from Windows-1250 to UTF-8 and split into
 * lines, and the first line is skipped as the heading. Each line whose first field is not blank
 * becomes one TPrintRange built from its tab-separated fields. Numeric fields go through Number,
 * so a single bad number stops the whole parse and leaves a message naming the line.
 */
#include "editor/output/PrintRangeTable.h"

#include "editor/base/Cp1250.h"
#include "editor/base/FileIo.h"
#include "editor/base/Text.h"

namespace bilvor {
namespace {

std::string Field(const std::vector<std::string>& fields, std::size_t index) {
    return index < fields.size() ? Trim(fields[index]) : std::string();
}

// A blank field counts as 0. Text that does not parse, or a value outside ±1000000, gives nothing,
// which also keeps the cast to int in range.
std::optional<int> Number(const std::vector<std::string>& fields, std::size_t index) {
    const std::string text = Field(fields, index);
    if (text.empty())
        return 0;
    const std::optional<long long> value = ParseInteger(text);
    if (!value || *value < -1000000 || *value > 1000000)
        return std::nullopt;
    return static_cast<int>(*value);
}

} // namespace

std::string PrintRangeFileName(bool noteNumberColumn) {
    return noteNumberColumn ? "zakresdrukowania.txt" : "zakresdrukowania1.txt";
}

std::string PrintRangeSheetName(const std::string& sheetName) {
    return ReplaceAll(ToUpper(sheetName), " ", "_");
}

std::optional<std::vector<TPrintRange>> ParsePrintRanges(const std::string& bytes, std::string& error) {
    std::vector<TPrintRange> ranges;
    // Windows line ends become plain newlines first, so splitting on '\n' alone leaves no '\r' at
    // the end of a line.
    const std::vector<std::string> lines = Split(ReplaceAll(Cp1250ToUtf8(bytes), "\r\n", "\n"), '\n');
    // Index 0 is the heading and is skipped. lineIndex + 1 is the line's number counted from 1, as
    // the error message shows it.
    for (std::size_t lineIndex = 1; lineIndex < lines.size(); ++lineIndex) {
        const std::vector<std::string> fields = Split(lines[lineIndex], '\t');
        // A line with a blank sheet field is skipped, which also drops a trailing empty line.
        if (Field(fields, 0).empty())
            continue;
        TPrintRange range;
        range.Sheet = ToUpper(Field(fields, 0));
        range.TitleCell = Field(fields, 1);
        range.Title2Cell = Field(fields, 2);
        // The columns pair with the targets by position: column 3 fills FirstCol and so on, up to
        // column 16 for SignatureSpace. Columns 7 to 10 and 14 are not read.
        const std::size_t numbers[] = {3, 4, 5, 6, 11, 15, 16};
        int* targets[] = {&range.FirstCol,     &range.FirstRow,   &range.LastCol,       &range.LastRow,
                          &range.RepeatedRows, &range.StampSpace, &range.SignatureSpace};
        for (std::size_t i = 0; i < std::size(numbers); ++i) {
            const std::optional<int> value = Number(fields, numbers[i]);
            if (!value) {
                error = "wiersz " + std::to_string(lineIndex + 1) + ": „" + Field(fields, numbers[i]) +
                        "” nie jest liczbą";
                return std::nullopt;
            }
            *targets[i] = *value;
        }
        const std::string orientation = ToLower(Field(fields, 12));
        // The field is lower-cased first, so "H" gives 'h'. Anything other than h or v, including
        // a blank field, gives 'n'.
        range.Orientation = orientation == "h" || orientation == "v" ? orientation[0] : 'n';
        // Only "t", in either case, starts a new page.
        range.NewPage = ToLower(Field(fields, 13)) == "t";
        ranges.push_back(std::move(range));
    }
    return ranges;
}

std::optional<std::vector<TPrintRange>> LoadPrintRanges(const std::string& path, std::string& error) {
    const std::optional<std::string> bytes = ReadFileBytes(path, error);
    if (!bytes)
        return std::nullopt;
    return ParsePrintRanges(*bytes, error);
}

} // namespace bilvor
