/*
 * Checks that formula text converts between a stored form, which names note sheets by their sheet
 * name, and a display form, which puts the number from the sheet's note label in the same place.
 * Every row of the first table must convert in both directions, so the two functions undo each
 * other on known notes. The second test covers numbers and names that match no note.
 */
#include "editor/formula/FormulaForms.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// Notes numbered as the loader numbers them: sheet nota_7 is the twelfth note.
TWorkbook NotesBook() {
    TWorkbook book;
    // Aktywa has no note label, so references to it must pass through both conversions unchanged.
    book.AddSheet("Aktywa");
    book.AddSheet("nota_5").NoteLabel = "Nota 5";
    // nota_7 and nota_12 carry each other's numbers, so a conversion that left the text alone, or
    // worked in only one direction, fails the rows below.
    book.AddSheet("nota_7").NoteLabel = "Nota 12";
    book.AddSheet("nota_12").NoteLabel = "Nota 7";
    return book;
}

TEST(FormulaFormsTest, NotesAreShownByNumberAndStoredByName) {
    const TWorkbook book = NotesBook();
    struct TCase {
        const char* Stored;
        const char* Display;
    };
    const TCase cases[] = {
        {"=RANGE('nota_7!D10')", "=RANGE('nota_12!D10')"},
        {"=RANGE('nota_7!D10')+RANGE('nota_12!D4')-RANGE('Aktywa!C3')",
         "=RANGE('nota_12!D10')+RANGE('nota_7!D4')-RANGE('Aktywa!C3')"},
        {"=SUM(RANGE('nota_5!D5'):RANGE('nota_5!D9'))", "=SUM(RANGE('nota_5!D5'):RANGE('nota_5!D9'))"},
        {"=NRNOTY(nota_7,nota_12)", "=NRNOTY(nota_12,nota_7)"},
        {"=NrNoty(nota_5)", "=NrNoty(nota_5)"},
        {"=1+2", "=1+2"},
        {"=RANGE('D10')", "=RANGE('D10')"},
    };
    // Each row runs both ways: stored to display, then display back to stored, which must give the
    // original text.
    for (const TCase& c : cases) {
        EXPECT_EQ(FormulaDisplayForm(c.Stored, book), c.Display) << c.Stored;
        EXPECT_EQ(FormulaStoredForm(c.Display, book), c.Stored) << c.Display;
    }
}

TEST(FormulaFormsTest, UnknownNoteNumbersAndNamesAreMarked) {
    const TWorkbook book = NotesBook();
    // No sheet is labelled Nota 99, so storing writes ### in place of the number; in the other
    // direction, nota_3, which names no sheet, keeps its text.
    EXPECT_EQ(FormulaStoredForm("=RANGE('nota_99!D1')", book), "=RANGE('nota_###!D1')");
    EXPECT_EQ(FormulaStoredForm("=NRNOTY(nota_99)", book), "=NRNOTY(nota_###)");
    EXPECT_EQ(FormulaDisplayForm("=RANGE('nota_3!D1')", book), "=RANGE('nota_3!D1')");
    // A "nota_" inside a text that is not a sheet name before "!" is left alone.
    EXPECT_EQ(FormulaStoredForm("='nota_ x'+RANGE('Aktywa!A1')", book), "='nota_ x'+RANGE('Aktywa!A1')");
}

} // namespace
} // namespace bilvor
