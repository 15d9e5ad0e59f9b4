#include "tools/templates/TemplateFiles.h"

#include "editor/base/Cp1250.h"
#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/document/StatementKind.h"
#include "tools/templates/TemplateBuilder.h"

#include <set>
#include <stdexcept>

namespace bilvor::tools {
namespace {

constexpr const char* kPrintRangeHeading =
    "Arkusz\tTytuł\tTytuł 2\tKolumna od\tWiersz od\tKolumna do\tWiersz do\t\t\t\t\tWiersze nagłówka\t"
    "Orientacja\tNowa strona\t\tMiejsce na pieczęć\tMiejsce na podpisy";

// One print range row: the sheet from its column headings (row 4) down to its last content row,
// titled by B2 and B3, the headings repeated on every page.
std::string PrintRangeRow(const TSheet& sheet) {
    const bool taxNote = sheet.Name == "ark_podatk";
    const bool landscape = taxNote || sheet.Columns() > 8;
    const std::vector<std::string> cells = {
        ReplaceAll(ToUpper(sheet.Name), " ", "_"),
        "B2",
        "B3",
        "2",
        "4",
        std::to_string(sheet.Columns() - 2),
        "-1",
        "",
        "",
        "",
        "",
        taxNote ? "3" : "1",
        landscape ? "h" : "v",
        IsNoteName(sheet.Name) ? "" : "t",
        "",
        "",
        "",
    };
    std::string row;
    for (std::size_t i = 0; i < cells.size(); ++i)
        row += (i > 0 ? "\t" : "") + cells[i];
    return row;
}

TGeneratedFile Encoded(const std::string& name, const std::vector<std::string>& lines) {
    TEncodeResult encoded = Utf8ToCp1250(JoinLinesCrLf(lines));
    if (!encoded.Ok())
        throw std::runtime_error(name + ": characters outside Windows-1250: " + encoded.Unencodable);
    return {name, std::move(encoded.Bytes), static_cast<int>(lines.size())};
}

} // namespace

std::vector<TGeneratedFile> GenerateTemplateFiles(const std::string& dataFolder) {
    std::vector<TGeneratedFile> files;
    std::vector<std::string> printRanges = {kPrintRangeHeading};
    std::set<std::string> ranged;
    for (const TKindPlan& plan : KindPlans()) {
        const TWorkbook book = BuildTemplate(plan, dataFolder);
        files.push_back({TemplateFileName(plan.Kind), DocumentBytes(book, plan.Kind), 0});
        files.push_back(
            {"examples/" + plan.ExampleFile, DocumentBytes(BuildExample(plan, dataFolder), plan.Kind), 0});
        for (const auto& sheet : book.Sheets)
            if (ranged.insert(sheet->Name).second)
                printRanges.push_back(PrintRangeRow(*sheet));
    }
    files.push_back({std::string("examples/") + kExampleAttachment, ExampleAttachmentBytes(), 0});
    // The second table serves printing without the note-number column; the column kinds take care of
    // that column, so the ranges are the same.
    files.push_back(Encoded("zakresdrukowania.txt", printRanges));
    files.push_back(Encoded("zakresdrukowania1.txt", printRanges));
    return files;
}

} // namespace bilvor::tools
