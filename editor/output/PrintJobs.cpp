/*
 * Builds the print jobs of a workbook: one TGridProperties per print-range table row that matches
 * an enabled sheet, plus a default job from the sheet's own layout when no row matches or when a
 * user sheet is set to print. TableJob and DefaultJob set the range, title, comment, repeated rows
 * and page flags. ApplyLists then lets the workbook's sheet lists override the stamp and signature
 * space and the splitting. FillJob must run last, because it sizes and fills Cells and ColumnKinds
 * from the range already set. Jobs keep pointers to the sheet and its cell properties.
 */
#include "editor/output/PrintJobs.h"

#include "editor/base/Text.h"
#include "editor/document/Placeholders.h"
#include "editor/formula/FormulaText.h"
#include "editor/output/ScreenCell.h"

#include <algorithm>

namespace bilvor {
namespace {

// The lower-cased name is searched as a substring of the list, so a list written in upper case
// never matches.
bool InList(const std::string& list, const std::string& sheetName) {
    return list.find(ToLower(sheetName)) != std::string::npos;
}

// Returns an empty string for a cell outside the sheet. Otherwise it gives the screen form of the
// text in the workbook language, with placeholders replaced.
std::string PlainText(const TWorkbook& workbook, const TSheet& sheet, int col, int row) {
    if (!sheet.Contains(col, row))
        return {};
    return ReplacePlaceholders(sheet.DisplayText(col, row, workbook.LangID), workbook.General,
                               workbook.LangID);
}

// Any letter not listed here counts as an amount column, for example 'x'. A column with no row-1
// properties is passed as '0' and so is hidden.
EColumnKind KindOfLetter(char letter, bool noteNumberColumn) {
    switch (letter) {
    case 't':
        return EColumnKind::Stretch;
    case 'n':
        return noteNumberColumn ? EColumnKind::NoteNumber : EColumnKind::Hidden;
    case '#':
        return EColumnKind::DoubleAmount;
    case '0':
        return EColumnKind::Hidden;
    default:
        return EColumnKind::Amount;
    }
}

// Cells, column kinds and counts of a job whose range is set.
void FillJob(TGridProperties& job, const TWorkbook& workbook, bool noteNumberColumn) {
    // Needs Sheet and all four range bounds set. ColCount and RowCount are inclusive, so FirstCol
    // 2 and LastCol 5 give 4 columns.
    const TSheet& sheet = *job.Sheet;
    job.ColCount = job.LastCol - job.FirstCol + 1;
    job.RowCount = job.LastRow - job.FirstRow + 1;
    job.ColumnKinds.clear();
    for (int col = job.FirstCol; col <= job.LastCol; ++col) {
        const TCellProps* props = sheet.FindProps(col, 1);
        job.ColumnKinds.push_back(KindOfLetter(props ? props->ColType : '0', noteNumberColumn));
    }
    // On sheets whose name starts with this prefix, in any case, the print text gets a fixed line
    // break inside one word.
    const bool overdueSplit = StartsWithNoCase(sheet.Name, "nota_24");
    // Assigning default cells drops everything left from an earlier fill. The layout is row by
    // row, which is the layout At expects.
    job.Cells.assign(static_cast<std::size_t>(job.ColCount) * static_cast<std::size_t>(job.RowCount), {});
    for (int row = 0; row < job.RowCount; ++row) {
        for (int col = 0; col < job.ColCount; ++col) {
            const int sheetCol = job.FirstCol + col;
            const int sheetRow = job.FirstRow + row;
            TPrintCell& cell = job.Cells[static_cast<std::size_t>(row) * job.ColCount + col];
            cell.Props = sheet.FindProps(sheetCol, sheetRow);
            // A cell without properties is always printable.
            cell.Printable = !cell.Props || (!cell.Props->NoPrint && !cell.Props->HiddenRow);
            const TMergeRange area = MergedAreaOf(sheet, sheetCol, sheetRow);
            // Only the top-left cell of a merged area carries its text and extent. The other cells
            // are marked Covered and keep empty text.
            if (!area.Empty && (area.Left != sheetCol || area.Top != sheetRow)) {
                cell.Covered = true;
                continue;
            }
            // Converts the area to job-relative indices and clips only Right and Bottom to the
            // job. Left and Top need no clipping, because this cell is the area's top-left and
            // lies inside the job. For example, with FirstCol 2 and LastCol 5, sheet columns 3 to
            // 7 become 1 to 3.
            if (!area.Empty)
                cell.Area = {area.Left - job.FirstCol, area.Top - job.FirstRow,
                             std::min(area.Right, job.LastCol) - job.FirstCol,
                             std::min(area.Bottom, job.LastRow) - job.FirstRow, false};
            // A number keeps its stored text in both forms, without placeholder replacement.
            if (cell.Props && cell.Props->IsNumber()) {
                cell.Text = sheet.Cell(sheetCol, sheetRow).Text;
                cell.PlainText = cell.Text;
                continue;
            }
            const std::string display = sheet.DisplayText(sheetCol, sheetRow, workbook.LangID);
            cell.PlainText = ReplacePlaceholders(display, workbook.General, workbook.LangID);
            // The print form differs from PlainText only through ETextUse::Print. PlainText is
            // kept for the heading rows.
            cell.Text = ReplacePlaceholders(display, workbook.General, workbook.LangID, ETextUse::Print);
            if (overdueSplit)
                cell.Text = ReplaceAll(cell.Text, "nieprzeterminowane", "nieprze-\r\nterminowane");
        }
    }
}

// Runs after the range values are set, so a listed sheet gets 2500 whatever the range gave. The
// last enabled note always gets the signature space.
void ApplyLists(TGridProperties& job, const TWorkbook& workbook, bool lastNote) {
    const std::string& name = job.Sheet->Name;
    if (InList(workbook.ArkuszeHeader, name))
        job.StampSpace = 2500;
    if (InList(workbook.ArkuszeFooter, name))
        job.SignatureSpace = 2500;
    if (InList(workbook.NieDzielArkusza, name))
        job.Splittable = false;
    if (lastNote)
        job.SignatureSpace = 2500;
}

// Ignores the range's last column for names starting with NOTA and for the first 20 sheets; those
// jobs take the second-to-last column instead. For WYKAZ_NOT the last column is fixed at 4. Every
// result is clipped to the sheet's last column.
TGridProperties TableJob(const TWorkbook& workbook, const TSheet& sheet, int sheetIndex,
                         const TPrintRange& range, bool printed, bool lastNote) {
    TGridProperties job;
    job.Sheet = &sheet;
    job.Printed = printed;
    job.FirstCol = range.FirstCol;
    job.FirstRow = range.FirstRow;
    const std::string upper = ToUpper(sheet.Name);
    job.LastCol = range.LastCol;
    if (StartsWith(upper, "NOTA") || sheetIndex < 20)
        job.LastCol = sheet.Columns() - 2;
    if (StartsWith(upper, "WYKAZ_NOT"))
        job.LastCol = 4;
    job.LastCol = std::min(job.LastCol, sheet.Columns() - 1);
    const int lastSheetRow = sheet.Rows() - 1;
    // A negative LastRow counts back from the last sheet row. For example, with 40 rows and
    // LastRow -3 the job ends at row 39 - 3 = 36.
    job.LastRow = range.LastRow < 0 ? lastSheetRow + range.LastRow : std::min(range.LastRow, lastSheetRow);
    const int commentRow = CommentRow(sheet);
    if (commentRow >= 0) {
        job.Comment = PlainText(workbook, sheet, job.FirstCol, commentRow + 1);
        // The comment text comes from the row below the comment row. Unless the name contains
        // "_13", the job stops just above the comment row.
        if (upper.find("_13") == std::string::npos && commentRow < job.LastRow)
            job.LastRow = commentRow - 1;
    }
    // An unparsable address, or one in column 0, yields an empty line.
    const auto titleLine = [&](const std::string& address) {
        const std::optional<TCellAddress> cell = ParseCellAddress(address);
        return cell && cell->Col > 0 ? PlainText(workbook, sheet, cell->Col, cell->Row) : std::string();
    };
    job.Title = titleLine(range.TitleCell);
    // When the first cell is empty, the title starts with a blank line.
    if (!range.Title2Cell.empty())
        job.Title += "\r\n" + titleLine(range.Title2Cell);
    // Tested on the table's sheet name, not on the sheet's own name.
    job.RatioSheet = range.Sheet.find("WSKAZNIKI") != std::string::npos;
    // A job-relative index: WYKAZ_NOT stretches its second column, and every other job stretches
    // its first.
    job.StretchColumn = upper == "WYKAZ_NOT" ? 1 : 0;
    job.RepeatedRows = range.RepeatedRows;
    // 'h' means landscape and 'v' means portrait. Any other letter leaves the choice to the page
    // default.
    job.Orientation = range.Orientation == 'h'   ? EJobOrientation::Landscape
                      : range.Orientation == 'v' ? EJobOrientation::Portrait
                                                 : EJobOrientation::Page;
    job.NewPage = range.NewPage;
    job.StampSpace = range.StampSpace;
    job.SignatureSpace = range.SignatureSpace;
    ApplyLists(job, workbook, lastNote);
    return job;
}

// The rows repeated after a page break: the height of the merged heading cells of the heading row.
int DefaultRepeatedRows(const TSheet& sheet) {
    // The heading row is 5 for names containing "nota" and 4 otherwise. The count runs from the
    // heading row to the deepest bottom of its merged cells; for example, heading row 4 with
    // MergBottom 6 gives 3 rows. With no merged cell the count is 1.
    const int headingRow = ToLower(sheet.Name).find("nota") != std::string::npos ? 5 : 4;
    int deepest = -1;
    for (int col = 2; col < sheet.Columns() - 1; ++col) {
        const TCellProps* props = sheet.FindProps(col, headingRow);
        if (props && props->Merged)
            deepest = std::max(deepest, props->MergBottom);
    }
    return deepest < 0 ? 1 : 1 + deepest - headingRow;
}

// The range runs from column 2 to the second-to-last column, and from row 5 (notes) or row 2 down
// to the second-to-last row. Only notes get a title, taken from rows 2 and 3 of column 2, and only
// notes get a comment.
TGridProperties DefaultJob(const TWorkbook& workbook, const TSheet& sheet, bool printed, bool lastNote) {
    TGridProperties job;
    job.Sheet = &sheet;
    job.Printed = printed;
    const bool note = IsNoteName(sheet.Name);
    job.FirstCol = 2;
    job.LastCol = sheet.Columns() - 2;
    job.FirstRow = note ? 5 : 2;
    job.LastRow = sheet.Rows() - 2;
    const int commentRow = CommentRow(sheet);
    if (commentRow >= 0) {
        if (commentRow < job.LastRow)
            job.LastRow = commentRow - 1;
        if (note)
            job.Comment = PlainText(workbook, sheet, 2, commentRow + 1);
    }
    if (note)
        job.Title = PlainText(workbook, sheet, 2, 2) + "\r\n" + PlainText(workbook, sheet, 2, 3);
    // The unit suffix is added only to a non-blank title. The language is clamped to 0..2, so an
    // unknown id above 2 takes the third entry. ZGroszami picks the whole-unit suffix over the
    // thousands one.
    if (workbook.Variables.Get("DrukInfoWTysZl") == "TAK" && !Trim(job.Title).empty()) {
        static const char* const kWhole[] = {" [w zł]", " [in PLN]", " [PLN]"};
        static const char* const kThousands[] = {" [w tys. zł]", " [in thousand PLN]", " [tausend PLN]"};
        const int lang = std::clamp(workbook.LangID, 0, 2);
        job.Title += workbook.ZGroszami ? kWhole[lang] : kThousands[lang];
    }
    job.RepeatedRows = DefaultRepeatedRows(sheet);
    // Every non-note sheet starts a new page. A note does so only when it is in the list of sheets
    // kept whole.
    job.NewPage = !note || InList(workbook.NieDzielArkusza, sheet.Name);
    ApplyLists(job, workbook, lastNote);
    return job;
}

} // namespace

// The row is relative to the job. The hidden-row marker is read from sheet column 1, which the job
// itself may not include.
bool TGridProperties::HiddenRow(int row) const {
    const TCellProps* marker = Sheet->FindProps(1, FirstRow + row);
    return marker && marker->HiddenRow;
}

// Sets the row-1 type letter that FillJob reads, so it affects only jobs built after this call.
void MakeColumnBStretch(TWorkbook& workbook) {
    for (const auto& sheet : workbook.Sheets)
        if (sheet->Contains(2, 1))
            sheet->Props(2, 1).ColType = 't';
}

// Reads column 2 in language 0, from row 2 to the second-to-last row.
int CommentRow(const TSheet& sheet) {
    for (int row = 2; row <= sheet.Rows() - 2; ++row)
        if (sheet.Columns() > 2 && StartsWith(sheet.DisplayText(2, row, 0), "Komentarz"))
            return row;
    return -1;
}

TGridProperties WholeSheetJob(const TWorkbook& workbook, const TSheet& sheet) {
    TGridProperties job;
    job.Sheet = &sheet;
    job.FirstCol = 2;
    job.FirstRow = 2;
    // The max keeps the range at least one cell wide and high. For example, a 3-column sheet gives
    // LastCol max(2, 1) = 2.
    job.LastCol = std::max(job.FirstCol, sheet.Columns() - 2);
    job.LastRow = std::max(job.FirstRow, sheet.Rows() - 2);
    job.Splittable = true;
    job.NewPage = true;
    FillJob(job, workbook, false);
    // Replaces the kinds that FillJob read from row 1: the first column stretches, which matches
    // the default StretchColumn 0, and every other column is an amount.
    for (std::size_t col = 0; col < job.ColumnKinds.size(); ++col)
        job.ColumnKinds[col] = col == 0 ? EColumnKind::Stretch : EColumnKind::Amount;
    return job;
}

std::vector<TGridProperties> BuildPrintJobs(const TWorkbook& workbook, const std::vector<TPrintRange>& ranges,
                                            bool noteNumberColumn) {
    // Index of the last enabled note sheet, or -1. Only that job gets the forced signature space.
    int lastNote = -1;
    for (int i = workbook.SheetCount() - 1; i >= 0 && lastNote < 0; --i)
        if (workbook.Sheet(i).Enabled && IsNoteName(workbook.Sheet(i).Name))
            lastNote = i;
    std::vector<TGridProperties> jobs;
    for (int i = 0; i < workbook.SheetCount(); ++i) {
        const TSheet& sheet = workbook.Sheet(i);
        // Sheets narrower than 4 columns or shorter than 3 rows produce no job at all.
        if (!sheet.Enabled || sheet.Columns() < 4 || sheet.Rows() < 3)
            continue;
        const std::string tableName = PrintRangeSheetName(sheet.Name);
        bool matched = false;
        for (const TPrintRange& range : ranges) {
            // A NOTY_D_ZM row never counts as a match, so its sheet falls back to the default job.
            if (range.Sheet != tableName || range.Sheet == "NOTY_D_ZM")
                continue;
            matched = true;
            TGridProperties job = TableJob(workbook, sheet, i, range, sheet.Print, i == lastNote);
            // A rejected range still leaves matched set, so no default job replaces it.
            if (job.LastRow < job.FirstRow || job.LastCol < job.FirstCol || job.FirstCol < 1 ||
                job.FirstRow < 1)
                continue;
            FillJob(job, workbook, noteNumberColumn);
            jobs.push_back(std::move(job));
        }
        // A user sheet set to print gets a default job even when range jobs were built for it.
        if ((sheet.Usersheet && sheet.Print) || !matched) {
            TGridProperties job = DefaultJob(workbook, sheet, sheet.Print, i == lastNote);
            if (job.LastRow < job.FirstRow || job.LastCol < job.FirstCol)
                continue;
            FillJob(job, workbook, noteNumberColumn);
            jobs.push_back(std::move(job));
        }
    }
    return jobs;
}

} // namespace bilvor
