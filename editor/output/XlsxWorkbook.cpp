/*
 * Implements TExcelWorkbook with libxlsxwriter. The library writes to a work file in the temporary
 * folder. Close finishes that file, reads its bytes and writes them atomically to Path, so the
 * target is written only after the whole file has been produced. Each write goes through Writable
 * and passes the library's result to Check, which keeps the first error for Close to report. Cell
 * looks are turned into library formats by Format, and equal looks reuse one format.
 */
#include "editor/output/XlsxWorkbook.h"

#include "editor/base/FileIo.h"

#include <xlsxwriter.h>

#include <atomic>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace bilvor {
namespace {

std::string WorkFilePath() {
    // The process id plus a counter shared by all calls in the process give each workbook its own
    // work file. /tmp is used when the temporary folder cannot be found.
    static std::atomic<int> counter{0};
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return ((error ? std::filesystem::path("/tmp") : folder) /
            ("bilvor-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".xlsx"))
        .string();
}

lxw_color_t RgbOf(TColour colour) {
    // Packs the colour as 0xRRGGBB. For example, red 255, green 128, blue 0 gives 0xFF8000.
    return static_cast<lxw_color_t>((RedOf(colour) << 16) | (GreenOf(colour) << 8) | BlueOf(colour));
}

} // namespace

TXlsxWorkbook::TXlsxWorkbook(std::string path) : Path(std::move(path)), WorkPath(WorkFilePath()) {
    Book = workbook_new(WorkPath.c_str());
    if (!Book)
        Error = "Nie można utworzyć pliku tymczasowego " + WorkPath;
}

TXlsxWorkbook::~TXlsxWorkbook() {
    // Book is still set only when Close never ran. The library file is then closed and the work
    // file deleted, so Path is never written.
    if (!Book)
        return;
    // Not closed: the export stopped before writing anything the user asked for.
    workbook_close(Book);
    std::error_code ignored;
    std::filesystem::remove(WorkPath, ignored);
}

void TXlsxWorkbook::Check(int error, const char* what) {
    // Later errors are dropped, so the message names the first failure.
    if (error != LXW_NO_ERROR && Error.empty())
        Error = std::string(what) + ": " + lxw_strerror(static_cast<lxw_error>(error));
}

bool TXlsxWorkbook::AddWorksheet(const std::string& name) {
    // Once an error is recorded, no further worksheet is added.
    if (!Book || !Error.empty())
        return false;
    const lxw_error valid = workbook_validate_sheet_name(Book, name.c_str());
    if (valid != LXW_NO_ERROR) {
        // The sheet name is prefixed to the library's reason for refusing it.
        Check(valid, ("Arkusz " + name).c_str());
        return false;
    }
    // On success this sheet receives all later cell writes.
    Sheet = workbook_add_worksheet(Book, name.c_str());
    if (!Sheet && Error.empty())
        Error = "Nie można dodać arkusza " + name;
    return Sheet != nullptr;
}

lxw_format* TXlsxWorkbook::Format(const TExcelCellFormat& look) {
    // Formats are looked up by the whole look, so every field takes part in the comparison.
    if (const auto found = Formats.find(look); found != Formats.end())
        return found->second;
    // Only properties that differ from the defaults are set. A left-aligned look therefore sets no
    // alignment.
    lxw_format* format = workbook_add_format(Book);
    if (look.Bold)
        format_set_bold(format);
    if (look.Wrap)
        format_set_text_wrap(format);
    if (look.Top)
        format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
    if (look.Horizontal == EAlignment::Centre)
        format_set_align(format, LXW_ALIGN_CENTER);
    else if (look.Horizontal == EAlignment::Right)
        format_set_align(format, LXW_ALIGN_RIGHT);
    if (look.Indent > 0)
        format_set_indent(format, static_cast<uint8_t>(look.Indent));
    if (look.BorderLeft)
        format_set_left(format, LXW_BORDER_THIN);
    if (look.BorderTop)
        format_set_top(format, LXW_BORDER_THIN);
    if (look.BorderRight)
        format_set_right(format, LXW_BORDER_THIN);
    if (look.BorderBottom)
        format_set_bottom(format, LXW_BORDER_THIN);
    if (look.Filled) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, RgbOf(look.Fill));
    }
    if (!look.NumberFormat.empty())
        format_set_num_format(format, look.NumberFormat.c_str());
    Formats.emplace(look, format);
    return format;
}

void TXlsxWorkbook::SetColumn(int col, double width, bool hidden) {
    if (!Writable())
        return;
    // The options are zero-filled, so only the hidden flag is set.
    lxw_row_col_options options{};
    options.hidden = hidden ? 1 : 0;
    Check(worksheet_set_column_opt(Sheet, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), width,
                                   nullptr, &options),
          "Szerokość kolumny");
}

void TXlsxWorkbook::SetRow(int row, double height, bool hidden) {
    if (!Writable())
        return;
    lxw_row_col_options options{};
    options.hidden = hidden ? 1 : 0;
    Check(worksheet_set_row_opt(Sheet, static_cast<lxw_row_t>(row), height, nullptr, &options),
          "Wysokość wiersza");
}

void TXlsxWorkbook::WriteText(int row, int col, const std::string& text, const TExcelCellFormat& format) {
    if (Writable())
        Check(worksheet_write_string(Sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                                     text.c_str(), Format(format)),
              "Tekst komórki");
}

void TXlsxWorkbook::WriteNumber(int row, int col, double value, const TExcelCellFormat& format) {
    if (Writable())
        Check(worksheet_write_number(Sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), value,
                                     Format(format)),
              "Kwota komórki");
}

void TXlsxWorkbook::WriteFormula(int row, int col, const std::string& formula, double cached,
                                 const TExcelCellFormat& format) {
    if (Writable())
        Check(worksheet_write_formula_num(Sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                                          formula.c_str(), Format(format), cached),
              "Formuła komórki");
}

void TXlsxWorkbook::WriteBlank(int row, int col, const TExcelCellFormat& format) {
    // A blank cell with the default look is not written, because it would carry no format.
    if (Writable() && format != TExcelCellFormat{})
        Check(worksheet_write_blank(Sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                                    Format(format)),
              "Komórka");
}

void TXlsxWorkbook::Merge(int firstRow, int firstCol, int lastRow, int lastCol,
                          const TExcelCellFormat& format) {
    // The range is written with an empty string; the first cell's own content comes from a later
    // write.
    if (Writable())
        Check(worksheet_merge_range(Sheet, static_cast<lxw_row_t>(firstRow), static_cast<lxw_col_t>(firstCol),
                                    static_cast<lxw_row_t>(lastRow), static_cast<lxw_col_t>(lastCol), "",
                                    Format(format)),
              "Scalenie komórek");
}

void TXlsxWorkbook::WriteComment(int row, int col, const std::string& text) {
    if (Writable())
        Check(worksheet_write_comment(Sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                                      text.c_str()),
              "Komentarz komórki");
}

std::string TXlsxWorkbook::Close() {
    if (!Book)
        return Error;
    if (!Sheet && Error.empty())
        workbook_add_worksheet(Book, nullptr); // a file without a worksheet does not open
    const lxw_error closed = workbook_close(Book);
    // Clearing Book keeps the destructor from closing the file a second time.
    Book = nullptr;
    Sheet = nullptr;
    // A failed close is recorded here, which also stops the copy below.
    Check(closed, "Zapis pliku");
    // The work file is copied to Path only when no error has been recorded. A failed read or write
    // becomes the reported error.
    if (Error.empty()) {
        std::string readError;
        if (const std::optional<std::string> bytes = ReadFileBytes(WorkPath, readError)) {
            const TFileResult written = WriteFileAtomically(Path, *bytes);
            if (!written.Ok())
                Error = "Nie można zapisać pliku " + Path + ": " + written.Error;
        } else {
            Error = "Nie można odczytać pliku tymczasowego: " + readError;
        }
    }
    // The work file is removed whether or not the copy succeeded.
    std::error_code ignored;
    std::filesystem::remove(WorkPath, ignored);
    return Error;
}

} // namespace bilvor
