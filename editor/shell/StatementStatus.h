#pragma once

#include "editor/base/TPrompts.h"
#include "editor/document/BalanceCheck.h"
#include "editor/document/Workbook.h"

#include <string>

namespace bilvor {

// The icons at the right end of the status strip.
struct TStatusIcons {
    bool Locked = false;
    bool Unbalanced = false; // the balance check did not give "OK"
    bool FormulaAutoUpdate = true;

    bool operator==(const TStatusIcons&) const = default;
};

struct TStatusIconText {
    const char* Hint;
    const char* Click; // what a click on the icon says; nullptr for none
};

TStatusIconText LockIconText(bool locked);
TStatusIconText FormulaUpdateIconText(bool allowed);
inline constexpr const char* kUnbalancedHint = "Suma aktywów różna od sumy pasywów.";

// The icons for the document; a balance check that cannot compare keeps the balance icon of before.
TStatusIcons StatusIcons(const TWorkbook& workbook, const std::string& statementKind,
                         const TStatusIcons& before);

// "Zablokuj sprawozdanie" / "Odblokuj sprawozdanie": unlocking asks first. True when the lock changed.
bool ToggleStatementLock(TWorkbook& workbook, TPrompts& prompts, const std::string& caption);

// "Porównaj sumę aktywów i pasywów": says the result and returns it.
TBalanceCheck RunBalanceCheck(const TWorkbook& workbook, const std::string& statementKind, TPrompts& prompts,
                              const std::string& caption);

} // namespace bilvor
