/*
 * Collects the faults that block building the XML e-statement, one text line each. First it walks
 * the visible rows of the enabled, unhidden structure sheets for blank descriptions and legal
 * bases without an article. Then it runs the statement checks and keeps only their failed-formula
 * and empty-amount findings. Each line starts with the sheet's shown title.
 * MissingExportGeneralData checks the general data apart from that and returns the message for the
 * first missing item.
 */
#include "editor/checks/ExportSheetsCheck.h"

#include "editor/base/Text.h"
#include "editor/checks/StatementChecks.h"
#include "editor/document/StructureSheets.h"
#include "editor/esprawozdanie/LegalBasis.h"

namespace bilvor {
namespace {

// The structure sheets the statement shows, in their fixed order.
std::vector<const TSheet*> ExportedSheets(const TWorkbook& workbook) {
    // Sheets keep the order of EStructureSheets. A name the workbook lacks, or a disabled or
    // hidden sheet, is skipped.
    std::vector<const TSheet*> sheets;
    for (const char* name : EStructureSheets)
        if (const TSheet* sheet = workbook.FindSheet(name); sheet && sheet->Enabled && !sheet->Hidden)
            sheets.push_back(sheet);
    return sheets;
}

std::string Title(const TWorkbook& workbook, const TSheet& sheet, std::string_view statementKind) {
    // Whether the sheet is the workbook's first is decided by address. The SheetCount guard keeps
    // Sheet(0) from being called on an empty workbook.
    const bool first = workbook.SheetCount() > 0 && &workbook.Sheet(0) == &sheet;
    return SheetTitle(sheet, first, std::string(statementKind));
}

} // namespace

std::vector<std::string> CheckExportSheets(const TWorkbook& workbook, std::string_view statementKind) {
    std::vector<std::string> lines;
    for (const TSheet* sheet : ExportedSheets(workbook)) {
        const std::string title = Title(workbook, *sheet, statementKind);
        for (int row = 4; row < sheet->Rows(); ++row) {
            // A row whose column-1 props are marked HiddenRow is skipped entirely, so neither
            // fault is reported for it.
            if (const TCellProps* marker = sheet->FindProps(1, row); marker && marker->HiddenRow)
                continue;
            // The description is required only where the row carries a structure type (non-empty
            // JPKtype). Text made only of spaces counts as missing.
            const TCellProps* description = sheet->FindProps(2, row);
            if (description && !description->JPKtype.Str().empty() && Trim(description->Text1).empty())
                lines.push_back(title + ": niewypełniony opis w wierszu " + std::to_string(row));
            // Only cells flagged PodstPr are checked. The fault is an article part that trims to
            // nothing after LegalBasisParts splits the text.
            const TCellProps* basis = sheet->FindProps(3, row);
            if (basis && basis->PodstPr && Trim(LegalBasisParts(basis->Text1).Article).empty())
                lines.push_back(title + ": niewypełniona podstawa prawna w wierszu " + std::to_string(row));
        }
    }
    // An amount the XML would carry as "–" or leave out: the statement checks find them row by row.
    TCheckOptions options;
    for (const TCheckFinding& finding : CheckStatement(workbook, statementKind, options)) {
        // Of all the statement findings only these two rules are kept. They are the ones
        // CheckExportedAmounts raises, placed on a cell.
        if (finding.Rule != "formula" && finding.Rule != "pusta-kwota")
            continue;
        const TSheet* sheet = workbook.FindSheet(finding.Sheet);
        // When the finding's sheet is not found, the raw sheet name stands in the line instead of
        // the shown title.
        const std::string title = sheet ? Title(workbook, *sheet, statementKind) : finding.Sheet;
        lines.push_back(title + ": komórka " + ColumnLetters(finding.Col) + std::to_string(finding.Row) +
                        ": " + finding.Message);
    }
    return lines;
}

std::optional<std::string> MissingExportGeneralData(const GeneralData& general) {
    // The register choice must be exactly "NIP" or "KRS" and the number must not be blank. This is
    // tested before the company name, so a file lacking both gets only this message.
    if ((general.wyborNIPKRS != "NIP" && general.wyborNIPKRS != "KRS") || Trim(general.numerNIPKRS).empty())
        return std::string("W okienku Dane ogólne należy uzupełnić pozycję dotyczącą numeru we właściwym "
                           "rejestrze sądowym albo ewidencji");
    if (Trim(general.Firma).empty())
        return std::string("W okienku Dane ogólne należy wpisać nazwę firmy");
    return std::nullopt;
}

} // namespace bilvor
