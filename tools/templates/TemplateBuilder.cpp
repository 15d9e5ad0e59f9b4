/*
 * Builds a statement kind's template workbook, and its filled example, from a kind plan and the
 * structure catalogs in the data folder. BuildDocument fixes the order: statement sheets, the note
 * list, the notes, the income-tax note, a spare sheet, analysis sheets and document-wide data,
 * followed by row heights, a strict recalculation and clearing of every cell's dependents. The tax
 * note's rows are computed from its entries before the notes that link to it are built, because
 * links are written as text references. BuildExample fills identity data and amounts into that
 * build and recalculates again. Any inconsistency stops generation through Fail.
 */
#include "tools/templates/TemplateBuilder.h"

#include "editor/base/FileIo.h"
#include "editor/base/PolishFormat.h"
#include "editor/base/TClock.h"
#include "editor/base/TPrompts.h"
#include "editor/base/Text.h"
#include "editor/base/Utf8.h"
#include "editor/document/AmountColumns.h"
#include "editor/document/DocumentWriter.h"
#include "editor/document/StatementKind.h"
#include "editor/esprawozdanie/ExportDataSet.h"
#include "editor/esprawozdanie/StructureCatalog.h"
#include "editor/formula/NumberDisplay.h"
#include "editor/formula/Recalculation.h"
#include "tools/templates/AnalysisSheets.h"
#include "tools/templates/PositionRules.h"
#include "tools/templates/SheetCells.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace bilvor::tools {
namespace {

// Rows 4 and 5 hold the two-level headings and row 6 the column numbers, so the tax positions
// start at row 7.
constexpr int kFirstTaxRow = 7;
constexpr int kTemplateYear = 2025;
constexpr const char* kTaxCatalog = "struktura_podatek.txt";
constexpr const char* kTaxSheet = "ark_podatk";
// The tax base: profit before tax, less exempt and not yet taxable revenue, plus revenue taxed now
// but booked earlier, plus costs that are not, or not yet, tax costs, less costs of earlier years
// deductible now and losses carried forward, plus other changes.
constexpr const char* kTaxBaseTerms = "P_ID_1-P_ID_2-P_ID_3+P_ID_4+P_ID_5+P_ID_6-P_ID_7-P_ID_8+P_ID_9";

// Generation errors are std::runtime_error. The std::invalid_argument thrown by ParseTerms and
// LabelFormula passes through unchanged.
[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

// "=Range(…)+Range(…)-Range(…)": rows take part and leave by their own "+Range" term.
std::string ChainFormula(const std::string& sheet, int col,
                         const std::vector<std::pair<int, int>>& signedRows) {
    // The first term gets no plus: {(1,7),(-1,9),(1,12)} gives "=Range(…7)-Range(…9)+Range(…12)".
    // An empty list gives just "=".
    std::string formula = "=";
    for (std::size_t i = 0; i < signedRows.size(); ++i) {
        const auto& [sign, row] = signedRows[i];
        if (sign < 0)
            formula += "-";
        else if (i > 0)
            formula += "+";
        formula += RangeRef(sheet, col, row);
    }
    return formula;
}

std::vector<TStructureEntry> CatalogEntries(const std::string& dataFolder, const std::string& file,
                                            const std::string& section) {
    std::string error;
    // Load reports failure with an empty result and fills error.
    const auto catalog = TStructureCatalog::Load(dataFolder + "/" + file, error);
    if (!catalog)
        Fail(file + ": " + error);
    TCatalogSection found = catalog->Section(section);
    // A section that is missing, or that loaded with an error, is fatal.
    if (!found.Found || !found.Error.empty())
        Fail(file + ": no usable section [" + section + "] " + found.Error);
    return found.Entries;
}

// Rows of the entries' children (the entries one level deeper up to the next entry at or above
// the entry's level), in catalog order.
std::vector<std::size_t> Children(const std::vector<TStructureEntry>& entries, std::size_t index) {
    std::vector<std::size_t> children;
    // The scan stops at the first entry that is not deeper than the parent, and keeps only entries
    // exactly one level deeper. Levels 1,2,3,3,2,1 give children 1 and 4 for entry 0. The result
    // holds entry indices, not sheet rows.
    for (std::size_t j = index + 1; j < entries.size() && entries[j].Level > entries[index].Level; ++j)
        if (entries[j].Level == entries[index].Level + 1)
            children.push_back(j);
    return children;
}

// Copies the catalog identity the export reads and fixes the indent at the entry's level.
void Describe(TCellProps& p, const TStructureEntry& entry) {
    p.JPKsymb = entry.Symbol;
    p.JPKtype = entry.Type;
    p.JPKnextsib = entry.NextSibling;
    p.Indent = entry.Level;
    p.FixedIndent = entry.Level;
    p.Fixed = true;
}

bool IsTotalFirst(const std::string& sheet) {
    return sheet == "Aktywa" || sheet == "Pasywa";
}

// One row of a statement sheet from row 5: a catalog entry, or the heading of the entry's tree.
struct TLayoutRow {
    std::size_t Entry = 0;
    bool Heading = false;
};

// Catalog order, except that a balance sheet closes each tree with its total, the root, as the
// statutory forms do; the micro entity's balance sheet holds both trees, each opened by a heading.
std::vector<TLayoutRow> RowLayout(const std::vector<TStructureEntry>& entries, const std::string& sheet) {
    std::vector<TLayoutRow> rows;
    for (std::size_t i = 0; i < entries.size(); ++i)
        rows.push_back({i, false});
    // Total-first sheets take the first entry as the root and move it to the end; rotate needs a
    // non-empty list. [root, A, A_I, B] becomes [A, A_I, B, root].
    if (IsTotalFirst(sheet)) {
        std::rotate(rows.begin(), rows.begin() + 1, rows.end());
    } else if (sheet == "Bilans") {
        // The combined balance sheet is rebuilt per level-1 root: a heading row, the deeper
        // entries up to the next root, then the root again as the tree's total. Entries before the
        // first root are not laid out.
        rows.clear();
        for (std::size_t root = 0; root < entries.size(); ++root) {
            if (entries[root].Level != 1)
                continue;
            rows.push_back({root, true});
            for (std::size_t j = root + 1; j < entries.size() && entries[j].Level > 1; ++j)
                rows.push_back({j, false});
            rows.push_back({root, false});
        }
    }
    return rows;
}

void BuildStatement(TWorkbook& book, const TKindPlan& kind, const TStatementPlan& plan,
                    const std::string& dataFolder) {
    const std::vector<TStructureEntry> entries = CatalogEntries(dataFolder, kind.CatalogFile, plan.Section);
    const auto columns = AmountColumns(plan.Sheet, false);
    if (!columns)
        Fail(plan.Sheet + " is not a statement sheet");
    // A current column of 4 leaves column 3 for note numbers, which is what noteColumn tests.
    const int current = columns->Current;
    const int previous = columns->Previous;
    const bool noteColumn = current == 4;
    const std::vector<TLayoutRow> layout = RowLayout(entries, plan.Sheet);
    // rowOf maps an entry index to its sheet row. A heading row shares its entry with the total
    // row and is skipped, so the entry keeps the total's row.
    std::vector<int> rowOf(entries.size());
    for (std::size_t i = 0; i < layout.size(); ++i)
        if (!layout[i].Heading)
            rowOf[layout[i].Entry] = kFirstRow + static_cast<int>(i);
    std::map<std::string, int> rowOfSymbol;
    std::set<std::string> symbols;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // emplace keeps the first row when a symbol repeats.
        rowOfSymbol.emplace(entries[i].Symbol, rowOf[i]);
        symbols.insert(entries[i].Symbol);
    }

    const int lastRow = kFirstRow + static_cast<int>(layout.size()) - 1;
    TSheet& sheet =
        NewSheet(book, plan.Sheet, std::string("t") + (noteColumn ? "n" : "") + "$$", lastRow + 2);
    sheet.Enabled = plan.Enabled;
    Titles(sheet, plan.Title, plan.Subtitle, previous);
    PutText(sheet, 2, kHeadingRow, plan.DescriptionHeading, true, EAlignment::Centre);
    if (noteColumn)
        PutText(sheet, 3, kHeadingRow, "Nota", true, EAlignment::Centre);
    PutText(sheet, current, kHeadingRow, plan.CurrentHeading, true, EAlignment::Centre);
    PutText(sheet, previous, kHeadingRow, plan.PreviousHeading, true, EAlignment::Centre);
    sheet.RowHeights[kHeadingRow] = 36;

    // A plan formula replaces whatever the label or the children would give. A later formula for
    // the same symbol overwrites an earlier one.
    std::map<std::string, std::string> overrides;
    for (const TPositionFormula& f : plan.Formulas) {
        if (!symbols.count(f.Symbol))
            Fail(plan.Sheet + ": a formula for the missing position " + f.Symbol);
        overrides[f.Symbol] = f.Terms;
    }
    const bool balance = IsTotalFirst(plan.Sheet) || plan.Sheet == "Bilans";
    // A tree's heading carries no symbol and no amount: the export passes over it.
    for (std::size_t i = 0; i < layout.size(); ++i)
        if (layout[i].Heading) {
            const int row = kFirstRow + static_cast<int>(i);
            PutText(sheet, 2, row, ToUpper(entries[layout[i].Entry].Symbol), true);
            sheet.Props(2, row).Fixed = true;
        }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TStructureEntry& entry = entries[i];
        const int row = rowOf[i];
        TCellProps& p = sheet.Props(2, row);
        Describe(p, entry);
        // Only balance roots count as roots here. On balance sheets levels 1 and 2 print bold,
        // elsewhere only level 1.
        const bool root = entry.Level == 1 && balance;
        std::string text = NumberedDescription(entry.Symbol, entry.Description);
        // On Aktywa and Pasywa the root row closes the sheet, so it is relabelled as the total.
        if (root && IsTotalFirst(plan.Sheet))
            text = plan.Sheet == "Aktywa" ? "AKTYWA RAZEM" : "PASYWA RAZEM";
        PutText(sheet, 2, row, text, entry.Level <= (balance ? 2 : 1));

        std::vector<std::pair<int, int>> signedRows;
        // The source of a row's amount is chosen in this order: the plan's override, a formula
        // stated in the label, then the sum of the children. A position with none of these, no
        // children, or children that only detail it, becomes a user input.
        if (const auto it = overrides.find(entry.Symbol); it != overrides.end()) {
            for (const TTerm& term : ParseTerms(it->second)) {
                if (!rowOfSymbol.count(term.Symbol))
                    Fail(plan.Sheet + ": the formula of " + entry.Symbol + " names no position " +
                         term.Symbol);
                signedRows.emplace_back(term.Sign, rowOfSymbol[term.Symbol]);
            }
        } else if (const auto label = LabelFormula(entry.Symbol, entry.Description, symbols);
                   !label.empty()) {
            // LabelFormula returns only symbols present in symbols, whose keys match rowOfSymbol,
            // so every lookup finds a row.
            for (const TTerm& term : label)
                signedRows.emplace_back(term.Sign, rowOfSymbol[term.Symbol]);
        } else if (SumsItsChildren(entry.Description)) {
            for (std::size_t child : Children(entries, i))
                signedRows.emplace_back(1, rowOf[child]);
        }
        // Both years use the same rows, each formula referring to its own column.
        for (int col : {current, previous}) {
            if (signedRows.empty())
                PutInput(sheet, col, row);
            else
                PutFormula(sheet, col, row, ChainFormula(plan.Sheet, col, signedRows));
        }
    }
    for (const TNoteLink& link : plan.NoteLinks) {
        // Checked per link, so a sheet without a note column may still have an empty link list.
        if (!noteColumn)
            Fail(plan.Sheet + " has no note column");
        const auto it = rowOfSymbol.find(link.Symbol);
        if (it == rowOfSymbol.end())
            Fail(plan.Sheet + ": a note link for the missing position " + link.Symbol);
        // The note column shows the numbers of the linked note sheets through NRNOTY.
        sheet.Props(3, it->second).Formula = "=NRNOTY(" + link.Notes + ")";
        sheet.Props(3, it->second).Alignment = EAlignment::Centre;
    }
    Box(sheet, 2, kHeadingRow, previous, lastRow);
}

constexpr const char* kUserTaxLine = "TPozycjaUzytkownikaInformacjiDodatkowej";

// The income-tax note's positions: the catalog's, and each detail after its group, before the
// group's "Pozostałe", as the user adds it.
std::vector<TStructureEntry> TaxEntries(const std::string& dataFolder,
                                        const std::vector<TTaxDetail>& details) {
    std::vector<TStructureEntry> entries = CatalogEntries(dataFolder, kTaxCatalog, kTaxSheet);
    // Details are inserted in reverse, each one directly after its group, so one group's details
    // end up in plan order: D1 and D2 give group, D1, D2. They land ahead of the group's catalog
    // children.
    for (auto detail = details.rbegin(); detail != details.rend(); ++detail) {
        const auto parent = std::find_if(entries.begin(), entries.end(), [&](const TStructureEntry& e) {
            return e.Symbol == detail->Parent;
        });
        // A detail must name an existing position of the information-group type.
        if (parent == entries.end() || parent->Type != "TPozycjaInformacjiDodatkowej")
            Fail("income-tax note: no group " + detail->Parent + " for " + detail->Text);
        entries.insert(parent + 1, {"PozycjaUzytkownika", parent->Level + 1, detail->Text, kUserTaxLine,
                                    "PozycjaUzytkownika"});
    }
    return entries;
}

void BuildTaxNote(TWorkbook& book, const std::vector<TStructureEntry>& entries,
                  const std::vector<TTaxDetail>& details) {
    const int lastRow = kFirstTaxRow + static_cast<int>(entries.size()) - 1;
    // There are eight typed columns, 2 to 9: the description, the legal basis and three amounts
    // for each year.
    TSheet& sheet = NewSheet(book, kTaxSheet, "t$$$$$$$", lastRow + 2, 360);
    Titles(sheet, kTaxTitle, "za okres {OKRESBIEZACY}", 9);
    sheet.RowHeights[2] = 40;
    PutText(sheet, 2, 4, "Wyszczególnienie", true, EAlignment::Centre);
    PutText(sheet, 3, 4, "Podstawa prawna", true, EAlignment::Centre);
    sheet.MergeCells(2, 4, 2, 5);
    sheet.MergeCells(3, 4, 3, 5);
    PutText(sheet, 4, 4, "Rok bieżący {ROKA}", true, EAlignment::Centre);
    PutText(sheet, 7, 4, "Rok poprzedni {ROKB}", true, EAlignment::Centre);
    sheet.MergeCells(4, 4, 6, 4);
    sheet.MergeCells(7, 4, 9, 4);
    const char* parts[] = {"razem", "z zysków kapitałowych", "z innych źródeł przychodów"};
    for (int year = 0; year < 2; ++year)
        for (int part = 0; part < 3; ++part)
            PutText(sheet, 4 + 3 * year + part, 5, parts[part], true, EAlignment::Centre);
    sheet.RowHeights[5] = 36;
    for (int col = 2; col <= 9; ++col)
        PutText(sheet, col, 6, std::to_string(col - 1), false, EAlignment::Centre);

    std::map<std::string, int> rowOfSymbol;
    for (std::size_t i = 0; i < entries.size(); ++i)
        rowOfSymbol.emplace(entries[i].Symbol, kFirstTaxRow + static_cast<int>(i));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TStructureEntry& entry = entries[i];
        const int row = kFirstTaxRow + static_cast<int>(i);
        Describe(sheet.Props(2, row), entry);
        PutText(sheet, 2, row, entry.Description, entry.Level == 1);
        if (entry.Type == kUserTaxLine) {
            // The legal basis is edited through its own dialog, never typed into the cell.
            const auto detail = std::find_if(details.begin(), details.end(), [&](const TTaxDetail& d) {
                return d.Text == entry.Description;
            });
            PutText(sheet, 3, row, detail->Basis);
            TCellProps& basis = sheet.Props(3, row);
            basis.Fixed = true;
            basis.PodstPr = true;
        }
        std::vector<std::pair<int, int>> signedRows;
        // The tax base row follows kTaxBaseTerms, and at() throws if the catalog lacks one of its
        // positions. Every other row sums its children.
        if (entry.Symbol == "P_ID_10") {
            for (const TTerm& term : ParseTerms(kTaxBaseTerms))
                signedRows.emplace_back(term.Sign, rowOfSymbol.at(term.Symbol));
        } else {
            for (std::size_t child : Children(entries, i))
                signedRows.emplace_back(1, kFirstTaxRow + static_cast<int>(child));
        }
        // "razem" is the sum of its two parts in both years.
        for (int total : {4, 7}) {
            // Column 4 is 5+6 and column 7 is 8+9 in every row, including rows whose parts are
            // inputs.
            PutFormula(sheet, total, row,
                       ChainFormula(kTaxSheet, total + 1, {{1, row}}) + "+" +
                           RangeRef(kTaxSheet, total + 2, row));
            for (int col : {total + 1, total + 2}) {
                if (signedRows.empty())
                    PutInput(sheet, col, row);
                else
                    PutFormula(sheet, col, row, ChainFormula(kTaxSheet, col, signedRows));
            }
        }
    }
    Box(sheet, 2, 4, 9, lastRow);
}

// The first amount column of a note: the year stands before the amounts of a note by years.
int NoteAmountColumn(const TNotePlan& note) {
    return note.RollForward == ENoteRollForward::YearRows ? 4 : 3;
}

void BuildNote(TWorkbook& book, const TNotePlan& note, int number,
               const std::map<std::string, int>& taxRows) {
    // A total column adds one amount column. A year note with two columns and a total gets types
    // "tn$$$": columns 4 to 6 hold amounts, lastInput is 5 and column 6 holds the total. Notes
    // with more than two amounts get a 320-wide description.
    const int amountCount = static_cast<int>(note.Columns.size()) + (note.TotalColumn ? 1 : 0);
    const int lastRow = kFirstRow + static_cast<int>(note.Rows.size()) - 1;
    const bool yearColumn = note.RollForward == ENoteRollForward::YearRows;
    const int firstAmount = NoteAmountColumn(note);
    TSheet& sheet = NewSheet(book, note.Sheet,
                             std::string(yearColumn ? "tn" : "t") +
                                 std::string(static_cast<std::size_t>(amountCount), '$'),
                             lastRow + 2, amountCount > 2 ? 320 : kDescriptionWidth + 140);
    const int lastCol = LastColumn(sheet);
    PutText(sheet, 2, 2, "Nota " + std::to_string(number), true);
    PutText(sheet, 2, 3, note.Title, true);
    sheet.MergeCells(2, 3, lastCol, 3);
    PutText(sheet, 2, kHeadingRow, "Wyszczególnienie", true, EAlignment::Centre);
    if (yearColumn)
        PutText(sheet, 3, kHeadingRow, "Rok", true, EAlignment::Centre);
    for (std::size_t i = 0; i < note.Columns.size(); ++i)
        PutText(sheet, firstAmount + static_cast<int>(i), kHeadingRow, note.Columns[i], true,
                EAlignment::Centre);
    if (note.TotalColumn)
        PutText(sheet, lastCol, kHeadingRow, "Razem", true, EAlignment::Centre);
    sheet.RowHeights[kHeadingRow] = 36;

    // Only keyed rows can be named by formula rows.
    std::map<std::string, int> rowOfKey;
    for (std::size_t i = 0; i < note.Rows.size(); ++i)
        if (!note.Rows[i].Key.empty())
            rowOfKey.emplace(note.Rows[i].Key, kFirstRow + static_cast<int>(i));
    const int lastInput = note.TotalColumn ? lastCol - 1 : lastCol;
    for (std::size_t i = 0; i < note.Rows.size(); ++i) {
        const TNoteRowPlan& plan = note.Rows[i];
        const int row = kFirstRow + static_cast<int>(i);
        PutText(sheet, 2, row, plan.Text, plan.Kind == ENoteRow::Heading || plan.Kind == ENoteRow::Formula);
        // Heading rows carry only their text. Text rows become one editable cell merged across the
        // note.
        if (plan.Kind == ENoteRow::Heading)
            continue;
        if (plan.Kind == ENoteRow::Text) {
            PutEditableText(sheet, 2, row);
            sheet.MergeCells(2, row, lastCol, row);
            sheet.RowHeights[row] = 72;
            continue;
        }
        // In year notes a row's Terms names its year, which column 3 then shows.
        if (yearColumn) {
            if (plan.Terms != "ROKA" && plan.Terms != "ROKB")
                Fail(note.Sheet + ": the row " + plan.Text + " names no year");
            TCellProps& year = sheet.Props(3, row);
            year.Formula = "=" + plan.Terms;
            year.Alignment = EAlignment::Centre;
        }
        for (int col = firstAmount; col <= lastInput; ++col) {
            if (plan.Kind == ENoteRow::Input) {
                PutInput(sheet, col, row);
            } else if (plan.Kind == ENoteRow::Link) {
                const auto it = taxRows.find(plan.Terms);
                // Only columns 3 and 4 may link. Column 3 takes the tax note's current total
                // (column 4) and column 4 its previous total (column 7), on the linked position's
                // row.
                if (it == taxRows.end() || col > 4)
                    Fail(note.Sheet + ": no income-tax position " + plan.Terms + " for column " +
                         std::to_string(col));
                PutFormula(sheet, col, row, "=" + RangeRef(kTaxSheet, col == 3 ? 4 : 7, it->second));
            } else {
                std::vector<std::pair<int, int>> signedRows;
                // Formula rows name other rows of the note by key, and the same rows are combined
                // in every amount column.
                for (const TTerm& term : ParseTerms(plan.Terms)) {
                    if (!rowOfKey.count(term.Symbol))
                        Fail(note.Sheet + ": no row " + term.Symbol);
                    signedRows.emplace_back(term.Sign, rowOfKey[term.Symbol]);
                }
                PutFormula(sheet, col, row, ChainFormula(note.Sheet, col, signedRows));
            }
        }
        // The total adds the row's amount columns from left to right, formula rows included.
        if (note.TotalColumn) {
            std::string formula = "=";
            for (int col = firstAmount; col <= lastInput; ++col)
                formula += (col > firstAmount ? "+" : "") + RangeRef(note.Sheet, col, row);
            PutFormula(sheet, lastCol, row, formula);
        }
    }
    Box(sheet, 2, kHeadingRow, lastCol, lastRow);
}

// The list of notes: column B carries the "in use" mark of each note (drawn as a marker), C its
// title, which takes the width left on paper, D its number.
void BuildNoteList(TWorkbook& book, const std::vector<TNotePlan>& notes) {
    const int lastRow = kFirstRow + static_cast<int>(notes.size()) - 1;
    // Types "ntn" put the mark in B, the title in C at width 560 and the number in D. Three empty
    // rows follow the list.
    TSheet& sheet = NewSheet(book, "Wykaz_not", "ntn", lastRow + 4, 560);
    Titles(sheet, "INFORMACJA DODATKOWA", "Wykaz not", 4);
    PutText(sheet, 3, kHeadingRow, "Tytuł noty", true, EAlignment::Centre);
    PutText(sheet, 4, kHeadingRow, "Nr noty", true, EAlignment::Centre);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const int row = kFirstRow + static_cast<int>(i);
        sheet.Props(2, row).NoteSel = 1;
        PutText(sheet, 3, row, notes[i].Title);
        TCellProps& number = sheet.Props(4, row);
        number.Formula = "=NRNOTY(" + notes[i].Sheet + ")";
        number.Alignment = EAlignment::Centre;
    }
    Box(sheet, 2, kHeadingRow, 4, lastRow);
}

void BuildSpareNotes(TWorkbook& book) {
    // A disabled sheet with one tall editable row for free text.
    TSheet& sheet = NewSheet(book, "noty_d_zm", "t", 7, 700);
    sheet.Enabled = false;
    PutText(sheet, 2, 2, "Noty dodatkowe", true);
    PutText(sheet, 2, 3, "Arkusz pomocniczy: nie wchodzi do sprawozdania", true);
    PutText(sheet, 2, kHeadingRow, "Treść", true);
    PutText(sheet, 2, kFirstRow, "");
    PutEditableText(sheet, 2, kFirstRow);
    sheet.RowHeights[kFirstRow] = 120;
}

std::string ListOf(const std::vector<std::string>& sheets) {
    // Lower-cased names, each followed by '#': {"Aktywa","Pasywa"} gives "aktywa#pasywa#", and no
    // sheets give an empty string.
    std::string list;
    for (const std::string& sheet : sheets)
        list += ToLower(sheet) + "#";
    return list;
}

void SetRollForward(TWorkbook& book, const std::string& suffix, const std::vector<std::string>& sheets) {
    // The key must be one of RollForwardKeys; its index selects the flag slot that takes the list.
    const std::string key = "notynapodstawieubieglorocznego" + suffix;
    const auto& keys = RollForwardKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (key == keys[i]) {
            book.RollForwardFlags[i] = ListOf(sheets);
            return;
        }
    Fail("no roll-forward list " + key);
}

void SetDocumentData(TWorkbook& book, const TKindPlan& plan) {
    book.General.RokBiezacy = kTemplateYear;
    book.General.DataSporzadzenia = DayNumberFromDate({kTemplateYear + 1, 3, 31});
    book.General.AFBO = DayNumberFromDate({kTemplateYear, 1, 1});
    book.General.AFBZ = DayNumberFromDate({kTemplateYear, 12, 31});
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"KolumnaPrzeksztalceniowa", "NIE"},
                                      {"SprawozdanieZamkniete", "NIE"},
                                      {"FormulaAutoUpdate", "TAK"},
                                      {"DrukInfoWTysZl", "TAK"},
                                      {"DrukInfoPodNotami", "NIE"},
                                      {"DrukujKolumnyZaRokUbiegly", "TAK"},
                                      {"WersjaFormul", "Wersja ze wszystkimi formułami"}})
        book.Variables.Set(name, value);

    std::vector<std::string> fromColumn4, fromColumn3, cashFlows, notesByColumn, notesByRow, notesByYear,
        allNotes;
    for (const TStatementPlan& statement : plan.Statements) {
        // BuildDocument runs BuildStatement first, which already failed on any sheet AmountColumns
        // rejects, so columns is not checked here.
        const auto columns = AmountColumns(statement.Sheet, false);
        if (StartsWith(statement.Sheet, "Przeplywy"))
            cashFlows.push_back(statement.Sheet);
        else if (columns->Current == 4)
            fromColumn4.push_back(statement.Sheet);
        else
            fromColumn3.push_back(statement.Sheet);
    }
    for (const TNotePlan& note : plan.Notes) {
        allNotes.push_back(note.Sheet);
        if (note.RollForward == ENoteRollForward::CurrentToPrevious)
            notesByColumn.push_back(note.Sheet);
        else if (note.RollForward == ENoteRollForward::ClosingToOpening)
            notesByRow.push_back(note.Sheet);
        else if (note.RollForward == ENoteRollForward::YearRows)
            notesByYear.push_back(note.Sheet);
    }
    // Notes carried from column to column share the cash flows' list.
    cashFlows.insert(cashFlows.end(), notesByColumn.begin(), notesByColumn.end());
    SetRollForward(book, "4p5", fromColumn4);
    SetRollForward(book, "3p4", fromColumn3);
    SetRollForward(book, "34", cashFlows);
    SetRollForward(book, "row_koniec_poczatek_okresu", notesByRow);
    SetRollForward(book, "row_roka_rokb", notesByYear);

    // Only the first statement carries the header, so the plan needs at least one statement.
    book.ArkuszeHeader = ListOf({plan.Statements.front().Sheet});
    book.ArkuszeFooter = ListOf(plan.SignedSheets);
    book.NieDzielArkusza = ListOf(allNotes);
}

// Row heights that show every text whole, measured roughly (6 pixels a character, 16 a line), so that
// the template reads well before the editor fits the heights to the real font.
void FitRowHeights(TSheet& sheet) {
    // A row starts from its set height and only grows. At width 420 with indent 2 a line holds
    // (420-40-10)/6 = 61 characters, so 130 characters take 3 lines, or 56 pixels.
    for (int row = 2; row < sheet.Rows(); ++row) {
        int height = sheet.RowHeights[row];
        for (int col = 2; col < sheet.Columns() - 1; ++col) {
            const TCellProps& p = *sheet.FindProps(col, row);
            // Empty cells and the covered parts of a merge are skipped. A merge's base cell
            // measures the whole span.
            if (p.Text1.empty() || (p.Merged && !p.Base))
                continue;
            int width = 0;
            for (int c = col; c <= (p.Merged ? p.MergRight : col); ++c)
                width += sheet.ColWidths[c];
            // At least 8 characters a line, however narrow the cell.
            const int perLine = std::max(8, (width - 20 * p.Indent - 10) / 6);
            const int lines = (static_cast<int>(Utf8Length(p.Text1)) + perLine - 1) / perLine;
            height = std::max(height, lines * 16 + 8);
        }
        sheet.RowHeights[row] = height;
    }
}

// The example's data of the electronic statement: complete for every family, so that each kind's
// example exports as it stands; the attachment lies beside the example.
std::vector<std::string> ExampleExportData(const GeneralData& general) {
    // Starts from what PrepareExportData derives from the general data and fills each field the
    // example needs. The seat and address fields take the same values.
    TExportDataSet data = PrepareExportData(general);
    data.SavedYear = general.RokBiezacy;
    data.SeatVoivodeship = data.Voivodeship = "wielkopolskie";
    data.SeatCounty = data.County = "Poznań";
    data.SeatCommune = data.Commune = "Poznań";
    data.SeatLocality = data.Locality = data.PostOffice = "Poznań";
    data.Street = "ul. Święty Marcin";
    data.HouseNumber = "12";
    data.FlatNumber = "4";
    data.PostCode = "61-803";
    data.PkdLines = {"6920Z - DZIAŁALNOŚĆ RACHUNKOWO-KSIĘGOWA; DORADZTWO PODATKOWE"};
    data.JointDataNo = true;
    data.GoingConcernYes = true;
    data.NoThreatYes = true;
    data.Simplifications =
        "Jednostka nie stosuje uproszczeń innych niż przewidziane w ustawie o rachunkowości.";
    data.Policies = {
        "Jednostka stosuje zasady (politykę) rachunkowości opisane poniżej.",
        "Aktywa i pasywa wycenia się według cen nabycia, z zachowaniem zasady ostrożności; środki trwałe "
        "amortyzuje się metodą liniową.",
        "Wynik finansowy ustala się zgodnie z ustawą o rachunkowości.",
        "Sprawozdanie finansowe sporządza się w złotych, na podstawie ksiąg rachunkowych.",
    };
    data.Attachments = {{kFirstAttachmentDescription, kExampleAttachment}};
    // StoreExportData turns the filled set into the stored lines kept on the workbook.
    return StoreExportData(data);
}

// The examples are recalculated before they are written; any message of the recalculation means a
// formula the engine cannot read, and the generation stops.
class TStrictPrompts : public TPrompts {
public:
    void Message(const std::string& caption, const std::string& text, EIcon) override {
        Fail("recalculation: " + caption + ": " + text);
    }
    // Fail is [[noreturn]], so Ask never needs an answer to return.
    EAnswer Ask(const std::string& caption, const std::string& text, EButtons, EAnswer, EIcon) override {
        Fail("recalculation asks: " + caption + ": " + text);
    }
    // File dialogs yield no choice.
    std::optional<std::string> ChooseOpenFile(const TFileDialog&) override { return std::nullopt; }
    std::optional<std::string> ChooseSaveFile(const TFileDialog&) override { return std::nullopt; }
};

void Recalculate(TWorkbook& book, const std::string& what) {
    // The notes are numbered before anything is evaluated.
    book.NumberNotes();
    // A fixed clock gives date-dependent formulas the same value on every run.
    const TFixedClock clock(TDate{kTemplateYear + 1, 3, 31});
    TStrictPrompts prompts;
    TFormulaEvaluator evaluator(book, clock);
    const bool autoRecalculate = true;
    TRecalculator recalculator(book, evaluator, prompts, autoRecalculate);
    // Reaching the pass limit means the values never stopped changing.
    if (recalculator.RecalculateUntilStable().Passes >= TRecalculator::kMaxPasses)
        Fail(what + " does not settle when recalculated");
}
} // namespace

namespace {

// The template, with the example's own lines of the income-tax note when there are details.
TWorkbook BuildDocument(const TKindPlan& plan, const std::string& dataFolder,
                        const std::vector<TTaxDetail>& details) {
    TWorkbook book;
    for (const TStatementPlan& statement : plan.Statements)
        BuildStatement(book, plan, statement, dataFolder);
    // The note list comes before the notes. The tax rows are known before any note links to them,
    // although the tax sheet itself is built later.
    BuildNoteList(book, plan.Notes);
    std::map<std::string, int> taxRows;
    const std::vector<TStructureEntry> taxEntries = TaxEntries(dataFolder, details);
    for (std::size_t i = 0; i < taxEntries.size(); ++i)
        taxRows.emplace(taxEntries[i].Symbol, kFirstTaxRow + static_cast<int>(i));
    for (std::size_t i = 0; i < plan.Notes.size(); ++i)
        BuildNote(book, plan.Notes[i], static_cast<int>(i) + 1, taxRows);
    BuildTaxNote(book, taxEntries, details);
    BuildSpareNotes(book);
    BuildAnalysisSheets(book, plan);
    SetDocumentData(book, plan);
    // Sheets are prepared before heights are fitted and before the recalculation.
    book.PrepareSheets();
    for (auto& sheet : book.Sheets)
        FitRowHeights(*sheet);
    // A reader caps every narrow column at its width; the template says so itself.
    for (auto& sheet : book.Sheets)
        for (int c = 0; c < sheet->Columns(); ++c)
            if (sheet->ColWidths[c] < 20)
                sheet->MaxColWidths[c] = sheet->ColWidths[c];
    // The template holds what its formulas give over an empty statement (the analysis shows dashes
    // where it would divide by nothing); the editor rebuilds the dependents when it loads it.
    Recalculate(book, "template of kind " + plan.Kind);
    // Dependents built during the recalculation are dropped from every cell that owns properties.
    for (auto& sheet : book.Sheets)
        for (int c = 0; c < sheet->Columns(); ++c)
            for (int r = 0; r < sheet->Rows(); ++r)
                if (TCellProps* p = sheet->OwnProps(c, r))
                    p->Dependents.clear();
    return book;
}

} // namespace

TWorkbook BuildTemplate(const TKindPlan& plan, const std::string& dataFolder) {
    // No details are passed, so the template's tax note holds only catalog positions.
    return BuildDocument(plan, dataFolder, {});
}

TWorkbook BuildExample(const TKindPlan& plan, const std::string& dataFolder) {
    // The example's tax note includes the plan's detail lines.
    TWorkbook book = BuildDocument(plan, dataFolder, plan.TaxDetails);
    GeneralData& general = book.General;
    general.Firma = "Przykładowa Spółka z o.o.";
    general.Miasto = "Poznań";
    general.numerNIPKRS = "0000123456";
    general.wyborNIPKRS = "KRS";
    general.Osoba = "Anna Nowak";
    general.CzlonkowieZarzadu = "Jan Kowalski – Prezes Zarządu\r\nEwa Wiśniewska – Członek Zarządu";
    general.Podatek1 = 19;
    general.Podatek2 = 19;
    // The export data derives from the general data, so it is built after that data is filled in.
    book.ExportData = ExampleExportData(general);
    for (const TExampleAmount& amount : plan.Example) {
        TSheet* sheet = book.FindSheet(amount.Sheet);
        const auto columns = AmountColumns(amount.Sheet, false);
        if (!sheet || !columns)
            Fail("example: no statement sheet " + amount.Sheet);
        int row = kFirstRow;
        // A symbol path searches forward: each part starts at the row where the previous part was
        // found, so "A/B" finds the first B at or after A's row.
        for (const std::string& symbol : Split(amount.Symbol, '/')) {
            while (row < sheet->Rows() && sheet->Props(2, row).JPKsymb != symbol)
                ++row;
            // A part that is never found runs to the end of the sheet and fails.
            if (row == sheet->Rows())
                Fail("example: no position " + amount.Symbol + " in " + amount.Sheet);
        }
        // Where a year has several amount columns (the income-tax note), the last part is typed.
        const int part = columns->Count - 1;
        for (const auto& [col, value] : {std::pair{columns->Current + part, amount.Current},
                                         {columns->Previous + part, amount.Previous}}) {
            TCellProps& p = sheet->Props(col, row);
            // The target must be a typed cell, not a computed one.
            if (!p.Editable || !p.Formula.empty())
                Fail("example: " + amount.Sheet + " " + amount.Symbol + " is computed");
            p.Val = std::to_string(value);
            // The shown text follows ZGroszami; when it cannot be formatted, the raw value is
            // shown.
            sheet->Cell(col, row).Text = AmountShownText(p.Val, book.ZGroszami).value_or(p.Val);
        }
    }
    for (const TNoteExample& example : plan.NoteExample) {
        const auto note = std::find_if(plan.Notes.begin(), plan.Notes.end(),
                                       [&](const TNotePlan& n) { return n.Sheet == example.Sheet; });
        if (note == plan.Notes.end())
            Fail("example: no note " + example.Sheet);
        const auto found = std::find_if(note->Rows.begin(), note->Rows.end(),
                                        [&](const TNoteRowPlan& r) { return r.Key == example.Key; });
        if (found == note->Rows.end())
            Fail("example: no row " + example.Key + " in " + example.Sheet);
        TSheet& sheet = *book.FindSheet(example.Sheet);
        // The row follows from the position of the keyed row in the note plan.
        const int row = kFirstRow + static_cast<int>(found - note->Rows.begin());
        for (std::size_t i = 0; i < example.Amounts.size(); ++i) {
            // Amounts fill consecutive columns starting at the note's first amount column.
            const int col = NoteAmountColumn(*note) + static_cast<int>(i);
            TCellProps& p = sheet.Props(col, row);
            if (!p.Editable || !p.IsNumber())
                Fail("example: " + example.Sheet + " " + example.Key + " column " + std::to_string(col) +
                     " is not typed");
            p.Val = std::to_string(example.Amounts[i]);
            sheet.Cell(col, row).Text = AmountShownText(p.Val, book.ZGroszami).value_or(p.Val);
        }
    }
    // The second recalculation carries the typed amounts through every formula.
    Recalculate(book, "example of kind " + plan.Kind);
    return book;
}

std::string ExampleAttachmentBytes() {
    // The lines are joined with CR LF.
    return JoinLinesCrLf(
        {"Dodatkowe informacje i objaśnienia do sprawozdania finansowego",
         "Przykładowej Spółki z o.o. za rok " + std::to_string(kTemplateYear) + ".", "",
         "1. Jednostka nie zatrudnia pracowników na podstawie umowy o pracę.",
         "2. Po dniu bilansowym nie wystąpiły zdarzenia, które należałoby ująć w sprawozdaniu."});
}

std::string DocumentBytes(const TWorkbook& book, const std::string& kind) {
    // The kind supplies the document version that is written together with kFileVersion.
    const auto info = FindKind(kind);
    if (!info)
        Fail("no statement kind " + kind);
    TEncodedDocument encoded =
        EncodeDocumentText(WriteDocumentText(book, {kFileVersion, info->DocumentVersion}));
    if (!encoded.Ok())
        Fail(encoded.Error);
    return std::move(encoded.Bytes);
}

} // namespace bilvor::tools
