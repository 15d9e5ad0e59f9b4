#pragma once

#include "editor/document/Workbook.h"

#include <QTableView>

namespace bilvor {

class TSheetModel;

// The grid of one sheet with the document's column widths, row heights and merged areas.
class TSheetView : public QTableView {
    Q_OBJECT
public:
    TSheetView(const TWorkbook& workbook, const TSheet& sheet, QWidget* parent = nullptr);
    TSheetModel* SheetModel() const { return Model; }
    // Takes the widths, heights and merged areas of the sheet again.
    void ApplyLayout();

private:
    TSheetModel* Model;
};

} // namespace bilvor
