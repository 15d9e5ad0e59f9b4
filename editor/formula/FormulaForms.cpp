/*
 * Rewrites the note-sheet names inside formula text between the stored sheet names and the
 * "nota_<number>" names the user sees. MapForm chooses one of two rewrites: the comma list inside
 * an NRNOTY(...) call, or every "nota_" name that runs up to a "!". It applies a name map that
 * FormulaDisplayForm builds from DisplayName (stored to shown) and FormulaStoredForm builds from
 * StoredName (shown to stored). RefreshFormulaHints runs the display rewrite over every formula
 * cell of every sheet and stores the result as that cell's hint.
 */
#include "editor/formula/FormulaForms.h"

#include "editor/base/Text.h"

#include <cctype>
#include <functional>

namespace bilvor {

namespace {

constexpr std::string_view kNotePrefix = "nota_";
constexpr std::string_view kLabelPrefix = "Nota ";

using TNameMap = std::function<std::string(const std::string& name)>;

// Returns "nota_" plus the label's text after "Nota ": a matching sheet labelled "Nota 12" gives
// "nota_12". A name that no sheet has, or a sheet whose label is no longer than "Nota ", keeps the
// name unchanged.
std::string DisplayName(const std::string& name, const TWorkbook& workbook) {
    // The first sheet of the name in any case is found at once; only a name shared by several sheets
    // sends the search on through the others.
    const int first = workbook.SheetIndex(name);
    // When no sheet has this name, the text is kept as written.
    if (first < 0)
        return name;
    for (std::size_t index = static_cast<std::size_t>(first); index < workbook.Sheets.size(); ++index)
        if (const TSheet& sheet = *workbook.Sheets[index];
            sheet.Name == name && sheet.NoteLabel.size() > kLabelPrefix.size())
            return std::string(kNotePrefix) + sheet.NoteLabel.substr(kLabelPrefix.size());
        else if (static_cast<int>(index) == first && sheet.Name == name &&
                 first == workbook.LastSheetIndex(name))
            break;
    return name;
}

std::string StoredName(const std::string& name, const TWorkbook& workbook) {
    // The name always begins with "nota_" here, so the prefix is cut off: "nota_12" is looked for
    // as the label "Nota 12", and the first sheet carrying exactly that label gives its stored
    // name.
    const std::string label = std::string(kLabelPrefix) + name.substr(kNotePrefix.size());
    for (const auto& sheet : workbook.Sheets)
        if (sheet->NoteLabel == label)
            return sheet->Name;
    // "nota_###" fails IsSheetName because of the "#" characters, so a later display rewrite
    // leaves it as it is.
    return std::string(kNotePrefix) + "###";
}

bool IsSheetName(std::string_view name) {
    // Only ASCII-style letters, digits and "_" count as name characters; the cast keeps isalnum
    // defined for bytes above 127.
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

// Position of the "(" of an NRNOTY formula (after an optional "="), or npos.
std::size_t NoteListOpening(std::string_view formula) {
    // Skips one leading "=", so both "=NRNOTY(" and "NRNOTY(" are recognised.
    const std::size_t start = !formula.empty() && formula.front() == '=' ? 1 : 0;
    if (!StartsWithNoCase(formula.substr(start), "NRNOTY("))
        return std::string_view::npos;
    // 6 is the length of "NRNOTY": for "=NRNOTY(a)", 1 + 6 = 7, which is the index of "(".
    return start + 6;
}

// Every note name of the sheet list of an NRNOTY formula mapped.
std::string MapNoteList(std::string_view formula, std::size_t open, const TNameMap& map) {
    // Everything up to and including "(" is copied unchanged.
    std::string result(formula.substr(0, open + 1));
    // The list ends at the first ")" after "("; when there is none, it runs to the end of the
    // text.
    const std::size_t close = formula.find(')', open);
    const std::string_view list =
        formula.substr(open + 1, (close == std::string_view::npos ? formula.size() : close) - open - 1);
    std::size_t start = 0;
    // The "<=" also visits the piece after the last comma, even when that piece is empty. For
    // "nota_7,x", "nota_7" is mapped, "x" is copied, and the comma between them is put back.
    while (start <= list.size()) {
        // When no comma remains, the last piece ends at the end of the list.
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string name(list.substr(start, comma - start));
        result += StartsWith(name, kNotePrefix) ? map(name) : name;
        if (comma < list.size())
            result += ',';
        start = comma + 1;
    }
    // The ")" and everything after it are copied without mapping.
    if (close != std::string_view::npos)
        result += formula.substr(close);
    return result;
}

// Every "nota_" name that runs up to a "!" mapped.
std::string MapReferencedNotes(std::string_view formula, const TNameMap& map) {
    std::string result;
    // from marks the first character that has not yet been copied to the result.
    std::size_t from = 0;
    for (std::size_t found = formula.find(kNotePrefix); found != std::string_view::npos;
         found = formula.find(kNotePrefix, from)) {
        const std::size_t bang = formula.find('!', found);
        // A "nota_" with no "!" after it is no reference: the loop stops and the rest is copied
        // unchanged.
        if (bang == std::string_view::npos)
            break;
        const std::string name(formula.substr(found, bang - found));
        result += formula.substr(from, found - from);
        // A span containing other characters before the "!", such as an operator or a blank, is
        // copied unchanged.
        result += IsSheetName(name) ? map(name) : name;
        // The "!" itself is copied with the next gap, and the search for "nota_" resumes from it.
        from = bang;
    }
    return result + std::string(formula.substr(from));
}

std::string MapForm(std::string_view formula, const TNameMap& map) {
    // NRNOTY takes precedence: only its list is mapped, and text after its ")" is copied as it
    // stands.
    if (const std::size_t open = NoteListOpening(formula); open != std::string_view::npos)
        return MapNoteList(formula, open, map);
    // Text without a "!" holds no sheet reference and is returned unchanged.
    if (formula.find('!') == std::string_view::npos)
        return std::string(formula);
    return MapReferencedNotes(formula, map);
}

} // namespace

std::string FormulaDisplayForm(std::string_view formula, const TWorkbook& workbook) {
    // The lambda captures the workbook by reference; it is used only within this call.
    return MapForm(formula, [&](const std::string& name) { return DisplayName(name, workbook); });
}

std::string FormulaStoredForm(std::string_view text, const TWorkbook& workbook) {
    return MapForm(text, [&](const std::string& name) { return StoredName(name, workbook); });
}

void RefreshFormulaHints(TWorkbook& workbook) {
    // Cells without properties of their own, and cells with an empty formula, are skipped. Hints
    // must be refreshed after notes are renumbered because DisplayName reads the current labels.
    for (auto& sheet : workbook.Sheets)
        for (int row = 0; row < sheet->Rows(); ++row)
            for (int col = 0; col < sheet->Columns(); ++col)
                if (TCellProps* props = sheet->OwnProps(col, row); props && !props->Formula.empty())
                    props->Hint = FormulaDisplayForm(props->Formula, workbook);
}

} // namespace bilvor
