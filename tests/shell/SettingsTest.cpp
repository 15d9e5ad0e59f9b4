/*
 * Tests TSettings, which reads and writes named values in one group of a settings store, chosen by
 * the program kind passed to its constructor. Typed getters turn stored texts into flags and
 * numbers with defaults, and setters write the texts other programs expect. Groups never share
 * values. A separate test covers the auto-save decision built on these settings.
 */
#include "editor/shell/Settings.h"
#include "editor/shell/AutoSave.h"

#include <gtest/gtest.h>

#include <functional>

namespace bilvor {
namespace {

// Every getter must give its default on an empty store, including the two instruction markers,
// which read as not shown.
TEST(Settings, AbsentValuesGiveTheirDefaults) {
    TMemorySettingsStore store;
    const TSettings settings(store, "VardexJmala");
    EXPECT_TRUE(settings.ShowWarning());
    EXPECT_TRUE(settings.ShowWarningRowDelete());
    EXPECT_TRUE(settings.PrintNoteNumbers());
    EXPECT_FALSE(settings.AutoSave());
    EXPECT_EQ(settings.AutoSavePeriod(), 15);
    EXPECT_FALSE(settings.ShowHeaders());
    EXPECT_EQ(settings.LastFile(), "");
    EXPECT_EQ(settings.DataPath(), "");
    EXPECT_FALSE(settings.WasShown(TSettings::kSymbolInstructionShown));
    EXPECT_FALSE(settings.WasShown(TSettings::kEsprawozdanieInstructionShown));
}

TEST(Settings, StoredTextsAreReadAsTheOtherProgramsWriteThem) {
    struct TCase {
        const char* Name;
        const char* Stored;
        std::function<std::string(const TSettings&)> Read;
        std::string Expected;
    };
    // Turns a flag getter into a reader that returns "on" or "off", so flags and the period fit
    // the same case table.
    auto flag = [](bool (TSettings::*getter)() const) {
        return [getter](const TSettings& s) { return std::string((s.*getter)() ? "on" : "off"); };
    };
    auto period = [](const TSettings& s) { return std::to_string(s.AutoSavePeriod()); };
    // Only the exact lower-case texts count: "NIE" leaves ShowWarning on, "TAK" leaves AutoSave
    // off, and ShowHeaders needs "true". Periods are trimmed and clamped: "2" reads as 5 and
    // "100000" as 999. Unparseable or empty text gives the default 15.
    const TCase cases[] = {
        {TSettings::kShowWarning, "nie", flag(&TSettings::ShowWarning), "off"},
        {TSettings::kShowWarning, "tak", flag(&TSettings::ShowWarning), "on"},
        {TSettings::kShowWarning, "NIE", flag(&TSettings::ShowWarning), "on"},
        {TSettings::kShowWarningRowDelete, "nie", flag(&TSettings::ShowWarningRowDelete), "off"},
        {TSettings::kDrukNrNot, "nie", flag(&TSettings::PrintNoteNumbers), "off"},
        {TSettings::kAutoSave, "tak", flag(&TSettings::AutoSave), "on"},
        {TSettings::kAutoSave, "TAK", flag(&TSettings::AutoSave), "off"},
        {TSettings::kAutoSave, "", flag(&TSettings::AutoSave), "off"},
        {TSettings::kAutoSavePeriod, "30", period, "30"},
        {TSettings::kAutoSavePeriod, " 45 ", period, "45"},
        {TSettings::kAutoSavePeriod, "pół godziny", period, "15"},
        {TSettings::kAutoSavePeriod, "", period, "15"},
        {TSettings::kAutoSavePeriod, "2", period, "5"},
        {TSettings::kAutoSavePeriod, "100000", period, "999"},
        {TSettings::kShowHeaders, "true", flag(&TSettings::ShowHeaders), "on"},
        {TSettings::kShowHeaders, "tak", flag(&TSettings::ShowHeaders), "off"},
    };
    TMemorySettingsStore empty;
    for (const TCase& c : cases) {
        TMemorySettingsStore store;
        store.Write("VardexJngo", c.Name, c.Stored);
        EXPECT_EQ(c.Read(TSettings(store, "VardexJngo")), c.Expected) << c.Name << "=" << c.Stored;
        // The same value written under another kind's group must read exactly as an empty store
        // does.
        EXPECT_EQ(c.Read(TSettings(store, "VardexJin")), c.Read(TSettings(empty, "VardexJin")))
            << c.Name << " must not leak into another kind's group";
    }
}

TEST(Settings, WritesUseTheValueNamesAndTextsOfTheSettingsFile) {
    TMemorySettingsStore store;
    TSettings settings(store, "VardexJmikro");
    settings.SetShowWarning(false);
    settings.SetShowWarningRowDelete(true);
    settings.SetPrintNoteNumbers(false);
    settings.SetAutoSave(true);
    // 1200 is above the upper limit, so the stored text must be "999", not the requested number.
    settings.SetAutoSavePeriod(1200);
    settings.SetShowHeaders(true);
    settings.SetLastFile("/home/ala/Sprawozdania/Spółka 2024.spfg4");
    settings.MarkShown(TSettings::kSymbolInstructionShown);
    // The map must match exactly, so no setter may write an extra key or a value in another group.
    const std::map<std::pair<std::string, std::string>, std::string> expected = {
        {{"VardexJmikro", "ShowWarning"}, "nie"},
        {{"VardexJmikro", "ShowWarningRowDelete"}, "tak"},
        {{"VardexJmikro", "DrukNrNot"}, "nie"},
        {{"VardexJmikro", "AutoSave"}, "tak"},
        {{"VardexJmikro", "AutoSavePeriod"}, "999"},
        {{"VardexJmikro", "NaglowkiWierszyiKolumn"}, "true"},
        {{"VardexJmikro", "LastFile"}, "/home/ala/Sprawozdania/Spółka 2024.spfg4"},
        {{"VardexJmikro", "PokazanoInstrukcjePrzypisywaniaSymboli"}, "tak"},
    };
    EXPECT_EQ(store.Values, expected);
    EXPECT_TRUE(settings.WasShown(TSettings::kSymbolInstructionShown));
    EXPECT_FALSE(settings.ShowWarning());
    EXPECT_TRUE(settings.AutoSave());
}

TEST(Settings, DataPathIsFilledOnlyWhenEmpty) {
    TMemorySettingsStore store;
    TSettings settings(store, "VardexJmikro");
    // An empty data path is filled with "Sprawozdania" under the given folder; the trailing slash
    // must not produce a doubled separator.
    settings.EnsureDataPath("/home/ala/Dokumenty/");
    EXPECT_EQ(settings.DataPath(), "/home/ala/Dokumenty/Sprawozdania");
    settings.Write(TSettings::kDataPath, "/srv/biuro");
    // A stored path wins, so this second call must change nothing.
    settings.EnsureDataPath("/home/ala/Dokumenty");
    EXPECT_EQ(settings.DataPath(), "/srv/biuro");
}

TEST(AutoSave, RunsOnlyWhenSwitchedOnAndSavesOnlyModifiedFiles) {
    TMemorySettingsStore store;
    TSettings settings(store, "VardexJmikro");
    // No interval is given while auto-save is off, even though the period has its default.
    EXPECT_EQ(AutoSaveInterval(settings), std::nullopt);
    settings.SetAutoSave(true);
    EXPECT_EQ(AutoSaveInterval(settings), 15);
    settings.SetAutoSavePeriod(7);
    EXPECT_EQ(AutoSaveInterval(settings), 7);

    struct TCase {
        bool Clean;
        const char* File;
        bool Saves;
    };
    // Only a modified document with a path is saved. The last two rows show that a file named
    // empty4.spfg4 in that folder is skipped, while "empty" in a folder name alone does not stop
    // saving.
    const TCase cases[] = {
        {false, "/home/ala/bilans.spfg4", true},
        {true, "/home/ala/bilans.spfg4", false},
        {false, "", false},
        {false, "/opt/bilvor/mm/empty4.spfg4", false},
        {false, "/home/ala/emptyish/bilans.spfg4", true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ShouldAutoSave(c.Clean, c.File), c.Saves) << c.File << (c.Clean ? " clean" : " modified");
}

// The e-Sprawozdanie instructions are remembered as "TAK" and read in any case, as other programs
// have written "tak".
TEST(Settings, EsprawozdanieInstructionIsStoredAsTakAndReadInAnyCase) {
    TMemorySettingsStore store;
    TSettings settings(store, "VardexJmala");
    EXPECT_FALSE(settings.EsprawozdanieInstructionShown());
    settings.MarkEsprawozdanieInstructionShown();
    // Marking stores upper-case "TAK", unlike the lower-case texts the other markers use.
    EXPECT_EQ(settings.Read(TSettings::kEsprawozdanieInstructionShown), "TAK");
    EXPECT_TRUE(settings.EsprawozdanieInstructionShown());
    // Lower-case "tak" written by another program must also count as shown, while "nie" clears it.
    settings.Write(TSettings::kEsprawozdanieInstructionShown, "tak");
    EXPECT_TRUE(settings.EsprawozdanieInstructionShown());
    settings.Write(TSettings::kEsprawozdanieInstructionShown, "nie");
    EXPECT_FALSE(settings.EsprawozdanieInstructionShown());
}

} // namespace
} // namespace bilvor
