/*
 * Tests carrying a statement into its next period. The fixture copies the kind-4 example into a
 * temporary folder, keeps its bytes, and starts a document session with "create". The session
 * calls the hooks' CreateNextPeriod, which runs CarrySessionForward. The tests cover the proposed
 * Save As name, a cancelled Save As, refusing last year's file as the new file, starting from a
 * filed XML, and RollForward dropping the restated column. Most tests end by checking that last
 * year's file still has its bytes.
 */
#include "editor/shell/NextPeriod.h"

#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/document/AmountColumns.h"
#include "editor/document/DocumentReader.h"
#include "editor/esprawozdanie/ExportInput.h"
#include "editor/esprawozdanie/StructureVersion.h"
#include "editor/esprawozdanie/XmlDocumentWriter.h"
#include "editor/formula/FormulaForms.h"

#include "FakePorts.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace bilvor {
namespace {

const TDate kToday{2026, 4, 2};

// On a failed read, the error comes back in angle brackets, so a comparison fails and shows it
// instead of matching empty content.
std::string Read(const std::string& path) {
    std::string error;
    return ReadFileBytes(path, error).value_or("<" + error + ">");
}

// The kind code appears in both the name and the extension: kind "4" gives przyklad4.spfg4.
std::string Example(const std::string& kind) {
    return BILVOR_SOURCE_DIR "/data/examples/przyklad" + kind + ".spfg" + kind;
}

// The editor's steps around a load: recalculation through the document's formulas, and "create"
// carried forward as the window does before its wizard.
class TFlowHooks : public TDocumentHooks {
public:
    // Formulas is left null by the constructor and assigned by the fixture once its
    // TEditorFormulas exists.
    TFlowHooks(TPrompts& prompts, TSettingsStore& settings, TProgress& progress, const TClock& clock)
        : Prompts(prompts), Settings(settings), Progress(progress), Clock(clock) {}
    void RecalculateWorkbook(TDocumentSession&) override { Formulas->RecalculateDocument(); }
    bool CreateNextPeriod(TDocumentSession& session) override {
        CarrySessionForward(session, *Formulas, Prompts, Progress, Clock);
        return true;
    }
    TEditorFormulas* Formulas = nullptr;

private:
    TPrompts& Prompts;
    TSettingsStore& Settings;
    TProgress& Progress;
    const TClock& Clock;
};

class NextPeriodTest : public ::testing::Test {
protected:
    // The example is copied so the session only works next to the copy; Bytes is read back from
    // that copy.
    NextPeriodTest() {
        LastYear = Folder.Path("przyklad4.spfg4");
        std::ofstream(LastYear, std::ios::binary) << Read(Example("4"));
        Bytes = Read(LastYear);
        Hooks.Formulas = &Formulas;
    }
    // FirstActivation gets "create", the kind and last year's path, with the folder root as its
    // start folder.
    void Create() {
        ASSERT_EQ(Session.FirstActivation({"create", "4", LastYear}, Folder.Root()),
                  TDocumentSession::EStart::Continue);
        ASSERT_TRUE(Session.HasDocument());
    }

    TTempFolder Folder;
    std::string LastYear;
    std::string Bytes;
    TScriptedPrompts Prompts;
    TMemorySettingsStore Settings;
    TRecordingProgress Progress;
    TFixedClock Clock{kToday};
    // Hooks comes before Session, which takes it. Formulas comes last, because it needs the
    // session's workbook.
    TFlowHooks Hooks{Prompts, Settings, Progress, Clock};
    TDocumentSession Session{Prompts, Settings, Progress, Clock, Hooks};
    TSessionOptions Options;
    TEditorFormulas Formulas{Session.Workbook(), Clock, Prompts, Options};
};

TEST_F(NextPeriodTest, SaveAsProposesTheNewYearAndLastYearsFileStaysUntouched) {
    // Prompts.Files answers the file dialogs in order; the proposed name is the old name with "__"
    // and the new year.
    const std::string proposed = Folder.Path("przyklad4__2026.spfg4");
    Prompts.Files = {proposed};
    Create();
    // The save dialog is the only prompt, and the carried statement is left unsaved in the
    // editor's sense.
    ASSERT_EQ(Prompts.Log.size(), 1u);
    EXPECT_EQ(Prompts.Log[0].What, "save file");
    EXPECT_EQ(Prompts.Log[0].Dialog.InitialPath, proposed);
    EXPECT_EQ(Session.CurrentFile(), proposed);
    EXPECT_EQ(Session.Workbook().General.RokBiezacy, 2026);
    EXPECT_FALSE(Session.DocumentClean());
    // Progress events are logged as "start <title> | <text> | <position>".
    EXPECT_NE(std::find(Progress.Events.begin(), Progress.Events.end(),
                        "start " + Session.Kind().KindTitle + " | Przenoszenie danych z roku ubiegłego. | 0"),
              Progress.Events.end());
    TWorkbook saved;
    ASSERT_TRUE(LoadDocumentFile(proposed, saved).Ok());
    EXPECT_EQ(saved.General.RokBiezacy, 2026);
    ASSERT_TRUE(Session.Save());
    // Saving writes only the new file, leaving last year's bytes unchanged.
    EXPECT_EQ(Read(LastYear), Bytes);
}

TEST_F(NextPeriodTest, CancelledSaveAsLeavesNoFileSoTheNextSaveAsksForOne) {
    const std::string chosen = Folder.Path("nowy.spfg4");
    // A nullopt answer cancels the first save dialog, so Save has to ask again and uses the second
    // answer.
    Prompts.Files = {std::nullopt, chosen};
    Create();
    EXPECT_TRUE(Session.CurrentFile().empty());
    EXPECT_EQ(Session.Caption(), Session.Kind().KindTitle + " - (nowe sprawozdanie)");
    ASSERT_TRUE(Session.Save());
    EXPECT_EQ(Prompts.Log.back().What, "save file");
    EXPECT_EQ(Session.CurrentFile(), chosen);
    EXPECT_EQ(Read(LastYear), Bytes);
    TWorkbook saved;
    ASSERT_TRUE(LoadDocumentFile(chosen, saved).Ok());
    EXPECT_EQ(saved.General.RokBiezacy, 2026);
}

TEST_F(NextPeriodTest, LastYearsFileIsRefusedAsTheNewStatementsFile) {
    // The second answer names the same file through "/./", so it must be matched as that file too.
    // One refusal comes during Create and one from SaveAs, which then returns false.
    Prompts.Files = {LastYear, Folder.Root() + "/./przyklad4.spfg4"};
    Create();
    EXPECT_TRUE(Session.CurrentFile().empty());
    ASSERT_FALSE(Session.SaveAs());
    EXPECT_TRUE(Session.CurrentFile().empty());
    int refusals = 0;
    for (const auto& record : Prompts.Log)
        refusals += record.What == "message" && record.Text == TDocumentSession::kLastYearFileKept;
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(Read(LastYear), Bytes);
}

// Last year's statement kept only as the XML filed with the registry: "create" reads it into a new
// statement of its kind, tells the user what the filing holds that has no place, and carries the
// filed figures into the comparative column of the next period.
TEST_F(NextPeriodTest, LastYearsFiledXmlStartsTheNextPeriodWithItsFigures) {
    // Builds last year's filing from the example with schema version 1-0, then adds an Uwagi
    // element to its header that the statement has no place for.
    TWorkbook original;
    ASSERT_TRUE(LoadDocumentFile(Example("4"), original).Ok());
    PrepareLoadedWorkbook(original, "4");
    std::string error;
    const std::optional<TExportInput> input =
        PrepareExport(original, "4", 4000, BILVOR_SOURCE_DIR "/data/examples", error);
    ASSERT_TRUE(input) << error;
    const std::string filing = WriteXmlDocument(*input, *FindSchemaVersion("1-0")).FileBytes();
    ASSERT_NE(filing.find("</Naglowek>"), std::string::npos);
    LastYear = Folder.Path("Sprawozdanie 2025.xml");
    std::ofstream(LastYear, std::ios::binary)
        << ReplaceAll(filing, "</Naglowek>", "<Uwagi>spoza struktury</Uwagi></Naglowek>");
    // An empty kind-4 document is placed in the folder the session starts from.
    std::ofstream(Folder.Path("empty4.spfg4"), std::ios::binary)
        << Read(BILVOR_SOURCE_DIR "/data/empty4.spfg4");
    Bytes = Read(LastYear);
    Prompts.Files = {std::nullopt};
    Create();

    EXPECT_EQ(Session.Kind().StatementKind, "4");
    EXPECT_EQ(Session.Workbook().General.RokBiezacy, original.General.RokBiezacy + 1);
    // The only message names the Uwagi element that was not carried; the save dialog comes after
    // it and proposes a .spfg4 file.
    const std::vector<std::string> messages = Prompts.Texts("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages.front().find("Nie przeniesiono elementu Uwagi"), std::string::npos)
        << messages.front();
    const TScriptedPrompts::TRecord& save = Prompts.Log.back();
    EXPECT_EQ(save.What, "save file");
    EXPECT_TRUE(EndsWith(save.Dialog.InitialPath, ".spfg4")) << save.Dialog.InitialPath;
    EXPECT_EQ(Read(LastYear), Bytes);

    // Rows are matched by the JPK symbol in column 2. Each filed current amount must reappear in
    // the new Previous column, and over ten of them must be non-zero, so a column of zeros cannot
    // pass.
    int compared = 0;
    for (const char* name : {"Bilans", "RZiS_1", "ark_podatk"}) {
        SCOPED_TRACE(name);
        const TSheet* before = original.FindSheet(name);
        const TSheet* after = Session.Workbook().FindSheet(name);
        ASSERT_TRUE(before && after);
        const TAmountColumns columns = *AmountColumns(name, false);
        for (int row = 5; row < before->Rows() && row < after->Rows(); ++row) {
            const TCellProps* filed = before->FindProps(columns.Current, row);
            const TCellProps* symbol = before->FindProps(2, row);
            if (!filed || !filed->IsNumber() || !symbol || symbol->JPKsymb.empty())
                continue;
            ASSERT_EQ(after->FindProps(2, row)->JPKsymb, symbol->JPKsymb) << row;
            EXPECT_EQ(after->FindProps(columns.Previous, row)->Val, filed->Val) << row;
            compared += filed->Val != "0";
        }
    }
    EXPECT_GT(compared, 10);
}

// Last year's restated comparative data do not carry over: the column goes, the variable says so,
// and the comparative column holds last year's own amounts.
TEST(NextPeriodRestatedTest, RestatedColumnsAreRemovedAndPreviousYearHoldsLastYearsAmounts) {
    // Each kind is loaded twice: one copy is changed and rolled forward, the other keeps last
    // year's values for comparison.
    for (const std::string kindCode : {"1", "3", "4", "5"}) {
        SCOPED_TRACE("kind " + kindCode);
        const TKindInfo kind = *FindKind(kindCode);
        TWorkbook book;
        TWorkbook original;
        for (TWorkbook* loaded : {&book, &original}) {
            ASSERT_TRUE(LoadDocumentFile(Example(kindCode), *loaded).Ok());
            PrepareLoadedWorkbook(*loaded, kindCode);
        }
        TFixedClock clock{kToday};
        TScriptedPrompts prompts;
        TSessionOptions options;
        TEditorFormulas formulas(book, clock, prompts, options);
        TColumnOperations columns(book, prompts, formulas.Recalculator, formulas.Undo);
        columns.ToggleRestatedColumns(kind);
        ASSERT_EQ(book.Variables.Get("KolumnaPrzeksztalceniowa"), "TAK");
        // Restated figures typed into every open restated cell must not reach next year.
        int restatedCells = 0;
        // The restated column sits right after place.After; each editable amount there gets 42,42,
        // so any carried value would show up as 4242.
        for (const auto& place : TColumnOperations::RestatedPlaces(kind)) {
            TSheet* sheet = book.FindSheet(place.Sheet);
            if (!sheet)
                continue;
            for (int row = 5; row < sheet->Rows() - 1; ++row)
                if (TCellProps& props = sheet->Props(place.After + 1, row);
                    props.Editable && props.IsNumber()) {
                    props.Val = "4242";
                    sheet->Cell(place.After + 1, row).Text = "42,42";
                    ++restatedCells;
                }
        }
        ASSERT_GT(restatedCells, 0);

        TNullProgress progress;
        RollForward(book, kind, clock, progress, formulas.Recalculator, columns);

        EXPECT_EQ(book.Variables.Get("KolumnaPrzeksztalceniowa"), "NIE");
        int compared = 0;
        for (const auto& owned : original.Sheets) {
            const TSheet& before = *owned;
            const TSheet& after = *book.FindSheet(before.Name);
            // Removing the restated column brings every sheet back to its original column count.
            EXPECT_EQ(after.Columns(), before.Columns()) << before.Name;
            const auto amounts = AmountColumns(before.Name, false);
            if (!amounts)
                continue;
            for (int row = 5; row < before.Rows() - 1; ++row)
                for (int i = 0; i < amounts->Count; ++i) {
                    const TCellProps* current = before.FindProps(amounts->Current + i, row);
                    if (!current || !current->IsNumber())
                        continue;
                    EXPECT_EQ(after.FindProps(amounts->Previous + i, row)->Val, current->Val)
                        << before.Name << " row " << row;
                    compared += current->Val != "0";
                }
        }
        EXPECT_GT(compared, 0);
        // Every formula left is shown in its cell's hint as the formula bar shows it.
        int hints = 0;
        // Every formula's hint must equal FormulaDisplayForm, and at least one hint must differ
        // from its raw formula, so copying the formula unchanged cannot pass.
        for (const auto& sheet : book.Sheets)
            for (int row = 0; row < sheet->Rows(); ++row)
                for (int col = 0; col < sheet->Columns(); ++col)
                    if (const TCellProps* props = sheet->FindProps(col, row);
                        props && !props->Formula.empty()) {
                        EXPECT_EQ(props->Hint, FormulaDisplayForm(props->Formula, book)) << sheet->Name;
                        hints += props->Hint != props->Formula;
                    }
        EXPECT_GT(hints, 0);
    }
}

} // namespace
} // namespace bilvor
