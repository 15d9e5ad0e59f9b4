#include "editor/editing/AmountHeadings.h"

#include "editor/base/Text.h"
#include "editor/document/AmountColumns.h"

namespace bilvor {
namespace {

constexpr int kHeadingRow = 4;
constexpr std::string_view kThousands = " (w tys. zł)";
constexpr std::string_view kThousandsEnglish = " (in thousands of PLN)";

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
        const std::optional<TAmountColumns> columns = AmountColumns(sheet->Name, restated);
        if (!columns || kHeadingRow >= sheet->Rows())
            continue;
        for (const int col : {columns->Current, columns->Restated, columns->Previous}) {
            if (col < 0 || col >= sheet->Columns())
                continue;
            TCellProps& heading = sheet->Props(col, kHeadingRow);
            heading.Text1 = HeadingInNotation(heading.Text1, workbook.ZGroszami);
            heading.Text2 = HeadingInNotation(heading.Text2, workbook.ZGroszami, true);
            sheet->Cell(col, kHeadingRow).Text = heading.Text(workbook.LangID);
        }
    }
}

} // namespace bilvor
