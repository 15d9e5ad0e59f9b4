#pragma once

#include "editor/document/Workbook.h"
#include "editor/output/ScreenCell.h"
#include "editor/shell/ui/CellEditSink.h"

#include <QAbstractTableModel>

namespace bilvor {

QColor ToQColor(TColour colour);
// A cell text for a widget: the document's CR LF line breaks become LF.
QString ToScreenText(const std::string& text);

// The cells of one sheet for a grid view, read-only. Standard roles carry the text, alignment, fill,
// text colour and font; the cell delegate reads the whole look through Look().
class TSheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TSheetModel(const TWorkbook& workbook, const TSheet& sheet, QObject* parent = nullptr);

    const TSheet& Sheet() const { return *SheetPtr; }
    TScreenCell Look(const QModelIndex& index) const;
    // Cells the sink accepts become editable; without a sink the sheet is read-only.
    void SetEditSink(TCellEditSink* sink) { EditSink = sink; }
    // Hidden rows drawn in the highlight colour while rows are being hidden and shown.
    void SetHidingMode(bool on);
    static constexpr TColour kHiddenRowColour = 13487359;
    // Every cell may have changed: the views draw them again.
    void Refresh();
    // Rows of the sheet were added or removed: the views take the grid anew.
    void Reshape();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    const TWorkbook* Workbook;
    const TSheet* SheetPtr;
    TCellEditSink* EditSink = nullptr;
    bool Hiding = false;
};

// Qt alignment flags of a cell look.
Qt::Alignment ToQtAlignment(const TScreenCell& look);

} // namespace bilvor
