#include "editor/editing/AmountHeadings.h"

#include "editor/base/Text.h"
#include "editor/document/AmountColumns.h"

namespace bilvor {
namespace {

constexpr int kHeadingRow = 4;
constexpr std::string_view kThousands = " (w tys. zł)";
constexpr std::string_view kThousandsEnglish = " (in thousands of PLN)";

// The analysis of the balance sheet and of the profit and loss account: both years and the change
// are amounts; the per-cent columns after them are not, nor are the ratios of the ratio sheets.
bool IsPositionAnalysis(const TSheet& sheet) {
    return StartsWithNoCase(sheet.Name, "AF_") && !IsRatioSheet(sheet.Name);
}
constexpr int kAnalysisAmountColumns[] = {3, 4, 5};

void MarkHeading(TSheet& sheet, int col, const TWorkbook& workbook) {
    // A figure standing where a heading belongs is left as it is.
    if (const TCellProps* cell = sheet.FindProps(col, kHeadingRow); cell && cell->IsNumber())
        return;
    TCellProps& heading = sheet.Props(col, kHeadingRow);
    heading.Text1 = HeadingInNotation(heading.Text1, workbook.ZGroszami);
    heading.Text2 = HeadingInNotation(heading.Text2, workbook.ZGroszami, true);
    sheet.Cell(col, kHeadingRow).Text = heading.Text(workbook.LangID);
}

} // namespace

std::string HeadingInNotation(std::string_view heading, bool zGroszami, bool english) {
    const std::string_view mark = english ? kThousandsEnglish : kThousands;
    std::string text(heading);
    const bool marked = EndsWith(text, mark);
    if (marked && zGroszami)
        text.resize(text.size() - mark.size());
    else if (!marked && !zGroszami && !Trim(text).empty())
        text += mark;
    return text;
}

void MarkAmountHeadings(TWorkbook& workbook) {
    const bool restated = workbook.Variables.Get("KolumnaPrzeksztalceniowa") == "TAK";
    for (const auto& sheet : workbook.Sheets) {
        if (kHeadingRow >= sheet->Rows())
            continue;
        if (IsPositionAnalysis(*sheet)) {
            for (const int col : kAnalysisAmountColumns)
                if (col < sheet->Columns() - 1)
                    MarkHeading(*sheet, col, workbook);
            continue;
        }
        const std::optional<TAmountColumns> columns = AmountColumns(sheet->Name, restated);
        if (!columns)
            continue;
        for (const int col : {columns->Current, columns->Restated, columns->Previous})
            if (col >= 0 && col < sheet->Columns())
                MarkHeading(*sheet, col, workbook);
    }
}

} // namespace bilvor
