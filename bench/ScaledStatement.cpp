/*
 * Builds the statements the benchmarks run on, and handles their file form: encoding, saving and
 * loading bytes, where encoding or read faults throw. The kind-1 example can be multiplied into N
 * copies whose sheet names get a suffix and whose formulas and dependent lists are renamed to
 * point into the same copy. A chain statement holds running totals carried from sheet to sheet,
 * window sums and one amount read by many formulas. A large statement holds labelled amounts, and
 * every third row is a formula over the two rows above it. Each built workbook goes through
 * PrepareSheets or PrepareLoadedWorkbook before it is returned.
 */
#include "bench/ScaledStatement.h"

#include "editor/base/Cp1250.h"
#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/document/DocumentReader.h"
#include "editor/document/DocumentWriter.h"
#include "editor/document/StatementKind.h"
#include "editor/formula/FormulaText.h"
#include "editor/formula/NumberDisplay.h"

#include <algorithm>
#include <map>

#ifndef BILVOR_SOURCE_DIR
#error "BILVOR_SOURCE_DIR names the source tree"
#endif

namespace bilvor::bench {
namespace {

bool IsNameChar(char c) {
    // Bytes of 0x80 and above count as name characters, so the UTF-8 bytes of Polish letters stay
    // part of a sheet name.
    return c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           static_cast<unsigned char>(c) >= 0x80;
}

using TNameMap = std::map<std::string, std::string>; // upper-case name -> name of the copy

std::string Renamed(const TNameMap& names, const std::string& name) {
    // The lookup trims and upper-cases, so " aktywa " finds the key AKTYWA; a name that is not
    // found comes back unchanged, spaces included.
    const auto found = names.find(ToUpper(Trim(name)));
    return found == names.end() ? name : found->second;
}

// The formula with every sheet name before "!" and every sheet of a note list renamed.
std::string RenameSheets(const std::string& formula, const TNameMap& names) {
    std::string out;
    std::size_t copied = 0;
    for (std::size_t bang = formula.find('!'); bang != std::string::npos;
         bang = formula.find('!', bang + 1)) {
        std::size_t start = bang;
        // The walk stops at the first byte that is not a name character, and never goes back past
        // text already emitted; in RANGE('Aktywa!D5') the quote ends it, giving the name Aktywa.
        while (start > copied && IsNameChar(formula[start - 1]))
            --start;
        out += formula.substr(copied, start - copied);
        out += Renamed(names, formula.substr(start, bang - start));
        // The "!" itself goes out with the next chunk, so out gets "Aktywa_3" then "!D5')" for
        // names mapping AKTYWA to Aktywa_3.
        copied = bang;
    }
    out += formula.substr(copied);
    const std::string upper = ToUpper(out);
    // Only the first NRNOTY( is handled, found without regard to case, and only up to the first
    // ")" after it.
    const std::size_t list = upper.find("NRNOTY(");
    if (list == std::string::npos)
        return out;
    // Seven is the length of "NRNOTY(", so open is the first character of the list.
    const std::size_t open = list + 7;
    const std::size_t close = out.find(')', open);
    if (close == std::string::npos)
        return out;
    std::string renamed;
    for (const std::string& name : SplitSimple(out.substr(open, close - open), ',')) {
        if (!renamed.empty())
            renamed += ',';
        renamed += Renamed(names, name);
    }
    return out.substr(0, open) + renamed + out.substr(close);
}

using namespace chain;

// Builds RANGE('sheet!<column letters><row>'), the reference form that the generated formulas use.
std::string Reference(const std::string& sheet, int col, int row) {
    return "RANGE('" + sheet + "!" + ColumnLetters(col) + std::to_string(row) + "')";
}

void AddFormula(TSheet& sheet, int col, int row, const std::string& formula, int& count) {
    TCellProps& props = sheet.Props(col, row);
    props.CellFormat = 1;
    props.Formula = formula;
    // The stored value starts at "0", so it does not hold until a recalculation runs; count
    // tallies the formula cells for the caller.
    props.Val = "0";
    ++count;
}

} // namespace

std::string KindOneExamplePath() {
    return std::string(BILVOR_SOURCE_DIR) + "/data/examples/przyklad1.spfg1";
}

std::string CopyName(const std::string& name, int copy) {
    // Copy 0 keeps its name and copy k gets "_" followed by k+1, so the second copy of Bilans is
    // Bilans_2.
    return copy == 0 ? name : name + "_" + std::to_string(copy + 1);
}

TWorkbook ScaledStatement(int copies) {
    std::string error;
    const std::optional<std::string> bytes = ReadFileBytes(KindOneExamplePath(), error);
    if (!bytes)
        throw std::runtime_error("Cannot read the example: " + error);
    TWorkbook book;
    LoadStatementBytes(*bytes, book);
    const int originals = book.SheetCount();
    // With copies at 1 or less, the loop does not run and the prepared example comes back alone.
    for (int copy = 1; copy < copies; ++copy) {
        TNameMap names;
        for (int s = 0; s < originals; ++s)
            names[ToUpper(book.Sheet(s).Name)] = CopyName(book.Sheet(s).Name, copy);
        for (int s = 0; s < originals; ++s) {
            auto sheet = std::make_unique<TSheet>(book.Sheet(s));
            sheet->Name = CopyName(sheet->Name, copy);
            for (int col = 0; col < sheet->Columns(); ++col)
                for (int row = 0; row < sheet->Rows(); ++row) {
                    // Cells without properties are skipped, which keeps Props from creating
                    // properties for every empty cell of the copy.
                    if (!sheet->FindProps(col, row))
                        continue;
                    TCellProps& props = sheet->Props(col, row);
                    if (!props.Formula.empty())
                        props.Formula = RenameSheets(props.Formula, names);
                    if (!props.SavedFormula.empty())
                        props.SavedFormula = RenameSheets(props.SavedFormula, names);
                    // Dependent lists are renamed too, so recalculating a copied cell reaches that
                    // copy's readers and not the original's.
                    for (TReference& dependent : props.Dependents)
                        dependent.Sheet = Renamed(names, dependent.Sheet);
                }
            book.Sheets.push_back(std::move(sheet));
        }
    }
    // The sheets are prepared and the notes numbered once, after every copy has been added.
    book.PrepareSheets();
    book.NumberNotes();
    return book;
}

TWorkbook ChainStatement(int* formulaCells) {
    TWorkbook book;
    int count = 0;
    for (int s = 0; s < kSheets; ++s) {
        const std::string name = "Arkusz" + std::to_string(s + 1);
        TSheet& sheet = book.AddSheet(name);
        sheet.SetColumns(kColumns);
        // One row past the data is kept, and properties are created for every cell up front.
        sheet.SetRows(kFirstRow + kRowsPerSheet + 1);
        for (int row = 0; row < sheet.Rows(); ++row)
            for (int col = 0; col < kColumns; ++col)
                sheet.Props(col, row);
        for (int i = 0; i < kRowsPerSheet; ++i) {
            const int row = kFirstRow + i;
            TCellProps& amount = sheet.Props(kAmountCol, row);
            amount.CellFormat = 1;
            amount.Editable = true;
            // A spread of amounts below 100000 that differs by sheet and row; sheet 0, row index 2
            // gives 74.
            amount.Val = std::to_string((s * 1000 + i) * 37 % 100000);
            sheet.Cell(kAmountCol, row).Text = *AmountShownText(amount.Val, true);
            // The first running total carries the previous sheet's last one over.
            const std::string above =
                i > 0   ? Reference(name, kRunningCol, row - 1)
                : s > 0 ? Reference("Arkusz" + std::to_string(s), kRunningCol, kFirstRow + kRowsPerSheet - 1)
                        : std::string("0");
            AddFormula(sheet, kRunningCol, row, "=" + above + "+" + Reference(name, kAmountCol, row), count);
            // The window covers at most ten rows, from row-9 to row, and is clipped at kFirstRow
            // for the first rows.
            const int from = std::max(kFirstRow, row - 9);
            AddFormula(sheet, kSumCol, row,
                       "=SUM(" + Reference(name, kAmountCol, from) + ":" + Reference(name, kAmountCol, row) +
                           ")",
                       count);
        }
    }
    TSheet& first = book.Sheet(0);
    for (int i = 0; i < kReadersOfOne; ++i)
        AddFormula(first, kReaderCol, kFirstRow + i,
                   "=" + Reference(first.Name, kAmountCol, kFirstRow) + "*" + std::to_string(i + 1), count);
    // Passing a null pointer skips the count.
    if (formulaCells)
        *formulaCells = count;
    return book;
}

std::string StatementFileBytes(const TWorkbook& workbook, const std::string& kind) {
    const TEncodedDocument encoded =
        EncodeDocumentText(WriteDocumentText(workbook, {kFileVersion, FindKind(kind)->DocumentVersion}));
    if (!encoded.Ok())
        throw std::runtime_error(encoded.Error);
    return encoded.Bytes;
}

bool SaveStatementFile(const std::string& path, const TWorkbook& workbook, const std::string& kind) {
    // The previous file is kept beside the new one under the .BAK extension.
    return SaveDocumentFile(path, workbook, {kFileVersion, FindKind(kind)->DocumentVersion},
                            ReplaceExtension(path, ".BAK"))
        .Ok();
}

TWorkbook LargeStatement() {
    TWorkbook wb;
    for (int s = 0; s < kLargeSheets; ++s) {
        // The first sheet is Aktywa and the rest are nota_1 to nota_59, so other sheets can name
        // the first sheet.
        TSheet& sheet = wb.AddSheet(s == 0 ? "Aktywa" : "nota_" + std::to_string(s));
        sheet.SetColumns(kLargeColumns);
        sheet.SetRows(kLargeRows);
        for (int c = 2; c < kLargeColumns - 1; ++c)
            sheet.Props(c, 1).ColType = c == 2 ? 't' : '$';
        for (int r = 2; r < kLargeRows; ++r) {
            TCellProps& label = sheet.Props(2, r);
            label.Text1 = "Należności z tytułu dostaw i usług, pozycja " + std::to_string(r);
            label.Text2 = "Trade receivables, item " + std::to_string(r);
            // r%4 gives indent levels 0 to 3, which makes the rows a tree of positions.
            label.Indent = r % 4;
            label.JPKsymb = "Aktywa_B_II_" + std::to_string(r);
            label.Left.Width = 1;
            for (int c = 3; c < kLargeColumns - 1; ++c) {
                TCellProps& amount = sheet.Props(c, r);
                amount.CellFormat = 1;
                amount.Val = std::to_string(r * 100 + c);
                // The shown text is built apart from Val, as "r,c%100", so it does not follow the
                // stored value.
                sheet.Cell(c, r).Text = std::to_string(r) + "," + std::to_string(c % 100);
                // Each row divisible by 3 sums the two rows above in its column: row 6 reads rows
                // 5 and 4.
                if (r % 3 == 0)
                    amount.Formula = "=RANGE('" + sheet.Name + "!" + ColumnLetters(c) +
                                     std::to_string(r - 1) + "')+RANGE('" + sheet.Name + "!" +
                                     ColumnLetters(c) + std::to_string(r - 2) + "')";
                else {
                    // Only amounts without a formula are editable and white.
                    amount.Editable = true;
                    amount.CellColor = kColourWhite;
                }
            }
        }
    }
    wb.PrepareSheets();
    return wb;
}

void LoadStatementBytes(const std::string& bytes, TWorkbook& workbook, const std::string& kind) {
    const TReadReport report = ReadDocumentText(Cp1250ToUtf8(bytes), workbook);
    // Any line error or problem makes the load throw rather than go on with a partial statement.
    if (!report.LineErrors.empty() || !report.Problems.empty())
        throw std::runtime_error("The statement has faults");
    PrepareLoadedWorkbook(workbook, kind);
}

} // namespace bilvor::bench
