/*
 * Holds the one table of editor commands, with each command's menu, caption, shortcut, tool bar
 * hint and the conditions it needs, and answers from it whether a command can run and whether it
 * is ticked. CommandInfo finds a row by linear search. CommandAvailable checks that row's Requires
 * bits against a TCommandState. CommandChecked maps the five checkable commands to their state
 * fields. The table is built on the first call and returned by reference afterwards.
 */
#include "editor/shell/CommandTable.h"

#include <algorithm>
#include <stdexcept>

namespace bilvor {

const std::vector<TCommandInfo>& CommandTable() {
    // A function-local static, built once on first use and kept until the program ends, so the
    // returned reference stays valid. The fields after Requires are positional: a trailing true
    // after Requires is SeparatorBefore, the next Checkable, and the rows written out with eleven
    // fields set Invisible, so they sit in no menu and are reached only by their Ctrl+Alt
    // shortcuts. Lock alone has a CheckedCaption, shown while the statement is locked. Row order
    // is menu order and differs from the enum's order; every value of the enum has exactly one
    // row.
    static const std::vector<TCommandInfo> table = {
        {ECommand::Open, "&Plik", "&Otwórz...", "Ctrl+O", "Otwórz", kAlways},
        {ECommand::Save, "&Plik", "&Zapisz", "Ctrl+S", "Zapisz", kDocument},
        {ECommand::SaveAs, "&Plik", "Zapisz &jako...", "", "", kDocument},
        {ECommand::Close, "&Plik", "Za&mknij", "", "", kDocument},
        {ECommand::Print, "&Plik", "&Drukuj...", "Ctrl+P", "Drukuj", kDocument, true},
        {ECommand::ExcelExport, "&Plik", "&Eksportuj do Excela", "Ctrl+E", "Eksportuj do Excela", kDocument,
         true},
        {ECommand::ReturnToStart, "&Plik", "&Powrót do okna głównego", "", "", kAlways, true},
        {ECommand::Exit, "&Plik", "Za&kończ", "Ctrl+Q", "", kAlways, true},
        {ECommand::Undo, "&Edycja", "&Cofnij", "Ctrl+Z", "Cofnij ostatnią czynność",
         kDocument | kUnlocked | kUndoEntry},
        {ECommand::FormatPalette, "&Edycja", "&Formatowanie...", "Ctrl+D", "Formatowanie...",
         kDocument | kUnlocked},
        {ECommand::EditOrSelect, "&Edycja", "Edycja/Zazn&aczanie", "", "", kDocument | kUnlocked, false, true},
        {ECommand::Find, "&Edycja", "&Znajdź...", "Ctrl+F", "Wyszukaj ciąg znaków lub kwotę", kDocument},
        {ECommand::HidingMode, "&Edycja", "Ukr&ywanie/odkrywanie wierszy", "", "Ukrywanie/odkrywanie wierszy",
         kDocument | kUnlocked, true, true},
        {ECommand::HideSelectedRows, "&Edycja", "U&kryj zaznaczone wiersze", "", "", kDocument | kUnlocked},
        {ECommand::ShowSelectedRows, "&Edycja", "&Odkryj zaznaczone wiersze", "", "", kDocument | kUnlocked},
        {ECommand::PreviousSheet, "&Arkusz", "&Poprzedni arkusz", "Ctrl+PgUp", "", kDocument},
        {ECommand::NextSheet, "&Arkusz", "&Następny arkusz", "Ctrl+PgDown", "", kDocument},
        {ECommand::ToggleSheetList, "&Arkusz", "Pokaż/ukryj &wykaz arkuszy", "", "", kAlways, true, true},
        {ECommand::NoteManager, "&Arkusz", "&Zarządzanie notami...", "", "", kDocument | kUnlocked, true},
        {ECommand::MakeNote, "&Arkusz", "Zrób notę z &tego arkusza", "", "",
         kDocument | kUnlocked | kUserSheet},
        {ECommand::BalanceCheck, "&Sprawozdanie finansowe", "&Porównaj sumę aktywów i pasywów", "",
         "Porównaj sumę aktywów i pasywów", kDocument},
        {ECommand::StatementCheck, "&Sprawozdanie finansowe", "&Sprawdź sprawozdanie", "Ctrl+K",
         "Sprawdź sprawozdanie", kDocument},
        {ECommand::Lock, "&Sprawozdanie finansowe", "&Zablokuj sprawozdanie", "", "", kDocument, true, true,
         "&Odblokuj sprawozdanie"},
        {ECommand::GeneralData, "&Ustawienia", "&Dane ogólne", "", "Dane ogólne", kDocument},
        {ECommand::Options, "&Ustawienia", "&Opcje", "", "", kKind},
        {ECommand::AddRow, "&Edycja", "&Dodaj wiersz", "Ctrl+Ins", "Dodaj wiersz", kDocument | kUnlocked},
        {ECommand::DeleteRow, "&Edycja", "&Usuń wiersz", "Ctrl+Del", "Usuń wiersz", kDocument | kUnlocked},
        {ECommand::ColumnPrintWidth, "&Edycja", "Sz&erokość kolumny", "", "", kDocument | kUnlocked, true},
        {ECommand::SummingCalculator, "&Komórka", "&Sumator", "", "Sumator",
         kDocument | kUnlocked | kSumatorCell},
        {ECommand::CellLinks, "&Komórka", "Pokaż &powiązania komórki", "Ctrl+Shift+P", "Pokaż powiązania",
         kDocument, true},
        {ECommand::UnlockCells, "&Komórka", "&Odblokuj komórkę do edycji", "Ctrl+Shift+O",
         "Odblokuj formuły do edycji", kDocument | kUnlocked},
        {ECommand::RestoreFormulas, "&Komórka", "P&rzywróć formułę", "Ctrl+Shift+F", "",
         kDocument | kUnlocked},
        {ECommand::NoteReferences, "&Arkusz", "Pokaż &odwołania do noty", "", "", kDocument | kNoteSheet},
        {ECommand::Symbols, "e-Sp&rawozdanie", "&Pokaż symbole struktury e-sprawozdania", "", "", kDocument,
         false, true},
        {ECommand::IndentCheck,
         "e-Sp&rawozdanie",
         "Sprawdź poprawność &wcięć w arkuszach eksportowanych do e-sprawozdania",
         "Ctrl+Alt+W",
         "",
         kDocument | kUnlocked,
         false,
         false,
         {},
         false,
         true},
        {ECommand::DirectAssignment,
         "e-Sp&rawozdanie",
         "P&rzypisz symbole struktury e-sprawozdania",
         "Ctrl+Alt+Y",
         "",
         kDocument | kUnlocked,
         false,
         false,
         {},
         false,
         true},
        {ECommand::ZestZmRepair,
         "e-Sp&rawozdanie",
         "Popraw&ZestZm",
         "Ctrl+Alt+Z",
         "",
         kDocument | kUnlocked,
         false,
         false,
         {},
         false,
         true},
        {ECommand::ExportXml, "e-Sp&rawozdanie", "Przygotuj e-&Sprawozdanie w formacie XML...", "",
         "Przygotuj e-Sprawozdanie w formacie XML", kDocument, true},
        {ECommand::ExportInstructions, "e-Sp&rawozdanie", "&Instrukcja przygotowania e-sprawozdania", "", "",
         kAlways},
        {ECommand::AssignSymbols,
         "e-Sp&rawozdanie",
         "&Edytuj przypisanie symboli e-sprawozdania",
         "Ctrl+Alt+E",
         "",
         kDocument | kUnlocked,
         false,
         false,
         {},
         false,
         true},
        {ECommand::AssignmentInstructions,
         "e-Sp&rawozdanie",
         "&Instrukcja przypisania symboli e-sprawozdania",
         "Ctrl+Alt+I",
         "",
         kDocument,
         false,
         false,
         {},
         false,
         true},
        {ECommand::ConvertSums,
         "e-Sp&rawozdanie",
         "&Konwertuj formułę",
         "Ctrl+Alt+K",
         "",
         kDocument | kUnlocked,
         false,
         false,
         {},
         false,
         true},
        {ECommand::UnlinkTaxNote,
         "e-Sp&rawozdanie",
         "&Usun odwolania do noty podatkowej",
         "Ctrl+Alt+U",
         "",
         kDocument | kUnlocked,
         false,
         false,
         {},
         false,
         true},
        {ECommand::TaxNoteInfo,
         "e-Sp&rawozdanie",
         "Pokaż info po &dodaniu noty podatkowej",
         "Ctrl+Alt+N",
         "",
         kDocument,
         false,
         false,
         {},
         false,
         true},
    };
    return table;
}

// Linear search over the rows. A command with no row throws logic_error rather than returning a
// default row, so a new enum value needs a row before any menu code asks for it.
const TCommandInfo& CommandInfo(ECommand command) {
    const auto& table = CommandTable();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [command](const TCommandInfo& i) { return i.Command == command; });
    if (found == table.end())
        throw std::logic_error("command missing from the command table");
    return *found;
}

bool CommandAvailable(ECommand command, const TCommandState& state) {
    // While a file is being read, every command is unavailable, even kAlways ones such as Open and
    // Exit.
    if (state.Loading)
        return false;
    const unsigned needs = CommandInfo(command).Requires;
    // holds is true when the row does not need the condition or the state meets it. E.g. Undo
    // needs kDocument, kUnlocked and kUndoEntry, so it runs only with a document open, the
    // statement not locked and CanUndo set. A kAlways row needs no bits, so every holds is true.
    auto holds = [needs](unsigned condition, bool value) { return !(needs & condition) || value; };
    // Each condition bit is checked against its own state field; kUnlocked is the only one met by
    // a false field, Locked.
    return holds(kDocument, state.Loaded) && holds(kUnlocked, !state.Locked) &&
           holds(kUserSheet, state.UserSheet) && holds(kKind, state.KindKnown) &&
           holds(kSumatorCell, state.SumatorCell) && holds(kUndoEntry, state.CanUndo) &&
           holds(kNoteSheet, state.NoteSheet);
}

bool CommandChecked(ECommand command, const TCommandState& state) {
    // Only Lock, Symbols, HidingMode, ToggleSheetList and EditOrSelect are checkable rows in the
    // table; every other command reads as unticked.
    switch (command) {
    case ECommand::Lock:
        return state.Locked;
    case ECommand::Symbols:
        return state.SymbolsShown;
    case ECommand::HidingMode:
        return state.HidingMode;
    case ECommand::ToggleSheetList:
        return state.SheetListShown;
    case ECommand::EditOrSelect:
        return state.EditingMode;
    default:
        return false;
    }
}

} // namespace bilvor
