#pragma once

#include "editor/output/TExcelWorkbook.h"

#include <map>
#include <memory>
#include <string>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace bilvor {

// An .xlsx file written with libxlsxwriter. The file is put together aside and replaces the target
// path only once it is complete, so that a failed export leaves any earlier file as it was.
// Destroyed without Close, it writes nothing.
class TXlsxWorkbook : public TExcelWorkbook {
public:
    explicit TXlsxWorkbook(std::string path);
    ~TXlsxWorkbook() override;
    TXlsxWorkbook(const TXlsxWorkbook&) = delete;
    TXlsxWorkbook& operator=(const TXlsxWorkbook&) = delete;

    bool AddWorksheet(const std::string& name) override;
    void SetColumn(int col, double width, bool hidden) override;
    void SetRow(int row, double height, bool hidden) override;
    void WriteText(int row, int col, const std::string& text, const TExcelCellFormat& format) override;
    void WriteNumber(int row, int col, double value, const TExcelCellFormat& format) override;
    void WriteFormula(int row, int col, const std::string& formula, double cached,
                      const TExcelCellFormat& format) override;
    void WriteBlank(int row, int col, const TExcelCellFormat& format) override;
    void Merge(int firstRow, int firstCol, int lastRow, int lastCol, const TExcelCellFormat& format) override;
    void WriteComment(int row, int col, const std::string& text) override;
    std::string Close() override;

private:
    lxw_format* Format(const TExcelCellFormat& format);
    // Keeps the first failure; later calls write nothing more.
    void Check(int error, const char* what);
    bool Writable() const { return Book && Sheet && Error.empty(); }

    std::string Path;
    std::string WorkPath;
    lxw_workbook* Book = nullptr;
    lxw_worksheet* Sheet = nullptr;
    std::map<TExcelCellFormat, lxw_format*> Formats;
    std::string Error;
};

} // namespace bilvor
