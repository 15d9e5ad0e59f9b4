/*
 * Tests TranslateExcelFormula, which turns an editor formula into one the spreadsheet computes to
 * the amount the editor shows, or else states why it cannot. The fixture holds amounts in
 * hundredths and a placement of two callbacks. The first gives a sheet's exported name, or none
 * when the sheet is left out; the second gives a row's exported number, or none when the row is
 * dropped. QuotedWorksheetName is checked on its own.
 */
#include "editor/output/ExcelFormula.h"

#include "TestWorkbook.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

class ExcelFormulaTest : public ::testing::Test {
protected:
    ExcelFormulaTest() {
        w.AddSheet("Aktywa");
        w.Amount("Aktywa", "D5", "123400");
        w.Amount("Aktywa", "D6", "-5000");
        w.Amount("Aktywa", "D7", "250");
        // Hundredths the cell does not show, as a statement in thousands keeps them.
        w.Amount("Aktywa", "D8", "12345", "123,00");
        w.Text("Aktywa", "B5", "abc");
        w.AddSheet("nota_7").NoteLabel = "Nota 12";
        w.Amount("nota_7", "D5", "100");
        w.AddSheet("Arkusz 1");
        w.Amount("Arkusz 1", "D5", "100");
        w.AddSheet("Ukryty");
        w.Amount("Ukryty", "D5", "100");
        w.AddSheet("Wykaz_not");
        w.Amount("Wykaz_not", "D5", "100");
        w.Amount("Wykaz_not", "D6", "100");
        // PODATEK in a formula reads this value, 19.
        w.Book.General.Podatek1 = 19;
    }

    TExcelFormula Translate(const std::string& formula, bool times100 = false, bool doRound = false,
                            bool zGroszami = true) {
        // nota_7 is exported as nota_12, Ukryty is not exported, and other sheets keep their
        // names.
        const TExcelPlacement placement{[](const TSheet& sheet) -> std::optional<std::string> {
                                            if (sheet.Name == "Ukryty")
                                                return std::nullopt;
                                            return sheet.Name == "nota_7" ? "nota_12" : sheet.Name;
                                        },
                                        [](const TSheet& sheet, int row) -> std::optional<int> {
                                            if (sheet.Name == "Wykaz_not" && row == 6)
                                                return std::nullopt;
                                            return row;
                                        }};
        // The context is the sheet the formula sits on, followed by the Times100, DoRound and
        // ZGroszami flags in that order.
        return TranslateExcelFormula(formula, {&w.Sheet("Aktywa"), times100, doRound, zGroszami}, w.Book,
                                     placement);
    }

    TTestWorkbook w;
};

struct TTranslation {
    const char* Formula;
    bool Times100;
    bool DoRound;
    bool ZGroszami;
    const char* Expected;
};

TEST_F(ExcelFormulaTest, TranslatesSoThatTheSpreadsheetComputesTheShownAmount) {
    // DoRound turns a plain sum into ROUND(...,0), and ZGroszami off or ZAOKR also round to 0
    // places. Otherwise products and quotients get ROUND(...,2). Added and compared constants are
    // divided by 100. A quotient of two amounts is divided by 100 unless Times100 is set, and a
    // product of two amounts is multiplied by 100.
    const TTranslation cases[] = {
        {"=RANGE('Aktywa!D5')+RANGE('Aktywa!D6')", false, true, true, "=ROUND(Aktywa!D5+Aktywa!D6,0)"},
        {"=Range('Aktywa!D5')-Range('Aktywa!D6')", false, false, true, "=Aktywa!D5-Aktywa!D6"},
        {"= Range( 'Aktywa!D5' ) ", false, false, true, "=Aktywa!D5"},
        {"=-RANGE('Aktywa!D6')", false, false, true, "=-Aktywa!D6"},
        // Notes are written under their shown numbers; names that need it are quoted.
        {"=RANGE('nota_7!D5')", false, false, true, "=nota_12!D5"},
        {"=RANGE('Arkusz 1!D5')", false, false, true, "='Arkusz 1'!D5"},
        // A reference without a sheet reads the sheet the previous reference named.
        {"=RANGE('nota_7!D5')+RANGE('D5')", false, false, true, "=nota_12!D5+nota_12!D5"},
        {"=SUM(RANGE('Aktywa!D5'):RANGE('Aktywa!D7'),RANGE('Aktywa!D6'))", false, false, true,
         "=SUM(Aktywa!D5:D7,Aktywa!D6)"},
        // Hundredths in the editor, units in the spreadsheet: constants, products and quotients are
        // brought to the same scale and rounded to what the editor shows.
        {"=RANGE('Aktywa!D5')+5", false, false, true, "=ROUND(Aktywa!D5+5/100,2)"},
        {"=RANGE('Aktywa!D5')*2", false, false, true, "=ROUND(Aktywa!D5*2,2)"},
        {"=RANGE('Aktywa!D5')*RANGE('Aktywa!D7')/100", false, false, true,
         "=ROUND(Aktywa!D5*Aktywa!D7/100*100,2)"},
        {"=RANGE('Aktywa!D5')/RANGE('Aktywa!D7')", true, false, true, "=ROUND(Aktywa!D5/Aktywa!D7,2)"},
        {"=RANGE('Aktywa!D5')/RANGE('Aktywa!D7')", false, false, true, "=ROUND(Aktywa!D5/Aktywa!D7/100,2)"},
        {"=RANGE('Aktywa!D5')*PODATEK/100", false, false, true, "=ROUND(Aktywa!D5*19/100,2)"},
        {"=(RANGE('Aktywa!D5')+RANGE('Aktywa!D6'))*2", false, false, false,
         "=ROUND((Aktywa!D5+Aktywa!D6)*2,0)"},
        {"=ZAOKR(RANGE('Aktywa!D5')/3)", false, false, true, "=ROUND(Aktywa!D5/3,0)"},
        {"=RANGE('Aktywa!D5')-RANGE('Aktywa!D6')*2.5", false, false, true,
         "=ROUND(Aktywa!D5-Aktywa!D6*2.5,2)"},
        // A change in per cent, guarded against a base that is not above zero.
        {"=(RANGE('Aktywa!D5')-RANGE('Aktywa!D6'))/(RANGE('Aktywa!D6')*IF(RANGE('Aktywa!D6')>0,1,0))*10000",
         false, false, true, "=ROUND((Aktywa!D5-Aktywa!D6)/(Aktywa!D6*IF(Aktywa!D6>0,1,0))*10000/100,2)"},
        {"=IF(RANGE('Aktywa!D5')>=5,RANGE('Aktywa!D5'),0)", false, false, true,
         "=ROUND(IF(Aktywa!D5>=5/100,Aktywa!D5,0),2)"},
    };
    for (const TTranslation& c : cases) {
        const TExcelFormula result = Translate(c.Formula, c.Times100, c.DoRound, c.ZGroszami);
        // Problem is printed when Ok() does not hold, so a wrong refusal explains itself.
        EXPECT_TRUE(result.Ok()) << c.Formula << ": " << result.Problem;
        EXPECT_EQ(result.Formula, c.Expected) << c.Formula;
    }
}

TEST_F(ExcelFormulaTest, RefusesWhatTheSpreadsheetCouldNotComputeAsTheEditorDoes) {
    // Each case is matched by a fragment of Problem. The refusals cover unknown names and
    // functions, unknown or wrongly cased sheets, non-amount cells, and amounts whose held value
    // differs from the shown one. They also cover reversed ranges, sheets or rows the placement
    // leaves out, a range over a dropped row, unreadable syntax, a reference to Opcje, bad
    // addresses and a bare IF condition.
    const std::pair<const char*, const char*> cases[] = {
        {"=NRNOTY(nota_7)", "NRNOTY"},
        {"=ABS(RANGE('Aktywa!D5'))", "funkcji ABS"},
        {"=ROKA", "ROKA"},
        {"=RANGE('Brak!D5')", "brak arkusza Brak"},
        // A single reference names its sheet with the case the sheet has, or it reads another sheet.
        {"=RANGE('aktywa!D5')", "brak arkusza aktywa"},
        {"=RANGE('Aktywa!B5')", "Aktywa!B5 nie jest kwotą"},
        {"=RANGE('Aktywa!D8')", "Aktywa!D8 ma kwotę inną niż pokazana"},
        {"=SUM(RANGE('Aktywa!D7'):RANGE('Aktywa!D5'))", "odwrócony zakres"},
        {"=RANGE('Ukryty!D5')", "arkusz Ukryty nie jest eksportowany"},
        {"=RANGE('Wykaz_not!D6')", "Wykaz_not!D6 nie jest eksportowana"},
        {"=SUM(RANGE('Wykaz_not!D5'):RANGE('Wykaz_not!D7'))", "nie jest eksportowana"},
        {"=RANGE('Aktywa!D5')+", "nie daje się odczytać"},
        {"=RANGE('Aktywa!D5')*Range('Opcje!A1')", "Opcje"},
        {"=RANGE('Aktywa!5D')", "adres komórki"},
        {"=IF(RANGE('Aktywa!D5'),1,0)", "warunek funkcji IF"},
    };
    for (const auto& [formula, problem] : cases) {
        const TExcelFormula result = Translate(formula);
        EXPECT_FALSE(result.Ok()) << formula << " gave " << result.Formula;
        EXPECT_NE(result.Problem.find(problem), std::string::npos) << formula << ": " << result.Problem;
    }
}

TEST(QuotedWorksheetNameTest, QuotesNamesThatReadAsSomethingElse) {
    // Names are quoted when they hold a blank, bracket or non-ASCII letter. They are also quoted
    // when they could read as an A1 or R1C1 address, as TRUE or as a number. An apostrophe inside
    // a name is doubled.
    const std::pair<const char*, const char*> cases[] = {
        {"Aktywa", "Aktywa"},
        {"nota_12", "nota_12"},
        {"Zestawienie_zm", "Zestawienie_zm"},
        {"Rachunek", "Rachunek"},
        {"Arkusz 1", "'Arkusz 1'"},
        {"AB12", "'AB12'"},
        {"R1C1", "'R1C1'"},
        {"RC", "'RC'"},
        {"TRUE", "'TRUE'"},
        {"2024", "'2024'"},
        {"O'Neil", "'O''Neil'"},
        {"Pasywa (1)", "'Pasywa (1)'"},
        {"Środki", "'Środki'"},
    };
    for (const auto& [name, quoted] : cases)
        EXPECT_EQ(QuotedWorksheetName(name), quoted) << name;
}

} // namespace
} // namespace bilvor
