#include "TestWorkbook.h"

#include "editor/formula/FormulaNodes.h"

#include <new>

namespace bilvor {
namespace {

// Sheets S and Aktywa with amounts, texts and an empty cell; the formulas are evaluated for S.
void FillSheets(TTestWorkbook& T) {
    T.AddSheet("S");
    T.AddSheet("Aktywa");
    T.AddSheet("nota_5").NoteLabel = "Nota 5";
    T.AddSheet("nota_7").NoteLabel = "Nota 7";
    T.AddSheet("nota_9").NoteLabel = "Nota 12";
    T.Sheet("nota_9").Enabled = false;
    T.Amount("S", "A1", "100");
    T.Amount("S", "A2", "20");
    T.Amount("S", "B1", "3");
    T.Amount("S", "B2", "4000");
    T.Amount("S", "C1", "123400");
    T.Amount("S", "C2", "-5000");
    T.Text("S", "C3", "abc");
    T.Text("S", "C4", "  250 ");
    T.Text("S", "C5", "12,5");
    T.Props("S", "C6"); // properties, empty value
    T.Amount("Aktywa", "A1", "7");
    T.Amount("Aktywa", "D10", "99");
    T.Formula("S", "C7", "=RANGE('S!C1')");
    T.Props("S", "C7").Val = "=1+1";         // a stored value that begins with "="
    T.Sheet("S").Cell(6, 6).Text = "{ROKA}"; // F6: a cell without properties
}

class FormulaEvaluatorTest : public ::testing::Test {
protected:
    void SetUp() override { FillSheets(T); }
    TTestWorkbook T;
};

TEST_F(FormulaEvaluatorTest, FormulasGiveTheirValueTexts) {
    struct TCase {
        std::string Formula;
        std::string Value;
    };
    const TCase cases[] = {
        // References substitute the referenced value text, which parses again.
        {"=RANGE('S!C1')+RANGE('S!C2')", "118400"},
        {"=RANGE('S!A1')*2", "200"},
        {"RANGE('S!A1')", "100"},    // the "=" is optional
        {"=RANGE('S!C6')+1", "1"},   // an empty value reads as 0
        {"=RANGE('S!C4')+1", "251"}, // blanks are trimmed
        {"=RANGE('S!C5')", "13"},    // a decimal comma in a value becomes whole hundredths
        {"=RANGE('S!C7')+1", "3"},   // a leading "=" of a formula cell's value is dropped
        {"=RANGE('S!C3')", "###"},   // a text that is not an expression fails
        {"=RANGE('S!F6')", "2023"},  // no properties: the shown text with placeholders replaced
        {"=RANGE('S!Z40')", "0"},    // outside the grid there is nothing
        {"=RANGE('S!7')", "###"},
        // Other spellings of a reference read the same cells.
        {"=RANGE('S!a1')", "100"},
        {"=RANGE('S!A1 ')", "100"},
        {"=RANGE('S!A01')", "100"},
        {"=RANGE('S!AAAAAAA1')", "###"},
        {"=RANGE('S!A1!')", "100"},
        {"=RANGE('0,1,1')", "100"}, // sheet index, column, row
        {"=RANGE('1,1,1')", "7"},
        {"=RANGE('9,3,1')", "123400"}, // no such sheet index: the current sheet
        {"=RANGE(' 1, 1, 1')", "7"},
        {"=RANGE('1,1')", "100"},
        // SUM over a range adds every cell; reversed corners give no references.
        {"=SUM(RANGE('S!A1'):RANGE('S!B2'))", "4123"},
        {"=SUM(RANGE('S!B2'):RANGE('S!A1'))", "###"},
        {"=SUM(RANGE('S!A1'):RANGE('S!A2'),RANGE('S!C2'),5)", "-4875"},
        {"=SUM(RANGE('s!A1'):RANGE('s!A2'))", "120"},
        {"=SUM(1,2)*2", "6"},
        // A mistyped corner does not expand into millions of references.
        {"=SUM(RANGE('S!A1'):RANGE('S!Z99999999'))", "###"},
        {"=SUM(RANGE('S!A1'):RANGE('S!A99999'))", "120"},
        // Numeric results with a decimal comma become whole hundredths, halves away from zero.
        {"=1/3", "0"},
        {"=5/2", "3"},
        {"=-5/2", "-3"},
        {"=7/10", "1"},
        {"=-3/10", "-0"},
        {"=15/100000000", "0"}, // 1,5E-7 as a number
        {"=2,5", "3"},          // a bare number written with a comma
        {"=(1+2)*3", "9"},
        {"=2*(3+(4-1))", "12"},
        {"=IF(RANGE('S!A1')>50,1,2)", "1"},
        {"=ABS(RANGE('S!C2'))", "5000"},
        {"=ZAOKR(123450)", "123500"},
        {"=ZAOKR(-123450)", "-123500"},
        {"=ZAOKR(1,123449)", "123400"}, // only the last parameter counts
        {"=ROUND(RANGE('S!B1')/2)", "2"},
        // Named values are literal texts or integers.
        {"=ROKA", "2023"},
        {"=ROKB", "2022"},
        {"=ROKA+1", "20231"},
        {"=ROKADZIEN", "31 grudnia 2023"},
        {"=POCZOKRESUSHORT", "31.12.2022"},
        {"=DZISIAJ", "15.03.2024"},
        {"=PODATEK*2", "38"},
        {"=OSOBA", std::string(80, '.')},
        {"=FIRMA", "ABC, sp. z o.o."}, // a comma in a text is not a decimal comma
        {"=PLN", ""},
        {"=NIEZNANA", "###"},
        {"=ROKA-1", "###"},
        // Options sheet references are gone.
        {"=RANGE('Opcje!A1')", "###"},
        {"='Opcje!'", "###"},
        // NRNOTY is valid only as a whole formula.
        {"=NRNOTY(nota_5,nota_7)", "5, 7"},
        {"=nrnoty(nota_7,nota_9,nota_5)", "7, 5"},
        {"=NRNOTY(nota_5,brak)", "5"},
        {"=1+NRNOTY(nota_5)", "###"},
        // Malformed texts.
        {"=(1+2", "###"},
        {"=1+", "###"},
        {"=RANGE('S!A1'", "###"},
        {"", "###"},
    };
    T.Book.General.Firma = "ABC, sp. z o.o.";
    T.Book.General.Podatek1 = 19;
    for (const TCase& c : cases)
        EXPECT_EQ(T.Evaluate("S", c.Formula), c.Value) << c.Formula;
}

TEST_F(FormulaEvaluatorTest, ANamedSheetBecomesCurrentForLaterReferences) {
    // After RANGE('Aktywa!…') a reference without a sheet points into Aktywa.
    EXPECT_EQ(T.Evaluate("S", "=RANGE('Aktywa!D10')+RANGE('A1')"), "106");
    EXPECT_EQ(T.Evaluate("S", "=RANGE('A1')+RANGE('Aktywa!D10')"), "199");
}

TEST_F(FormulaEvaluatorTest, SheetsAreFoundWithoutCaseAndAMissingSheetFailsTheFormula) {
    struct TCase {
        std::string Formula;
        std::string Value;
    };
    const TCase cases[] = {
        // Another letter case names the same sheet, never the sheet of the formula.
        {"=RANGE('aktywa!A1')", "7"},
        {"=RANGE('AKTYWA!D10')+RANGE('s!A1')", "199"},
        {"=SUM(RANGE('aktywa!A1'):RANGE('aktywa!A1'))", "7"},
        // A sheet that does not exist fails the formula instead of reading S!A1 or Aktywa!A1.
        {"=RANGE('NieMa!A1')", "###"},
        {"=RANGE('NieMa!A1')+1", "###"},
        {"=RANGE('Aktywa!D10')+RANGE('NieMa!A1')", "###"},
        {"=RANGE('NieMa!A1')+RANGE('A1')", "###"},
        {"=SUM(RANGE('NieMa!A1'):RANGE('NieMa!A2'))", "###"},
        {"=SUM(RANGE('S!A1'):RANGE('NieMa!A2'))", "###"},
        {"=IF(RANGE('NieMa!A1')>0,1,2)", "###"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(T.Evaluate("S", c.Formula), c.Value) << c.Formula;
}

TEST_F(FormulaEvaluatorTest, OtherPeriodSwitchesTheYearValues) {
    GeneralData& general = T.Book.General;
    general.OkresInnyNizRok = true;
    general.OkresBiezacy = "01.07.2023 - 30.06.2024";
    general.OkresUbiegly = "01.07.2022 - 30.06.2023";
    general.DzienBilansowyBiezacy = "30.06.2024";
    general.DzienBilansowyUbiegly = "30.06.2023";
    const std::pair<const char*, const char*> cases[] = {
        {"=ROKA", "01.07.2023 - 30.06.2024"},
        {"=ROKB", "01.07.2022 - 30.06.2023"},
        {"=ROKADZIEN", "30.06.2024"},
        {"=ROKBDZIEN", "30.06.2023"},
        {"=POCZOKRESU", "01.07.2022 - 30.06.2023"},
        {"=POCZOKRESUSHORT", "30.06.2023"},
        {"=KONIECOKRESU", "01.07.2023 - 30.06.2024"},
        {"=KONIECOKRESUSHORT", "30.06.2024"},
    };
    for (const auto& [formula, value] : cases)
        EXPECT_EQ(T.Evaluate("S", formula), value) << formula;
}

TEST_F(FormulaEvaluatorTest, CostOfSalesVariantFollowsTheSheetsInTheStatement) {
    EXPECT_EQ(T.Evaluate("S", "=RZISKALKULACYJNY"), "0");
    T.AddSheet("RZiS_k");
    EXPECT_EQ(T.Evaluate("S", "=RZISKALKULACYJNY"), "1");
    T.AddSheet("RZiS_p");
    EXPECT_EQ(T.Evaluate("S", "=RZISKALKULACYJNY"), "0");
    T.Sheet("RZiS_p").Enabled = false;
    EXPECT_EQ(T.Evaluate("S", "=RZISKALKULACYJNY"), "1");
}

TEST_F(FormulaEvaluatorTest, NamedValuesAreReadWhenParsedAndNeverKeptStale) {
    EXPECT_EQ(T.Evaluate("S", "=RANGE('S!A1')+ROKA"), "1002023");
    T.Book.General.RokBiezacy = 2030;
    EXPECT_EQ(T.Evaluate("S", "=RANGE('S!A1')+ROKA"), "1002030");
    T.Props("S", "A1").Val = "5";
    EXPECT_EQ(T.Evaluate("S", "=RANGE('S!A1')+ROKA"), "52030");
}

TEST_F(FormulaEvaluatorTest, ReadsRegisterTheAnnouncedCellAsDependentOnce) {
    T.Evaluator.Announce(TReference{"S", 7, 3});
    T.Evaluate("S", "=RANGE('S!A1')+RANGE('S!A1')+SUM(RANGE('Aktywa!A1'):RANGE('Aktywa!A1'))");
    T.Evaluate("S", "=RANGE('S!A1')");
    T.Evaluate("S", "=RANGE('S!G3')"); // the cell itself is never its own dependent
    T.Evaluator.Announce(std::nullopt);
    T.Evaluate("S", "=RANGE('S!A2')"); // nothing announced: nothing registered
    const std::vector<TReference> expected = {{"S", 7, 3}};
    EXPECT_EQ(T.Dependents("S", "A1"), expected);
    EXPECT_EQ(T.Dependents("Aktywa", "A1"), expected);
    EXPECT_TRUE(T.Dependents("S", "G3").empty());
    EXPECT_TRUE(T.Dependents("S", "A2").empty());
}

// Every cell's properties, whether it has its own, and the shown texts of two workbooks agree.
void ExpectSameCells(const TWorkbook& a, const TWorkbook& b, const std::string& formula) {
    ASSERT_EQ(a.SheetCount(), b.SheetCount());
    for (int s = 0; s < a.SheetCount(); ++s)
        for (int col = 0; col < a.Sheet(s).Columns(); ++col)
            for (int row = 0; row < a.Sheet(s).Rows(); ++row) {
                const TCell& x = a.Sheet(s).Cell(col, row);
                const TCell& y = b.Sheet(s).Cell(col, row);
                EXPECT_EQ(x.Props.Owned(), y.Props.Owned()) << formula << " " << col << "," << row;
                EXPECT_EQ(x.Text, y.Text) << formula;
                if (x.Props && y.Props)
                    EXPECT_TRUE(*x.Props == *y.Props) << formula << " " << col << "," << row;
                else
                    EXPECT_EQ(bool(x.Props), bool(y.Props)) << formula;
            }
}

TEST(DirectEvaluationTest, GivesWhatTheTextEvaluationGivesOrLeavesTheFormulaToIt) {
    const auto filled = [] {
        auto t = std::make_unique<TTestWorkbook>();
        FillSheets(*t);
        t->Amount("S", "D1", "999999999999999"); // the largest value read directly
        t->Amount("S", "D2", "1000000000000001");
        t->Amount("S", "D3", "-250");
        t->Amount("S", "G3", "5"); // the cell being evaluated
        t->Text("S", "D4", "007");
        t->AddSheet("Pasywa (2)");
        t->Amount("Pasywa (2)", "A1", "11");
        t->Evaluator.Announce(TReference{"S", 7, 3});
        return t;
    };
    struct TCase {
        std::string Formula;
        bool Direct;
    };
    const TCase cases[] = {
        {"=RANGE('S!A1')+RANGE('S!C2')-RANGE('Aktywa!D10')", true},
        {"RANGE('S!A1')", true},
        {"=Range('s!A1')-range('AKTYWA!a1')", true},
        {"=RANGE('S!A1')-RANGE('S!D3')+RANGE('S!D3')", true}, // negative values between the signs
        {"=RANGE('S!D3')-RANGE('S!A1')", true},
        {"=RANGE('S!C2')*100", true},
        {"=RANGE('S!A1')-RANGE('S!D3')*100", true}, // the factor binds to its term
        {"=RANGE('S!A1')*0", true},
        {"=RANGE('S!A1')*999999", true},
        {"=RANGE('S!C6')+RANGE('S!A1')", true}, // an empty value is 0
        {"=RANGE('S!C4')", true},               // blanks around a whole number
        {"=RANGE('S!G3')+RANGE('S!A1')", true}, // the cell reads itself: no dependent of itself
        {"=RANGE('S!D1')+RANGE('S!D1')-RANGE('S!D3')", true},
        {"=SUM(RANGE('S!A1'):RANGE('S!B2'))", true},
        {"=SUM(RANGE('S!A1'):RANGE('S!A2'),RANGE('S!C2'),RANGE('S!D3'))", true},
        {"=SUM(RANGE('S!A1'):RANGE('Aktywa!A2'))", true}, // the first corner chooses the sheet
        {"=SUM(RANGE('S!A1'):RANGE('S!A2'))*2-RANGE('S!B1')+SUM(RANGE('S!D3'))", true},
        {"=SUM(RANGE('S!D1'),RANGE('S!D3'))", true},
        // Arithmetic with a division outside parentheses: ratios, whose zero or negative divisor
        // fails the formula.
        {"=RANGE('S!A1')/(RANGE('S!B2')*IF(RANGE('S!B2')>0,1,0))*10000", true},
        {"=RANGE('S!C1')/(RANGE('S!B1')*IF(RANGE('S!B1')>0,1,0))*10000", true},
        {"=RANGE('S!A1')/(RANGE('S!C2')*IF(RANGE('S!C2')>0,1,0))*10000", true},
        {"=RANGE('S!C6')/(RANGE('S!C6')*IF(RANGE('S!C6')>0,1,0))*10000", true}, // 0/0
        {"=(RANGE('S!A1')-RANGE('S!C2'))/(RANGE('Aktywa!D10')*IF(RANGE('Aktywa!D10')>0,1,0))*10000", true},
        {"=RANGE('S!A2')/((RANGE('S!A1')+RANGE('S!B2'))*IF((RANGE('S!A1')+RANGE('S!B2'))>0,1,0))*36500",
         true},
        {"=RANGE('S!A2')/((RANGE('S!A1')+RANGE('S!C2'))*IF((RANGE('S!A1')+RANGE('S!C2'))>0,1,0))*100", true},
        {"=(RANGE('S!A1')-RANGE('S!A2')-RANGE('S!D3'))/(RANGE('S!B1')*IF(RANGE('S!B1')>0,1,0))*100", true},
        {"=RANGE('S!A1')/(RANGE('S!B2')*IF(RANGE('S!B2')>0,1,0))*10000*100", true}, // Times100
        {"=RANGE('S!B1')/2", true},                                                 // halves away from zero
        {"=RANGE('S!D3')/100", true},                                               // -2,5
        {"=RANGE('S!C2')/RANGE('S!B1')", true},
        {"=RANGE('S!A1')/2+RANGE('S!A2')/3-RANGE('S!B1')", true},
        {"=RANGE('S!D1')/RANGE('S!B1')*1000", true}, // beyond 15 digits: the exponent form
        {"=RANGE('S!D1')*999/RANGE('S!D1')*999999999", true},
        {"=RANGE('S!A1')/RANGE('S!C6')*0+RANGE('Aktywa!A1')", true}, // fails, still reading on
        {"=RANGE('S!A1')+1", true},
        {"=RANGE('S!A1')*1000000", true},
        {"=RANGE('S!A1')-RANGE('S!A2')*RANGE('S!B1')+7", true},
        {"=(RANGE('S!A1')+RANGE('S!A2'))*2", true},
        {"=RANGE('S!A1')*(RANGE('S!A2')-RANGE('S!D3'))", true},
        {"=IF(RANGE('S!A1')>=100,RANGE('S!B1'),RANGE('Aktywa!A1'))", true},
        {"=IF(RANGE('S!A1')<=99,RANGE('S!B1'),RANGE('Aktywa!A1'))", true},
        {"=IF(RANGE('S!A1')<>100,1,0)+IF(RANGE('S!A1')=100,2,0)+IF(RANGE('S!D3')<0,4,0)", true},
        {"=if(RANGE('S!A1')-RANGE('S!A2')*5<RANGE('S!B1'),RANGE('S!B2'),0)/RANGE('S!B1')", true},
        // Whatever else is read by text.
        {"=RANGE('S!D2')", false}, // beyond the largest value
        {"=RANGE('S!D2')-RANGE('S!D2')", false},
        {"=RANGE('S!D4')", false}, // leading zeros
        {"=RANGE('S!C5')", false}, // a decimal comma
        {"=RANGE('S!C3')", false},
        {"=RANGE('S!C7')", false}, // a stored "=1+1"
        {"=RANGE('S!F6')", false}, // no properties
        {"=RANGE('S!Z40')", false},
        {"=RANGE('Brak!A1')", false},
        {"=RANGE('Pasywa (2)!A1')", false},
        {"=RANGE('Opcje!A1')", false},
        {"=RANGE('0,1,1')", false},
        {"=RANGE('A1')", false},
        {"=RANGE('S!AAAAAAA1')", false},
        {"=RANGE('S!A1 ')", false},
        {"=RANGE('S!A1')*07", false},
        {"=RANGE('S!A1')/2.5", false},
        {"=RANGE('S!A1')/1E2", false},
        {"=RANGE('S!A1')*1234567890", false}, // longer numbers are left to the lexer
        {"=RANGE('S!A1')^2", false},
        {"=RANGE('S!D1')*1000000*1000", false}, // beyond 64 bits
        {"=(RANGE('S!A1')/3)*3", false},        // a group's value is rounded by text
        {"=RANGE('S!A1')+(RANGE('S!B1')/2)", false},
        {"=IF(RANGE('S!A1')>0,RANGE('S!A1')/3,0)", false},
        {"=IF(RANGE('S!A1')>0,1)", false},
        {"=IF(RANGE('S!A1'),1,0)", false},
        {"=IF(RANGE('S!A1')>0>1,1,0)", false},
        {"=RANGE('S!A1')>0", false},
        {"=RANGE('S!A1')/(RANGE('S!C5'))", false},
        {"=RANGE('S!A1')/-RANGE('S!B1')", false},
        {"=RANGE('S!A1')/SUM(RANGE('S!B1'))", false},
        {"=RANGE('S!A1')/(RANGE('S!B1')", false},
        {"=(((((((((((((((((((RANGE('S!A1')))))))))))))))))))", false},
        {"=1/0", false},
        {"=RANGE('S!A1') + RANGE('S!A2')", false},
        {"=-RANGE('S!A1')", false},
        {"=RANGE('S!A1')+", false},
        {"=RANGE('S!A1')RANGE('S!A2')", false},
        {"=RANGE(S!A1)", false},
        {"=SUM(RANGE('S!B2'):RANGE('S!A1'))", false},
        {"=SUM(RANGE('S!A1'):RANGE('Brak!A2'))", false},
        {"=SUM(RANGE('S!A1'):RANGE('S!Z99999999'))", false},
        {"=SUM(RANGE('S!A1'):RANGE('S!Z40'))", false},
        {"=SUM(RANGE('S!A1'):RANGE('S!A2'):RANGE('S!A3'))", false},
        {"=SUM(RANGE('S!D1'),RANGE('S!D1'),RANGE('S!D1'))", false}, // a sum of 16 digits is rounded text
        {"=SUM()", false},
        {"=SUM(RANGE('S!A1'),)", false},
        {"=SUM(RANGE('S!A1')", false},
        {"=sum(RANGE('S!A1'))", false},
        {"=NRNOTY(nota_5)", false},
    };
    for (const TCase& c : cases) {
        const auto direct = filled();
        const auto text = filled();
        const auto untouched = filled();
        const std::optional<std::string> value =
            direct->Evaluator.EvaluateDirectly(c.Formula, direct->Sheet("S"));
        const std::string expected = text->Evaluator.EvaluateCellFormulaAsText(c.Formula, text->Sheet("S"));
        EXPECT_EQ(value.has_value(), c.Direct) << c.Formula;
        if (value) {
            EXPECT_EQ(*value, expected) << c.Formula;
            EXPECT_EQ(direct->Evaluator.CurrentSheet()->Name, text->Evaluator.CurrentSheet()->Name)
                << c.Formula;
            ExpectSameCells(direct->Book, text->Book, c.Formula);
        } else {
            ExpectSameCells(direct->Book, untouched->Book, c.Formula);
        }
        // The cell formula takes whichever way applies, with the same value.
        EXPECT_EQ(untouched->Evaluator.EvaluateCellFormula(c.Formula, untouched->Sheet("S")), expected)
            << c.Formula;
    }
}

TEST_F(FormulaEvaluatorTest, StepsOfTheSubstitution) {
    TSheet& s = T.Sheet("S");
    T.Evaluator.SetCurrentSheet(&s);
    // A group after other text is evaluated whole; one that starts the text keeps its parentheses.
    EXPECT_EQ(T.Evaluator.PreEvaluateCalls("RANGE('S!A1')+(2*(3+4))-ABS(-1)"), "100+14-1");
    EXPECT_EQ(T.Evaluator.PreEvaluateCalls("(2*(3+4))+1"), "(2*7)+1");
    EXPECT_EQ(T.Evaluator.ExpandRangeArgument("RANGE('Aktywa!A1'):RANGE('Aktywa!B2')"),
              "RANGE('1,1,1'),RANGE('1,1,2'),RANGE('1,2,1'),RANGE('1,2,2')");
    EXPECT_EQ(T.Evaluator.ExpandRangeArgument("RANGE('S!A1')"), "RANGE('S!A1')");
    EXPECT_EQ(T.Evaluator.ExpandRangeArgument("5"), "5");
    // Internal forms: column and row on the current sheet, or sheet index, column and row.
    EXPECT_EQ(T.Evaluator.ReadReference("1,1"), "100");
    EXPECT_EQ(T.Evaluator.ReadReference("1,4,10"), "99");
    EXPECT_EQ(T.Evaluator.CurrentSheet(), &T.Sheet("Aktywa"));
    EXPECT_THROW(T.Evaluator.EvaluateCall("NRNOTY(nota_5)"), EExpression);
    // A bare number with a comma is read before the "=" is removed.
    EXPECT_EQ(T.Evaluator.EvaluateFormulaText("12,5"), "13");
    EXPECT_THROW(T.Evaluator.EvaluateFormulaText("=12,5"), EExpression);
}

TEST_F(FormulaEvaluatorTest, AValueThatReadsItselfFailsInsteadOfRecursingForever) {
    T.Text("S", "D1", "RANGE('S!D1')");
    T.Text("S", "D2", "RANGE('S!D3')");
    T.Text("S", "D3", "RANGE('S!D2')+1");
    EXPECT_EQ(T.Evaluate("S", "=RANGE('S!D1')"), "###");
    EXPECT_EQ(T.Evaluate("S", "=RANGE('S!D2')"), "###");
    // A reference inside a value is followed when it ends.
    T.Text("S", "D4", "RANGE('S!A1')*3");
    EXPECT_EQ(T.Evaluate("S", "=RANGE('S!D4')+1"), "301");
}

TEST(FormulaNodesTest, RangeTakesExactlyOneTextParameter) {
    TTestWorkbook t;
    t.AddSheet("S");
    t.Amount("S", "A1", "42");
    TSheet& s = t.Sheet("S");
    const std::pair<const char*, const char*> cases[] = {
        {"=RANGE('S!A1','S!A1')", "###"},
        {"=RANGE(1)", "###"},
        {"=RANGE", "###"},
        {"=SUM", "0"},
        {"=SUM(TRUE,2)", "3"},
        {"=ZAOKR", "###"},
    };
    for (const auto& [formula, value] : cases)
        EXPECT_EQ(t.Evaluator.EvaluateCellFormula(formula, s), value) << formula;
}

// A clock that finds no memory left, as any step of an evaluation may.
class TStarvedClock : public TClock {
public:
    TDate Today() const override { throw std::bad_alloc(); }
};

TEST(FormulaEvaluatorMemory, RunningOutOfMemoryIsNotAFailedFormula) {
    TWorkbook book;
    TSheet& sheet = book.AddSheet("S");
    sheet.SetColumns(4);
    sheet.SetRows(4);
    TStarvedClock clock;
    TFormulaEvaluator evaluator(book, clock);
    EXPECT_THROW(evaluator.EvaluateCellFormula("=ROKA+1", sheet), std::bad_alloc)
        << "the caller reports it; a cell showing \"###\" would hide it";
}

} // namespace
} // namespace bilvor
