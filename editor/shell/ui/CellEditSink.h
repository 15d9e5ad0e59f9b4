#pragma once

#include "editor/document/Workbook.h"

#include <string>

namespace bilvor {

// Where the grid's in-place editing goes: which cells take typing, the text the editor starts with
// and the commit of the typed text.
class TCellEditSink {
public:
    virtual ~TCellEditSink() = default;
    virtual bool CanEdit(const TSheet& sheet, int col, int row) const = 0;
    virtual std::string StartText(const TSheet& sheet, int col, int row) const = 0;
    virtual void Commit(const TSheet& sheet, int col, int row, const std::string& typedText) = 0;
};

} // namespace bilvor
