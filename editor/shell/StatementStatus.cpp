/*
 * Builds the status-strip icon texts and states from the workbook and runs the lock and balance
 * commands, showing their questions and results through TPrompts. StatusIcons reads the lock, the
 * formula-update variable and a fresh balance check each time it is called.
 */
#include "editor/shell/StatementStatus.h"

#include "editor/document/StatementLock.h"

namespace bilvor {

TStatusIconText LockIconText(bool locked) {
    // Each pair gives the current state as the hint and, as the click text, the menu command that
    // switches it.
    if (locked)
        return {"Sprawozdanie zablokowane",
                "Aby odblokować sprawozdanie skorzystaj z polecenia \"Sprawozdanie "
                "finansowe > Odblokuj sprawozdanie\""};
    return {"Sprawozdanie odblokowane", "Aby zablokować sprawozdanie skorzystaj z polecenia \"Sprawozdanie "
                                        "finansowe > Zablokuj sprawozdanie\""};
}

TStatusIconText FormulaUpdateIconText(bool allowed) {
    // Both states share this click text; only the hint differs.
    constexpr const char* click =
        "Aby zmienić ustawienia dot. automatycznego wprowadzania poprawek podczas otwierania pliku "
        "skorzystaj z "
        "polecenia \"Ustawienia > Opcje\" i wprowadź zmianę w polu \"Automatyczna zmiana formuł\"";
    if (allowed)
        return {"Dozwolone automatyczne wprowadzanie poprawek do formuł podczas otwierania pliku.", click};
    return {"Zablokowane automatyczne wprowadzanie poprawek do formuł podczas otwierania pliku.", click};
}

TStatusIcons StatusIcons(const TWorkbook& workbook, const std::string& statementKind,
                         const TStatusIcons& before) {
    TStatusIcons icons;
    icons.Locked = StatementLocked(workbook);
    // Only the exact value "NIE" turns the icon off; any other value reads as allowed.
    icons.FormulaAutoUpdate = workbook.Variables.Get("FormulaAutoUpdate") != "NIE";
    const TBalanceCheck check = CheckBalance(workbook, statementKind);
    icons.Unbalanced = check.Compared ? !check.Balanced() : before.Unbalanced;
    return icons;
}

bool ToggleStatementLock(TWorkbook& workbook, TPrompts& prompts, const std::string& caption) {
    const bool locked = StatementLocked(workbook);
    // Locking needs no confirmation; unlocking defaults to No and stops unless the answer is Yes.
    if (locked &&
        prompts.Ask(caption, "Czy na pewno chcesz odblokować sprawozdanie?", TPrompts::EButtons::YesNo,
                    TPrompts::EAnswer::No, TPrompts::EIcon::Warning) != TPrompts::EAnswer::Yes)
        return false;
    SetStatementLocked(workbook, !locked);
    return true;
}

TBalanceCheck RunBalanceCheck(const TWorkbook& workbook, const std::string& statementKind, TPrompts& prompts,
                              const std::string& caption) {
    TBalanceCheck check = CheckBalance(workbook, statementKind);
    if (check.Balanced())
        prompts.Message(caption, kBalancedMessage, TPrompts::EIcon::Information);
    else
        prompts.Message(caption, check.Result(), TPrompts::EIcon::Warning);
    // The check is returned whichever message was shown, so the caller can update the balance
    // icon.
    return check;
}

} // namespace bilvor
