/*
 * Carries the answers of the general-data dialog into the open workbook. ApplyAnswers is the
 * single path: it stores the general data, carries the statement to another structure version when
 * asked, enables sheets, adds or removes the restated columns, switches the amount notation, then
 * renumbers notes, refreshes texts and recalculates. CloseGeneralData wraps it with a
 * recomputation of year-dependent cells. SwitchNotation refuses thousands through FilledAmount and
 * converts each amount cell with the file-local rounding helpers.
 */
#include "editor/shell/StatementSetup.h"

#include "editor/base/Text.h"
#include "editor/editing/AmountHeadings.h"
#include "editor/formula/NumberDisplay.h"

namespace bilvor {
namespace {

constexpr const char* kRefusal = "Nie można utworzyć sprawozdania w tysiącach złotych ponieważ plik jest już "
                                 "wypełniony, tzn. znajdują się w nim kwoty różne od 0,00 zł. ";

// Blanks, no-break and narrow no-break spaces removed.
std::string WithoutBlanks(const std::string& text) {
    return ReplaceAll(ReplaceAll(ReplaceAll(text, " ", ""), "\xC2\xA0", ""), "\xE2\x80\xAF", "");
}

// Whole złote of an amount with grosze: two digits after "," of 50 or more add one.
std::string RoundedToWhole(const std::string& text) {
    const std::string plain = WithoutBlanks(text);
    const std::size_t comma = plain.find(',');
    std::string whole = plain.substr(0, comma);
    // Grosze are padded to two digits, so "12,5" reads as 50 grosze and rounds up to 13.
    const std::string grosze = (plain.substr(comma + 1) + "00").substr(0, 2);
    const bool negative = StartsWith(whole, "-");
    const std::optional<long long> value = ParseInteger(negative        ? whole.substr(1)
                                                        : whole.empty() ? "0"
                                                                        : whole);
    const std::optional<long long> cents = ParseInteger(grosze);
    if (!value || !cents)
        return text;
    // Rounding works on the magnitude with the sign put back: "-3,50" gives "-4", and "-0,40"
    // gives "0" with no minus.
    const long long rounded = *value + (*cents >= 50 ? 1 : 0);
    return (negative && rounded != 0 ? "-" : "") + std::to_string(rounded);
}

} // namespace

void TStatementSetup::SetEnabled(const std::string& name, bool enabled) {
    if (TSheet* sheet = Book.FindSheet(name))
        sheet->Enabled = enabled;
    // The financial analysis of a profit and loss account belongs to the statement with the account
    // (the micro entity's "AF_RZiS" analyses "RZiS_1").
    std::vector<std::string> analyses = {"AF_" + name, "AF_Wskazniki_" + name};
    // For "RZiS_1" the sheets touched are "RZiS_1", "AF_RZiS_1", "AF_Wskazniki_RZiS_1" and
    // "AF_RZiS"; names the workbook lacks are skipped.
    if (name == "RZiS_1")
        analyses.push_back("AF_RZiS");
    for (const std::string& analysis : analyses)
        if (TSheet* sheet = Book.FindSheet(analysis))
            sheet->Enabled = enabled;
}

void TStatementSetup::EnableSheets(const TGeneralDataAnswers& answers) {
    const TGeneralDataVisibility shown = GeneralDataVisibility(Kind.StatementKind);
    // Groups the kind does not show keep the template's choice.
    if (shown.ProfitVariant) {
        // Both variants enable both sheets; otherwise the comparative sheet is used unless only
        // the cost variant is chosen, so choosing neither also falls back to the comparative
        // sheet.
        const bool both = answers.ComparativeVariant && answers.CostVariant;
        const bool comparative = answers.ComparativeVariant || !answers.CostVariant;
        SetEnabled(Kind.ComparativeSheet, both || comparative);
        SetEnabled(Kind.CostVariantSheet, both || !comparative);
    }
    if (shown.CashFlow) {
        SetEnabled("Przeplywy_mb", answers.DirectCashFlow);
        SetEnabled("Przeplywy_mp", answers.IndirectCashFlow);
    }
    if (shown.EquityChanges)
        SetEnabled("Zestawienie_zm", answers.EquityChanges);
    // Kind "1" leaves the tax sheet as the template set it.
    if (Kind.StatementKind != "1")
        SetEnabled("ark_podatk", answers.General.SporzadzaNotePodatkowa);
}

bool TStatementSetup::ApplyAnswers(const TGeneralDataAnswers& answers) {
    Book.General = answers.General;
    // Read before any migration runs, so the fields as they stood before the dialog's version
    // change are what WriteStructureFields compares against.
    const TStructureFields stored = ReadStructureFields(Book.ExportData);
    // Cleared first so LastMigration reports nothing when the version stays the same.
    Migration = {};
    if (answers.StructureVersion != StatementStructureVersion(Book))
        Migration = MigrateStructure(Book, Kind.StatementKind, answers.StructureVersion, CatalogFolder);
    // What the user changed wins over what carrying the statement to another version filled in.
    WriteStructureFields(Book.ExportData, stored, answers.Structure);
    EnableSheets(answers);
    const bool present = Book.Variables.Get(TColumnOperations::kRestatedVariable) == "TAK";
    // The variable "TAK" marks restated columns as present; the toggle runs only when the answer
    // differs from that state.
    if (answers.Restated != present)
        Columns.ToggleRestatedColumns(Kind);
    // SwitchNotation runs only when the notation changes and returns false only when thousands are
    // refused; that false is what ApplyAnswers returns, after the remaining steps have still run.
    const bool notation = answers.ZGroszami == Book.ZGroszami || SwitchNotation(answers.ZGroszami);
    Book.NumberNotes();
    Book.RefreshTextCells();
    Recalculator.RecalculateUntilStable();
    // New columns and texts: the rows are fitted again when each sheet is next shown.
    for (const auto& sheet : Book.Sheets)
        sheet->LaidOut = false;
    return notation;
}

std::string NewStatementStructureVersion(const TGeneralDataAnswers& opened, const TGeneralDataAnswers& chosen,
                                         const TStructureYearTable& years) {
    // A version picked in the dialog wins; when it was left as opened, the year table decides from
    // the chosen current year, so a change of year alone can move to another version.
    if (chosen.StructureVersion != opened.StructureVersion)
        return chosen.StructureVersion;
    return StructureVersionForYear(years, chosen.General.RokBiezacy);
}

bool TStatementSetup::CloseGeneralData(const TGeneralDataAnswers& answers, bool ok) {
    if (!ok)
        return false;
    // Taken before ApplyAnswers, which overwrites Book.General, so a change of year can still be
    // detected.
    const int year = Book.General.RokBiezacy;
    // Its false for a refused thousands notation is not passed on: OK still returns true.
    ApplyAnswers(answers);
    if (Book.General.RokBiezacy != year) {
        RecomputeYearCells();
        // Recalculated again because the year cells changed after the recalculation inside
        // ApplyAnswers.
        Recalculator.RecalculateUntilStable();
    }
    return true;
}

void TStatementSetup::AskThousands(TGeneralDataAnswers& answers) {
    const std::string text =
        "Po wyborze tworzenia sprawozdania w tysiącach złotych wszystkie kwoty będą prezentowane za pomocą "
        "liczb całkowitych.\r\n\r\nWybór tej opcji jest możliwy tylko przy tworzeniu nowego sprawozdania i "
        "tylko "
        "wtedy, gdy nie zostało ono jeszcze w żaden sposób wypełnione, czyli we wszystkich komórkach "
        "przeznaczonych do wpisania kwoty znajduje się wartość \"0,00\".\r\n\r\nWybór powyższej opcji jest "
        "nieodwracalny. Po jego zaakceptowaniu w bieżącym sprawozdaniu nie będzie możliwy powrót do zapisu "
        "kwot z groszami.\r\n\r\nCzy chcesz, aby bieżące sprawozdanie było tworzone w tysiącach złotych?";
    // The default button is No; any answer other than Yes leaves ZGroszami as it was.
    if (Prompts.Ask(GeneralDataTexts::kStatementCaption, text, TPrompts::EButtons::YesNo,
                    TPrompts::EAnswer::No, TPrompts::EIcon::Question) == TPrompts::EAnswer::Yes)
        answers.ZGroszami = false;
}

std::optional<std::string> TStatementSetup::FilledAmount() const {
    for (const auto& sheet : Book.Sheets) {
        // Any sheet whose name contains "AF_" is skipped, not only names starting with it.
        if (sheet->Name.find("AF_") != std::string::npos)
            continue;
        for (int row = 1; row < sheet->Rows(); ++row)
            for (int col = 1; col < sheet->Columns(); ++col) {
                const TCellProps* props = sheet->FindProps(col, row);
                const std::string& text = sheet->Cell(col, row).Text;
                // Only number cells count. The texts "0,00", "0.00", "0" and empty count as
                // unfilled, and the first other value, in sheet, row, column order, is returned.
                if (props && props->IsNumber() && text != "0,00" && text != "0.00" && text != "0" &&
                    !text.empty())
                    return sheet->Name + " (" + std::to_string(col) + "," + std::to_string(row) +
                           ") = " + text;
            }
    }
    return std::nullopt;
}

bool TStatementSetup::SwitchNotation(bool zGroszami) {
    // Only the move to thousands is checked here; the move back to grosze goes straight on.
    if (!zGroszami) {
        if (const std::optional<std::string> filled = FilledAmount()) {
            Prompts.Message("Uwaga", kRefusal + *filled, TPrompts::EIcon::Warning);
            return false;
        }
    }
    Book.ZGroszami = zGroszami;
    MarkAmountHeadings(Book);
    bool changed = false;
    for (const auto& sheet : Book.Sheets)
        for (int row = 1; row < sheet->Rows(); ++row)
            for (int col = 1; col < sheet->Columns(); ++col) {
                TCellProps* props = sheet->OwnProps(col, row);
                std::string& text = sheet->Cell(col, row).Text;
                // Cells without number properties or with blank text are left alone.
                if (!props || !props->IsNumber() || Trim(text).empty())
                    continue;
                const bool hasComma = text.find(',') != std::string::npos;
                std::string next = text;
                // To grosze, "1234" becomes "1234,00"; to thousands, "1 234,56" becomes "1235";
                // text already in the target form is skipped.
                if (zGroszami && !hasComma)
                    next = text + ",00";
                else if (!zGroszami && hasComma)
                    next = RoundedToWhole(text);
                if (next == text)
                    continue;
                // The converted text is kept only when CanonicalAmount accepts it, and the stored
                // value is updated with it; otherwise the cell stays unchanged.
                if (const std::optional<TCanonicalAmount> amount = CanonicalAmount(next, zGroszami)) {
                    text = next;
                    props->Val = amount->Val;
                    changed = true;
                }
            }
    // Thousands turn off both whole-złote printing options, and the workbook is recalculated only
    // when some amount was rewritten.
    if (!zGroszami) {
        Book.PrintOptions.PrPelneZlote = false;
        Book.PrintOptions.PrDrukujTysiace = false;
        if (changed)
            Recalculator.RecalculateWorkbook();
    }
    return true;
}

void TStatementSetup::RecomputeYearCells() {
    for (const auto& sheet : Book.Sheets)
        for (int row = 1; row < sheet->Rows(); ++row)
            for (int col = 1; col < sheet->Columns(); ++col) {
                const TCellProps* props = sheet->FindProps(col, row);
                if (!props)
                    continue;
                // Upper-casing makes the search case-insensitive, so "rokA" matches too.
                const std::string upper = ToUpper(props->Formula);
                if (upper.find("ROKA") != std::string::npos || upper.find("ROKB") != std::string::npos) {
                    Recalculator.StartChain();
                    Recalculator.RecalculateCell(*sheet, col, row);
                }
            }
}

} // namespace bilvor
