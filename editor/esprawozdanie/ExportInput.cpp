/*
 * Builds what the XML writer reads from a workbook. It first checks the chosen or default schema
 * variant against the statement kind's sheets and the workbook's unit, and reports any mismatch
 * through error. It then turns each statement sheet into position lines through the section
 * builder and sets the choices from which sheets are enabled. Last, it restores the document's
 * stored block over a data set prepared from the general data. Attachment paths are resolved
 * against the document folder for the restore's file check and again in the returned data.
 */
#include "editor/esprawozdanie/ExportInput.h"

#include "editor/document/AmountColumns.h"
#include "editor/document/Workbook.h"
#include "editor/esprawozdanie/SheetSection.h"
#include "editor/esprawozdanie/StructureSection.h"

#include <filesystem>

namespace bilvor {
namespace {

// A missing sheet counts as not enabled.
bool IsEnabled(const TWorkbook& workbook, const std::string& name) {
    const TSheet* sheet = workbook.FindSheet(name);
    return sheet && sheet->Enabled;
}

// The position lines of a sheet as the export input holds them; empty when the sheet is missing or
// has too few positions to form a section.
std::vector<std::string> SheetList(const TWorkbook& workbook, const std::string& sheetName,
                                   const std::string& sectionName, bool restated) {
    std::vector<std::string> list;
    const TSheet* sheet = workbook.FindSheet(sheetName);
    // A sheet name with no amount columns for this restated flag also yields an empty list.
    const auto columns = AmountColumns(sheetName, restated);
    if (!sheet || !columns)
        return list;
    CopySection(sectionName, BuildSheetSection(*sheet, sectionName, TSheetSectionUse::Export, *columns), list,
                TSectionLookup::Export);
    return list;
}

// Kinds "311" and "411" compare as kind "1", so a variant registered for "1" fits them; every
// other kind compares unchanged, e.g. "5" stays "5".
std::string SheetKind(std::string_view statementKind) {
    return statementKind == "311" || statementKind == "411" ? "1" : std::string(statementKind);
}

} // namespace

std::optional<TExportInput> PrepareExport(const TWorkbook& workbook, std::string_view statementKind,
                                          int variant, const std::string& documentFolder, std::string& error,
                                          const TExportDataSet* lastShown) {
    // Variant 0 takes the kind's own variant, picked from the kind and workbook.ZGroszami.
    if (variant == 0)
        variant = SchemaVariantOf(statementKind, workbook.ZGroszami);
    const TSchemaVariantInfo* info = FindSchemaVariant(variant);
    if (!info) {
        error = "Nieznany wariant sprawozdania " + std::to_string(variant) + ".";
        return std::nullopt;
    }
    if (info->StatementKind != SheetKind(statementKind)) {
        error = "Wariant " + std::to_string(variant) + " nie odpowiada arkuszom tego sprawozdania.";
        return std::nullopt;
    }
    // Equal flags mean a mismatch: a thousands variant needs ZGroszami false and a złoty variant
    // needs it true, e.g. Thousands true with ZGroszami true gives the first message.
    if (info->Thousands == workbook.ZGroszami) {
        error = "Wariant " + std::to_string(variant) +
                (info->Thousands
                     ? " wymaga kwot w tysiącach złotych, a sprawozdanie jest sporządzone w złotych."
                     : " wymaga kwot w złotych, a sprawozdanie jest sporządzone w tysiącach złotych.");
        return std::nullopt;
    }

    TExportInput input;
    input.Variant = variant;
    // Restated columns are used only when the variable is exactly "TAK".
    const bool restated = workbook.Variables.Get("KolumnaPrzeksztalceniowa") == "TAK";
    TStatementLists& lists = input.Lists;
    TStatementChoices& choices = input.Choices;
    const GeneralData& general = workbook.General;
    // Kind "4" has one "Bilans" sheet and one account, read with the "RZiS_k" section; Liabilities
    // and Comparative stay empty.
    if (info->StatementKind == "4") {
        lists.Assets = SheetList(workbook, "Bilans", "Bilans", restated);
        // The account of an entity with business activity when that box is ticked, else the other.
        const std::string account = IsEnabled(workbook, "RZiS_1") ? "RZiS_1" : "RZiS_2";
        // With neither "RZiS_1" nor "RZiS_2" enabled, CostOfSales stays empty.
        if (IsEnabled(workbook, account))
            lists.CostOfSales = SheetList(workbook, account, "RZiS_k", restated);
        choices.BothProfitAndLoss = IsEnabled(workbook, "RZiS_1") && IsEnabled(workbook, "RZiS_2");
    } else {
        lists.Assets = SheetList(workbook, "Aktywa", "Aktywa", restated);
        lists.Liabilities = SheetList(workbook, "Pasywa", "Pasywa", restated);
        lists.CostOfSales = SheetList(workbook, "RZiS_k", "RZiS_k", restated);
        // Kind "5" has no comparative account, so Comparative stays empty there.
        if (info->StatementKind != "5")
            lists.Comparative = SheetList(workbook, "RZiS_p", "RZiS_p", restated);
        // The comparative variant wins whenever "RZiS_p" is enabled, even with "RZiS_k" enabled
        // too.
        choices.ProfitAndLossVariant = IsEnabled(workbook, "RZiS_p") ? 1 : 0;
        choices.BothProfitAndLoss = IsEnabled(workbook, "RZiS_p") && IsEnabled(workbook, "RZiS_k");
    }
    // These lists are built whenever the sheets exist; being enabled only sets the choices below.
    lists.ChangesInEquity = SheetList(workbook, "Zestawienie_zm", "ZestZm", restated);
    lists.CashFlowDirect = SheetList(workbook, "Przeplywy_mb", "RPP_mb", restated);
    lists.CashFlowIndirect = SheetList(workbook, "Przeplywy_mp", "RPP_mp", restated);
    choices.ChangesInEquity = IsEnabled(workbook, "Zestawienie_zm");
    // The two methods exclude each other; with both ticked the indirect one stays.
    choices.CashFlowIndirect = IsEnabled(workbook, "Przeplywy_mp");
    // Example: both sheets enabled gives CashFlowIndirect true, CashFlowDirect false and
    // BothCashFlows true.
    choices.CashFlowDirect = IsEnabled(workbook, "Przeplywy_mb") && !choices.CashFlowIndirect;
    choices.BothCashFlows = IsEnabled(workbook, "Przeplywy_mb") && IsEnabled(workbook, "Przeplywy_mp");
    choices.IncomeTaxNote = general.SporzadzaNotePodatkowa;
    // Variants of kind "1" read the tax note even without the box ticked; without an "ark_podatk"
    // sheet IncomeTax stays empty.
    if (VariantStatementKind(*info) == "1" || general.SporzadzaNotePodatkowa)
        if (const TSheet* tax = workbook.FindSheet("ark_podatk"))
            lists.IncomeTax = TaxNotePositionLines(*tax);

    // The prepared set comes first because RestoreExportData writes over it and keeps its
    // general-data fields.
    input.Data = PrepareExportData(general);
    // A relative attachment path names a file beside the statement.
    const auto resolve = [&](const std::string& path) {
        const std::filesystem::path p(path);
        // Empty paths, absolute paths, or a missing document folder pass unchanged; otherwise with
        // folder D, "zal.pdf" becomes D joined with "zal.pdf".
        return path.empty() || p.is_absolute() || documentFolder.empty() ? path
                                                                         : (documentFolder / p).string();
    };
    RestoreExportData(
        workbook.ExportData, CurrentExportYear(general), input.Data,
        [&](const std::string& path) { return ExportFileExists(resolve(path)); }, lastShown);
    // The restored paths are still as stored; resolving them here gives the writer full paths, and
    // an empty path stays empty.
    for (TExportAttachment& attachment : input.Data.Attachments)
        attachment.Path = resolve(attachment.Path);
    return input;
}

} // namespace bilvor
