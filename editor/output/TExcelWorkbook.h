#pragma once

#include "editor/base/Colour.h"
#include "editor/document/Workbook.h"

#include <compare>
#include <string>

namespace bilvor {

// The look of one spreadsheet cell. Equal looks share one format of the written file.
struct TExcelCellFormat {
    bool Bold = false;
    bool Wrap = false;
    bool Top = false; // vertical alignment at the top; the spreadsheet's default otherwise
    EAlignment Horizontal = EAlignment::Left;
    int Indent = 0;
    bool BorderLeft = false;
    bool BorderTop = false;
    bool BorderRight = false;
    bool BorderBottom = false;
    bool Filled = false;
    TColour Fill = kColourWhite;
    std::string NumberFormat; // the spreadsheet's own code, e.g. "#,##0.00"; empty for general
    auto operator<=>(const TExcelCellFormat&) const = default;
};

// A spreadsheet file being written. Rows and columns count from 0, as the file does; cells are
// written to the worksheet added last. A failure is kept and reported by Close, so that the writer
// need not check every call.
class TExcelWorkbook {
public:
    virtual ~TExcelWorkbook() = default;
    // False when the name is refused; nothing is written to the workbook then.
    virtual bool AddWorksheet(const std::string& name) = 0;
    // Width in the spreadsheet's character units.
    virtual void SetColumn(int col, double width, bool hidden) = 0;
    // Height in points; a hidden row keeps its height for when it is shown again.
    virtual void SetRow(int row, double height, bool hidden) = 0;
    virtual void WriteText(int row, int col, const std::string& text, const TExcelCellFormat& format) = 0;
    virtual void WriteNumber(int row, int col, double value, const TExcelCellFormat& format) = 0;
    // The formula in the spreadsheet's syntax, beginning with "="; cached is the value shown until the
    // spreadsheet recalculates.
    virtual void WriteFormula(int row, int col, const std::string& formula, double cached,
                              const TExcelCellFormat& format) = 0;
    virtual void WriteBlank(int row, int col, const TExcelCellFormat& format) = 0;
    // Merges the range; its first cell is written afterwards like any other.
    virtual void Merge(int firstRow, int firstCol, int lastRow, int lastCol,
                       const TExcelCellFormat& format) = 0;
    virtual void WriteComment(int row, int col, const std::string& text) = 0;
    // Finishes the file; empty when everything was written, else why not.
    virtual std::string Close() = 0;
};

} // namespace bilvor
