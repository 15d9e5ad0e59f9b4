/*
 * Prints a loaded document's kind, file version, general data and sheet sizes as KEY: VALUE lines
 * on stdout. The Print overloads share one format: text passes through EscapeValue, numbers are
 * written as they are, flags as 1 or 0, and day numbers as formatted dates. RunInfo only reads the
 * document and ends with DoneExitCode.
 */
#include "cli/InfoCommand.h"

#include "cli/CliDocument.h"
#include "editor/base/PolishFormat.h"
#include "editor/base/Text.h"

#include <iostream>

namespace bilvor::cli {
namespace {

// Text values go through EscapeValue, while the integer overload below writes its number
// unchanged.
void Print(const char* key, const std::string& value) {
    std::cout << key << ": " << EscapeValue(value) << "\n";
}
void Print(const char* key, long long value) {
    std::cout << key << ": " << value << "\n";
}
// Flags use the integer overload, so they print as 1 or 0, like the enabled column of the sheet
// lines.
void PrintFlag(const char* key, bool value) {
    Print(key, value ? 1LL : 0LL);
}
// Dates are stored as day numbers and are converted to a date before they are formatted.
void PrintDate(const char* key, long long dayNumber) {
    Print(key, FormatDate(DateFromDayNumber(dayNumber)));
}

int RunInfo(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1)
        return UsageError(InfoCommand());
    TCliDocument document;
    if (!LoadCliDocument(arguments[0], document))
        return 1;
    const TWorkbook& wb = document.Workbook;
    const GeneralData& g = wb.General;
    // The title follows after one space only when the kind has one, so a kind without a title
    // prints just its code.
    Print("kind", document.Kind.StatementKind +
                      (document.Kind.KindTitle.empty() ? "" : " " + document.Kind.KindTitle));
    Print("version", wb.FileVersion);
    Print("Firma", g.Firma);
    Print("Miasto", g.Miasto);
    Print("numerNIPKRS", g.numerNIPKRS);
    Print("wyborNIPKRS", g.wyborNIPKRS);
    Print("Osoba", g.Osoba);
    Print("PodpisSprzadzajacej", g.PodpisSprzadzajacej);
    Print("CzlonkowieZarzadu", g.CzlonkowieZarzadu);
    Print("PodpisCzlonkowieZarzadu", g.PodpisCzlonkowieZarzadu);
    Print("RokBiezacy", g.RokBiezacy);
    PrintDate("DataSporzadzenia", g.DataSporzadzenia);
    PrintFlag("ZawszeDzienBiezacy", g.ZawszeDzienBiezacy);
    PrintFlag("OkresInnyNizRok", g.OkresInnyNizRok);
    Print("OkresBiezacy", g.OkresBiezacy);
    Print("OkresUbiegly", g.OkresUbiegly);
    Print("DzienBilansowyBiezacy", g.DzienBilansowyBiezacy);
    Print("DzienBilansowyUbiegly", g.DzienBilansowyUbiegly);
    PrintFlag("SporzadzaNotePodatkowa", g.SporzadzaNotePodatkowa);
    Print("Podatek1", g.Podatek1);
    Print("Podatek2", g.Podatek2);
    Print("AFAkcje1", g.AFAkcje1);
    Print("AFAkcje2", g.AFAkcje2);
    Print("AFAkcje3", g.AFAkcje3);
    PrintDate("AFBO", g.AFBO);
    PrintDate("AFBZ", g.AFBZ);
    // The count comes first, then one TAB-separated line per sheet in workbook order. Sheet names
    // on those lines are not passed through EscapeValue.
    Print("sheets", wb.SheetCount());
    for (const auto& sheet : wb.Sheets)
        std::cout << sheet->Name << '\t' << sheet->Columns() << '\t' << sheet->Rows() << '\t'
                  << (sheet->Enabled ? 1 : 0) << "\n";
    // RunInfo writes nothing, yet its exit code still comes from DoneExitCode, as for the commands
    // that save.
    return DoneExitCode(document);
}

} // namespace

TCliCommand InfoCommand() {
    return {"info", "info FILE", RunInfo};
}

} // namespace bilvor::cli
