/*
 * Tests how ReadOptions gathers the options dialog state from per-kind settings and workbook
 * variables, and how ApplyOptions writes a chosen state back. Each test builds a fresh in-memory
 * store and workbook, reads the shown state, edits a copy, and passes both the shown and the
 * chosen state to ApplyOptions, whose returned effects report whether the document changed, sheets
 * need refreshing or column types changed. The print-previous-year option is followed through
 * PreviousYearColumns, which picks a note's columns from roll-forward lists held in the workbook's
 * RollForwardFlags; unticking it is expected to set those columns to type '0' and width 0 on note
 * sheets only.
 */
#include "editor/shell/Options.h"

#include "editor/document/DocumentReader.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// Writes the sheet-name list into the flag slot whose roll-forward key is
// "notynapodstawieubieglorocznego" followed by the suffix; if no key has that suffix, nothing is
// written and the test would see an empty list.
void SetList(TWorkbook& workbook, const std::string& suffix, const std::string& names) {
    const auto& keys = RollForwardKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (std::string(keys[i]) == "notynapodstawieubieglorocznego" + suffix)
            workbook.RollForwardFlags[i] = names;
}

// A note sheet of 14 columns whose amount columns 3 to 12 are all shown.
TSheet& AddNote(TWorkbook& workbook, const std::string& name) {
    TSheet& sheet = workbook.AddSheet(name);
    sheet.SetColumns(14);
    sheet.SetRows(6);
    for (int c = 3; c <= 12; ++c) {
        // Row 1 holds each column's type; '$' is the shown state that ColumnTypes compares
        // against.
        sheet.Props(c, 1).ColType = '$';
        // A width of 140 makes a hidden column visible in the tests as a width of 0.
        sheet.ColWidths[c] = 140;
    }
    return sheet;
}

// Builds a ten-character string, one type per column from 3 to 12, so "$$0$$$$$$$" means only
// column 5 is '0'. FindProps is dereferenced without a check, so the sheet must have row-1
// properties for all ten columns, as AddNote creates.
std::string ColumnTypes(const TSheet& sheet) {
    std::string types;
    for (int c = 3; c <= 12; ++c)
        types += sheet.FindProps(c, 1)->ColType;
    return types;
}

// With an empty store and a default session, the two print options absent from the workbook read
// as ticked.
TEST(Options, WithNothingStoredBothWarningsAreOnAndAutoSaveOffAt15Minutes) {
    TMemorySettingsStore store;
    TSettings settings(store, "VardexJmikro");
    TWorkbook workbook;
    const TOptionsState state = ReadOptions(settings, &workbook, TSessionOptions{});
    EXPECT_TRUE(state.ShowWarning);
    EXPECT_TRUE(state.ShowWarningRowDelete);
    EXPECT_FALSE(state.AutoSave);
    EXPECT_EQ(state.AutoSavePeriod, 15);
    EXPECT_TRUE(state.PrintNoteNumbers);
    EXPECT_TRUE(state.FormulaAutoUpdate) << "absent counts as ticked";
    EXPECT_TRUE(state.PrintPreviousYear) << "absent counts as ticked";
    EXPECT_FALSE(state.NoInfoUnderNotes);
    // Passing no workbook must give exactly the same state as an empty workbook.
    EXPECT_EQ(state, ReadOptions(settings, nullptr, TSessionOptions{})) << "no document: the same defaults";
}

// Each of the three states is applied over freshly read defaults and must read back equal. This
// covers every field switched off, the remaining fields switched on, and the unchanged default.
TEST(Options, ConfirmedFieldsReadBackUnchanged) {
    TOptionsState everythingOff;
    everythingOff.PrintNoteNumbers = false;
    everythingOff.ShowWarning = false;
    everythingOff.ShowWarningRowDelete = false;
    everythingOff.FormulaAutoUpdate = false;
    everythingOff.PrintPreviousYear = false;
    everythingOff.Session = {false, false, true};
    TOptionsState flipped;
    flipped.AutoSave = true;
    flipped.AutoSavePeriod = 240;
    flipped.NoInfoUnderNotes = true;
    flipped.InfoInThousands = true;
    // A new store and workbook per state keeps one round trip from seeing what the previous one
    // wrote.
    for (const TOptionsState& chosen : {everythingOff, flipped, TOptionsState{}}) {
        TMemorySettingsStore store;
        TSettings settings(store, "VardexJmala");
        TWorkbook workbook;
        TSessionOptions session;
        const TOptionsState shown = ReadOptions(settings, &workbook, session);
        ApplyOptions(shown, chosen, settings, &workbook, session);
        EXPECT_EQ(ReadOptions(settings, &workbook, session), chosen);
    }
}

TEST(Options, DocumentOptionsAreStoredAsTheFileExpects) {
    TMemorySettingsStore store;
    TSettings settings(store, "VardexJmikro");
    TWorkbook workbook;
    TSessionOptions session;
    const TOptionsState shown = ReadOptions(settings, &workbook, session);

    // Applying the unchanged state still writes DrukInfoWTysZl, FormulaAutoUpdate and both
    // auto-save settings. The two variables left at "###" show which ones are written only on
    // change.
    TOptionsEffects effects = ApplyOptions(shown, shown, settings, &workbook, session);
    EXPECT_EQ(workbook.Variables.Get("DrukInfoPodNotami"), "###") << "written only when it changes";
    EXPECT_EQ(workbook.Variables.Get("DrukujKolumnyZaRokUbiegly"), "###") << "written only when it changes";
    EXPECT_EQ(workbook.Variables.Get("DrukInfoWTysZl"), "NIE");
    EXPECT_EQ(workbook.Variables.Get("FormulaAutoUpdate"), "TAK");
    EXPECT_FALSE(effects.RefreshSheets);
    EXPECT_FALSE(effects.ColumnTypesChanged);
    EXPECT_EQ(store.Values.at({"VardexJmikro", "AutoSave"}), "nie");
    EXPECT_EQ(store.Values.at({"VardexJmikro", "AutoSavePeriod"}), "15");

    TOptionsState chosen = shown;
    chosen.NoInfoUnderNotes = true;
    // Ticking NoInfoUnderNotes alone must both refresh the sheets and mark the document changed.
    effects = ApplyOptions(shown, chosen, settings, &workbook, session);
    EXPECT_EQ(workbook.Variables.Get("DrukInfoPodNotami"), "NIE") << "ticked \"Nie drukuj\" stores NIE";
    EXPECT_TRUE(effects.RefreshSheets);
    EXPECT_TRUE(effects.DocumentChanged);

    // With shown and chosen equal again, nothing differs, so neither effect is reported even
    // though the variable is already stored.
    effects = ApplyOptions(chosen, chosen, settings, &workbook, session);
    EXPECT_FALSE(effects.RefreshSheets);
    EXPECT_FALSE(effects.DocumentChanged) << "storing the same values changes nothing";
}

TEST(Options, PrintingLastYearShowsOrHidesThePreviousYearColumnsOfNotes) {
    // Each case pairs a roll-forward list suffix, and whether the restated-column variable is set,
    // with the note's expected column types once the option is unticked.
    struct TCase {
        const char* List;
        bool Restated;
        std::string HiddenTypes; // columns 3 to 12 after unticking
    };
    // Traced from the expectations: suffix "45" hides column 5 and "56" column 6; "34567_89ABC"
    // hides columns 8 to 12. "4p5" hides column 5, or column 6 when restated. "53_75" hides
    // nothing, yet the effect still reports a change.
    const TCase cases[] = {
        {"45", false, "$$0$$$$$$$"},        {"56", false, "$$$0$$$$$$"},
        {"34", false, "$0$$$$$$$$"},        {"34567_89ABC", false, "$$$$$00000"},
        {"3456_789A", false, "$$$$0000$$"}, {"34_56", false, "$$00$$$$$$"},
        {"4p5", false, "$$0$$$$$$$"},       {"4p5", true, "$$$0$$$$$$"},
        {"3p4", false, "$0$$$$$$$$"},       {"3p4", true, "$$0$$$$$$$"},
        {"53_75", false, "$$$$$$$$$$"},
    };
    for (const TCase& c : cases) {
        TMemorySettingsStore store;
        TSettings settings(store, "VardexJmikro");
        TWorkbook workbook;
        // Setting KolumnaPrzeksztalceniowa to "TAK" is what moves the "p" cases one column to the
        // right.
        if (c.Restated)
            workbook.Variables.Set("KolumnaPrzeksztalceniowa", "TAK");
        TSheet& note = AddNote(workbook, "nota_7");
        // "Bilans" also appears in the list as "bilans#", so this sheet checks that being listed
        // is not enough when the sheet is not a note.
        TSheet& notNote = AddNote(workbook, "Bilans");
        SetList(workbook, c.List, "nota_1#nota_7#bilans#");
        TSessionOptions session;
        const TOptionsState shown = ReadOptions(settings, &workbook, session);
        TOptionsState chosen = shown;
        chosen.PrintPreviousYear = false;
        const TOptionsEffects effects = ApplyOptions(shown, chosen, settings, &workbook, session);
        EXPECT_EQ(ColumnTypes(note), c.HiddenTypes) << c.List << (c.Restated ? " TAK" : "");
        EXPECT_EQ(ColumnTypes(notNote), "$$$$$$$$$$") << "only notes change";
        EXPECT_TRUE(effects.ColumnTypesChanged);
        EXPECT_EQ(workbook.Variables.Get("DrukujKolumnyZaRokUbiegly"), "NIE");
        // Widths must follow the types: 0 where the expected type is '0', and the original 140
        // elsewhere.
        for (int col = 3; col <= 12; ++col)
            EXPECT_EQ(note.ColWidths[col], c.HiddenTypes[col - 3] == '0' ? 0 : 140)
                << c.List << " col " << col;

        // Swapping shown and chosen ticks the option again, and every hidden column must come back
        // as '$'.
        ApplyOptions(chosen, shown, settings, &workbook, session);
        EXPECT_EQ(ColumnTypes(note), "$$$$$$$$$$") << "ticking shows them again: " << c.List;
        EXPECT_EQ(workbook.Variables.Get("DrukujKolumnyZaRokUbiegly"), "TAK");
    }
}

TEST(Options, FirstListNamingTheNoteWins) {
    TMemorySettingsStore store;
    TWorkbook workbook;
    // The sheet name is upper case while every list uses lower case, so the note can only be
    // matched if case is ignored.
    TSheet& note = AddNote(workbook, "NOTA_12");
    SetList(workbook, "34", "nota_12#");
    SetList(workbook, "56", "nota_12#");
    SetList(workbook, "45", "nota_1#nota_120#");
    // Three lists name or nearly name the note; only one column may come back, taken from the list
    // that is searched first.
    EXPECT_EQ(PreviousYearColumns(workbook, note), std::vector<int>{6})
        << "\"56\" comes before \"34\"; \"nota_1#\" and \"nota_120#\" do not name nota_12";
}

// Runs the same unticking on a real template file and checks every sheet. Columns returned for a
// note must become '0', and columns returned for any other sheet must stay '$'.
TEST(Options, TheMicroTemplatesNotesFollowTheirRollForwardLists) {
    TWorkbook workbook;
    ASSERT_TRUE(LoadDocumentFile(BILVOR_SOURCE_DIR "/data/empty4.spfg4", workbook).Error.empty());
    TMemorySettingsStore store;
    TSettings settings(store, "VardexJmikro");
    TSessionOptions session;
    const TOptionsState shown = ReadOptions(settings, &workbook, session);
    TOptionsState chosen = shown;
    chosen.PrintPreviousYear = false;
    ApplyOptions(shown, chosen, settings, &workbook, session);
    int notesChanged = 0;
    for (const auto& sheet : workbook.Sheets) {
        const std::vector<int> columns = PreviousYearColumns(workbook, *sheet);
        for (int col : columns)
            EXPECT_EQ(sheet->FindProps(col, 1)->ColType, IsNoteName(sheet->Name) ? '0' : '$')
                << sheet->Name << " column " << col;
        // Counting notes with columns stops the test from passing vacuously if no list matched any
        // note.
        notesChanged += IsNoteName(sheet->Name) && !columns.empty();
    }
    EXPECT_GT(notesChanged, 0) << "the template names notes in its lists";
    // Pins one known note column so that a template whose lists stop naming nota_02 is noticed.
    EXPECT_EQ(workbook.FindSheet("nota_02")->FindProps(4, 1)->ColType, '0');
}

} // namespace
} // namespace bilvor
