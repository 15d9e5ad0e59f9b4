/*
 * Writes values through an INI-file settings store, reopens the same file with a new store and
 * checks every value reads back unchanged, with group and value names matched exactly. A second
 * test shows that a recent-file list added through one store is read by another store opened on
 * the same file. Each writing store lives in its own block, so it is destroyed before the file is
 * opened again.
 */
#include "editor/shell/RecentFiles.h"
#include "editor/shell/Settings.h"
#include "editor/shell/ui/QtPorts.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

TEST(QtSettingsStore, ValuesSurviveTheSettingsFile) {
    TTempFolder folder;
    const QString file = QString::fromStdString(folder.Path("Bilvor.ini"));
    // Each value carries something an INI file treats specially: non-ASCII letters and typographic
    // quotes, commas and semicolons, edge spaces, a variant-like prefix, backslashes, '=' and '#',
    // plain quotes, and the empty string.
    const std::string values[] = {
        "/home/ala/Sprawozdania/Spółka „Łąka” 2024.spfg4",
        "/home/ala/a, b; c.spfg4",
        "  spacje na brzegach  ",
        "@Variant(abc)",
        "C:\\stare\\ścieżki\\plik.spfg1",
        "klucz=wartość # nie komentarz",
        "\"w cudzysłowie\"",
        "tak",
        "",
    };
    {
        TQtSettingsStore store(file);
        for (std::size_t i = 0; i < std::size(values); ++i)
            store.Write("VardexJmikro", "Wartosc" + std::to_string(i), values[i]);
        store.Write("VardexJmala", "ShowWarning", "nie");
    }
    const TQtSettingsStore reopened(file);
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(reopened.Read("VardexJmikro", "Wartosc" + std::to_string(i)), values[i]) << values[i];
    EXPECT_EQ(reopened.Read("VardexJmikro", "Brak"), std::nullopt);
    EXPECT_EQ(reopened.Read("VardexJmala", "ShowWarning"), "nie");
    // A missing value reads as nullopt, whether the name differs only in case or belongs to
    // another group.
    EXPECT_EQ(reopened.Read("VardexJmala", "showwarning"), std::nullopt) << "value names are case-sensitive";
    EXPECT_EQ(reopened.Read("VardexJmikro", "ShowWarning"), std::nullopt) << "one group per kind";
}

TEST(QtSettingsStore, TheRecentListIsSharedThroughTheFile) {
    TTempFolder folder;
    const QString file = QString::fromStdString(folder.Path("Bilvor.ini"));
    const std::string statement = folder.Path("Fundacja, „Źródło”.spfg5");
    {
        // Creates the statement file, empty, before adding it to the recent list.
        std::FILE* out = std::fopen(statement.c_str(), "w");
        ASSERT_TRUE(out);
        std::fclose(out);
    }
    {
        TQtSettingsStore editor(file);
        AddRecentFile(editor, statement);
    }
    const TQtSettingsStore launcher(file);
    EXPECT_EQ(ReadRecentFiles(launcher), std::vector<std::string>{statement});
}

} // namespace
} // namespace bilvor
