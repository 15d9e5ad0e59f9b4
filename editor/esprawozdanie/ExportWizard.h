#pragma once

#include "editor/esprawozdanie/ExportInput.h"
#include "editor/esprawozdanie/SchemaVariant.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bilvor {

// The rules of the export wizard that hold without its window: the header line, the statement tabs,
// the moves between pages and the rows of the detail and attachment grids.

// "KodSprawozdania: …; kodSystemowy: …; wersjaSchemy: …" of the variant in the structure version.
std::string ExportHeaderLine(const TSchemaVariantInfo& variant, const TSchemaVersion& version);

enum class EStatementList {
    Assets,
    Liabilities,
    CostOfSales,
    Comparative,
    ChangesInEquity,
    CashFlowDirect,
    CashFlowIndirect
};
struct TStatementTab {
    std::string Caption;
    EStatementList List;
    bool operator==(const TStatementTab&) const = default;
};
// The tabs of the page "Sprawozdanie" for the variant and the choices, in order.
std::vector<TStatementTab> StatementTabs(const TSchemaVariantInfo& variant, const TStatementChoices& choices);
const std::vector<std::string>& StatementListOf(const TStatementLists& lists, EStatementList list);
// The tab selected after the tabs were rebuilt: the statement shown before, recognised by the first
// three letters of its caption; the tab now in the place of a tab that is gone.
int TabAfterRebuild(const std::string& shownCaption, int shownIndex, const std::vector<TStatementTab>& tabs);

// One node of a statement tree: a position line with its children.
struct TStatementNode {
    std::string Line;
    std::vector<TStatementNode> Children;
};
// The tree of a list: the first line is the root, each later line of level L hangs under the nearest
// earlier line of level L - 1 (under the root when there is none).
std::optional<TStatementNode> StatementTree(const std::vector<std::string>& lines);

// The pages of the wizard and the moves of "Dalej >>" and "<< Wstecz"; the page "Sprawozdanie" moves
// through its tabs first.
class TExportWizardSteps {
public:
    enum EPage {
        Header = 0,
        Activity1,
        Activity2,
        Policies,
        Details,
        Statements,
        Attachments,
        IncomeTax,
        Xml,
        PageCount
    };
    void Start(int statementTabs);
    void SetTabCount(int statementTabs);
    void Next();
    void Back();
    void GoTo(int page) { Current = page; }
    void SelectTab(int tab) { CurrentTab = tab; }
    int Page() const { return Current; }
    int Tab() const { return CurrentTab; }
    bool NextVisible() const { return Current != Xml; }
    bool BackVisible() const { return Current != Header; }

private:
    int Current = Header;
    int CurrentTab = 0;
    int Tabs = 0;
};

// The grid of detail entries: "Dodaj wpis", "Usuń wpis" (selected is moved as the grid moves it) and
// the double click that drops empty rows and adds one.
void AddDetailRow(std::vector<TExportDetail>& rows);
void DeleteDetailRow(std::vector<TExportDetail>& rows, int& selected);
void TidyDetailRows(std::vector<TExportDetail>& rows);

inline constexpr const char* kFirstAttachmentPrompt = "Kliknij tutaj aby dodać plik";
inline constexpr const char* kNewAttachmentPrompt = "Kliknij tutaj aby dodać załącznik";
inline constexpr const char* kNewAttachmentDescription = "Opis załącznika";
inline constexpr const char* kLastAttachmentRefusal = "Musi pozostać przynajmniej jeden załącznik.";
// The grid of attachments: "Dodaj załącznik" and "Usuń załącznik"; the refusal when the only row
// would go (the row is then reset to its prompts).
void AddAttachmentRow(std::vector<TExportAttachment>& rows);
std::optional<std::string> DeleteAttachmentRow(std::vector<TExportAttachment>& rows, int selected);
// The refusal of a chosen attachment file whose name breaks the file-name rule.
std::optional<std::string> ChosenAttachmentRefusal(const std::string& path);
// The refusal of a typed path that names no file.
std::optional<std::string> TypedAttachmentRefusal(const std::string& text,
                                                  const std::function<bool(const std::string&)>& fileExists);

// The path the XML is saved at: ".xml" added when the name has no extension of that kind.
std::string XmlSavePath(const std::string& chosen);

} // namespace bilvor
