/*
 * Carries a workbook from one structure version to another by editing sheet cell properties and
 * export-data fields in place, recording each change as a Polish report line. MigrateStructure
 * reads the current version, builds a TMigration holding references to the workbook, the report
 * and the catalog folder, and runs it. Run compares the two versions' positions in
 * StructureVersionNames and picks the steps that apply to that crossing, always starting with the
 * label rewording. Afterwards the new version is stored and the text cells are refreshed, and
 * MigrationReportText turns the collected lines into one message.
 */
#include "editor/esprawozdanie/StructureMigration.h"

#include "editor/base/Text.h"
#include "editor/document/AmountColumns.h"
#include "editor/document/Workbook.h"
#include "editor/esprawozdanie/ExportDataSet.h"
#include "editor/esprawozdanie/SheetSection.h"
#include "editor/esprawozdanie/StructureCatalog.h"
#include "editor/esprawozdanie/StructureVersion.h"
#include "editor/esprawozdanie/TaggedLine.h"

#include <algorithm>
#include <map>
#include <optional>

namespace bilvor {
namespace {

// Position of the version in StructureVersionNames, 0 for "1-0" up to 3 for "w2"; a name not in
// the list ranks as the list's size, 4.
int VersionRank(std::string_view version) {
    const auto& names = StructureVersionNames();
    return static_cast<int>(std::find(names.begin(), names.end(), version) - names.begin());
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// A row's amounts of the current and the previous year as the sheet shows them.
std::string Amounts(const TSheet& sheet, int row) {
    // A sheet with no known amount columns gives an empty string, so its report line shows empty
    // parentheses.
    const std::optional<TAmountColumns> columns = AmountColumns(sheet.Name, false);
    if (!columns)
        return {};
    // Cells that are absent or hold only spaces read as "0", so both years are always named.
    const auto shown = [&](int col) {
        const std::string text = sheet.Contains(col, row) ? Trim(sheet.Cell(col, row).Text) : std::string();
        return text.empty() ? std::string("0") : text;
    };
    return "rok bieżący " + shown(columns->Current) + ", rok poprzedni " + shown(columns->Previous);
}

// The descriptions of a catalog by sheet-named section and symbol.
using TLabels = std::map<std::string, std::map<std::string, std::string>>;

// Maps section and symbol to description from the assignment catalog of the kind and version. No
// catalog file name, or a catalog that fails to load, gives an empty map, and Labels then changes
// nothing for that pair.
TLabels CatalogLabels(std::string_view statementKind, std::string_view version, const std::string& folder) {
    TLabels labels;
    const std::string file = AssignmentCatalogFile(statementKind, version);
    if (file.empty())
        return labels;
    std::string error;
    const std::optional<TStructureCatalog> catalog = TStructureCatalog::Load(folder + "/" + file, error);
    if (!catalog)
        return labels;
    std::string section;
    for (const std::string& line : catalog->Lines()) {
        // The closing marker "[\name]" is tested first because it also starts with "["; lines
        // outside any section are skipped.
        if (StartsWith(line, "[\\")) {
            section.clear();
        } else if (StartsWith(line, "[")) {
            // The section name is the text between "[" and the first "]"; lines that do not parse
            // as entries are passed over without a message.
            section = line.substr(1, line.find(']') - 1);
        } else if (!section.empty()) {
            std::string parseError;
            if (const auto entry = ParseStructureEntry(line, parseError))
                labels[section][entry->Symbol] = entry->Description;
        }
    }
    return labels;
}

// Holds references, not copies, to the workbook, report and folder; it is created and run within a
// single MigrateStructure call.
class TMigration {
public:
    TMigration(TWorkbook& workbook, std::string_view kind, TMigrationReport& report,
               const std::string& folder)
        : Book(workbook), Kind(kind), Report(report), Folder(folder) {}

    void Run() {
        // Example: 1-0 to w2 is rank 0 to 3 and runs MicroResult, CashFlowHeadings,
        // PoliciesForward, RegisterNumbers and IntoWariant2 in that order. w2 to 1-2 (3 to 1) runs
        // only OutOfWariant2.
        const int from = VersionRank(Report.From), to = VersionRank(Report.To);
        // Runs before MicroResult, so the G rows are still looked up under their old symbol;
        // MicroResult then replaces that row's label whole.
        Labels();
        if (from < 2 && to >= 2)
            MicroResult();
        if (from == 0 && to >= 1) {
            CashFlowHeadings();
            PoliciesForward();
            RegisterNumbers();
        } else if (from >= 1 && to == 0) {
            PoliciesBack();
        }
        if (from < 3 && to == 3)
            IntoWariant2();
        else if (from == 3 && to < 3)
            OutOfWariant2();
    }

private:
    void Line(const std::string& text) { Report.Lines.push_back(text); }
    std::string InTarget() const { return Report.To == "w2" ? "wariancie 2" : "wersji " + Report.To; }

    // Each position row whose label ends in its old catalog wording gets the new wording.
    void Labels() {
        // A row changes only when its sheet is a section of both catalogs, its column-2 symbol is
        // described in both, the descriptions differ and the label ends in the old one. The prefix
        // before that ending is kept: "B. Koszty", with old "Koszty" and new "Koszty operacyjne",
        // becomes "B. Koszty operacyjne".
        const TLabels before = CatalogLabels(Kind, Report.From, Folder);
        const TLabels after = CatalogLabels(Kind, Report.To, Folder);
        for (auto& sheet : Book.Sheets) {
            const auto oldSection = before.find(sheet->Name);
            const auto newSection = after.find(sheet->Name);
            if (oldSection == before.end() || newSection == after.end())
                continue;
            for (int row = kFirstPositionRow; row < sheet->Rows(); ++row) {
                const TCellProps* props = sheet->FindProps(2, row);
                if (!props || props->JPKsymb.empty())
                    continue;
                const auto oldLabel = oldSection->second.find(props->JPKsymb.Str());
                const auto newLabel = newSection->second.find(props->JPKsymb.Str());
                if (oldLabel == oldSection->second.end() || newLabel == newSection->second.end() ||
                    oldLabel->second == newLabel->second || !EndsWith(props->Text1, oldLabel->second))
                    continue;
                const std::string text =
                    props->Text1.substr(0, props->Text1.size() - oldLabel->second.size()) + newLabel->second;
                Line(sheet->Name + ", " + props->JPKsymb.Str() + ": opis " + Quoted(props->Text1) +
                     " zmieniony na " + Quoted(text));
                sheet->OwnProps(2, row)->Text1 = text;
            }
        }
    }

    // From 1-3 the micro profit and loss account ends in "F" alone. The overall result "G" is the same
    // A-B+C-D-E, so it becomes "F"; its parts, the surplus and the deficit, have no place any more.
    void MicroResult() {
        for (auto& sheet : Book.Sheets) {
            // Only sheets of kind "4" whose name begins "RZiS" are touched.
            if (Kind != "4" || !StartsWith(sheet->Name, "RZiS"))
                continue;
            for (int row = kFirstPositionRow; row < sheet->Rows(); ++row) {
                const TCellProps* props = sheet->FindProps(2, row);
                if (!props)
                    continue;
                const std::string symbol = props->JPKsymb.Str();
                if (symbol == "G") {
                    Line(sheet->Name + ", G: " + Quoted(props->Text1) + " (" + Amounts(*sheet, row) +
                         ") zapisywany jest jako pozycja F \"Zysk/strata netto (A-B+C-D-E)\"");
                    // The label keeps a leading "F. " only when the old one began "G.", so an
                    // unnumbered label stays unnumbered.
                    TCellProps& own = *sheet->OwnProps(2, row);
                    own.JPKsymb = "F";
                    own.JPKtype = "TPozycjaSprawozdania";
                    own.Text1 = (StartsWith(own.Text1, "G.") ? "F. " : "") +
                                std::string("Zysk/strata netto (A-B+C-D-E)");
                } else if (symbol == "G_I" || symbol == "G_II") {
                    Line(sheet->Name + ", " + symbol + ": " + Quoted(props->Text1) + " (" +
                         Amounts(*sheet, row) + ") nie ma odpowiednika w " + InTarget() +
                         "; kwoty pozostają w arkuszu, ale nie są zapisywane w pliku XML");
                    // Clearing the symbol and type is what keeps these rows out of the XML; the
                    // cell amounts are left alone.
                    sheet->OwnProps(2, row)->JPKsymb = std::string();
                    sheet->OwnProps(2, row)->JPKtype = std::string();
                }
            }
        }
    }

    // Only reports. In enabled sheets named "Przeplywy…" or "RPP…", each first-level row (Indent
    // 1) with symbol A, B or C is listed with its amounts; nothing in the workbook changes.
    void CashFlowHeadings() {
        for (auto& sheet : Book.Sheets) {
            if (!sheet->Enabled || (!StartsWith(sheet->Name, "Przeplywy") && !StartsWith(sheet->Name, "RPP")))
                continue;
            for (int row = kFirstPositionRow; row < sheet->Rows(); ++row) {
                const TCellProps* props = sheet->FindProps(2, row);
                if (!props || props->Indent != 1)
                    continue;
                const std::string symbol = props->JPKsymb.Str();
                if (symbol == "A" || symbol == "B" || symbol == "C")
                    Line(sheet->Name + ", " + symbol + ": nagłówek " + Quoted(props->Text1) + " nie ma w " +
                         InTarget() + " własnych kwot (" + Amounts(*sheet, row) +
                         "); kwoty pozostają w arkuszu, w pliku XML są tylko kwoty pozycji podrzędnych");
            }
        }
    }

    // Wariant 2 asks for data no earlier version had and places the address differently.
    void IntoWariant2() {
        Line("Wprowadzenie, forma prawna jednostki: nowe pole wymagane w wariancie 2; należy ją wybrać w "
             "danych "
             "e-sprawozdania");
        Line("Wprowadzenie, średnioroczne zatrudnienie w przeliczeniu na pełne etaty: nowe pole wymagane w "
             "wariancie 2; należy je podać w danych e-sprawozdania");
        Line("Wprowadzenie, podleganie obowiązkowi badania przez biegłego rewidenta: nowe pole wymagane w "
             "wariancie 2; należy je wskazać w danych e-sprawozdania");
        Line("Wprowadzenie, adres: w wariancie 2 adres jest adresem siedziby (P_1A); pole Poczta nie jest "
             "zapisywane");
        // One notice per PKD entry whose trimmed code begins "9329Z"; the code itself is not
        // changed.
        for (const std::string& line : Book.ExportData)
            if (FieldValue(line, "#id") == "kodpkd" && StartsWith(Trim(FieldValue(line, "#kod")), "9329Z"))
                Line("Wprowadzenie, kod PKD 2007 9329Z: w wariancie 2 podzielony na 9329A i 9329B; należy "
                     "wybrać "
                     "jeden z nich");
    }

    void OutOfWariant2() {
        Line(
            "Wprowadzenie: forma prawna, średnioroczne zatrudnienie, badanie przez biegłego rewidenta i kody "
            "PKD 2025 nie są zapisywane w " +
            InTarget() + "; pozostają w danych e-sprawozdania");
    }

    // The description from the first export-data line whose id is "zasady7" plus the letter; empty
    // when there is none.
    std::string Policy(char letter) const {
        for (const std::string& line : Book.ExportData)
            if (FieldValue(line, "#id") == std::string("zasady7") + letter)
                return FieldValue(line, "#opis");
        return {};
    }

    // Sets points a to d to the four texts in order, skipping any already equal. "<CR:LF>" becomes
    // CRLF in the stored field, while the report line shows the text as given.
    void SetPolicies(const std::array<std::string, 4>& texts, const char* why) {
        for (int i = 0; i < 4; ++i) {
            const char letter = static_cast<char>('a' + i);
            const std::string before = Policy(letter);
            if (before == texts[static_cast<std::size_t>(i)])
                continue;
            SetExportDataField(Book.ExportData, std::string("zasady7") + letter + ".opis",
                               ReplaceAll(texts[static_cast<std::size_t>(i)], "<CR:LF>", "\r\n"));
            Line(std::string("Zasady (polityka) rachunkowości, punkt ") + static_cast<char>('A' + i) + ": " +
                 why + " " + Quoted(texts[static_cast<std::size_t>(i)]));
        }
    }

    // 1-0: A the general description, B valuation, C the result, D the preparation (three items
    // outside other entities: C the result and the preparation). From 1-2: A valuation, B the result,
    // C the preparation, D the rest.
    void PoliciesForward() {
        if (Book.ExportData.empty())
            return;
        // All four old texts are read before any write; otherwise SetPolicies would overwrite a
        // point that a later point still needs to take over.
        const std::string a = Policy('a'), b = Policy('b'), c = Policy('c'), d = Policy('d');
        // For kinds 1, 311 and 411, old B, C, D and A become the new A to D. For other kinds, old
        // C goes to both B and C, and the report asks for it to be split.
        if (Kind == "1" || Kind == "311" || Kind == "411") {
            SetPolicies({b, c, d, a}, "przeniesiono tekst");
        } else {
            SetPolicies({b, c, c, a}, "przeniesiono tekst (punkt C wersji 1-0 obejmował wynik i sposób "
                                      "sporządzenia; należy go rozdzielić między punkty B i C)");
        }
    }

    void PoliciesBack() {
        if (Book.ExportData.empty())
            return;
        const std::string a = Policy('a'), b = Policy('b'), c = Policy('c'), d = Policy('d');
        // The reverse of PoliciesForward. For the other kinds, old C is rebuilt from the new B and
        // C, joined by a line break unless they are equal, and D is emptied. After a forward move
        // with no edits, B equals C, so C returns alone.
        if (Kind == "1" || Kind == "311" || Kind == "411")
            SetPolicies({d, a, b, c}, "przeniesiono tekst");
        else
            SetPolicies({d, a, b == c ? c : b + "<CR:LF>" + c, ""}, "przeniesiono tekst");
    }

    // From 1-2 the introduction names the unit by its NIP, with the KRS number in its own field.
    void RegisterNumbers() {
        // Keeps only the digits, so "123-456-78-90" gives "1234567890". A number with no digits
        // falls to the last branch, whichever register was chosen.
        const std::string number = NormalisedNumber(Book.General.numerNIPKRS);
        if (Book.General.wyborNIPKRS == "KRS" && !number.empty()) {
            SetExportDataField(Book.ExportData, "nip.krs", number);
            Line("Wprowadzenie, numer KRS: " + number + " podawany jest w osobnym polu KRS");
            Line("Wprowadzenie, NIP: od wersji 1-2 wymagany; należy go podać w danych e-sprawozdania");
        } else if (Book.General.wyborNIPKRS == "NIP" && !number.empty()) {
            SetExportDataField(Book.ExportData, "nip.nip", number);
            Line("Wprowadzenie, NIP: " + number +
                 " podawany jest w polu NIP; numer KRS (dla jednostek wpisanych "
                 "do KRS) można podać w danych e-sprawozdania");
        } else {
            Line("Wprowadzenie, NIP: od wersji 1-2 wymagany; należy go podać w danych e-sprawozdania");
        }
    }

    static std::string NormalisedNumber(const std::string& typed) {
        std::string out;
        for (const char c : typed)
            if (c >= '0' && c <= '9')
                out += c;
        return out;
    }

    TWorkbook& Book;
    std::string Kind;
    TMigrationReport& Report;
    const std::string& Folder;
};

} // namespace

TMigrationReport MigrateStructure(TWorkbook& workbook, std::string_view statementKind, const std::string& to,
                                  const std::string& catalogFolder) {
    // From is whatever the workbook stores. A target equal to it, or not among
    // StructureVersionNames, returns the report with no lines and leaves the workbook untouched.
    TMigrationReport report;
    report.From = StatementStructureVersion(workbook);
    report.To = to;
    if (report.From == to || !IsStructureVersion(to))
        return report;
    TMigration(workbook, statementKind, report, catalogFolder).Run();
    // The new version is stored only after every step has run; RefreshTextCells comes last, after
    // all property edits.
    SetStatementStructureVersion(workbook, to);
    workbook.RefreshTextCells();
    return report;
}

std::string MigrationReportText(const TMigrationReport& report) {
    // No target, or an unchanged version, gives an empty message. Otherwise there is a heading
    // sentence, then either a no-change sentence or each line after CRLF and "- ".
    if (report.To.empty() || report.From == report.To)
        return {};
    std::string text = "Sprawozdanie przeniesiono ze struktury e-sprawozdania " +
                       StructureVersionCaption(report.From) + " do " + StructureVersionCaption(report.To) +
                       ".";
    if (report.Lines.empty())
        return text + " Nie było potrzeby zmieniać żadnej pozycji.";
    text += " Wprowadzone zmiany:";
    for (const std::string& line : report.Lines)
        text += "\r\n- " + line;
    return text;
}

} // namespace bilvor
