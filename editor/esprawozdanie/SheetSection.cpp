#include "editor/esprawozdanie/SheetSection.h"

#include "editor/base/Text.h"
#include "editor/document/Workbook.h"
#include "editor/esprawozdanie/StructureSection.h"
#include "editor/esprawozdanie/TaggedLine.h"

#include <algorithm>

namespace bilvor {
namespace {

const TCellProps kNoProps;

const TCellProps& DescriptionProps(const TSheet& sheet, int row) {
    const TCellProps* props = sheet.FindProps(2, row);
    return props ? *props : kNoProps;
}

// A line break or a tab in a cell text would split the one-line record.
std::string OneLine(std::string_view cellText) {
    std::string text = ReplaceAll(cellText, "\r\n", " ");
    for (char& c : text) {
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    }
    return text;
}

std::string ShownText(const TSheet& sheet, int col, int row) {
    return sheet.Contains(col, row) ? sheet.Cell(col, row).Text : std::string();
}

std::string Field(std::string_view tag, std::string_view value) {
    return std::string(tag) + ' ' + std::string(value);
}

// The fields every position line starts with.
std::string PositionFields(const TSheet& sheet, int row) {
    const TCellProps& props = DescriptionProps(sheet, row);
    return Field("#kod", props.JPKsymb) + '\t' + Field("#lvl", std::to_string(props.Indent)) + '\t' +
           Field("#opis", OneLine(sheet.DisplayText(2, row, 0))) + '\t' + Field("#typ", props.JPKtype) +
           '\t' + Field("#nextSibl", props.JPKnextsib);
}

std::string AmountField(const TSheet& sheet, std::string_view tag, int col, int row) {
    return '\t' + Field(tag, AmountFieldValue(ShownText(sheet, col, row)));
}

std::string BoldField(const TSheet& sheet, int row) {
    return DescriptionProps(sheet, row).Bold ? "\t" + Field("#fontbold", "true") : std::string();
}

bool CarriesSymbol(const TSheet& sheet, int row) {
    return !DescriptionProps(sheet, row).JPKsymb.empty();
}

// The heading of a tree ("AKTYWA", "PASYWA" on the micro entity's balance sheet): a fixed description
// without a symbol and without amounts. It belongs to the run of positions but gives no line.
bool IsTreeHeading(const TSheet& sheet, int row) {
    const TCellProps& props = DescriptionProps(sheet, row);
    if (!props.Fixed || !props.JPKsymb.empty() || props.Text1.empty())
        return false;
    for (int col = 3; col < sheet.Columns(); ++col)
        if (const TCellProps* cell = sheet.FindProps(col, row); cell && cell->IsNumber())
            return false;
    return true;
}

bool InExportRun(const TSheet& sheet, int row) {
    return CarriesSymbol(sheet, row) || IsTreeHeading(sheet, row);
}

// A sheet whose trees end with their roots (each root's rows followed by the root, as a balance
// sheet closes with its total) gives every root first, ahead of its own rows.
std::vector<int> RootsFirst(const TSheet& sheet, const std::vector<int>& rows) {
    std::vector<int> ordered;
    std::size_t treeStart = 0;
    for (const int row : rows) {
        if (DescriptionProps(sheet, row).Indent == 1) {
            ordered.insert(ordered.begin() + static_cast<std::ptrdiff_t>(treeStart), row);
            treeStart = ordered.size();
        } else {
            ordered.push_back(row);
        }
    }
    return ordered;
}

// Rows up to 7 always belong to the positions; the run is looked for from row 8 down.
int EndOfRun(const TSheet& sheet, bool (*inRun)(const TSheet&, int)) {
    int row = 8;
    while (row < sheet.Rows() && inRun(sheet, row))
        ++row;
    return std::min(row - 1, sheet.Rows() - 1);
}

// Hidden rows give no line, except a hidden row with an exported row below it in the tree, which
// would otherwise land under the wrong parent.
std::vector<int> ExportedRows(const TSheet& sheet, const std::vector<int>& rows) {
    std::vector<bool> kept(rows.size());
    for (std::size_t i = rows.size(); i-- > 0;) {
        kept[i] = !DescriptionProps(sheet, rows[i]).HiddenRow;
        const int level = DescriptionProps(sheet, rows[i]).Indent;
        for (std::size_t j = i + 1;
             !kept[i] && j < rows.size() && DescriptionProps(sheet, rows[j]).Indent > level; ++j)
            kept[i] = kept[j];
    }
    std::vector<int> out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (kept[i])
            out.push_back(rows[i]);
    }
    return out;
}

} // namespace

std::string AmountFieldValue(std::string_view shown) {
    std::string value = ReplaceAll(ReplaceAll(shown, "\xC2\xA0", ""), "\xE2\x80\xAF", "");
    value.erase(std::remove(value.begin(), value.end(), ' '), value.end());
    std::replace(value.begin(), value.end(), ',', '.');
    return value;
}

std::string StatementPositionLine(const TSheet& sheet, int row, const TAmountColumns& columns) {
    std::string line = PositionFields(sheet, row) + AmountField(sheet, "#kwota1", columns.Current, row) +
                       AmountField(sheet, "#kwota2", columns.Previous, row);
    if (columns.Restated >= 0)
        line += AmountField(sheet, "#kwota3", columns.Restated, row);
    return line + BoldField(sheet, row);
}

std::string TaxNotePositionLine(const TSheet& sheet, int row) {
    std::string line =
        PositionFields(sheet, row) + '\t' + Field("#podstawa", OneLine(sheet.DisplayText(3, row, 0)));
    const char* tags[] = {"#RBkwotaA", "#RBkwotaB", "#RBkwotaC", "#RPkwotaA", "#RPkwotaB", "#RPkwotaC"};
    for (int i = 0; i < 6; ++i)
        line += AmountField(sheet, tags[i], 4 + i, row);
    return line + BoldField(sheet, row);
}

int LastPositionRow(const TSheet& sheet, TSheetSectionUse use) {
    if (use == TSheetSectionUse::Export)
        return EndOfRun(sheet, InExportRun);
    return EndOfRun(sheet, [](const TSheet& s, int row) { return !s.DisplayText(2, row, 0).empty(); });
}

std::vector<int> SheetSectionRows(const TSheet& sheet, std::string_view sectionName, TSheetSectionUse use) {
    const int last = LastPositionRow(sheet, use);
    const bool totalFirst = sectionName == "Aktywa" || sectionName == "Pasywa";
    std::vector<int> rows;
    if (totalFirst && last >= kFirstPositionRow)
        rows.push_back(last);
    for (int row = kFirstPositionRow; row <= (totalFirst ? last - 1 : last); ++row)
        if (!IsTreeHeading(sheet, row))
            rows.push_back(row);
    // The micro entity's balance sheet closes each tree with its total; older files head it.
    if (sectionName == "Bilans" && !rows.empty() && DescriptionProps(sheet, rows.back()).Indent == 1)
        rows = RootsFirst(sheet, rows);
    if (use == TSheetSectionUse::Export)
        rows = ExportedRows(sheet, rows);
    return rows;
}

std::vector<std::string> BuildSheetSection(const TSheet& sheet, std::string_view sectionName,
                                           TSheetSectionUse use, const TAmountColumns& columns) {
    std::vector<std::string> lines;
    for (const int row : SheetSectionRows(sheet, sectionName, use))
        lines.push_back(StatementPositionLine(sheet, row, columns));
    return BuildStructureSection(sectionName, lines);
}

std::vector<std::string> TaxNotePositionLines(const TSheet& sheet) {
    std::vector<int> rows;
    for (int row = kFirstTaxNoteRow; row <= EndOfRun(sheet, CarriesSymbol); ++row)
        rows.push_back(row);
    std::vector<std::string> lines;
    for (const int row : ExportedRows(sheet, rows))
        lines.push_back(TaxNotePositionLine(sheet, row));
    return lines;
}

} // namespace bilvor
