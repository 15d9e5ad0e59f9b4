// When each command of the menus and the tool bar can run.
#include "editor/shell/CommandTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace bilvor {
namespace {

// The base state: a document loaded with a known kind and all other flags false. The states below
// change one flag each from it or from the default.
TCommandState Open() {
    TCommandState state;
    state.Loaded = true;
    state.KindKnown = true;
    return state;
}

TCommandState Locked() {
    TCommandState state = Open();
    state.Locked = true;
    return state;
}

TCommandState Loading() {
    TCommandState state = Open();
    state.Loading = true;
    return state;
}

// Nothing is loaded, but the kind is known, as after a document has been closed.
TCommandState NoDocument() {
    TCommandState state;
    state.KindKnown = true;
    return state;
}

// Every flag is false, including the kind.
TCommandState NoKind() {
    return {};
}

// One row of the table test, giving whether the command is available in each of the five states
// built above.
struct TCase {
    ECommand Command;
    // Available in: no document, a document open, the statement locked, a file loading, no kind.
    bool NoDocument, Open, Locked, Loading, NoKind;
};

// The Loading column is false for every command, so nothing runs while a file loads. The NoKind
// column differs from NoDocument only for Options. Rows that are all false belong to commands that
// need an extra flag; the tests below set it.
TEST(CommandTableTest, EveryCommandIsAvailableExactlyWhenItCanWork) {
    const TCase cases[] = {
        {ECommand::Open, true, true, true, false, true},
        {ECommand::Save, false, true, true, false, false},
        {ECommand::SaveAs, false, true, true, false, false},
        {ECommand::Close, false, true, true, false, false},
        {ECommand::Print, false, true, true, false, false},
        {ECommand::ExcelExport, false, true, true, false, false},
        {ECommand::ReturnToStart, true, true, true, false, true},
        {ECommand::Exit, true, true, true, false, true},
        {ECommand::Find, false, true, true, false, false},
        {ECommand::HidingMode, false, true, false, false, false},
        {ECommand::HideSelectedRows, false, true, false, false, false},
        {ECommand::ShowSelectedRows, false, true, false, false, false},
        {ECommand::PreviousSheet, false, true, true, false, false},
        {ECommand::NextSheet, false, true, true, false, false},
        {ECommand::ToggleSheetList, true, true, true, false, true},
        {ECommand::NoteManager, false, true, false, false, false},
        {ECommand::MakeNote, false, false, false, false, false},
        {ECommand::BalanceCheck, false, true, true, false, false},
        {ECommand::StatementCheck, false, true, true, false, false},
        {ECommand::Lock, false, true, true, false, false},
        {ECommand::GeneralData, false, true, true, false, false},
        {ECommand::Options, true, true, true, false, false},
        {ECommand::AddRow, false, true, false, false, false},
        {ECommand::DeleteRow, false, true, false, false, false},
        {ECommand::ColumnPrintWidth, false, true, false, false, false},
        {ECommand::Symbols, false, true, true, false, false},
        {ECommand::IndentCheck, false, true, false, false, false},
        {ECommand::DirectAssignment, false, true, false, false, false},
        {ECommand::ZestZmRepair, false, true, false, false, false},
        {ECommand::AssignSymbols, false, true, false, false, false},
        {ECommand::AssignmentInstructions, false, true, true, false, false},
        {ECommand::ConvertSums, false, true, false, false, false},
        {ECommand::UnlinkTaxNote, false, true, false, false, false},
        {ECommand::TaxNoteInfo, false, true, true, false, false},
        // Needs the selected cell to be an amount it opens on: see below.
        {ECommand::SummingCalculator, false, false, false, false, false},
        // Needs an entry to take back: see below.
        {ECommand::Undo, false, false, false, false, false},
        {ECommand::FormatPalette, false, true, false, false, false},
        {ECommand::EditOrSelect, false, true, false, false, false},
        {ECommand::CellLinks, false, true, true, false, false},
        {ECommand::UnlockCells, false, true, false, false, false},
        {ECommand::RestoreFormulas, false, true, false, false, false},
        // Needs a note shown: see below.
        {ECommand::NoteReferences, false, false, false, false, false},
        {ECommand::ExportXml, false, true, true, false, false},
        {ECommand::ExportInstructions, true, true, true, false, true},
    };
    // Collects each command checked here, so the loop at the end can find any table entry that has
    // no case.
    std::set<ECommand> tested;
    for (const TCase& c : cases) {
        // The trace names the command by its caption, so a failure shows which row broke.
        SCOPED_TRACE(std::string(CommandInfo(c.Command).Caption));
        tested.insert(c.Command);
        EXPECT_EQ(CommandAvailable(c.Command, NoDocument()), c.NoDocument);
        EXPECT_EQ(CommandAvailable(c.Command, Open()), c.Open);
        EXPECT_EQ(CommandAvailable(c.Command, Locked()), c.Locked);
        EXPECT_EQ(CommandAvailable(c.Command, Loading()), c.Loading);
        EXPECT_EQ(CommandAvailable(c.Command, NoKind()), c.NoKind);
    }
    // A command added to the table gets its row here too.
    for (const TCommandInfo& info : CommandTable())
        EXPECT_TRUE(tested.count(info.Command)) << info.Caption;
}

// MakeNote needs the shown sheet to be a user sheet and the statement to be unlocked; Open() alone
// leaves it unavailable.
TEST(CommandTableTest, OnlyAUserSheetOfAnUnlockedStatementBecomesANote) {
    TCommandState state = Open();
    state.UserSheet = true;
    EXPECT_TRUE(CommandAvailable(ECommand::MakeNote, state));
    state.Locked = true;
    EXPECT_FALSE(CommandAvailable(ECommand::MakeNote, state));
}

// The calculator needs the selected cell to be an amount cell, an unlocked statement and no load
// in progress. Loading also blocks AddRow, which is normally available.
TEST(CommandTableTest, TheSummingCalculatorNeedsAnAmountCellOfAnUnlockedStatement) {
    TCommandState state = Open();
    state.SumatorCell = true;
    EXPECT_TRUE(CommandAvailable(ECommand::SummingCalculator, state));
    state.Locked = true;
    EXPECT_FALSE(CommandAvailable(ECommand::SummingCalculator, state));
    state.Locked = false;
    state.Loading = true;
    EXPECT_FALSE(CommandAvailable(ECommand::SummingCalculator, state));
    EXPECT_FALSE(CommandAvailable(ECommand::AddRow, state));
}

// Undo needs an entry to take back, an unlocked statement and an open document; CanUndo alone
// without a document is not enough.
TEST(CommandTableTest, UndoNeedsAnEntryOfAnUnlockedStatement) {
    TCommandState state = Open();
    state.CanUndo = true;
    EXPECT_TRUE(CommandAvailable(ECommand::Undo, state));
    state.Locked = true;
    EXPECT_FALSE(CommandAvailable(ECommand::Undo, state));
    state = NoDocument();
    state.CanUndo = true;
    EXPECT_FALSE(CommandAvailable(ECommand::Undo, state));
}

// Listing a note's readers needs a note sheet on screen. A lock does not block it, but a load
// does.
TEST(CommandTableTest, TheReadersOfANoteAreListedOnlyWhileANoteIsShown) {
    TCommandState state = Open();
    state.NoteSheet = true;
    EXPECT_TRUE(CommandAvailable(ECommand::NoteReferences, state));
    state.Locked = true;
    EXPECT_TRUE(CommandAvailable(ECommand::NoteReferences, state)) << "listing changes nothing";
    state.Loading = true;
    EXPECT_FALSE(CommandAvailable(ECommand::NoteReferences, state));
}

// The tick of Lock, HidingMode, ToggleSheetList and Symbols mirrors its state flag. SheetListShown
// is on in Open(), because that command is ticked there. Lock also has a second caption for when
// it is ticked.
TEST(CommandTableTest, TickedCommandsFollowTheDocumentState) {
    TCommandState state = Open();
    EXPECT_FALSE(CommandChecked(ECommand::Lock, state));
    EXPECT_FALSE(CommandChecked(ECommand::HidingMode, state));
    EXPECT_TRUE(CommandChecked(ECommand::ToggleSheetList, state));
    state.Locked = true;
    state.HidingMode = true;
    state.SheetListShown = false;
    EXPECT_TRUE(CommandChecked(ECommand::Lock, state));
    EXPECT_TRUE(CommandChecked(ECommand::HidingMode, state));
    EXPECT_FALSE(CommandChecked(ECommand::ToggleSheetList, state));
    EXPECT_EQ(CommandInfo(ECommand::Lock).Caption, "&Zablokuj sprawozdanie");
    EXPECT_EQ(CommandInfo(ECommand::Lock).CheckedCaption, "&Odblokuj sprawozdanie");
    EXPECT_FALSE(CommandChecked(ECommand::Symbols, state));
    state.SymbolsShown = true;
    EXPECT_TRUE(CommandChecked(ECommand::Symbols, state));
}

// No command has two rows, and every row names its menu. A shortcut may be left empty on any
// number of rows, but a given shortcut may appear on only one row.
TEST(CommandTableTest, EveryCommandHasOneRowAndOneShortcutEach) {
    std::set<ECommand> commands;
    std::set<std::string_view> shortcuts;
    for (const TCommandInfo& info : CommandTable()) {
        EXPECT_TRUE(commands.insert(info.Command).second) << info.Caption;
        EXPECT_FALSE(info.Menu.empty()) << info.Caption;
        if (!info.Shortcut.empty()) {
            EXPECT_TRUE(shortcuts.insert(info.Shortcut).second) << info.Shortcut;
        }
    }
}

} // namespace
} // namespace bilvor
