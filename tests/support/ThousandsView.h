#pragma once

#include "editor/document/Workbook.h"
#include "editor/formula/NumberDisplay.h"

namespace bilvor {

// Turns a loaded example into a statement kept in thousands: no grosze, every amount shown as such.
inline void ShowAmountsInThousands(TWorkbook& wb) {
    wb.ZGroszami = false;
    for (auto& sheet : wb.Sheets)
        for (int row = 0; row < sheet->Rows(); ++row)
            for (int col = 0; col < sheet->Columns(); ++col)
                if (const TCellProps* p = sheet->FindProps(col, row); p && p->IsNumber() && !p->Val.empty())
                    if (auto shown = AmountShownText(p->Val, false))
                        sheet->Cell(col, row).Text = *shown;
}

} // namespace bilvor
