#pragma once

#include "editor/document/Workbook.h"
#include "editor/output/DrawingSurface.h"
#include "editor/output/PrintJobs.h"
#include "editor/output/PrintQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bilvor {

// Metrics of a made-up font with round figures: every character 18 units wide at one point, ascent
// 30, descent 6, so that a line of an 8-point font is 288 units high. Bold is wider, so that a test
// sees which style was measured.
class TFixedMetrics : public TFontMetrics {
public:
    double Advance(const std::string&, EFontStyle style, char32_t) override {
        return style == EFontStyle::Bold ? 20 : 18;
    }
    double Ascent(const std::string&, EFontStyle) override { return 30; }
    double Descent(const std::string&, EFontStyle) override { return 6; }
};

// A sheet laid out like those of the templates: column B the descriptions ("t"), the columns after
// it of the given types, one spare column at the right, and rows 1 to rows - 1.
inline TSheet& AddPrintSheet(TWorkbook& book, const std::string& name, int rows,
                             const std::string& types = "t$") {
    TSheet& sheet = book.AddSheet(name);
    sheet.SetColumns(static_cast<int>(types.size()) + 3);
    sheet.SetRows(rows);
    for (std::size_t i = 0; i < types.size(); ++i)
        sheet.Props(static_cast<int>(i) + 2, 1).ColType = types[i];
    return sheet;
}

inline void PutText(TSheet& sheet, int col, int row, const std::string& text) {
    TCellProps& props = sheet.Props(col, row);
    props.Text1 = text;
    sheet.Cell(col, row).Text = text;
}

inline void PutAmount(TSheet& sheet, int col, int row, const std::string& shown) {
    sheet.Props(col, row).CellFormat = 1;
    sheet.Cell(col, row).Text = shown;
}

// A print-range row as the tables hold them: title from B2, range from column 2 and the first row
// to the last but one row.
inline TPrintRange RangeRow(const std::string& sheet, int firstRow, const std::string& title = "B2") {
    TPrintRange range;
    range.Sheet = sheet;
    range.TitleCell = title;
    range.FirstCol = 2;
    range.FirstRow = firstRow;
    range.LastCol = 3;
    range.LastRow = -1;
    return range;
}

// A layout on small pages of the fixed metrics.
struct TTestLayout {
    TFixedMetrics Metrics;
    TDrawingSurface Surface{Metrics};
    TPrintQueue Queue{Surface};
    TNullProgress Progress;

    TTestLayout() {
        Surface.Margins = {1000, 1000, 1000, 1000};
        Queue.BaseFontSize = 8;
    }
    void Run(const TWorkbook& book, const std::vector<TPrintRange>& ranges = {}) {
        Queue.Jobs = BuildPrintJobs(book, ranges, true);
        ASSERT_TRUE(Queue.Layout(Progress));
    }
    // Texts of a page in drawing order.
    std::vector<std::string> Texts(int page) const {
        std::vector<std::string> texts;
        for (const TTextOp& text : Surface.Pages().at(static_cast<std::size_t>(page)).Texts)
            texts.push_back(text.Text);
        return texts;
    }
    const TTextOp* FindText(int page, const std::string& text) const {
        for (const TTextOp& op : Surface.Pages().at(static_cast<std::size_t>(page)).Texts)
            if (op.Text == text)
                return &op;
        return nullptr;
    }
    // The page a text is drawn on, -1 when it is not drawn.
    int PageOf(const std::string& text) const {
        for (int page = 0; page < Surface.PageCount(); ++page)
            if (FindText(page, text))
                return page;
        return -1;
    }
    // The highest horizontal line of a page.
    int TopLine(int page) const {
        int top = 1 << 30;
        for (const TLineOp& line : Surface.Pages().at(static_cast<std::size_t>(page)).Lines)
            if (line.Y1 == line.Y2)
                top = std::min(top, line.Y1);
        return top;
    }
};

} // namespace bilvor
