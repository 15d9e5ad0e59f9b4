#include "editor/document/AmountColumns.h"

#include <array>

namespace bilvor {
namespace {

struct TAmountLayout {
    std::string_view Sheet;
    int Current;
    int Previous;
    bool HasRestated; // the restated column goes right after Current and pushes Previous one right
    int Count;
};

// Kinds 1, 3 and 5 keep the note numbers in column 3; the micro entity's sheets, the statement of
// changes in equity and the cash flows have none.
constexpr std::array<TAmountLayout, 10> kLayouts = {{
    {"Aktywa", 4, 5, true, 1},
    {"Pasywa", 4, 5, true, 1},
    {"RZiS_p", 4, 5, true, 1},
    {"RZiS_k", 4, 5, true, 1},
    {"Bilans", 3, 4, true, 1},
    {"RZiS_1", 3, 4, true, 1},
    {"RZiS_2", 3, 4, true, 1},
    {"Zestawienie_zm", 3, 4, true, 1},
    {"Przeplywy_mb", 3, 4, false, 1},
    {"Przeplywy_mp", 3, 4, false, 1},
}};

constexpr TAmountLayout kTaxNote = {"ark_podatk", 4, 7, false, 3};

} // namespace

std::optional<TAmountColumns> AmountColumns(std::string_view sheetName, bool restated) {
    if (sheetName == kTaxNote.Sheet)
        return TAmountColumns{kTaxNote.Current, kTaxNote.Previous, -1, kTaxNote.Count};
    for (const TAmountLayout& layout : kLayouts) {
        if (layout.Sheet != sheetName)
            continue;
        if (restated && layout.HasRestated)
            return TAmountColumns{layout.Current, layout.Previous + 1, layout.Current + 1, layout.Count};
        return TAmountColumns{layout.Current, layout.Previous, -1, layout.Count};
    }
    return std::nullopt;
}

} // namespace bilvor
