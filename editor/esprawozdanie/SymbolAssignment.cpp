/*
 * Pairs the structure catalog's entries for each statement sheet with that sheet's position lines,
 * gives each line a symbol, type and next-sibling symbol, and writes the result into the sheets'
 * description cells. TSymbolAssignment holds the working grid. Start fills, aligns and stores a
 * grid for each sheet. Begin, AcceptCurrent and Back walk through the checked sheets, while the
 * move and indent methods edit the grid on show and call Store so the sheet's copy stays current.
 * WriteAcceptedSheets writes only the stored grids of accepted sheets; ApplyAssignment adds a
 * backup, SUM-formula conversion, recalculation and the tax-note switch, and
 * AssignSymbolsAutomatically runs the same tool with no user, accepting every sheet unless an
 * error is found.
 */
#include "editor/esprawozdanie/SymbolAssignment.h"

#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/document/AmountColumns.h"
#include "editor/document/StructureSheets.h"
#include "editor/esprawozdanie/SheetSection.h"
#include "editor/esprawozdanie/StructureCatalog.h"
#include "editor/esprawozdanie/TaggedLine.h"
#include "editor/formula/FormulaText.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace bilvor {
namespace {

// Sheet column whose cell holds a position's description and, in its props, the assigned symbol,
// type and next sibling.
constexpr int kDescriptionColumn = 2;
// One indentation level of a description: TextLevel counts, and WithLevel writes, groups of
// exactly these four spaces.
constexpr std::string_view kLevelGroup = "    ";

// Removes every character of the text that occurs anywhere in `characters`, keeping the order of
// the rest.
void EraseAll(std::string& text, std::string_view characters) {
    text.erase(std::remove_if(text.begin(), text.end(),
                              [characters](char c) { return characters.find(c) != std::string_view::npos; }),
               text.end());
}

// Removes the text up to and including the marker when the marker starts within the first
// `within` bytes.
void DropLeadingLabel(std::string& text, std::string_view marker, std::size_t within) {
    // Only the first occurrence is tested: in "a) Stock" the ") " found at 1 drops "a) ", but when
    // the first ") " starts at 3 or later nothing is removed.
    const std::size_t at = text.find(marker);
    if (at != std::string::npos && at < within)
        text.erase(0, at + marker.size());
}

// True when the trimmed text begins with a hyphen or with the three-byte sequence tested beside
// it.
bool StartsWithDash(std::string_view text) {
    const std::string_view trimmed = TrimView(text);
    return StartsWith(trimmed, "-") || StartsWith(trimmed, "\xE2\x80\x93");
}

// Empty or whitespace-only text is blank, so a description made only of indentation spaces counts
// as absent in HasCatalog and HasUser.
bool Blank(std::string_view text) {
    return TrimView(text).empty();
}

} // namespace

// Only the second argument (the sheet text) loses its leading labels, so callers wanting a
// symmetric test call it both ways. Example: "Stock" against "I. Stock:" gives "stock" and "i.
// stock:"; ":" goes, ". " found at 1 drops "i. ", and both are "stock", a match.
bool MatchNames(std::string_view catalogText, std::string_view sheetText, bool lenient) {
    std::string a = Trim(ToLower(catalogText));
    std::string b = Trim(ToLower(sheetText));
    const auto lettersOnly = [](std::string_view text) {
        std::string letters;
        for (const char c : text)
            if (c >= 'a' && c <= 'z')
                letters += c;
        return letters;
    };
    // The letter-only copies are taken before any label is removed, so they still hold the letters
    // of a label such as "a)" or "ii.".
    const std::string lettersA = lettersOnly(a);
    const std::string lettersB = lettersOnly(b);
    for (std::string* text : {&a, &b}) {
        EraseAll(*text, ":;");
        *text = ReplaceAll(*text, "  ", " ");
    }
    // Sheet-side labels go in turn: up to ") " within the first three bytes, up to ". " within the
    // first six, then a leading hyphen or other dash with its space.
    DropLeadingLabel(b, ") ", 3);
    DropLeadingLabel(b, ". ", 6);
    // find returns npos when there is no "- ", which is never below 2, so the other dash form is
    // tried then.
    if (b.find("- ") < 2)
        DropLeadingLabel(b, "- ", 2);
    else
        DropLeadingLabel(b, "\xE2\x80\x93 ", 2);
    // Only the first numeral that prefixes the text is removed.
    for (const char* numeral :
         {"xii. ", "xi. ", "x. ", "ix. ", "viii. ", "vii. ", "vi. ", "v. ", "iv. ", "iii. ", "ii. ", "i. "})
        if (StartsWith(b, numeral)) {
            b.erase(0, std::string_view(numeral).size());
            break;
        }
    // Parentheses, commas and every space are then removed, so differences in spacing never
    // matter.
    for (std::string* text : {&a, &b}) {
        EraseAll(*text, "(), ");
        *text = Trim(*text);
    }
    // Any pairing of the normalised and letter-only forms counts as a match.
    if (a == b || lettersA == lettersB || a == lettersB || lettersA == b)
        return true;
    // In lenient mode a side that normalises to nothing also counts as matched, so Colour shows a
    // row with one side blank as matched.
    return lenient && (a.empty() || b.empty());
}

// Counts whole leading groups of four spaces: nine spaces give 2, and the ninth is ignored; a tab
// counts for nothing.
int TextLevel(std::string_view text) {
    int level = 0;
    while (text.substr(static_cast<std::size_t>(level) * kLevelGroup.size(), kLevelGroup.size()) ==
           kLevelGroup)
        ++level;
    return level;
}

// Trim drops any old indentation first, so the result has exactly `level` groups; a zero or
// negative level gives none.
std::string WithLevel(std::string_view text, int level) {
    std::string out;
    for (int i = 0; i < level; ++i)
        out += kLevelGroup;
    return out + Trim(text);
}

bool TAssignmentRow::HasCatalog() const {
    return !Blank(Catalog);
}

bool TAssignmentRow::HasUser() const {
    return !Blank(User);
}

// Caption shown in the sheet list: the five listed sheets get their own caption, and any other
// name is shown as it is.
std::string AssignmentFriendlyName(std::string_view sheetName) {
    if (sheetName == "RZiS_k")
        return "RZiS wariant kalkulacyjny";
    if (sheetName == "RZiS_p")
        return "RZiS wariant porównawczy";
    if (sheetName == "Przeplywy_mp")
        return "Rachunek przepływów pieniężnych - metoda pośrednia";
    if (sheetName == "Przeplywy_mb")
        return "Rachunek przepływów pieniężnych - metoda bezpośrednia";
    if (sheetName == "Zestawienie_zm")
        return "Zestawienie zmian w kapitale własnym";
    return std::string(sheetName);
}

// This order becomes the order of the sheet list and of the page walk; statement kind "5" has no
// RZiS_p.
std::vector<std::string> AssignmentSheetNames(std::string_view statementKind) {
    std::vector<std::string> names{"Aktywa", "Pasywa", "Bilans", "RZiS_k"};
    if (statementKind != "5")
        names.push_back("RZiS_p");
    for (const char* name : {"RZiS_1", "RZiS_2", "Zestawienie_zm", "Przeplywy_mb", "Przeplywy_mp"})
        names.push_back(name);
    return names;
}

// Makes one section per listed sheet that the workbook has, skipping absent ones. Lines is filled
// from Rows, so line i describes sheet row Rows[i], which Fill relies on.
std::vector<TUserSection> BuildUserSections(const TWorkbook& workbook, std::string_view statementKind) {
    std::vector<TUserSection> sections;
    for (const std::string& name : AssignmentSheetNames(statementKind)) {
        const TSheet* sheet = workbook.FindSheet(name);
        if (!sheet)
            continue;
        TUserSection section{name, {}, SheetSectionRows(*sheet, name, TSheetSectionUse::Assignment)};
        for (const int row : section.Rows)
            section.Lines.push_back(StatementPositionLine(*sheet, row, TAmountColumns{}));
        sections.push_back(std::move(section));
    }
    return sections;
}

bool TSymbolAssignment::Start(const std::vector<std::string>& catalogLines,
                              std::vector<TUserSection> userSections, const TWorkbook& workbook,
                              std::string& error) {
    // A catalog of nine lines or fewer is rejected before any state is touched; otherwise all
    // earlier state is cleared below.
    if (catalogLines.size() <= 9) {
        error = kCatalogTooShort;
        return false;
    }
    Catalog = catalogLines;
    UserSections.clear();
    SheetList.clear();
    Stores.clear();
    Accepted.clear();
    EnabledSheets.clear();
    Rows.clear();
    StatusWarning.clear();
    // Sheets enabled in the workbook become locked: SheetLocked reports them, and SetChecked
    // cannot uncheck them.
    for (const auto& sheet : workbook.Sheets)
        if (sheet->Enabled)
            EnabledSheets.insert(sheet->Name);
    // Each section is moved into UserSections under its name; SheetList keeps the sections' order,
    // with every entry unchecked for now.
    for (TUserSection& section : userSections) {
        SheetList.push_back({section.Name, AssignmentFriendlyName(section.Name), false});
        UserSections[section.Name] = std::move(section);
    }
    // Current is set to each sheet in turn because AutoAlign reads it for the cash-flow rule and
    // Store files the grid under it. Afterwards every listed sheet has a stored grid.
    for (std::size_t i = 0; i < SheetList.size(); ++i) {
        Current = static_cast<int>(i);
        Fill(SheetList[i].Name);
        AutoAlign();
        DeleteEmptyRows();
        Store();
    }
    // Only sheets enabled in the workbook start checked; the user can check others on the list
    // page.
    for (std::size_t i = 0; i < SheetList.size(); ++i)
        SheetList[i].Checked = EnabledSheets.count(SheetList[i].Name) > 0;
    // No sheet is shown until Begin.
    Current = -1;
    CurrentPage = EPage::SheetList;
    return true;
}

void TSymbolAssignment::SetChecked(int index, bool checked) {
    if (index < 0 || index >= static_cast<int>(SheetList.size()))
        return;
    // Indexes out of range are ignored, and a locked sheet stays checked whatever is asked.
    SheetList[static_cast<std::size_t>(index)].Checked = checked || SheetLocked(index);
}

bool TSymbolAssignment::SheetLocked(int index) const {
    return index >= 0 && index < static_cast<int>(SheetList.size()) &&
           EnabledSheets.count(SheetList[static_cast<std::size_t>(index)].Name) > 0;
}

void TSymbolAssignment::Fill(const std::string& sheetName) {
    Rows.clear();
    // Row i first pairs catalog entry i with sheet line i purely by position, and the grid is as
    // long as the longer side; AutoAlign moves the two sides afterwards.
    const TCatalogSection section = TStructureCatalog(Catalog).Section(sheetName);
    const auto user = UserSections.find(sheetName);
    const std::size_t userCount = user == UserSections.end() ? 0 : user->second.Lines.size();
    Rows.resize(std::max(section.Entries.size(), userCount));
    for (std::size_t i = 0; i < section.Entries.size(); ++i) {
        const TStructureEntry& entry = section.Entries[i];
        Rows[i].Symbol = entry.Symbol;
        // The catalog description is indented by the entry's level so TextLevel can read it back
        // later.
        Rows[i].Catalog = WithLevel(entry.Description, entry.Level);
        Rows[i].Type = entry.Type;
        Rows[i].NextSibling = entry.NextSibling;
    }
    for (std::size_t i = 0; i < userCount; ++i) {
        const std::string& line = user->second.Lines[i];
        // The sheet line's level comes from its "#lvl" field; a missing or unreadable value gives
        // level 0.
        const std::optional<long long> level = ParseInteger(FieldValue(line, "#lvl"));
        Rows[i].User = WithLevel(FieldValue(line, "#opis"), level ? static_cast<int>(*level) : 0);
        Rows[i].SheetRow = user->second.Rows[i];
    }
    // Colour works out Matched for every row and the symbols of rows that exist only on the sheet.
    Colour();
}

namespace {

// The four catalog-side fields, which travel together when the catalog column is shifted.
struct TCatalogPart {
    std::string Symbol, Catalog, Type, NextSibling;
};
// The sheet side of a row; SheetRow -1 means the line is not on the sheet, which is also what
// ClearColumn leaves behind.
struct TUserPart {
    std::string User;
    int SheetRow = -1;
};

TCatalogPart CatalogPart(const TAssignmentRow& row) {
    return {row.Symbol, row.Catalog, row.Type, row.NextSibling};
}
void SetCatalogPart(TAssignmentRow& row, TCatalogPart part) {
    row.Symbol = std::move(part.Symbol);
    row.Catalog = std::move(part.Catalog);
    row.Type = std::move(part.Type);
    row.NextSibling = std::move(part.NextSibling);
}
TUserPart UserPart(const TAssignmentRow& row) {
    return {row.User, row.SheetRow};
}
void SetUserPart(TAssignmentRow& row, TUserPart part) {
    row.User = std::move(part.User);
    row.SheetRow = part.SheetRow;
}

// Column 2 is the sheet column; any other column number means the catalog column.
bool CellEmpty(const TAssignmentRow& row, int col) {
    return col == 2 ? !row.HasUser() : !row.HasCatalog();
}

// Moves the column's cells between two rows: the catalog's four columns travel together, the sheet's
// description with the row it came from.
void CopyColumn(std::vector<TAssignmentRow>& rows, int col, std::size_t to, std::size_t from) {
    if (col == 2)
        SetUserPart(rows[to], UserPart(rows[from]));
    else
        SetCatalogPart(rows[to], CatalogPart(rows[from]));
}

// Blanks the column's part of one row; a cleared sheet part gets SheetRow -1.
void ClearColumn(std::vector<TAssignmentRow>& rows, int col, std::size_t at) {
    if (col == 2)
        SetUserPart(rows[at], {});
    else
        SetCatalogPart(rows[at], {});
}

bool IsCashFlow(std::string_view name) {
    return name == "Przeplywy_mb" || name == "Przeplywy_mp";
}

} // namespace

// Pushes the column's cells from `row` down by one and leaves that column empty at `row`, while
// the other column stays put. A row is appended only when the column's last cell is filled, so
// nothing falls off; otherwise the empty last cell is overwritten. Example: catalog cells A,B,C
// and InsertGap(1,0) give four rows: empty,A,B,C.
void TSymbolAssignment::InsertGap(int col, int row) {
    if (row < 0 || row >= static_cast<int>(Rows.size()))
        return;
    if (!CellEmpty(Rows.back(), col))
        Rows.emplace_back();
    for (std::size_t i = Rows.size() - 1; i > static_cast<std::size_t>(row); --i)
        CopyColumn(Rows, col, i, i - 1);
    ClearColumn(Rows, col, static_cast<std::size_t>(row));
}

// Pulls the column's cells from `row` onward up by one, overwriting row-1 and clearing the last
// cell; row 0 and rows out of range are ignored. CanMoveUp is what ensures the overwritten cell
// was empty.
void TSymbolAssignment::RemoveGap(int col, int row) {
    if (row < 1 || row >= static_cast<int>(Rows.size()))
        return;
    for (std::size_t i = static_cast<std::size_t>(row); i < Rows.size(); ++i)
        CopyColumn(Rows, col, i - 1, i);
    ClearColumn(Rows, col, Rows.size() - 1);
}

void TSymbolAssignment::AutoAlign() {
    // Name of the sheet on show, empty when none, used only for the cash-flow rule.
    const std::string sheetName = Current >= 0 && Current < static_cast<int>(SheetList.size())
                                      ? SheetList[Current].Name
                                      : std::string();
    // Both argument orders are tried because MatchNames strips labels only from its second
    // argument; blank cells never match.
    const auto matches = [](std::string_view x, std::string_view y) {
        return !Blank(x) && !Blank(y) && (MatchNames(x, y, false) || MatchNames(y, x, false));
    };
    // The grid's rows are counted as the window counts them: its heading is row 0, so the last row
    // is never moved against a row after it.
    const int gridRows = static_cast<int>(Rows.size()) + 1;
    // gridRows is fixed before the loop, so rows that InsertGap appends past the original count
    // are not visited.
    for (int r = 1; r <= gridRows - 2 && r - 1 < static_cast<int>(Rows.size()); ++r) {
        const std::size_t at = static_cast<std::size_t>(r - 1);
        const std::string catalog = Rows[at].Catalog;
        const std::string user = Rows[at].User;
        // Rows that are already paired, or that have a blank side, are left alone.
        if (Blank(catalog) || Blank(user) || MatchNames(catalog, user, false))
            continue;
        // c is the grid number (index+1) of the first later row whose sheet text matches this
        // catalog text, and n is the grid number of the first later row whose catalog text matches
        // this sheet text; each is -1 when there is none.
        int c = -1;
        int n = -1;
        for (std::size_t j = at + 1; j < Rows.size() && c < 0; ++j)
            if (matches(catalog, Rows[j].User))
                c = static_cast<int>(j) + 1;
        for (std::size_t j = at + 1; j < Rows.size() && n < 0; ++j)
            if (matches(Rows[j].Catalog, user))
                n = static_cast<int>(j) + 1;
        // On a cash-flow sheet the catalog side is shifted even when the sheet's match is nearer,
        // provided it is more than four rows nearer. Example: r 3, n 5, c 10: 10-5 = 5 > 4, so 7
        // gaps push the catalog entry from index 2 to index 9, beside its sheet line.
        if (IsCashFlow(sheetName) && c > 0 && c - n > 4) {
            for (int i = 0; i < c - r; ++i)
                InsertGap(1, r - 1);
        } else if (c >= 0 && (n >= c || n < 0)) {
            for (int i = 0; i < c - r; ++i)
                InsertGap(1, r - 1);
        } else if (n >= 0 && (n < c || c < 0)) {
            for (int i = 0; i < n - r; ++i)
                InsertGap(2, r - 1);
        }
    }
    // Gaps that ended up blank on both sides are removed; then levels are tidied and the grid is
    // stored for the current sheet.
    DeleteEmptyRows();
    TidyLevels(false);
    Store();
}

// byButtons is true when a level has just been set by Indent or Outdent.
void TSymbolAssignment::TidyLevels(bool byButtons) {
    for (std::size_t r = 0; r < Rows.size(); ++r) {
        TAssignmentRow& row = Rows[r];
        // A row with a catalog entry takes the catalog's level. When its sheet side is blank, User
        // then holds only those spaces, and WriteBack reads them as the indent of the inserted
        // row.
        if (row.HasCatalog()) {
            row.User = WithLevel(row.User, TextLevel(row.Catalog));
            continue;
        }
        // A first row without a catalog entry keeps its level.
        if (r == 0)
            continue;
        const TAssignmentRow& above = Rows[r - 1];
        const int b = TextLevel(above.User);
        const int c = TextLevel(row.User);
        // A dash marks a "w tym" line of the row above; left to itself it stays at that row's level.
        const int f = !byButtons && StartsWithDash(above.User) && StartsWithDash(row.User) ? 0 : 1;
        // A sheet-only row is only pulled up, never pushed down: to one level below the row above,
        // or level with it for dash lines. Example: above at 2 and row at 4 gives 3; if both are
        // dash-led and tidied automatically, it gives 2.
        if (b + f < c)
            row.User = WithLevel(row.User, b + f);
    }
    // The flags are worked out afresh: each adjacent pair where the lower row is more than one
    // level deeper marks both rows and sets the warning, and HasErrors then blocks AcceptCurrent.
    StatusWarning.clear();
    for (TAssignmentRow& row : Rows)
        row.LevelJump = false;
    for (std::size_t r = 0; r + 1 < Rows.size(); ++r)
        if (TextLevel(Rows[r + 1].User) > TextLevel(Rows[r].User) + 1) {
            Rows[r].LevelJump = true;
            Rows[r + 1].LevelJump = true;
            StatusWarning = kLevelJumpWarning;
        }
    Colour();
}

void TSymbolAssignment::Colour() {
    // The test is lenient, so a row with one side blank counts as matched; unmatched means two
    // texts that disagree.
    for (TAssignmentRow& row : Rows)
        row.Matched = MatchNames(row.Catalog, row.User, true);
    AssignUserSymbols();
}

// Only rows without a catalog entry get symbols here; catalog rows keep the catalog's. Rows are
// handled top-down, so a later sibling reads the NextSibling an earlier sheet-only row got in this
// same pass.
void TSymbolAssignment::AssignUserSymbols() {
    for (std::size_t r = 0; r < Rows.size(); ++r) {
        TAssignmentRow& row = Rows[r];
        if (row.HasCatalog())
            continue;
        row.Symbol.clear();
        row.Type.clear();
        row.NextSibling.clear();
        const int level = TextLevel(row.User);
        int sibling = -1;
        // Going upward, the nearest row at the same level, reached before any shallower row, is
        // the previous sibling; its NextSibling becomes this row's symbol and next sibling.
        for (std::size_t j = r; j-- > 0;) {
            const int above = TextLevel(Rows[j].User);
            if (above < level)
                break;
            if (above == level) {
                sibling = static_cast<int>(j);
                break;
            }
        }
        if (sibling >= 0) {
            row.Symbol = Rows[static_cast<std::size_t>(sibling)].NextSibling;
            row.NextSibling = row.Symbol;
            row.Type = kDetailType;
        } else {
            // The root (the first row) takes no detail rows: the schema allows none there.
            for (std::size_t j = r; j-- > 1;) {
                if (TextLevel(Rows[j].User) != level - 1)
                    continue;
                // The nearest row above at one level less acts as parent, and its type picks the
                // first child's symbol; any other type leaves the symbol empty, though the type is
                // still set.
                const std::string& parentType = Rows[j].Type;
                if (parentType == "none")
                    row.Symbol = "PozycjaUszczegolawiajaca_1";
                else if (parentType == "TPozycjaSprawozdania")
                    row.Symbol = "PozycjaUszczegolawiajaca";
                else if (parentType == kDetailType)
                    row.Symbol = "Podpozycja";
                row.NextSibling = row.Symbol;
                row.Type = kDetailType;
                break;
            }
        }
        // A row that finds no sibling and no fitting parent, or gets "none" from a sibling, ends
        // with kAssignmentError, which HasErrors and AssignSymbolsAutomatically report.
        if (row.Symbol.empty() || row.Symbol == "none")
            row.Symbol = kAssignmentError;
    }
}

void TSymbolAssignment::DeleteEmptyRows() {
    // A row is dropped only when both sides are blank; text that is only indentation counts as
    // blank.
    std::erase_if(Rows, [](const TAssignmentRow& row) { return !row.HasCatalog() && !row.HasUser(); });
}

void TSymbolAssignment::Store() {
    // Keeps a copy of the grid under the current sheet's name, replacing any earlier copy; with no
    // current sheet nothing is kept.
    if (Current >= 0 && Current < static_cast<int>(SheetList.size()))
        Stores[SheetList[static_cast<std::size_t>(Current)].Name] = Rows;
}

const std::vector<TAssignmentRow>* TSymbolAssignment::Stored(const std::string& sheetName) const {
    const auto found = Stores.find(sheetName);
    // nullptr for a sheet never stored; otherwise a pointer to the tool's own copy, which later
    // Store calls for that sheet overwrite.
    return found == Stores.end() ? nullptr : &found->second;
}

// A level jump or the error marker counts as an error; plain mismatches do not.
bool TSymbolAssignment::HasErrors(const std::vector<TAssignmentRow>& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const TAssignmentRow& row) {
        return row.LevelJump || row.Symbol == kAssignmentError;
    });
}

void TSymbolAssignment::ShowSheet(int index) {
    // index must be valid; callers pass the results of NextChecked or PreviousChecked.
    Current = index;
    CurrentPage = EPage::Grid;
    const std::vector<TAssignmentRow>* stored = Stored(SheetList[static_cast<std::size_t>(index)].Name);
    // The grid comes back as the user left it: a level set with the buttons is not tidied away.
    Rows = stored ? *stored : std::vector<TAssignmentRow>{};
    const bool jumps =
        std::any_of(Rows.begin(), Rows.end(), [](const TAssignmentRow& row) { return row.LevelJump; });
    // The warning is rebuilt from the stored flags because TidyLevels does not run here.
    StatusWarning = jumps ? kLevelJumpWarning : "";
}

// The first checked sheet after `from`, or -1 when there is none; NextChecked(-1) finds the first
// checked sheet.
int TSymbolAssignment::NextChecked(int from) const {
    for (int i = from + 1; i < static_cast<int>(SheetList.size()); ++i)
        if (SheetList[static_cast<std::size_t>(i)].Checked)
            return i;
    return -1;
}

// The last checked sheet before `from`, or -1; passing the sheet count finds the last checked
// sheet.
int TSymbolAssignment::PreviousChecked(int from) const {
    for (int i = from - 1; i >= 0; --i)
        if (SheetList[static_cast<std::size_t>(i)].Checked)
            return i;
    return -1;
}

void TSymbolAssignment::Begin() {
    const int next = NextChecked(-1);
    // Sheets the user left unchecked are changed as the automatic alignment left them.
    for (int i = 0; i < (next < 0 ? static_cast<int>(SheetList.size()) : next); ++i)
        Accepted.insert(SheetList[static_cast<std::size_t>(i)].Name);
    // With nothing checked, every sheet has just been accepted, and the walk ends on the final
    // page.
    if (next < 0) {
        Current = -1;
        CurrentPage = EPage::Final;
        return;
    }
    ShowSheet(next);
}

// Returns kCannotAccept, and stays on the page, while the grid has errors; returns empty both on
// success and when no grid is on show.
std::string TSymbolAssignment::AcceptCurrent() {
    if (CurrentPage != EPage::Grid)
        return {};
    // Blank rows left by MoveUp or MoveDown are removed before the error check and the store.
    DeleteEmptyRows();
    if (HasErrors(Rows))
        return kCannotAccept;
    Store();
    Accepted.insert(SheetList[static_cast<std::size_t>(Current)].Name);
    const int next = NextChecked(Current);
    // Unchecked sheets between this one and the next checked one are accepted as aligned, just as
    // Begin does for those before the first.
    for (int i = Current + 1; i < (next < 0 ? static_cast<int>(SheetList.size()) : next); ++i)
        Accepted.insert(SheetList[static_cast<std::size_t>(i)].Name);
    if (next < 0) {
        CurrentPage = EPage::Final;
        return {};
    }
    ShowSheet(next);
    return {};
}

// Going back never removes a sheet from Accepted; edits to the grid on show are stored before it
// is left.
void TSymbolAssignment::Back() {
    if (CurrentPage == EPage::Grid) {
        Store();
        const int previous = PreviousChecked(Current);
        if (previous < 0) {
            Current = -1;
            CurrentPage = EPage::SheetList;
            return;
        }
        ShowSheet(previous);
    } else if (CurrentPage == EPage::Final) {
        // From the final page, Back goes to the last checked sheet, or to the list when none is
        // checked.
        const int last = PreviousChecked(static_cast<int>(SheetList.size()));
        if (last < 0) {
            CurrentPage = EPage::SheetList;
            return;
        }
        ShowSheet(last);
    }
}

// Columns 0 to 4 are accepted: 2 moves the sheet column and every other the catalog column. A cell
// may move up only into an empty cell directly above it.
bool TSymbolAssignment::CanMoveUp(int col, int row) const {
    if (col < 0 || col > 4 || row < 1 || row >= static_cast<int>(Rows.size()))
        return false;
    return CellEmpty(Rows[static_cast<std::size_t>(row - 1)], col == 2 ? 2 : 1);
}

void TSymbolAssignment::MoveUp(int col, int row) {
    if (!CanMoveUp(col, row))
        return;
    // Store runs before DeleteEmptyRows, so the stored copy may keep a row blank on both sides;
    // AcceptCurrent deletes such rows before it stores.
    RemoveGap(col == 2 ? 2 : 1, row);
    Colour();
    Store();
    DeleteEmptyRows();
}

void TSymbolAssignment::MoveDown(int col, int row) {
    if (col < 0 || col > 4)
        return;
    // Opens an empty cell at `row` in the chosen column; InsertGap ignores a row out of range.
    InsertGap(col == 2 ? 2 : 1, row);
    Colour();
    Store();
    DeleteEmptyRows();
}

// Only sheet-only rows in the sheet column can change level, since catalog rows follow the
// catalog. Outdent is refused at level 2 or less, so it never goes below 2.
bool TSymbolAssignment::CanOutdent(int col, int row) const {
    if (col != 2 || row < 0 || row >= static_cast<int>(Rows.size()))
        return false;
    const TAssignmentRow& at = Rows[static_cast<std::size_t>(row)];
    return !at.HasCatalog() && TextLevel(at.User) > 2;
}

// Indent is allowed while the row is no deeper than the row above, so it ends at most one level
// deeper: with the row above at 2, a row at 2 may go to 3, but a row at 3 may not.
bool TSymbolAssignment::CanIndent(int col, int row) const {
    if (col != 2 || row < 1 || row >= static_cast<int>(Rows.size()))
        return false;
    const TAssignmentRow& at = Rows[static_cast<std::size_t>(row)];
    return !at.HasCatalog() &&
           TextLevel(at.User) < TextLevel(Rows[static_cast<std::size_t>(row - 1)].User) + 1;
}

void TSymbolAssignment::Outdent(int row) {
    if (!CanOutdent(2, row))
        return;
    TAssignmentRow& at = Rows[static_cast<std::size_t>(row)];
    at.User = WithLevel(at.User, TextLevel(at.User) - 1);
    // byButtons keeps the dash rule from pulling a hand-set dash line back up; TidyLevels still
    // caps the row at one level below the row above.
    TidyLevels(true);
    Store();
}

void TSymbolAssignment::Indent(int row) {
    if (!CanIndent(2, row))
        return;
    TAssignmentRow& at = Rows[static_cast<std::size_t>(row)];
    at.User = WithLevel(at.User, TextLevel(at.User) + 1);
    TidyLevels(true);
    Store();
}

// For each column, bottom-up, every empty cell is closed by pulling the cells below it up one.
// Each column's filled cells end packed at the top in their order, side by side as Fill first laid
// them, and AutoAlign then aligns again. Example: catalog cells A,-,B,- become A,B,-,-.
void TSymbolAssignment::RestoreInitial() {
    for (const int col : {1, 2})
        for (std::size_t i = Rows.size(); i-- > 0;)
            if (CellEmpty(Rows[i], col)) {
                for (std::size_t j = i + 1; j < Rows.size(); ++j)
                    CopyColumn(Rows, col, j - 1, j);
                ClearColumn(Rows, col, Rows.size() - 1);
            }
    AutoAlign();
}

namespace {

// The micro entity's balance sheet closes each tree with its total, while the catalog heads it:
// in sheet order every top-level line follows the lines of its tree.
void RootsAfterTheirTrees(std::vector<TAssignmentRow>& rows) {
    // Reordering is needed only when some level-1 row lies on the sheet below the row that follows
    // it in the grid.
    bool rootsLast = false;
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        if (TextLevel(rows[i].User) == 1 && rows[i].SheetRow >= 0 && rows[i + 1].SheetRow >= 0 &&
            rows[i].SheetRow > rows[i + 1].SheetRow)
            rootsLast = true;
    if (!rootsLast)
        return;
    std::vector<TAssignmentRow> ordered;
    std::optional<TAssignmentRow> root;
    // Each level-1 row is held back until the next level-1 row or the end, so it lands after its
    // tree's rows; rows before the first level-1 row keep their place. Example: T1,a,b,T2,c
    // becomes a,b,T1,c,T2.
    for (TAssignmentRow& row : rows) {
        if (TextLevel(row.User) == 1) {
            if (root)
                ordered.push_back(std::move(*root));
            root = std::move(row);
        } else {
            ordered.push_back(std::move(row));
        }
    }
    if (root)
        ordered.push_back(std::move(*root));
    rows = std::move(ordered);
}

} // namespace

bool WriteBack(TSheet& sheet, std::vector<TAssignmentRow> rows, const TInsertRowAfter& insertRowAfter,
               std::string& error) {
    // Rows are written in grid order: `inserted` counts the rows added so far and `last` is the
    // sheet row written last, so each inserted row goes right after the row before it in the grid.
    int inserted = 0;
    int last = -1;
    // The sheet row of the grid's first existing line, used to place a leading inserted row just
    // above it.
    int firstRow = -1;
    for (const TAssignmentRow& row : rows)
        if (row.HasUser() && row.SheetRow >= 0) {
            firstRow = row.SheetRow;
            break;
        }
    for (const TAssignmentRow& line : rows) {
        int row = 0;
        if (line.HasUser() && line.SheetRow >= 0) {
            // Rows are inserted only above the rows still to come, which keep their order.
            row = line.SheetRow + inserted;
        } else {
            // Catalog-only rows are inserted after the last written row; failing that, just above
            // the first existing line, shifted by rows already inserted; failing that, after
            // kFirstPositionRow - 1. Example: first existing line at 10 and nothing inserted yet
            // gives an insert after 9.
            const int after =
                last >= 0 ? last : (firstRow >= 0 ? firstRow + inserted - 1 : kFirstPositionRow - 1);
            row = insertRowAfter(sheet, after);
            // insertRowAfter reports failure with a row of 0 or less; rows written before the
            // failure stay changed.
            if (row <= 0) {
                error = "Nie można wstawić wiersza po wierszu " + std::to_string(after) + " arkusza " +
                        sheet.Name;
                return false;
            }
            ++inserted;
            // The inserted row gets the catalog's description, written both through SetText and
            // into the cell's text.
            const std::string description = Trim(line.Catalog);
            sheet.SetText(kDescriptionColumn, row, 0, description);
            sheet.Cell(kDescriptionColumn, row).Text = description;
        }
        if (row >= sheet.Rows()) {
            error = "Wiersz " + std::to_string(row) + " leży poza arkuszem " + sheet.Name;
            return false;
        }
        // The description cell's props get the symbol, type and next sibling. The indent is the
        // level read from User, which for an inserted row is the catalog's level that TidyLevels
        // left there.
        TCellProps& props = sheet.Props(kDescriptionColumn, row);
        props.JPKsymb = line.Symbol;
        props.Indent = TextLevel(line.User);
        props.FixedIndent = props.Indent;
        props.JPKtype = line.Type;
        props.JPKnextsib = line.NextSibling;
        last = row;
    }
    return true;
}

bool WriteAcceptedSheets(TWorkbook& workbook, const TSymbolAssignment& tool,
                         const TInsertRowAfter& insertRowAfter, std::string& error) {
    // Sheets are written in this order. One that is not stored, not in the workbook or not
    // accepted is skipped, and the first failure stops the loop with earlier sheets already
    // written.
    for (const char* name : {"Aktywa", "Pasywa", "RZiS_k", "RZiS_p", "RZiS_1", "RZiS_2", "Bilans",
                             "Zestawienie_zm", "Przeplywy_mb", "Przeplywy_mp"}) {
        const std::vector<TAssignmentRow>* stored = tool.Stored(name);
        TSheet* sheet = workbook.FindSheet(name);
        if (!stored || !sheet || !tool.IsAccepted(name))
            continue;
        std::vector<TAssignmentRow> rows = *stored;
        const std::string_view sheetName = name;
        // The total heads the catalog's tree; on the sheet it closes the positions.
        if ((sheetName == "Aktywa" || sheetName == "Pasywa") && !rows.empty())
            std::rotate(rows.begin(), rows.begin() + 1, rows.end());
        if (sheetName == "Bilans")
            RootsAfterTheirTrees(rows);
        if (!WriteBack(*sheet, std::move(rows), insertRowAfter, error))
            return false;
    }
    return true;
}

namespace {

// Characters that can be part of a function name; a "sum(" that follows one belongs to a longer
// name and is left as it is.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The ")" closing the "(" at open, skipping quoted text; npos when the text ends first.
std::size_t Closing(std::string_view text, std::size_t open) {
    // Depth counts from the "(" at `open` itself; each apostrophe toggles quoting, so brackets
    // inside quotes are not counted.
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'')
            quoted = !quoted;
        else if (!quoted && c == '(')
            ++depth;
        else if (!quoted && c == ')' && --depth == 0)
            return i;
    }
    return std::string_view::npos;
}

// Splits at the separator where it stands outside parentheses and quotes.
std::vector<std::string> SplitOutside(std::string_view text, char separator) {
    // The brackets themselves stay in the parts. Empty text gives one empty part, and text ending
    // in the separator ends with an empty part.
    std::vector<std::string> parts;
    int depth = 0;
    bool quoted = false;
    std::string part;
    for (const char c : text) {
        if (c == '\'')
            quoted = !quoted;
        else if (!quoted && c == '(')
            ++depth;
        else if (!quoted && c == ')')
            --depth;
        if (!quoted && depth == 0 && c == separator) {
            parts.push_back(part);
            part.clear();
            continue;
        }
        part += c;
    }
    parts.push_back(part);
    return parts;
}

// A Range reference split into its sheet prefix and its cell.
struct TParsedReference {
    std::string Sheet; // with its "!", empty when the reference names none
    TCellAddress Cell;
};

// "RANGE('Sheet!D5')" in any case, the whole text.
std::optional<TParsedReference> ParseRangeReference(std::string_view text) {
    // The 7 and 9 are the length of "range('" and the length of it plus "')"; an apostrophe inside
    // rejects the reference.
    const std::string_view trimmed = TrimView(text);
    if (!StartsWithAsciiNoCase(trimmed, "range('") || !EndsWith(trimmed, "')"))
        return std::nullopt;
    const std::string_view inside = trimmed.substr(7, trimmed.size() - 9);
    if (inside.find('\'') != std::string_view::npos)
        return std::nullopt;
    // The last "!" splits off the sheet part, kept with its "!"; without one, the whole inside
    // must be an address.
    const std::size_t bang = inside.rfind('!');
    const std::string_view address = bang == std::string_view::npos ? inside : inside.substr(bang + 1);
    const std::optional<TCellAddress> cell = ParseCellAddress(address);
    if (!cell)
        return std::nullopt;
    return TParsedReference{
        bang == std::string_view::npos ? std::string() : std::string(inside.substr(0, bang + 1)), *cell};
}

// Builds a reference in the form that ParseRangeReference reads; `sheet` already ends in "!" or is
// empty.
std::string RangeText(const std::string& sheet, int col, int row) {
    return "Range('" + sheet + CellAddressText(col, row) + "')";
}

// ConvertCalls and ExpandSumArguments call each other for nested terms.
std::string ConvertCalls(std::string_view text);

// The terms of a SUM call's arguments joined by "+", or nothing when a range cannot be spelled out.
std::optional<std::string> ExpandSumArguments(std::string_view arguments) {
    // Arguments are split at commas, then each at "+", in both cases outside brackets and quotes;
    // any empty term, as in "a,,b", makes the whole call unexpandable.
    std::vector<std::string> terms;
    if (!Blank(arguments))
        for (const std::string& argument : SplitOutside(arguments, ','))
            for (const std::string& piece : SplitOutside(argument, '+')) {
                std::string term = Trim(piece);
                if (term.empty())
                    return std::nullopt;
                const std::vector<std::string> ends = SplitOutside(term, ':');
                // A range must join two references to the same sheet, compared ignoring case, in
                // one column with rising rows; each cell becomes a term, so D5:D7 gives three
                // terms.
                if (ends.size() == 2) {
                    const auto from = ParseRangeReference(ends[0]);
                    const auto to = ParseRangeReference(ends[1]);
                    if (!from || !to || !EqualsNoCase(from->Sheet, to->Sheet) ||
                        from->Cell.Col != to->Cell.Col || from->Cell.Row > to->Cell.Row)
                        return std::nullopt;
                    for (int row = from->Cell.Row; row <= to->Cell.Row; ++row)
                        terms.push_back(RangeText(from->Sheet, from->Cell.Col, row));
                    continue;
                }
                // A term with more than one ":" outside brackets cannot be spelled out.
                if (ends.size() != 1)
                    return std::nullopt;
                // A bare reference, with or without a leading minus, or an integer stays as it is.
                // Any other term, such as "a-b" or a nested call, is converted and bracketed so
                // its value is added whole.
                const std::string_view unsigned_ =
                    StartsWith(term, "-") ? std::string_view(term).substr(1) : term;
                if (ParseRangeReference(unsigned_) || ParseInteger(term))
                    terms.push_back(term);
                else
                    terms.push_back("(" + ConvertCalls(term) + ")");
            }
    // A SUM with blank arguments becomes 0.
    if (terms.empty())
        return "0";
    std::string sum;
    for (const std::string& term : terms) {
        // No "+" goes before a term that starts with "-", so "x" and "-y" join as "x-y".
        if (!sum.empty() && !StartsWith(term, "-"))
            sum += '+';
        sum += term;
    }
    return sum;
}

// Copies the text, replacing each SUM call outside quotes by its terms; each apostrophe toggles
// quoting.
std::string ConvertCalls(std::string_view text) {
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\'')
            quoted = !quoted;
        const bool starts =
            !quoted && StartsWithAsciiNoCase(text.substr(i), "sum(") && (i == 0 || !IsNameChar(text[i - 1]));
        if (!starts) {
            out += c;
            ++i;
            continue;
        }
        // open is the position of the "(", three bytes after the start of "sum".
        const std::size_t open = i + 3;
        const std::size_t close = Closing(text, open);
        // With no closing bracket, the rest is copied unchanged.
        if (close == std::string_view::npos) {
            out += text.substr(i);
            break;
        }
        const std::string_view arguments = text.substr(open + 1, close - open - 1);
        const std::optional<std::string> sum = ExpandSumArguments(arguments);
        if (!sum) {
            // When the arguments cannot be spelled out, the call keeps the spelling it had, and
            // only the calls inside it are converted.
            out += std::string(text.substr(i, open + 1 - i)) + ConvertCalls(arguments) + ")";
        } else {
            // Brackets are dropped only when the call is the whole formula; elsewhere they keep
            // precedence, so "SUM(a,b)*2" becomes "(a+b)*2".
            const bool whole = i == 0 && close + 1 == text.size();
            out += whole ? *sum : "(" + *sum + ")";
        }
        i = close + 1;
    }
    return out;
}

} // namespace

// Only text starting with "=" is treated as a formula; anything else comes back unchanged.
std::string ConvertSumFormula(std::string_view formula) {
    if (!StartsWith(formula, "="))
        return std::string(formula);
    return "=" + ConvertCalls(formula.substr(1));
}

// Returns the number of cells whose formula changed.
int ConvertSumFormulas(TWorkbook& workbook, const std::function<void(const std::string&)>& progress) {
    int changed = 0;
    for (const char* name : EStructureSheets) {
        TSheet* sheet = workbook.FindSheet(name);
        // Only a sheet whose name equals the listed name exactly is converted.
        if (!sheet || sheet->Name != name)
            continue;
        if (progress)
            progress("Przetwarzam: " + sheet->Name);
        for (int row = 0; row < sheet->Rows(); ++row)
            for (int col = 0; col < sheet->Columns(); ++col) {
                // FindProps reads without creating props; Props is called only for a cell whose
                // formula actually changes.
                const TCellProps* found = sheet->FindProps(col, row);
                if (!found || found->Formula.empty())
                    continue;
                std::string converted = ConvertSumFormula(found->Formula);
                if (converted == found->Formula)
                    continue;
                TCellProps& props = sheet->Props(col, row);
                props.Formula = std::move(converted);
                ++changed;
            }
    }
    return changed;
}

// The tax note a statement kind needs; kinds other than "1", "3" and "5" need none.
std::string RequiredTaxNote(std::string_view statementKind) {
    if (statementKind == "1")
        return "nota_158";
    if (statementKind == "3")
        return "nota_99";
    if (statementKind == "5")
        return "nota_099";
    return {};
}

// The note that the required one takes the place of; kind "3", like any other kind not listed, has
// none.
std::string ReplacedTaxNote(std::string_view statementKind) {
    if (statementKind == "1")
        return "nota_039";
    if (statementKind == "5")
        return "nota_098";
    return {};
}

// The first enabled note in the kind's list order, or nullptr, which is also the result for
// unlisted kinds.
const TSheet* FirstTaxNote(const TWorkbook& workbook, std::string_view statementKind) {
    std::vector<const char*> notes;
    if (statementKind == "1")
        notes = {"nota_039", "nota_158"};
    else if (statementKind == "3")
        notes = {"nota_98", "nota_99"};
    else if (statementKind == "5")
        notes = {"nota_098", "nota_099"};
    for (const char* name : notes)
        if (const TSheet* sheet = workbook.FindSheet(name); sheet && sheet->Enabled)
            return sheet;
    return nullptr;
}

int RemoveNoteReferences(TWorkbook& workbook, std::string_view note) {
    // The match ignores case: any formula mentioning "range('" plus the note name and "!" loses
    // its formula and hint and becomes a white, editable cell. The count of such cells is
    // returned.
    const std::string needle = ToLower("RANGE('" + std::string(note) + "!");
    int changed = 0;
    for (const auto& sheet : workbook.Sheets)
        for (int row = 0; row < sheet->Rows(); ++row)
            for (int col = 0; col < sheet->Columns(); ++col) {
                const TCellProps* found = sheet->FindProps(col, row);
                if (!found || found->Formula.empty() ||
                    ToLower(found->Formula).find(needle) == std::string::npos)
                    continue;
                TCellProps& props = sheet->Props(col, row);
                props.Formula.clear();
                props.Hint.clear();
                props.CellColor = kColourWhite;
                props.Editable = true;
                ++changed;
            }
    return changed;
}

std::string AssignmentBackupPath(const std::string& documentPath) {
    return ReplaceExtension(documentPath, "_kopia zapasowa.spf");
}

std::string ApplyAssignment(TWorkbook& workbook, std::string_view statementKind,
                            const std::string& documentPath, const TSymbolAssignment& tool,
                            TAssignmentHost& host) {
    std::string error;
    // Without a document path there is only a message and no backup; a backup that cannot be
    // written stops the work before any sheet changes.
    if (documentPath.empty()) {
        host.Message(kNoBackupWithoutFile);
    } else {
        const std::string backup = AssignmentBackupPath(documentPath);
        std::error_code exists;
        // The backup keeps the statement as it was before the first assignment, never a later one.
        if (!std::filesystem::exists(backup, exists) && !host.WriteBackup(backup, error))
            return error;
    }
    // Even when writing fails partway, the workbook is refreshed, marked changed, converted and
    // recalculated before the error is returned.
    const bool written = WriteAcceptedSheets(
        workbook, tool, [&host](TSheet& sheet, int row) { return host.InsertRowAfter(sheet, row); }, error);
    workbook.RefreshTextCells();
    host.MarkChanged();
    const std::string required = RequiredTaxNote(statementKind);
    // A kind whose required note the workbook lacks takes the tax-note path below.
    const bool taxNoteMissing = !required.empty() && !workbook.FindSheet(required);
    ConvertSumFormulas(workbook, [&host](const std::string& text) { host.Status(text); });
    host.Status("Przeliczam");
    host.Recalculate();
    host.Status({});
    if (!written)
        return error;
    if (!taxNoteMissing)
        return {};
    // References to the replaced note are removed, and the workbook is recalculated again only
    // when some were removed.
    if (const std::string note = ReplacedTaxNote(statementKind);
        !note.empty() && RemoveNoteReferences(workbook, note))
        host.Recalculate();
    host.Message(kReopenNotice);
    // The variable is set before saving, so the saved file holds it; the document is closed only
    // when the save succeeds.
    workbook.Variables.Set("PokazInfoPoDodaniuNotyPodatkowej", "tak");
    if (host.Save())
        host.CloseAndReturnToStart();
    return {};
}

namespace {

// Place text of a grid row: sheet, ":", the description column's letters and the sheet row, with
// "?" for a row not on the sheet.
std::string RowPlace(const std::string& sheet, const TAssignmentRow& row) {
    return sheet + ":" + ColumnLetters(kDescriptionColumn) +
           (row.SheetRow >= 0 ? std::to_string(row.SheetRow) : "?");
}

} // namespace

TAutomaticAssignment AssignSymbolsAutomatically(TWorkbook& workbook, std::string_view statementKind,
                                                const std::string& catalogPath,
                                                const TInsertRowAfter& insertRowAfter) {
    // Nothing is written when the catalog fails to load, Start fails, or any row has an error;
    // Written is set only after every sheet has been written.
    TAutomaticAssignment result;
    std::optional<TStructureCatalog> catalog = TStructureCatalog::Load(catalogPath, result.Error);
    if (!catalog)
        return result;
    TSymbolAssignment tool;
    if (!tool.Start(catalog->Lines(), BuildUserSections(workbook, statementKind), workbook, result.Error))
        return result;
    for (const TAssignmentSheet& sheet : tool.Sheets()) {
        // Start stores a grid for every listed sheet, so Stored finds each one here.
        const std::vector<TAssignmentRow>& rows = *tool.Stored(sheet.Name);
        for (const TAssignmentRow& row : rows) {
            const std::string place = RowPlace(sheet.Name, row);
            // The error marker and level jumps are errors that stop the writing. The other cases
            // are only notes: a sheet-only row with its detail symbol, a catalog entry that will
            // be inserted, and a pair whose texts disagree. Each row is reported once, under the
            // first case it meets.
            if (row.Symbol == kAssignmentError)
                result.Errors.push_back(place + " \"" + Trim(row.User) + "\": nie można nadać symbolu");
            else if (row.LevelJump)
                result.Errors.push_back(
                    place + " \"" + Trim(row.User) +
                    "\": wcięcie o więcej niż jeden poziom głębsze niż sąsiedniej pozycji");
            else if (!row.HasCatalog())
                result.Unmatched.push_back(place + " \"" + Trim(row.User) +
                                           "\": brak pozycji w strukturze, nadano symbol " + row.Symbol);
            else if (!row.HasUser())
                result.Unmatched.push_back(sheet.Name + ": brak wiersza \"" + Trim(row.Catalog) + "\" (" +
                                           row.Symbol + "), zostanie wstawiony");
            else if (!row.Matched)
                result.Unmatched.push_back(place + " \"" + Trim(row.User) + "\" nie odpowiada pozycji \"" +
                                           Trim(row.Catalog) + "\" (" + row.Symbol + ")");
        }
    }
    if (!result.Errors.empty())
        return result;
    // Begin and AcceptCurrent accept every sheet, checked or not; the loop ends once the page
    // leaves the grid, and a refused acceptance returns before anything is written.
    for (tool.Begin(); tool.Page() == TSymbolAssignment::EPage::Grid;)
        if (!tool.AcceptCurrent().empty())
            return result;
    if (!WriteAcceptedSheets(workbook, tool, insertRowAfter, result.Error))
        return result;
    workbook.RefreshTextCells();
    result.Written = true;
    return result;
}

} // namespace bilvor
