// The rules that give a catalog position its printed label and its formula.
#include "tools/templates/PositionRules.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace bilvor::tools {
namespace {

// The label prefix follows the last part of the symbol. A Roman part gives "II.", a number gives
// "1.", a letter after a number gives "c)" or "i)", and top-level letters give "A." or "Ia.".
// IA_1_2 joins its numbers as "1.2.". Descriptions that already start with a dash, "a)" or "A."
// are kept unchanged, as is a bare "Aktywa".
TEST(PositionRulesTest, LabelsFollowTheStatutoryNumbering) {
    const struct {
        const char* Symbol;
        const char* Description;
        const char* Expected;
    } cases[] = {
        {"Aktywa", "Aktywa razem", "Aktywa razem"},
        {"Aktywa_A", "Aktywa trwałe", "A. Aktywa trwałe"},
        {"Aktywa_A_II", "Rzeczowe aktywa trwałe", "II. Rzeczowe aktywa trwałe"},
        {"Aktywa_A_II_1", "Środki trwałe", "1. Środki trwałe"},
        {"Aktywa_A_II_1_C", "urządzenia techniczne i maszyny", "c) urządzenia techniczne i maszyny"},
        {"Pasywa_B_III_3_I", "inne", "i) inne"},
        {"Aktywa_A_IV_3_A_1", "– udziały lub akcje", "– udziały lub akcje"},
        {"Aktywa_B_1", "- zapasy", "- zapasy"},
        {"Aktywa_B_II_A", "a) z tytułu dostaw i usług, w tym:", "a) z tytułu dostaw i usług, w tym:"},
        {"I", "Zysk (strata) z działalności operacyjnej (F+G–H)",
         "I. Zysk (strata) z działalności operacyjnej (F+G–H)"},
        {"G_I", "Dywidendy", "I. Dywidendy"},
        {"H_I_1", "od jednostek powiązanych", "1. od jednostek powiązanych"},
        {"A_II_10", "Inne korekty", "10. Inne korekty"},
        {"IA", "Kapitał własny po korektach", "Ia. Kapitał własny po korektach"},
        {"IA_1_2", "Kapitał podstawowy na koniec okresu", "1.2. Kapitał podstawowy na koniec okresu"},
        {"IA_1_1_A", "zwiększenie (z tytułu)", "a) zwiększenie (z tytułu)"},
        {"P_ID_1", "A. Zysk (strata) brutto za dany rok", "A. Zysk (strata) brutto za dany rok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Symbol);
        EXPECT_EQ(NumberedDescription(c.Symbol, c.Description), c.Expected);
    }
}

TEST(PositionRulesTest, LabelFormulasNameSiblingsFirstThenTopLevelPositions) {
    const std::set<std::string> symbols = {"A", "A_I",   "A_II", "A_III", "B", "B_III",
                                           "C", "C_III", "D",    "E",     "F", "G"};
    const struct {
        const char* Symbol;
        const char* Description;
        std::vector<TTerm> Expected;
    } cases[] = {
        {"C", "Zysk (strata) brutto ze sprzedaży (A–B)", {{1, "A"}, {-1, "B"}}},
        {"G",
         "Zysk (strata) netto (A - B + C - D - E)",
         {{1, "A"}, {-1, "B"}, {1, "C"}, {-1, "D"}, {-1, "E"}}},
        {"A_III", "Przepływy pieniężne netto z działalności operacyjnej (I–II)", {{1, "A_I"}, {-1, "A_II"}}},
        {"D",
         "Przepływy pieniężne netto, razem (A.III±B.III±C.III)",
         {{1, "A_III"}, {1, "B_III"}, {1, "C_III"}}},
        {"G", "Środki pieniężne na koniec okresu (F±D), w tym:", {{1, "F"}, {1, "D"}}},
        {"E", "Zysk (strata) netto", {}},
        {"E", "Kapitał (fundusz) własny na początek okresu (BO)", {}},
        {"E", "Wynik netto (wartość dodatnia)", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        EXPECT_EQ(LabelFormula(c.Symbol, c.Description, symbols), c.Expected);
    }
    // X is among neither the siblings nor the top-level symbols, so the formula is refused with
    // invalid_argument.
    EXPECT_THROW(LabelFormula("C", "Zysk (A–X)", symbols), std::invalid_argument);
}

TEST(PositionRulesTest, TermsAreSignedSymbolsAndMalformedTermsAreRefused) {
    // The first term is positive unless the text starts with -. Each later + or - gives the sign
    // of the symbol that follows.
    EXPECT_EQ(ParseTerms("IA_1+IA_1_1-IA_1_2"),
              (std::vector<TTerm>{{1, "IA_1"}, {1, "IA_1_1"}, {-1, "IA_1_2"}}));
    EXPECT_EQ(ParseTerms("-D"), (std::vector<TTerm>{{-1, "D"}}));
    EXPECT_TRUE(ParseTerms("").empty());
    // A trailing sign, a space between symbols, two signs in a row and any other operator are each
    // refused.
    for (const char* bad : {"A+", "A B", "A+-B", "A*B"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ParseTerms(bad), std::invalid_argument);
    }
}

// A description ending "w tym:" lists only part of its group, so it does not sum its children. A
// plain group, or one ending "o okresie spłaty:", does sum them.
TEST(PositionRulesTest, OnlyGroupsWithoutPartialDetailSumTheirChildren) {
    EXPECT_TRUE(SumsItsChildren("Rzeczowe aktywa trwałe"));
    EXPECT_TRUE(SumsItsChildren("z tytułu dostaw i usług, o okresie spłaty:"));
    EXPECT_FALSE(SumsItsChildren("Należności krótkoterminowe, w tym:"));
    EXPECT_FALSE(SumsItsChildren("Aktywa obrotowe, w tym:"));
}

} // namespace
} // namespace bilvor::tools
