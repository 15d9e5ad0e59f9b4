/*
 * Writes the chosen sheets of a workbook into a spreadsheet through TExcelWorkbook.
 * SelectExcelSheets picks the sheets. With formulas on, it also follows the sheets they read.
 * ExcelWorksheetNames gives each sheet a name. ExportToExcel asks before writing sheets that were
 * added or left out. It maps each sheet's grid rows to spreadsheet rows and builds a
 * TExcelPlacement so translated formulas point at the right worksheet and row. TSheetWriter then
 * writes each worksheet in turn: column widths, row heights, merges, then cells. Target.Close is
 * called in every run that reaches writing, whether or not it finished.
 */
#include "editor/output/ExcelExport.h"

#include "editor/base/PolishFormat.h"
#include "editor/base/Text.h"
#include "editor/base/Utf8.h"
#include "editor/document/Placeholders.h"
#include "editor/document/SheetList.h"
#include "editor/formula/FormulaText.h"
#include "editor/formula/NumberDisplay.h"
#include "editor/output/ExcelFormula.h"
#include "editor/output/ScreenCell.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>

namespace bilvor {

const char* const kExcelExportFailed =
    "Podczas eksportu wystąpił błąd lub proces został przerwany przez użytkownika.";

namespace {

constexpr std::size_t kWorksheetNameLength = 31;
constexpr int kLargestIndent = 15;
// A column width in pixels divided by this gives its width in characters. For example, 70 pixels
// gives 10, and anything under 7 pixels gives 0.
constexpr int kPixelsPerCharacter = 7;
// Row heights in pixels times this give points: 20 pixels become 15 points.
constexpr double kPointsPerPixel = 0.75; // the screen's 96 pixels to the inch
constexpr int kNotesListColumns = 4;
// Grid rows 1 to 3 of the notes list are always kept. Row 3 (this value minus one) keeps its
// spreadsheet row but is neither written nor addressable by formulas.
constexpr int kNotesListHeaderRows = 4;
// Both the progress display and the cancel check run only on every 256th visited cell.
constexpr int kProgressEvery = 256;

constexpr const char* kAddSheetsQuestion =
    "Wybrano opcję eksportu do Excela razem z formułami. Opcja ta wymaga, aby były wyeksportowane "
    "wszystkie arkusze, do których odwołują się formuły. Wśród arkuszy, które nie były wybrane do "
    "eksportu (lub są wyłączone w wykazie not) znajdują się takie, do których odwołują się formuły "
    "w eksportowanych arkuszach. W związku z tym te arkusz zostaną również wyeksportowane. "
    "Eksportowane noty, które są wyłączone w wykazie not zostaną oznaczone literą X na końcu nazwy. "
    "\n\nAby kontynuować eksport z formułami wybierz Tak. Jeśli nie chcesz aby zostały wyeksportowane "
    "dodatkowe arkusze wybierz Nie, a następnie zmodyfikuj opcje eksportu (np. wybierając eksport bez "
    "formuł). ";

// Works depth-first over the sheet names this sheet's formulas read, separated by ';' and compared
// without case. Each sheet found is marked, recorded in added and then searched in turn, so sheets
// read indirectly join too. The marks stop reference cycles, and names that match no sheet are
// ignored.
void AddReferences(const TWorkbook& workbook, int sheet, std::vector<bool>& marked, std::vector<int>& added) {
    for (const std::string& name : Split(ReferencedSheetsOf(workbook.Sheet(sheet)), ';'))
        for (int t = 0; t < workbook.SheetCount(); ++t)
            if (!marked[t] && EqualsNoCase(workbook.Sheet(t).Name, name)) {
                marked[t] = true;
                added.push_back(t);
                AddReferences(workbook, t, marked, added);
            }
}

std::string BaseWorksheetName(const TSheet& sheet) {
    std::string name = sheet.Name;
    // A note labelled "nota 12" becomes "nota_12": the label from its sixth character on.
    if (IsNoteName(sheet.Name) && StartsWithNoCase(sheet.NoteLabel, "nota") && sheet.NoteLabel.size() > 5)
        name = "nota_" + sheet.NoteLabel.substr(5);
    if (IsNoteName(sheet.Name) && !sheet.Enabled)
        name += "X";
    // This is a substring search, so "Arkusz2", and any part of that string such as "Arkusz", gets
    // " (1)".
    if (std::string_view("Arkusz1#Arkusz2#Arkusz3").find(name) != std::string_view::npos)
        name += " (1)";
    return name;
}

std::string AcceptableWorksheetName(const std::string& name) {
    std::string clean;
    for (const char c : name)
        clean += std::string_view("[]:*?/\\").find(c) == std::string_view::npos ? c : '_';
    if (!clean.empty() && clean.front() == '\'')
        clean.front() = '_';
    clean = Utf8Substr(clean, 0, kWorksheetNameLength);
    // The trailing apostrophe is checked after cutting, because cutting to 31 characters can leave
    // one at the end.
    if (!clean.empty() && clean.back() == '\'')
        clean.back() = '_';
    return clean.empty() ? "Arkusz" : clean;
}

// The name with " (n)" so that no earlier name (nor the spreadsheet's reserved one) equals it.
std::string UniqueName(const std::string& name, const std::vector<std::string>& taken) {
    // Compares without case against every earlier name and against "History".
    const auto used = [&](const std::string& candidate) {
        return EqualsNoCase(candidate, "History") ||
               std::any_of(taken.begin(), taken.end(),
                           [&](const std::string& other) { return EqualsNoCase(other, candidate); });
    };
    std::string candidate = name;
    // Tries " (2)", " (3)" and so on. The base is cut so that base plus suffix stays within 31
    // characters. For example, with " (2)" the base keeps 27 characters.
    for (int n = 2; used(candidate); ++n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        candidate = Utf8Substr(name, 0, kWorksheetNameLength - suffix.size()) + suffix;
    }
    return candidate;
}

// The spreadsheet rows of a sheet: grid row r is row r, except on the notes list, where the notes
// not in use close up.
std::vector<int> ExcelRows(const TSheet& sheet) {
    // Index 0 and any row mapped to 0 are not written; the other entries are 1-based spreadsheet
    // rows. On the notes list, rows 1–3 get 1–3, and later rows count on only when column 2 has
    // NoteSel 1. For example, with row 5 unused, rows 4, 5 and 6 map to 4, 0 and 5.
    std::vector<int> rows(static_cast<std::size_t>(std::max(sheet.Rows(), 0)), 0);
    if (!IsNotesListSheet(sheet)) {
        for (int r = 1; r < sheet.Rows(); ++r)
            rows[r] = r;
        return rows;
    }
    int counter = 0;
    for (int r = 1; r < sheet.Rows(); ++r) {
        const TCellProps* label = sheet.Columns() > 2 ? sheet.FindProps(2, r) : nullptr;
        if (r < kNotesListHeaderRows || (label && label->NoteSel == 1))
            rows[r] = ++counter;
    }
    return rows;
}

int ExcelColumns(const TSheet& sheet) {
    // Grid column 0 is never written, so columns 1 to Columns()-1 are written; the notes list
    // keeps at most four of them.
    const int columns = sheet.Columns() - 1;
    return IsNotesListSheet(sheet) ? std::min(columns, kNotesListColumns) : columns;
}

std::string SpreadsheetText(const std::string& text) {
    // Line breaks are stored as single LF characters in the spreadsheet.
    return ReplaceAll(text, "\r\n", "\n");
}

// Writes one sheet into the worksheet last added to Target. Clamped indents and cells written as
// values accumulate in the shared Result across sheets.
class TSheetWriter {
public:
    TSheetWriter(TWorkbook& workbook, const TExcelExportOptions& options, TExcelWorkbook& target,
                 const TExcelPlacement& placement, TExcelExportResult& result)
        : Workbook(workbook), Options(options), Target(target), Placement(placement), Result(result) {}

    // Visits every cell of the sheet; false when the user stopped the export.
    bool Write(TSheet& sheet, const std::function<bool()>& visited) {
        const std::vector<int> rows = ExcelRows(sheet);
        const int columns = ExcelColumns(sheet);
        const bool notesList = IsNotesListSheet(sheet);
        // Grid column c goes to spreadsheet column c-1. Sheets whose width list is shorter leave
        // the remaining columns unset.
        for (int c = 1; c <= columns && c < static_cast<int>(sheet.ColWidths.size()); ++c) {
            const int width = sheet.ColWidths[c] / kPixelsPerCharacter;
            Target.SetColumn(c - 1, width, width == 0);
        }
        // The third argument is true for rows whose screen height is zero or less.
        for (int r = 1; r < sheet.Rows() && r < static_cast<int>(sheet.RowHeights.size()); ++r)
            if (rows[r])
                Target.SetRow(rows[r] - 1, sheet.RowHeights[r] * kPointsPerPixel,
                              ScreenRowHeight(sheet, r) <= 0);
        // Holds every cell inside a written merge except its top-left one, so the cell loop leaves
        // them out.
        std::set<std::pair<int, int>> covered;
        for (const TMergeRange& area : MergedAreas(sheet))
            WriteMerge(sheet, area, rows, std::min(columns, area.Right), covered);
        // The callback runs before each cell, skipped ones included, so the count matches the
        // total ExportToExcel computes, (Rows-1) times the columns.
        for (int r = 1; r < sheet.Rows(); ++r)
            for (int c = 1; c <= columns; ++c) {
                if (!visited())
                    return false;
                if (!rows[r] || (notesList && r == kNotesListHeaderRows - 1) || covered.count({c, r}))
                    continue;
                // WriteCell may alter the sheet's props, so the sheet's own props are tried first
                // and shared ones only when it has none.
                if (TCellProps* props = sheet.OwnProps(c, r))
                    WriteCell(sheet, c, r, rows[r], *props, notesList);
                else if (const TCellProps* shared = sheet.FindProps(c, r))
                    WriteCell(sheet, c, r, rows[r], *shared, notesList);
            }
        return true;
    }

private:
    // Areas whose rows are not written one after another (notes not in use inside them) stay unmerged.
    void WriteMerge(const TSheet& sheet, const TMergeRange& area, const std::vector<int>& rows, int right,
                    std::set<std::pair<int, int>>& covered) {
        // right is area.Right clipped to the written columns.
        if (area.Left > right || area.Left < 1)
            return;
        // Merges only when its rows are all written and numbered one after another. For example,
        // top 5→5 with 6→0 stays unmerged.
        for (int r = area.Top; r <= area.Bottom; ++r)
            if (!rows[r] || rows[r] != rows[area.Top] + (r - area.Top))
                return;
        // An area that clipping has reduced to one cell is not merged.
        if (right == area.Left && area.Bottom == area.Top)
            return;
        const TCellProps* base = sheet.FindProps(area.Left, area.Top);
        // The merged range takes the format of its top-left cell.
        Target.Merge(rows[area.Top] - 1, area.Left - 1, rows[area.Bottom] - 1, right - 1,
                     base ? Format(*base, sheet, area.Left, area.Top) : TExcelCellFormat{});
        for (int r = area.Top; r <= area.Bottom; ++r)
            for (int c = area.Left; c <= right; ++c)
                if (r != area.Top || c != area.Left)
                    covered.insert({c, r});
    }

    // A border is drawn where its width is above zero. The fill comes from the cell as the screen
    // shows it. Amounts get thousands separators, with two decimals where the workbook shows
    // hundredths. Texts are top-aligned and wrapped.
    TExcelCellFormat Format(const TCellProps& props, const TSheet& sheet, int col, int row) const {
        TExcelCellFormat format;
        format.Bold = props.Bold;
        format.Horizontal = props.Alignment;
        format.Indent = std::min(props.Indent, kLargestIndent);
        format.BorderLeft = props.Left.Width > 0;
        format.BorderTop = props.Top.Width > 0;
        format.BorderRight = props.Right.Width > 0;
        format.BorderBottom = props.Bottom.Width > 0;
        format.Fill = ScreenCell(Workbook, sheet, col, row).Fill;
        format.Filled = format.Fill != kColourWhite;
        if (props.IsNumber()) {
            format.NumberFormat = ShowsHundredths(Workbook.ZGroszami, sheet.Name) ? "#,##0.00" : "#,##0";
        } else {
            format.Top = true;
            format.Wrap = true;
        }
        return format;
    }

    void WriteCell(TSheet& sheet, int col, int row, int excelRow, const TCellProps& props, bool notesList) {
        // The indent is clamped in the workbook itself, and the props are read again so the format
        // uses the new value.
        if (props.Indent > kLargestIndent) {
            sheet.Props(col, row).Indent = kLargestIndent;
            ++Result.ClampedIndents;
        }
        const TCellProps& current = *sheet.FindProps(col, row);
        const TExcelCellFormat format = Format(current, sheet, col, row);
        const int r = excelRow - 1;
        const int c = col - 1;
        if (!current.IsNumber()) {
            const std::string text = ReplacePlaceholders(sheet.DisplayText(col, row, 0), Workbook.General, 0);
            // A text of only whitespace is written blank but formatted, so its borders and fill
            // remain.
            if (!Trim(text).empty())
                Target.WriteText(r, c, SpreadsheetText(text), format);
            else
                Target.WriteBlank(r, c, format);
            return;
        }
        const std::string& shown = sheet.Cell(col, row).Text;
        // The number is taken from the text the cell shows, not recomputed.
        const std::optional<double> amount = ShownNumber(shown);
        std::string problem;
        if (Options.Formulas && !current.Formula.empty()) {
            // Rounding is switched off for formulas on the notes list.
            const TExcelFormulaCell cell{&sheet, current.Times100, current.DoRound && !notesList,
                                         ShowsHundredths(Workbook.ZGroszami, sheet.Name)};
            const TExcelFormula formula = TranslateExcelFormula(current.Formula, cell, Workbook, Placement);
            // A formula is written only with the cached amount it shows in the program; failing
            // either, the cell falls back to a plain number.
            if (formula.Ok() && amount) {
                Target.WriteFormula(r, c, formula.Formula, *amount, format);
                return;
            }
            problem = formula.Ok() ? "formuła nie daje kwoty w programie" : formula.Problem;
        } else if (!amount) {
            problem = "komórka nie zawiera kwoty";
        }
        // Cells without an amount are written as 0. Every cell with a problem gets a comment with
        // its formula (or shown text) and the reason, and is listed in ValueCells.
        Target.WriteNumber(r, c, amount.value_or(0), format);
        if (problem.empty())
            return;
        const std::string address = CellAddressText(col, row);
        Target.WriteComment(r, c,
                            "W programie: " + (current.Formula.empty() ? shown : current.Formula) +
                                "\nZapisano wartość, bo " + problem + ".");
        Result.ValueCells.push_back({sheet.Name, address, problem});
    }

    TWorkbook& Workbook;
    const TExcelExportOptions& Options;
    TExcelWorkbook& Target;
    const TExcelPlacement& Placement;
    TExcelExportResult& Result;
};

// The time still needed, from the time taken so far for the cells visited.
class TPredictedEnd {
public:
    explicit TPredictedEnd(TProgress& progress) : Progress(progress) {}

    void Visited(long long visited, long long total) {
        // Only every 256th call updates the display.
        if (visited % kProgressEvery != 0)
            return;
        using namespace std::chrono;
        const double elapsed = duration<double>(steady_clock::now() - Start).count();
        // Scales the elapsed time to all cells. For example, 10 s for 512 of 2047 cells gives
        // 10·2048/512 − 10 = 30 s. The clamp keeps it within 0 to 86399 s, so the hours stay under
        // 24.
        const auto remaining = static_cast<long long>(
            elapsed * static_cast<double>(total + 1) / static_cast<double>(visited) - elapsed);
        const long long seconds = std::clamp(remaining, 0LL, 24LL * 3600 - 1);
        Progress.SetText(1,
                         "Przewidywany czas zakończenia: " + FormatTime(static_cast<int>(seconds / 3600),
                                                                        static_cast<int>(seconds / 60 % 60),
                                                                        static_cast<int>(seconds % 60)));
        Progress.Step(static_cast<int>(std::min<long long>(visited, total)));
    }

private:
    TProgress& Progress;
    std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
};

} // namespace

bool IsNotesListSheet(const TSheet& sheet) {
    // Recognised by the sheet name in upper case.
    return ToUpper(sheet.Name) == "WYKAZ_NOT";
}

TExcelSheetSelection SelectExcelSheets(const TWorkbook& workbook, const TExcelExportOptions& options) {
    std::vector<bool> marked(static_cast<std::size_t>(workbook.SheetCount()), false);
    // Without OnlyChosen, the enabled sheets start marked. With it, only the chosen indices in
    // range are marked, disabled sheets among them.
    for (int s = 0; s < workbook.SheetCount(); ++s)
        marked[s] = !options.OnlyChosen && workbook.Sheet(s).Enabled;
    if (options.OnlyChosen)
        for (const int s : options.Chosen)
            if (s >= 0 && s < workbook.SheetCount())
                marked[s] = true;
    TExcelSheetSelection selection;
    // Sheets marked by the recursion are visited again by this loop, but their marks stop
    // duplicates in Added.
    if (options.Formulas)
        for (int s = 0; s < workbook.SheetCount(); ++s)
            if (marked[s])
                AddReferences(workbook, s, marked, selection.Added);
    std::sort(selection.Added.begin(), selection.Added.end());
    for (int s = 0; s < workbook.SheetCount(); ++s)
        if (marked[s])
            selection.Sheets.push_back(s);
    return selection;
}

std::vector<std::string> ExcelWorksheetNames(const TWorkbook& workbook, const std::vector<int>& sheets) {
    std::vector<std::string> names;
    for (const int s : sheets)
        names.push_back(UniqueName(AcceptableWorksheetName(BaseWorksheetName(workbook.Sheet(s))), names));
    return names;
}

TExcelExportResult ExportToExcel(TWorkbook& workbook, const TExcelExportOptions& options,
                                 TExcelWorkbook& target, TPrompts& prompts, TProgress& progress) {
    TExcelExportResult result;
    const TExcelSheetSelection selection = SelectExcelSheets(workbook, options);
    // True when a selected sheet is disabled, whether it was chosen or added.
    const bool leftOutNote = std::any_of(selection.Sheets.begin(), selection.Sheets.end(),
                                         [&](int s) { return !workbook.Sheet(s).Enabled; });
    // Only formula exports ask; any answer but Yes cancels before the target is touched.
    if (options.Formulas && (!selection.Added.empty() || leftOutNote) &&
        prompts.Ask(options.Caption, kAddSheetsQuestion, TPrompts::EButtons::YesNo, TPrompts::EAnswer::Yes,
                    TPrompts::EIcon::Question) != TPrompts::EAnswer::Yes) {
        result.Outcome = TExcelExportResult::EOutcome::Cancelled;
        return result;
    }
    for (const int s : selection.Added)
        result.AddedSheets.push_back(workbook.Sheet(s).Name);

    const std::vector<std::string> names = ExcelWorksheetNames(workbook, selection.Sheets);
    // Maps each sheet's address to its position in the selection, which indexes both names and
    // rows.
    std::map<const TSheet*, std::size_t> position;
    std::vector<std::vector<int>> rows;
    long long total = 0;
    for (std::size_t i = 0; i < selection.Sheets.size(); ++i) {
        const TSheet& sheet = workbook.Sheet(selection.Sheets[i]);
        position[&sheet] = i;
        rows.push_back(ExcelRows(sheet));
        total += static_cast<long long>(std::max(sheet.Rows() - 1, 0)) * std::max(ExcelColumns(sheet), 0);
    }
    // Gives a formula translator the worksheet name of a sheet, and the 1-based spreadsheet row of
    // a grid row. nullopt is returned for sheets not exported and for rows out of range, unwritten
    // or the notes list's row 3.
    const TExcelPlacement placement{
        [&](const TSheet& sheet) -> std::optional<std::string> {
            const auto found = position.find(&sheet);
            return found == position.end() ? std::nullopt : std::optional<std::string>(names[found->second]);
        },
        [&](const TSheet& sheet, int row) -> std::optional<int> {
            const auto found = position.find(&sheet);
            if (found == position.end() || row < 1 || row >= static_cast<int>(rows[found->second].size()) ||
                (IsNotesListSheet(sheet) && row == kNotesListHeaderRows - 1) || !rows[found->second][row])
                return std::nullopt;
            return rows[found->second][row];
        }};

    progress.Start("Eksport do Excela", "Eksport arkuszy do pliku programu Excel", static_cast<int>(total));
    TPredictedEnd predicted(progress);
    long long visited = 0;
    const auto visit = [&] {
        predicted.Visited(++visited, total);
        // Cancellation is checked only on every 256th cell, like the progress update.
        return visited % kProgressEvery != 0 || !progress.Cancelled();
    };
    TSheetWriter writer(workbook, options, target, placement, result);
    bool finished = true;
    for (std::size_t i = 0; i < selection.Sheets.size() && finished; ++i) {
        // A worksheet that cannot be added ends the export as failed.
        if (!target.AddWorksheet(names[i])) {
            finished = false;
            break;
        }
        progress.SetText(0, workbook.Sheet(selection.Sheets[i]).Name);
        finished = writer.Write(workbook.Sheet(selection.Sheets[i]), visit);
    }
    // Close runs even after a failure or cancel. A non-empty result from it counts as failure and
    // is appended to the message.
    const std::string closing = target.Close();
    progress.Finish();
    if (!finished || !closing.empty()) {
        result.Outcome = TExcelExportResult::EOutcome::Failed;
        result.Error = kExcelExportFailed;
        if (!closing.empty())
            result.Error += "\n" + closing;
    }
    return result;
}

} // namespace bilvor
