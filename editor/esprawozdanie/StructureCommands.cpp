/*
 * Commands that read and write the structure properties kept on the description cell (column 2) of
 * each position row. They test whether a workbook has symbols, mirror the symbols into column 1,
 * correct levels, and repair the symbols of "Zestawienie_zm". They also write a structure catalog
 * onto the sheets by position. Readers go through Description, which treats a cell without
 * properties as having defaults, and writers go through sheet Props. DirectAssignment takes the
 * file name and section entries from StructureCatalog and uses PositionRows to refuse a section
 * whose entry count differs from the sheet's rows.
 */
#include "editor/esprawozdanie/StructureCommands.h"

#include "editor/base/Text.h"
#include "editor/document/StructureSheets.h"
#include "editor/esprawozdanie/StructureCatalog.h"
#include "editor/esprawozdanie/StructureVersion.h"

#include <algorithm>
#include <utility>

namespace bilvor {
namespace {

constexpr int kSymbolColumn = 1;
constexpr int kDescriptionColumn = 2;
constexpr int kFirstPositionRow = 5;
constexpr int kShownSymbolWidth = 150;

// Read-only lookup: a row whose description cell has no properties reads as the default
// properties, so its symbol is empty.
const TCellProps& Description(const TSheet& sheet, int row) {
    const TCellProps* props = sheet.FindProps(kDescriptionColumn, row);
    return props ? *props : DefaultCellProps();
}

// Catalog sections written by the direct assignment, with the sheets they go to.
std::vector<std::pair<std::string, std::string>> DirectSections(std::string_view kind) {
    // Each pair holds the catalog section name, then the sheet it is written to. The names differ
    // for "ZestZm" and the cash-flow sections. Any other kind gets no pairs, so DirectAssignment
    // writes nothing and returns an empty message.
    if (kind == "1")
        return {{"Aktywa", "Aktywa"},      {"Pasywa", "Pasywa"},         {"RZiS_k", "RZiS_k"},
                {"RZiS_p", "RZiS_p"},      {"ZestZm", "Zestawienie_zm"}, {"RPP_mb", "Przeplywy_mb"},
                {"RPP_mp", "Przeplywy_mp"}};
    if (kind == "3")
        return {{"Aktywa", "Aktywa"}, {"Pasywa", "Pasywa"}, {"RZiS_k", "RZiS_k"}, {"RZiS_p", "RZiS_p"}};
    if (kind == "4")
        return {{"Bilans", "Bilans"}, {"RZiS_1", "RZiS_1"}, {"RZiS_2", "RZiS_2"}};
    if (kind == "5")
        return {{"Aktywa", "Aktywa"}, {"Pasywa", "Pasywa"}, {"RZiS_k", "RZiS_k"}};
    return {};
}

// The unbroken run of rows with a description from the first position row.
int PositionRows(const TSheet& sheet) {
    // The count runs from row 5 to the first row with an empty description. Descriptions on rows 5
    // to 40 with row 41 empty give 36, and an empty row 5 gives 0.
    int row = kFirstPositionRow;
    while (row < sheet.Rows() && !sheet.DisplayText(kDescriptionColumn, row, 0).empty())
        ++row;
    return row - kFirstPositionRow;
}

} // namespace

bool HasStructureSymbols(const TWorkbook& workbook, std::string_view statementKind) {
    const TSheet* sheet = workbook.FindSheet(statementKind == "4" ? "Bilans" : "Aktywa");
    if (!sheet)
        return false;
    // The scan starts at row 4, one row above the first position row.
    for (int row = 4; row < sheet->Rows(); ++row)
        if (!Description(*sheet, row).JPKsymb.empty())
            return true;
    return false;
}

std::vector<std::string> SymbolDisplaySheets(std::string_view statementKind) {
    if (statementKind == "4")
        return {"Bilans", "RZiS_1", "RZiS_2", "Zestawienie_zm", "Przeplywy_mp", "Przeplywy_mb", "ark_podatk"};
    if (statementKind == "5")
        return {"Aktywa", "Pasywa", "RZiS_k", "Zestawienie_zm", "Przeplywy_mp", "Przeplywy_mb", "ark_podatk"};
    if (statementKind == "411")
        return {"Aktywa",         "Pasywa",       "RZiS_k",       "RZiS_p",
                "Zestawienie_zm", "Przeplywy_mp", "Przeplywy_mb", "ark_podatk"};
    return {"Aktywa", "Pasywa",       "Zestawienie_zm", "RZiS_k",
            "RZiS_p", "Przeplywy_mp", "Przeplywy_mb",   "ark_podatk"};
}

void SymbolDisplay(TSheet& sheet, bool on) {
    // A sheet too narrow to have a description column is left as it is, column width included.
    if (sheet.Columns() <= kDescriptionColumn)
        return;
    // The sheet's last row is never written. The loop stops at Rows() - 2.
    for (int row = kFirstPositionRow; row <= sheet.Rows() - 2; ++row)
        sheet.Cell(kSymbolColumn, row).Text = on ? Description(sheet, row).JPKsymb.Str() : std::string();
    sheet.ColWidths[kSymbolColumn] = on ? kShownSymbolWidth : TSheet::kMarkerWidth;
}

void RefreshSymbolDisplay(TWorkbook& workbook, bool on) {
    for (const auto& sheet : workbook.Sheets)
        if (IsEStructureSheet(sheet->Name))
            SymbolDisplay(*sheet, on);
}

void ShowSymbols(TWorkbook& workbook, std::string_view statementKind, bool on) {
    for (const std::string& name : SymbolDisplaySheets(statementKind))
        if (TSheet* sheet = workbook.FindSheet(name))
            SymbolDisplay(*sheet, on);
}

std::vector<std::string> IndentCheck(TWorkbook& workbook) {
    std::vector<std::string> corrected;
    for (const char* name :
         {"Aktywa", "Pasywa", "Zestawienie_zm", "RZiS_p", "RZiS_k", "Przeplywy_mb", "Przeplywy_mp"}) {
        TSheet* sheet = workbook.FindSheet(name);
        if (!sheet)
            continue;
        // A value of -1 means no row has been seen above yet, so row 6, where the scan starts, is
        // checked only against its FixedIndent.
        int above = -1;
        for (int row = 6; row < sheet->Rows() && !sheet->DisplayText(kDescriptionColumn, row, 0).empty();
             ++row) {
            TCellProps& props = sheet->Props(kDescriptionColumn, row);
            bool changed = false;
            // A FixedIndent of -1 means no fixed level. The fixed level is applied first and the
            // step limit after it, so the step limit can still lower a fixed level.
            if (props.FixedIndent != -1 && props.FixedIndent != props.Indent) {
                props.Indent = props.FixedIndent;
                changed = true;
            }
            if (above >= 0 && above + 1 < props.Indent) {
                props.Indent = above + 1;
                changed = true;
            }
            if (changed)
                corrected.push_back(sheet->Name + ":" + ColumnLetters(kDescriptionColumn) +
                                    std::to_string(row));
            // The row above counts with its corrected level, so a run of too-deep rows is pulled
            // up step by step. Levels 1, 3, 4 become 1, 2, 3.
            above = props.Indent;
        }
    }
    return corrected;
}

std::vector<std::string> IndentCheckReport(const std::vector<std::string>& corrected) {
    if (corrected.empty())
        return {};
    std::vector<std::string> lines{"Skorygowano wcięcia w następujących komórkach:"};
    lines.insert(lines.end(), corrected.begin(), corrected.end());
    return lines;
}

// A detail symbol gives the text after its first "_", and an empty symbol gives "1". Otherwise the
// last "_"-separated part is looked up among the letter, digit and Roman forms of places 1 to 8,
// and the result is that place plus one. For "Aktywa_A_II_3", the part "3" is in entry 2, so the
// result is "4". A part "9" is in no entry, so the result is empty.
std::string SlotNumber(std::string_view symbol) {
    constexpr std::string_view detail = "PozycjaUszczegolawiajaca_";
    if (StartsWith(symbol, detail))
        return std::string(symbol.substr(symbol.find('_') + 1));
    if (symbol.empty())
        return "1";
    const std::size_t last = symbol.rfind('_');
    const std::string_view part = last == std::string_view::npos ? symbol : symbol.substr(last + 1);
    static const std::vector<std::vector<std::string_view>> slots = {
        {"A", "1", "I"}, {"B", "2", "II"}, {"C", "3", "III"}, {"D", "4", "IV"},
        {"E", "5", "V"}, {"F", "6", "VI"}, {"G", "7", "VII"}, {"H", "8", "VIII"}};
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (std::find(slots[i].begin(), slots[i].end(), part) != slots[i].end())
            return std::to_string(i + 2);
    return {};
}

void ZestZmRepair(TWorkbook& workbook) {
    TSheet* sheet = workbook.FindSheet("Zestawienie_zm");
    if (!sheet)
        return;
    constexpr std::string_view misplaced = "TPozycjaSprawozdania";
    constexpr std::string_view detail = "PozycjaUszczegolawiajaca";
    for (int row = 4; row < sheet->Rows(); ++row) {
        const TCellProps* found = sheet->FindProps(kDescriptionColumn, row);
        // Using FindProps here means a row whose properties hold neither text never has properties
        // created for it.
        if (!found || (found->JPKsymb != misplaced && found->JPKnextsib != misplaced))
            continue;
        TCellProps& props = sheet->Props(kDescriptionColumn, row);
        if (props.JPKsymb == misplaced) {
            // The symbol is derived from the row above. A row above that ends in "_B" gives slot
            // 3, so the symbol becomes "PozycjaUszczegolawiajaca_3". When no slot is found, the
            // type text stays.
            const std::string slot = SlotNumber(Description(*sheet, row - 1).JPKsymb.Str());
            if (!slot.empty())
                props.JPKsymb = std::string(detail) + "_" + slot;
        }
        // This step runs after the symbol step so it sees the new symbol. A detail symbol becomes
        // its own next sibling. Any other symbol gets the detail slot that follows it.
        if (props.JPKnextsib == misplaced) {
            if (StartsWith(props.JPKsymb.Str(), detail)) {
                props.JPKnextsib = props.JPKsymb.Str();
            } else if (const std::string slot = SlotNumber(props.JPKsymb.Str()); !slot.empty()) {
                props.JPKnextsib = std::string(detail) + "_" + slot;
            }
        }
    }
}

std::string DirectAssignment(TWorkbook& workbook, std::string_view statementKind, const std::string& folder) {
    const std::vector<std::pair<std::string, std::string>> sections = DirectSections(statementKind);
    if (sections.empty())
        return {};
    // The version comes from the workbook. An empty name means the kind has no schema in that
    // version, for example "5" in "1-3".
    const std::string file = DirectAssignmentCatalogFile(statementKind, StatementStructureVersion(workbook));
    if (file.empty())
        return "Struktura " + StructureVersionCaption(StatementStructureVersion(workbook)) +
               " nie obejmuje sprawozdań tego rodzaju.";
    std::string error;
    const std::optional<TStructureCatalog> catalog = TStructureCatalog::Load(folder + "/" + file, error);
    if (!catalog)
        return error;
    std::string mismatched;
    for (const auto& [section, sheetName] : sections) {
        TCatalogSection found = catalog->Section(section);
        TSheet* sheet = workbook.FindSheet(sheetName);
        // A missing sheet, or a section that is absent or has fewer than two entries without a
        // parse error, is skipped silently. A section with a parse error goes on even when it was
        // not found.
        if (!sheet || (!found.Found && found.Error.empty()))
            continue;
        // Written by position, a catalog fits only a sheet with one position row per entry; on any
        // other layout every symbol would land on a wrong row and the export would file it so.
        if (found.Error.empty() && PositionRows(*sheet) != static_cast<int>(found.Entries.size())) {
            // Mismatch messages are joined with CR LF and the loop moves on to the next section,
            // so the other sheets are still written.
            mismatched += (mismatched.empty() ? "" : "\r\n") + std::string("Sekcja ") + section +
                          " katalogu nie odpowiada wierszom arkusza " + sheetName +
                          ": symbole nie zostały zapisane.";
            continue;
        }
        // The total opens the balance sheets' sections, as the root of the schema; on the sheets it is
        // the last position.
        if ((section == "Aktywa" || section == "Pasywa") && found.Error.empty() && !found.Entries.empty())
            std::rotate(found.Entries.begin(), found.Entries.begin() + 1, found.Entries.end());
        // For "Aktywa" and "Pasywa" the rotation moves the catalog's first entry, the total, to
        // the end. Entries [total, A, B] then land on rows 5, 6 and 7, with the total on the last
        // position row.
        for (std::size_t i = 0; i < found.Entries.size(); ++i) {
            const int row = kFirstPositionRow + static_cast<int>(i);
            // Writing stops before the sheet's last row, even when entries remain.
            if (row >= sheet->Rows() - 1)
                break;
            const TStructureEntry& entry = found.Entries[i];
            TCellProps& props = sheet->Props(kDescriptionColumn, row);
            props.JPKsymb = entry.Symbol;
            props.Indent = entry.Level;
            // Setting both the level and the fixed level lets IndentCheck later bring the row back
            // to this level.
            props.FixedIndent = entry.Level;
            props.JPKtype = entry.Type;
            props.JPKnextsib = entry.NextSibling;
        }
        // After a parse error, the entries before the bad line have been written on this sheet,
        // and the later sections are not processed.
        if (!found.Error.empty())
            return found.Error;
    }
    // The mismatch messages, or an empty string when every section was written.
    return mismatched;
}

} // namespace bilvor
