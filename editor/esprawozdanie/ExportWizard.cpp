/*
 * Holds the export wizard's rules that need no window. These give the header line of a variant,
 * the tabs of the statement page and the list each tab shows, and the tab to reselect after a
 * rebuild. They also build a tree from a flat list of position lines by level, move between pages
 * and tabs, and edit the detail and attachment grids. TExportWizardSteps keeps the page, the tab
 * and a tab count that Start or SetTabCount must set from the tabs StatementTabs produced, since
 * Next and Back step through the statement page by that count. The attachment checks return a
 * message to show, or nothing when the input is accepted.
 */
#include "editor/esprawozdanie/ExportWizard.h"

#include "editor/base/Text.h"
#include "editor/esprawozdanie/TaggedLine.h"

#include <algorithm>

namespace bilvor {

std::string ExportHeaderLine(const TSchemaVariantInfo& variant, const TSchemaVersion& version) {
    // The version's suffix is appended to the variant's system code with no separator between
    // them.
    return "KodSprawozdania: " + variant.KodSprawozdania + "; kodSystemowy: " + variant.KodSystemowy +
           version.KodSystemowySuffix + "; wersjaSchemy: " + version.WersjaSchemy;
}

std::vector<TStatementTab> StatementTabs(const TSchemaVariantInfo& variant,
                                         const TStatementChoices& choices) {
    std::vector<TStatementTab> tabs;
    // Kinds "4" and "5" always show their account under CostOfSales whatever ProfitAndLossVariant
    // says; other kinds show exactly one account, chosen by ProfitAndLossVariant.
    if (variant.StatementKind == "4") {
        tabs = {{"Bilans", EStatementList::Assets}, {"RZiS", EStatementList::CostOfSales}};
    } else if (variant.StatementKind == "5") {
        tabs = {{"Aktywa", EStatementList::Assets},
                {"Pasywa", EStatementList::Liabilities},
                {"RZiS", EStatementList::CostOfSales}};
    } else {
        tabs = {{"Aktywa", EStatementList::Assets}, {"Pasywa", EStatementList::Liabilities}};
        if (choices.ProfitAndLossVariant == 0)
            tabs.push_back({"RZiS kalkulacyjny", EStatementList::CostOfSales});
        else
            tabs.push_back({"RZiS porównawczy", EStatementList::Comparative});
    }
    // The optional tabs follow in this fixed order, e.g. another kind with the comparative account
    // and the indirect method gives Aktywa, Pasywa, RZiS porównawczy, RPP met. pośrednia.
    if (choices.ChangesInEquity)
        tabs.push_back({"Zestawienie zmian w kapitale", EStatementList::ChangesInEquity});
    if (choices.CashFlowDirect)
        tabs.push_back({"RPP met. bezpośrednia", EStatementList::CashFlowDirect});
    if (choices.CashFlowIndirect)
        tabs.push_back({"RPP met. pośrednia", EStatementList::CashFlowIndirect});
    return tabs;
}

const std::vector<std::string>& StatementListOf(const TStatementLists& lists, EStatementList list) {
    switch (list) {
    case EStatementList::Assets:
        return lists.Assets;
    case EStatementList::Liabilities:
        return lists.Liabilities;
    case EStatementList::CostOfSales:
        return lists.CostOfSales;
    case EStatementList::Comparative:
        return lists.Comparative;
    case EStatementList::ChangesInEquity:
        return lists.ChangesInEquity;
    case EStatementList::CashFlowDirect:
        return lists.CashFlowDirect;
    case EStatementList::CashFlowIndirect:
        // CashFlowIndirect leaves the switch for the final return, which also answers any value
        // outside the listed ones.
        break;
    }
    return lists.CashFlowIndirect;
}

int TabAfterRebuild(const std::string& shownCaption, int shownIndex, const std::vector<TStatementTab>& tabs) {
    if (tabs.empty())
        return -1;
    // A caption shorter than three letters is compared whole.
    const std::string start = ToLower(shownCaption.substr(0, 3));
    const int last = static_cast<int>(tabs.size()) - 1;
    const auto find = [&](const char* prefix) {
        for (int i = 0; i <= last; ++i)
            if (ToLower(tabs[static_cast<std::size_t>(i)].Caption.substr(0, 3)) == prefix)
                return i;
        return -1;
    };
    // Balance tabs are always first; "pas" gives index 1, or 0 when only one tab is left.
    if (start == "akt" || start == "bil")
        return 0;
    if (start == "pas")
        return std::min(1, last);
    // The first profit-and-loss tab, or 0 when there is none; e.g. "RZiS porównawczy" shown before
    // and "RZiS kalkulacyjny" now at index 2 gives 2.
    if (start == "rzi")
        return std::max(0, find("rzi"));
    if (start == "zes") {
        const int equity = find("zes");
        return equity >= 0 ? equity : std::clamp(shownIndex, 0, last);
    }
    // A cash-flow tab maps to whatever tab is now last.
    if (start == "rpp")
        return last;
    // Any other caption keeps its index, clamped into range, e.g. 5 with four tabs gives 3.
    return std::clamp(shownIndex, 0, last);
}

std::optional<TStatementNode> StatementTree(const std::vector<std::string>& lines) {
    if (lines.empty())
        return std::nullopt;
    TStatementNode root{lines.front(), {}};
    // The path of the last line of each level, root first.
    std::vector<TStatementNode*> path = {&root};
    const auto level = [](const std::string& line) {
        // A missing or unreadable "#lvl" counts as level 1.
        return static_cast<int>(ParseInteger(Trim(FieldValue(line, "#lvl"))).value_or(1));
    };
    const int rootLevel = level(lines.front());
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Depth is relative to the root's level and at least 1, so lines at or above the root's
        // level hang under the root; with root level 1, a level-3 line trims path to root and its
        // last child and hangs under that child.
        const int depth = std::max(1, level(lines[i]) - rootLevel);
        while (static_cast<int>(path.size()) > depth)
            path.pop_back();
        TStatementNode* parent = path.back();
        // path holds only the chain from the root to parent and none of parent's children, so
        // growing parent->Children moves no node that path points to.
        parent->Children.push_back({lines[i], {}});
        path.push_back(&parent->Children.back());
    }
    return root;
}

void TExportWizardSteps::Start(int statementTabs) {
    // Start always opens at the header page on the first tab.
    Current = Header;
    CurrentTab = 0;
    Tabs = statementTabs;
}

void TExportWizardSteps::SetTabCount(int statementTabs) {
    Tabs = statementTabs;
    // The tab is kept in range, e.g. from tab 3 of four to two tabs gives tab 1; with no tabs it
    // becomes 0.
    CurrentTab = std::clamp(CurrentTab, 0, std::max(0, Tabs - 1));
}

void TExportWizardSteps::Next() {
    if (Current == Statements && CurrentTab + 1 < Tabs) {
        ++CurrentTab;
        return;
    }
    if (Current == Xml)
        return;
    // Steps follow EPage's order; leaving the last statement tab goes on to Attachments.
    ++Current;
    // Entering the detail entries already turns the statements to their first tab.
    if (Current == Details || Current == Statements)
        CurrentTab = 0;
}

void TExportWizardSteps::Back() {
    if (Current == Statements && CurrentTab > 0) {
        --CurrentTab;
        return;
    }
    if (Current == Header)
        return;
    --Current;
    // Coming back from Attachments lands on the last statement tab, or 0 when there are none.
    if (Current == Statements)
        CurrentTab = std::max(0, Tabs - 1);
}

void AddDetailRow(std::vector<TExportDetail>& rows) {
    rows.push_back({});
}

void DeleteDetailRow(std::vector<TExportDetail>& rows, int& selected) {
    // An out-of-range selection changes nothing.
    if (selected < 0 || selected >= static_cast<int>(rows.size()))
        return;
    if (rows.size() >= 2) {
        // E.g. three rows with row 2 selected leave two rows with row 1 selected.
        rows.erase(rows.begin() + selected);
        if (selected >= static_cast<int>(rows.size()))
            selected = static_cast<int>(rows.size()) - 1;
    } else {
        // The only row is cleared rather than removed, so the grid keeps one row.
        rows.front() = {};
    }
}

void TidyDetailRows(std::vector<TExportDetail>& rows) {
    // Walking backwards leaves unchecked rows in place, and the loop stops at one row, so rows A,
    // empty, empty become A and then A, empty after the append.
    for (std::size_t i = rows.size(); i-- > 0 && rows.size() > 1;)
        if (Trim(rows[i].Name).empty() && Trim(rows[i].Info).empty())
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
    rows.push_back({});
}

void AddAttachmentRow(std::vector<TExportAttachment>& rows) {
    // A new row holds the prompt as its path until a file is chosen.
    rows.push_back({kNewAttachmentDescription, kNewAttachmentPrompt});
}

std::optional<std::string> DeleteAttachmentRow(std::vector<TExportAttachment>& rows, int selected) {
    // With one row or none, the grid is reset to the first row with its prompt and the refusal
    // comes back whatever selected is.
    if (rows.size() <= 1) {
        rows.assign(1, {kFirstAttachmentDescription, kFirstAttachmentPrompt});
        return std::string(kLastAttachmentRefusal);
    }
    // Only a selection above 0 is removed; row 0 or an out-of-range selection leaves the rows
    // unchanged and returns nothing.
    if (selected > 0 && selected < static_cast<int>(rows.size()))
        rows.erase(rows.begin() + selected);
    return std::nullopt;
}

std::optional<std::string> ChosenAttachmentRefusal(const std::string& path) {
    if (IsValidAttachmentName(path))
        return std::nullopt;
    return std::string(
        "Nieprawidłowa nazwa pliku. Nazwa pliku musi mieć od 5 do 55 znaków i może składać się "
        "tylko z małych lub wielkich liter, cyfr oraz znaków podkreślenia, kropki lub myślnika. W "
        "szczególności nie są dopuszczalne polskie litery oraz spacje.\r\nPełna lista znaków "
        "dopuszczalnych w nazwie załączanego pliku: "
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.-");
}

std::optional<std::string> TypedAttachmentRefusal(const std::string& text,
                                                  const std::function<bool(const std::string&)>& fileExists) {
    // Blank text is accepted; the check uses the trimmed text while the message quotes it as
    // typed.
    if (Trim(text).empty() || fileExists(Trim(text)))
        return std::nullopt;
    return "Plik " + text + " nie istnieje lub nie jest to prawidłowa nazwa pliku";
}

std::string XmlSavePath(const std::string& chosen) {
    const std::string path = Trim(chosen);
    // Case does not matter, e.g. "raport.XML" stays, "raport" becomes "raport.xml" and
    // "raport.txt" becomes "raport.txt.xml"; blank input gives an empty path.
    if (path.empty() || EndsWith(ToLower(path), ".xml"))
        return path;
    return path + ".xml";
}

} // namespace bilvor
