// The four kinds' templates and examples, described declaratively.
#include "tools/templates/TemplatePlan.h"

#include "editor/base/Text.h"

namespace bilvor::tools {
namespace {

// Every balance-sheet statement uses these two column headings. The same two placeholders label
// the net-value rows of AssetMovement, so a note's closing net value sits under the same date as
// the balance column it has to match.
constexpr const char* kBalanceDate = "Stan na {DZIENA}";
constexpr const char* kBalancePreviousDate = "Stan na {DZIENB}";
// ForPeriod uses these period headings for every profit and loss account, cash flow statement and
// statement of changes in equity.
constexpr const char* kPeriod = "Rok bieżący {OKRESBIEZACY}";
constexpr const char* kPreviousPeriod = "Rok poprzedni {OKRESUBIEGLY}";

// Builds a balance-sheet statement whose Section is the sheet name itself. Links pair a position
// with the note sheet shown beside it; they default to none, as for the micro kind's single Bilans
// sheet.
TStatementPlan Balance(const std::string& sheet, std::vector<TNoteLink> links = {}) {
    TStatementPlan plan;
    plan.Sheet = sheet;
    plan.Section = sheet;
    plan.Title = "BILANS";
    plan.Subtitle = "sporządzony na dzień {DZIENA}";
    // Only the exact names Aktywa and Pasywa get their own upper-case heading. Any other sheet,
    // such as the micro kind's Bilans, falls back to the generic description heading.
    plan.DescriptionHeading = sheet == "Aktywa"   ? "AKTYWA"
                              : sheet == "Pasywa" ? "PASYWA"
                                                  : "Wyszczególnienie";
    plan.CurrentHeading = kBalanceDate;
    plan.PreviousHeading = kBalancePreviousDate;
    plan.NoteLinks = std::move(links);
    return plan;
}

// Holds the setup shared by every statement that covers a period rather than a date: the headings,
// the subtitle and whether the statement starts enabled. ProfitAndLoss, CashFlows and
// ChangesInEquity then add their own links or formulas.
TStatementPlan ForPeriod(const std::string& sheet, const std::string& section, const std::string& title,
                         const std::string& variant, bool enabled) {
    TStatementPlan plan;
    plan.Sheet = sheet;
    plan.Section = section;
    plan.Title = title;
    // An empty variant leaves out the parentheses. For example, "wariant porównawczy" gives
    // "(wariant porównawczy) za okres {OKRESBIEZACY}", while the NGO account's empty variant gives
    // only "za okres {OKRESBIEZACY}".
    plan.Subtitle = (variant.empty() ? std::string() : "(" + variant + ") ") + "za okres {OKRESBIEZACY}";
    plan.DescriptionHeading = "Wyszczególnienie";
    plan.CurrentHeading = kPeriod;
    plan.PreviousHeading = kPreviousPeriod;
    // Each pair of alternatives in this file passes true for one member and false for the other.
    // Examples are RZiS_p against RZiS_k, and the indirect against the direct cash flow method.
    plan.Enabled = enabled;
    return plan;
}

// Formulas map a heading key to terms of its sub-positions. For example, the full kind's
// comparative account sets A to A_I+A_II+A_III+A_IV, so the heading shows that sum.
TStatementPlan ProfitAndLoss(const std::string& sheet, const std::string& variant, bool enabled,
                             std::vector<TNoteLink> links = {}, std::vector<TPositionFormula> formulas = {}) {
    // The sheet name doubles as the section here, unlike cash flows and equity, whose sections
    // differ from their sheets.
    TStatementPlan plan = ForPeriod(sheet, sheet, "RACHUNEK ZYSKÓW I STRAT", variant, enabled);
    plan.NoteLinks = std::move(links);
    plan.Formulas = std::move(formulas);
    return plan;
}

// The heading of each activity shows the net flow of its section, never the sum of inflows, outflows
// and their difference; the balance change of cash is the net cash flow. No label gives these.
TStatementPlan CashFlows(const std::string& sheet, const std::string& section, const std::string& method,
                         bool enabled) {
    // The method name fills the variant slot, so the subtitle reads, for example, "(metoda
    // pośrednia) za okres {OKRESBIEZACY}".
    TStatementPlan plan = ForPeriod(sheet, section, "RACHUNEK PRZEPŁYWÓW PIENIĘŻNYCH", method, enabled);
    // Each pair is a key and the terms it takes, so heading A takes the value of A_III and E takes
    // that of D. Both cash flow sheets share this list, so it must suit both methods.
    plan.Formulas = {{"A", "A_III"}, {"B", "B_III"}, {"C", "C_III"}, {"E", "D"}};
    return plan;
}

// Every line of the statement of changes in equity is either an opening balance typed by the user or
// a movement of the line above; losses are entered as negative amounts.
TStatementPlan ChangesInEquity() {
    // The sheet and section names differ here, and the statement is always enabled with no
    // variant.
    TStatementPlan plan =
        ForPeriod("Zestawienie_zm", "ZestZm", "ZESTAWIENIE ZMIAN W KAPITALE (FUNDUSZU) WŁASNYM", "", true);
    // Entries with empty terms are the typed opening balances; every other entry adds or subtracts
    // keys. Take the full kind's example: IA_2 is 80 000 and the increase under IA_2_1_A_2 is 20
    // 000, so IA_2_2 = 80 000 + 20 000 = 100 000, matching Pasywa_A_II. II then sums 200 000 + 100
    // 000 + 0 + 0 + 0 + 35 000 = 335 000, which matches Pasywa_A_I + A_II + A_VI. Keys named here
    // must exist in the sheet's catalogue, or the terms point at nothing.
    plan.Formulas = {
        {"I", ""},
        {"IA", "I+I_1+I_2"},
        {"IA_1", ""},
        {"IA_1_1", "IA_1_1_A-IA_1_1_B"},
        {"IA_1_2", "IA_1+IA_1_1"},
        {"IA_2", ""},
        {"IA_2_1", "IA_2_1_A-IA_2_1_B"},
        {"IA_2_2", "IA_2+IA_2_1"},
        {"IA_3", ""},
        {"IA_3_1", "IA_3_1_A-IA_3_1_B"},
        {"IA_3_2", "IA_3+IA_3_1"},
        {"IA_4", ""},
        {"IA_4_1", "IA_4_1_A-IA_4_1_B"},
        {"IA_4_2", "IA_4+IA_4_1"},
        {"IA_5", "IA_5_1+IA_5_4"},
        {"IA_5_1", ""},
        {"IA_5_2", "IA_5_1+IA_5_1_1+IA_5_1_2"},
        {"IA_5_3", "IA_5_2+IA_5_2_A-IA_5_2_B"},
        {"IA_5_4", ""},
        {"IA_5_5", "IA_5_4+IA_5_4_1+IA_5_4_2"},
        {"IA_5_6", "IA_5_5-IA_5_5_A+IA_5_5_B"},
        {"IA_5_7", "IA_5_3+IA_5_6"},
        {"IA_6", "IA_6_A+IA_6_B-IA_6_C"},
        {"II", "IA_1_2+IA_2_2+IA_3_2+IA_4_2+IA_5_7+IA_6"},
        {"III", ""},
    };
    return plan;
}

// The four fields are row kind, key, label and a last field whose use depends on the kind. It
// holds terms for Formula rows and a symbol for Link rows, and is empty for the other helpers.
// ByYear fills it directly for its Input rows.
TNoteRowPlan Input(const std::string& key, const std::string& text) {
    return {ENoteRow::Input, key, text, ""};
}
// Terms are built from keys of earlier rows in the same note joined by + and -, as in
// "bo+inc-dec". Renaming a key means updating every terms string and every NoteExample entry that
// uses it.
TNoteRowPlan Computed(const std::string& key, const std::string& text, const std::string& terms) {
    return {ENoteRow::Formula, key, text, terms};
}
// A Heading carries no key, so no terms or example row can refer to it.
TNoteRowPlan Heading(const std::string& text) {
    return {ENoteRow::Heading, "", text, ""};
}
// Each free-text row has an empty key and label; TextNote and TaxExplanation place one under each
// heading.
TNoteRowPlan FreeText() {
    return {ENoteRow::Text, "", "", ""};
}
// The symbol names a position of the income-tax sheet, which the shown kinds fill under the sheet
// name ark_podatk.
TNoteRowPlan TaxLink(const std::string& text, const std::string& symbol) {
    return {ENoteRow::Link, "", text, symbol};
}

// Gross value and accumulated depreciation from the opening to the closing balance; the closing rows
// become next year's opening rows.
TNotePlan AssetMovement(const std::string& sheet, const std::string& title, std::vector<std::string> columns,
                        const std::string& depreciation, const std::string& closingDepreciation,
                        ENoteRollForward rollForward) {
    // Describes a fixed-asset or intangible roll from opening to closing values in one column per
    // asset class. The two depreciation words let callers choose singular or plural labels, and
    // the small kind passes "Umorzenie" for both.
    TNotePlan note;
    note.Sheet = sheet;
    note.Title = title;
    // The size is read before the vector is moved into the note, since the moved-from columns can
    // no longer be relied on. A single column such as {"Kwota"} gets no total column; the five
    // asset classes do.
    note.TotalColumn = columns.size() > 1;
    note.Columns = std::move(columns);
    // Given bo, inc, dec, ubo, am and udec, the net rows follow. In the full kind's nota_02, bo
    // totals 403 000 and closes at bz = 403 000 + 20 000 − 8 000 = 415 000. Accumulated
    // depreciation closes at ubz = 88 000 + 25 000 − 8 000 = 105 000. Net values are therefore 315
    // 000 opening and 310 000 closing, equal to the sums of Aktywa_A_II_1_A to _D.
    note.Rows = {
        Input("bo", "Wartość brutto na początek okresu"),
        Input("inc", "Zwiększenia"),
        Input("dec", "Zmniejszenia"),
        Computed("bz", "Wartość brutto na koniec okresu", "bo+inc-dec"),
        Input("ubo", depreciation + " na początek okresu"),
        Input("am", "Amortyzacja za okres"),
        Input("udec", "Zmniejszenia umorzenia"),
        Computed("ubz", closingDepreciation + " na koniec okresu", "ubo+am-udec"),
        Computed("", "Wartość netto na dzień {DZIENB}", "bo-ubo"),
        Computed("", "Wartość netto na dzień {DZIENA}", "bz-ubz"),
    };
    // ClosingToOpening is passed by the full and NGO kinds, and None by the small kind, whose own
    // comment explains why.
    note.RollForward = rollForward;
    return note;
}

// Holds a single-amount roll of a provision or allowance from opening to closing balance. The
// closing row is computed and has no key, unlike the inc/use/dec inputs.
TNotePlan BalanceMovement(const std::string& sheet, const std::string& title, ENoteRollForward rollForward) {
    TNotePlan note;
    note.Sheet = sheet;
    note.Title = title;
    note.Columns = {"Kwota"};
    // For example, the small kind's nota_10 closes at 4 000 + 2 500 − 1 200 − 300 = 5 000, which
    // is the Pasywa_B_I amount of its example.
    note.Rows = {
        Input("bo", "Stan na początek okresu"),
        Input("inc", "Zwiększenia"),
        Input("use", "Wykorzystanie"),
        Input("dec", "Rozwiązanie"),
        Computed("", "Stan na koniec okresu", "bo+inc-use-dec"),
    };
    note.RollForward = rollForward;
    return note;
}

// Amounts of both years, with their total; the current year becomes next year's comparative.
TNotePlan Breakdown(const std::string& sheet, const std::string& title,
                    const std::vector<std::string>& items) {
    // Two year columns hold one input row per item, followed by a computed total. Keys are
    // positional, p1 to pn, so reordering or inserting items shifts which NoteExample values land
    // on which row.
    TNotePlan note;
    note.Sheet = sheet;
    note.Title = title;
    note.Columns = {"Rok bieżący {ROKA}", "Rok poprzedni {ROKB}"};
    std::string total;
    // For four items the keys are p1 to p4 and the total is "p1+p2+p3+p4". With one item the total
    // is just "p1". An empty list gives no input rows and a Razem row with empty terms.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string key = "p" + std::to_string(i + 1);
        note.Rows.push_back(Input(key, items[i]));
        // The plus sign goes only between keys, so the terms never start with an operator.
        total += (i > 0 ? "+" : "") + key;
    }
    note.Rows.push_back(Computed("", "Razem", total));
    note.RollForward = ENoteRollForward::CurrentToPrevious;
    return note;
}

// Figures of both years by rows, the year named beside each; the current year's row becomes next
// year's previous one.
TNotePlan ByYear(const std::string& sheet, const std::string& title, std::vector<std::string> columns) {
    // The two fixed rows rb and rp carry the year placeholders ROKA and ROKB in their last field.
    // Each column is one group, such as the two staff groups of nota_06.
    TNotePlan note;
    note.Sheet = sheet;
    note.Title = title;
    // As in AssetMovement, the count is taken before the move, so two or more groups get a total
    // column.
    note.TotalColumn = columns.size() > 1;
    note.Columns = std::move(columns);
    note.Rows = {{ENoteRow::Input, "rb", "Rok bieżący", "ROKA"},
                 {ENoteRow::Input, "rp", "Rok poprzedni", "ROKB"}};
    // YearRows is the only roll-forward mode that moves a whole row rather than a column or a
    // closing balance.
    note.RollForward = ENoteRollForward::YearRows;
    return note;
}

// Builds three Link rows that read gross profit, taxable base and income tax from the income-tax
// sheet's positions P_ID_1, P_ID_10 and P_ID_11, in both year columns. The title comes from
// kTaxTitle rather than a literal.
TNotePlan TaxSummary(const std::string& sheet) {
    TNotePlan note;
    note.Sheet = sheet;
    note.Title = kTaxTitle;
    note.Columns = {"Rok bieżący {ROKA}", "Rok poprzedni {ROKB}"};
    note.Rows = {
        TaxLink("Zysk (strata) brutto", "P_ID_1"),
        TaxLink("Podstawa opodatkowania podatkiem dochodowym", "P_ID_10"),
        TaxLink("Podatek dochodowy", "P_ID_11"),
    };
    // The income-tax sheet's own columns have no roll-forward list; this summary keeps last year's
    // figures as plain amounts.
    note.RollForward = ENoteRollForward::CurrentToPrevious;
    return note;
}

// Holds one heading and one free-text row. No columns and no roll-forward mode are set, so those
// keep their defaults.
TNotePlan TaxExplanation(const std::string& sheet) {
    TNotePlan note;
    note.Sheet = sheet;
    note.Title = "Objaśnienia do rozliczenia podatku dochodowego";
    note.Rows = {Heading("Objaśnienia"), FreeText()};
    return note;
}

// Each topic gives a heading followed by a free-text row, so the micro kind's three topics make
// six rows. An empty topic list gives a note with no rows.
TNotePlan TextNote(const std::string& sheet, const std::string& title,
                   const std::vector<std::string>& topics) {
    TNotePlan note;
    note.Sheet = sheet;
    note.Title = title;
    for (const std::string& topic : topics) {
        note.Rows.push_back(Heading(topic));
        note.Rows.push_back(FreeText());
    }
    return note;
}

// The financial analysis. -------------------------------------------------------------------------

TAnalysisPlan BalanceAnalysis(std::vector<std::string> sheets) {
    // Every kind in this file has this analysis, on the fixed sheet AF_Bilans, over whichever
    // balance sheets are passed. The full, small and NGO kinds pass Aktywa and Pasywa, while the
    // micro kind passes its single Bilans.
    TAnalysisPlan plan;
    plan.Sheet = "AF_Bilans";
    plan.Title = "ANALIZA FINANSOWA – BILANS";
    plan.Subtitle = "Zmiany i struktura aktywów i pasywów na dzień {DZIENA}";
    plan.Statements = std::move(sheets);
    // The balance analysis goes three levels deep, while ProfitAnalysis sets one level.
    plan.MaxLevel = 3;
    return plan;
}

// Builds the change-and-structure analysis of one profit and loss account. The structure is
// measured against the revenue expression, and the analysis follows that account's enabled state
// through EnabledWith.
TAnalysisPlan ProfitAnalysis(const std::string& sheet, const std::string& statement,
                             const std::string& variant, const std::string& revenue) {
    TAnalysisPlan plan;
    plan.Sheet = sheet;
    plan.Title = "ANALIZA FINANSOWA – RACHUNEK ZYSKÓW I STRAT";
    // The variant is joined without adding a space, so callers pass it with its own trailing
    // space. "wariantu porównawczego " gives "Zmiany i struktura wariantu porównawczego za okres
    // …", while "" gives "Zmiany i struktura za okres …".
    plan.Subtitle =
        "Zmiany i struktura " + variant + "za okres {OKRESBIEZACY} (struktura: udział w przychodach)";
    plan.Statements = {statement};
    plan.MaxLevel = 1;
    plan.StructureBase = revenue;
    plan.EnabledWith = statement;
    return plan;
}

// Builds one ratio sheet from groups of ratios. Each ratio holds a title, a written formula,
// numerator and denominator terms, and a unit.
TAnalysisPlan RatioSheet(const std::string& sheet, const std::string& profitSheet,
                         std::vector<TRatioGroup> groups) {
    TAnalysisPlan plan;
    plan.Sheet = sheet;
    plan.Title = "ANALIZA FINANSOWA – WSKAŹNIKI";
    plan.Subtitle = "za okres {OKRESBIEZACY}";
    plan.ProfitSheet = profitSheet;
    plan.Groups = std::move(groups);
    // Only sheets named with the AF_Wskazniki_RZiS prefix are tied to their account's enabled
    // state; in this file these are the comparative and cost sheets of the full and small kinds.
    // AF_Wskazniki_Bilans passes an empty profitSheet, and the micro and NGO sheets named
    // AF_Wskazniki keep the default EnabledWith although their ProfitSheet is set.
    if (StartsWith(sheet, "AF_Wskazniki_RZiS"))
        plan.EnabledWith = profitSheet;
    return plan;
}

// Liquidity against the short-term liabilities of the full and small balance sheets.
TRatioGroup Liquidity() {
    // Balance positions are named with their sheet prefix, such as Pasywa_B_III, whereas the
    // profit terms elsewhere use bare keys. The quick ratio's numerator is Aktywa_B minus
    // Aktywa_B_I and Aktywa_B_IV, which are the inventory and accruals its written formula
    // subtracts.
    return {"Wskaźniki płynności",
            {{"Wskaźnik płynności bieżącej (krotność)", "aktywa obrotowe / zobowiązania krótkoterminowe",
              "Aktywa_B", "Pasywa_B_III", ERatioUnit::Times},
             {"Wskaźnik płynności szybkiej (krotność)",
              "(aktywa obrotowe – zapasy – krótkoterminowe rozliczenia międzyokresowe) / zobowiązania "
              "krótkoterminowe",
              "Aktywa_B-Aktywa_B_I-Aktywa_B_IV", "Pasywa_B_III", ERatioUnit::Times},
             {"Wskaźnik płynności gotówkowej (krotność)",
              "inwestycje krótkoterminowe / zobowiązania krótkoterminowe", "Aktywa_B_III", "Pasywa_B_III",
              ERatioUnit::Times}}};
}

// The equity words appear both in the written formulas and in two titles. Only the exact string
// "fundusz własny" switches the titles to the "funduszu własnego" and "funduszem własnym" forms;
// any other string gets the kapitał forms.
TRatioGroup Debt(const std::string& equity) {
    // In the micro example, Pasywa_B / Pasywa_A = 25 000 / 55 000 × 100% ≈ 45.5%. The coverage
    // ratio is Pasywa_A / Aktywa_A = 55 000 / 50 000 = 1.1 times.
    return {
        "Wskaźniki zadłużenia",
        {{"Wskaźnik ogólnego zadłużenia (%)", "zobowiązania i rezerwy na zobowiązania / aktywa razem × 100%",
          "Pasywa_B", "Aktywa", ERatioUnit::Percent},
         {"Wskaźnik zadłużenia " +
              std::string(equity == "fundusz własny" ? "funduszu własnego" : "kapitału własnego") + " (%)",
          "zobowiązania i rezerwy na zobowiązania / " + equity + " × 100%", "Pasywa_B", "Pasywa_A",
          ERatioUnit::Percent},
         {"Wskaźnik pokrycia aktywów trwałych " +
              std::string(equity == "fundusz własny" ? "funduszem własnym" : "kapitałem własnym") +
              " (krotność)",
          equity + " / aktywa trwałe", "Pasywa_A", "Aktywa_A", ERatioUnit::Times}}};
}

// What a profit and loss account calls its revenue and results, as sums of its positions.
struct TProfitTerms {
    // The kinds fill these fields by position in brace lists, and every field is a string.
    // Reordering the fields would silently swap terms and words instead of failing to compile.
    // Revenue is an expression of account keys, such as "A_I+A_IV" or "A+D", and serves as the
    // denominator of every turnover and most profitability ratios.
    std::string Revenue;
    // Written form of the revenue that is placed after "/" in the formula texts.
    std::string RevenueWords;
    // Keys of the sales result, used as the numerator of the optional sales-margin ratio.
    std::string SalesResult; // empty when the account shows none
    // Title of the sales-margin ratio itself, which is kSalesMargin or kGrossSalesMargin, and not
    // a description of the result.
    std::string SalesResultName;
    std::string SalesResultWords;
    // May be a single key such as "F" or an expression such as "C+D-E", depending on the account's
    // layout.
    std::string Operating;
    std::string OperatingWords;
    // The micro kind forms gross profit as "F+E", adding the tax E back to the net result F.
    std::string Gross;
    std::string Net;
};

// Days of revenue that receivables, inventory and, where the balance sheet shows them, short-term
// liabilities stand for.
TRatioGroup Turnover(const TProfitTerms& terms, const std::string& receivables, const std::string& inventory,
                     const std::string& liabilities) {
    // In the micro example, receivables take Aktywa_B_2 × 365 / A = 12 000 × 365 / 200 000 = 21.9
    // days. Inventory takes 10 000 × 365 / 200 000 = 18.25 days.
    TRatioGroup group{"Wskaźniki rotacji (w dniach)", {}};
    group.Ratios.push_back({"Cykl rotacji należności (dni)",
                            "należności krótkoterminowe × 365 / " + terms.RevenueWords, receivables,
                            terms.Revenue, ERatioUnit::Days});
    group.Ratios.push_back({"Cykl rotacji zapasów (dni)", "zapasy × 365 / " + terms.RevenueWords, inventory,
                            terms.Revenue, ERatioUnit::Days});
    // An empty liabilities key drops the third ratio. The micro kind passes "", so its group has
    // two ratios.
    if (!liabilities.empty())
        group.Ratios.push_back({"Cykl rotacji zobowiązań krótkoterminowych (dni)",
                                "zobowiązania krótkoterminowe × 365 / " + terms.RevenueWords, liabilities,
                                terms.Revenue, ERatioUnit::Days});
    return group;
}

TRatioGroup Profitability(const TProfitTerms& terms, const std::string& equity) {
    // Ratios are appended in a fixed order: ROS, ROA and ROE, then the optional sales margin, then
    // the operating and gross margins.
    TRatioGroup group{"Wskaźniki rentowności", {}};
    group.Ratios.push_back({"Rentowność sprzedaży netto – ROS (%)",
                            "zysk (strata) netto / " + terms.RevenueWords + " × 100%", terms.Net,
                            terms.Revenue, ERatioUnit::Percent});
    group.Ratios.push_back({"Rentowność aktywów – ROA (%)", "zysk (strata) netto / aktywa razem × 100%",
                            terms.Net, "Aktywa", ERatioUnit::Percent});
    group.Ratios.push_back(
        {"Rentowność " + std::string(equity == "fundusz własny" ? "funduszu własnego" : "kapitału własnego") +
             " – ROE (%)",
         "zysk (strata) netto / " + equity + " × 100%", terms.Net, "Pasywa_A", ERatioUnit::Percent});
    // Only the full and small kinds fill SalesResult. The micro and NGO terms leave it empty, so
    // their groups have five ratios instead of six.
    if (!terms.SalesResult.empty())
        group.Ratios.push_back({terms.SalesResultName,
                                terms.SalesResultWords + " / " + terms.RevenueWords + " × 100%",
                                terms.SalesResult, terms.Revenue, ERatioUnit::Percent});
    group.Ratios.push_back({"Marża operacyjna (%)",
                            terms.OperatingWords + " / " + terms.RevenueWords + " × 100%", terms.Operating,
                            terms.Revenue, ERatioUnit::Percent});
    group.Ratios.push_back({"Marża zysku brutto (%)",
                            "zysk (strata) brutto / " + terms.RevenueWords + " × 100%", terms.Gross,
                            terms.Revenue, ERatioUnit::Percent});
    return group;
}

// The full and the small balance sheets: the balance sheet, both variants of the profit and loss
// account, the balance ratios and the ratios of each variant.
std::vector<TAnalysisPlan> CompanyAnalyses(const TProfitTerms& comparative, const TProfitTerms& cost) {
    // The full and small kinds share this list of six analyses and differ only in the terms
    // passed. Each ProfitAnalysis takes its structure base from its own terms' Revenue, and each
    // variant's ratio sheet uses that variant's terms.
    return {
        BalanceAnalysis({"Aktywa", "Pasywa"}),
        ProfitAnalysis("AF_RZiS_p", "RZiS_p", "wariantu porównawczego ", comparative.Revenue),
        ProfitAnalysis("AF_RZiS_k", "RZiS_k", "wariantu kalkulacyjnego ", cost.Revenue),
        RatioSheet("AF_Wskazniki_Bilans", "", {Liquidity(), Debt("kapitał własny")}),
        RatioSheet("AF_Wskazniki_RZiS_p", "RZiS_p",
                   {Turnover(comparative, "Aktywa_B_II", "Aktywa_B_I", "Pasywa_B_III"),
                    Profitability(comparative, "kapitał własny")}),
        RatioSheet("AF_Wskazniki_RZiS_k", "RZiS_k",
                   {Turnover(cost, "Aktywa_B_II", "Aktywa_B_I", "Pasywa_B_III"),
                    Profitability(cost, "kapitał własny")}),
    };
}

// These words and titles are shared by the comparative and cost terms of both company kinds. The
// comparative account takes kSalesMargin and kSalesResult, and the cost account takes the
// gross-sales pair.
constexpr const char* kNetSales = "przychody netto ze sprzedaży";
constexpr const char* kSalesMargin = "Marża zysku ze sprzedaży (%)";
constexpr const char* kSalesResult = "zysk (strata) ze sprzedaży";
constexpr const char* kGrossSalesMargin = "Marża brutto ze sprzedaży (%)";
constexpr const char* kGrossSalesResult = "zysk (strata) brutto ze sprzedaży";
constexpr const char* kOperatingResult = "zysk (strata) z działalności operacyjnej";

// Scales a whole amount by 100, so Zl(20000) is 2 000 000 and Zl(-10000) is -1 000 000. Example
// headcounts go through it too, so Zl(8) stores 800.
constexpr long long Zl(long long zl) {
    return zl * 100;
}

// Builds kind "1", the full layout. It has balance sheets, both account variants, the equity
// statement, both cash flow methods, and the most notes and example data.
TKindPlan OtherEntities() {
    TKindPlan kind;
    kind.Kind = "1";
    kind.CatalogFile = "struktura_std.txt";
    // A link's note list may name several sheets, comma-separated with no spaces, as
    // "nota_039,nota_158" does for position J.
    kind.Statements = {
        Balance("Aktywa", {{"Aktywa_A_I", "nota_01"}, {"Aktywa_A_II", "nota_02"}, {"Aktywa_B_I", "nota_04"}}),
        Balance("Pasywa", {{"Pasywa_B_I", "nota_05"}}),
        ProfitAndLoss("RZiS_p", "wariant porównawczy", true, {{"A", "nota_03"}, {"J", "nota_039,nota_158"}},
                      {{"A", "A_I+A_II+A_III+A_IV"}}),
        ProfitAndLoss("RZiS_k", "wariant kalkulacyjny", false, {{"A", "nota_03"}, {"M", "nota_039,nota_158"}},
                      {{"A", "A_I+A_II"}, {"B", "B_I+B_II"}}),
        ChangesInEquity(),
        CashFlows("Przeplywy_mb", "RPP_mb", "metoda bezpośrednia", false),
        CashFlows("Przeplywy_mp", "RPP_mp", "metoda pośrednia", true),
    };
    // The example data ties these notes to the statements. nota_01 nets to 40 000 − 20 000 = 20
    // 000, which is Aktywa_A_I_3. Depreciation of 5 000 + 25 000 equals RZiS_p B_I of 30 000. The
    // revenue note sums to 700 000 + 200 000 + 80 000 + 20 000 = 1 000 000, which is A_I + A_IV.
    kind.Notes = {
        AssetMovement("nota_01", "Wartości niematerialne i prawne",
                      {"Koszty zakończonych prac rozwojowych", "Wartość firmy",
                       "Inne wartości niematerialne i prawne", "Zaliczki"},
                      "Umorzenia", "Razem umorzenia", ENoteRollForward::ClosingToOpening),
        AssetMovement("nota_02", "Środki trwałe",
                      {"Grunty", "Budynki i budowle", "Urządzenia techniczne i maszyny", "Środki transportu",
                       "Inne środki trwałe"},
                      "Umorzenia", "Razem umorzenia", ENoteRollForward::ClosingToOpening),
        Breakdown("nota_03", "Struktura rzeczowa i terytorialna przychodów netto ze sprzedaży",
                  {"Sprzedaż produktów – kraj", "Sprzedaż produktów – eksport",
                   "Sprzedaż towarów i materiałów – kraj", "Sprzedaż towarów i materiałów – eksport"}),
        Breakdown("nota_04", "Zapasy",
                  {"Materiały", "Półprodukty i produkty w toku", "Produkty gotowe", "Towary",
                   "Zaliczki na dostawy i usługi"}),
        BalanceMovement("nota_05", "Rezerwy na zobowiązania", ENoteRollForward::ClosingToOpening),
        ByYear("nota_06", "Przeciętne w roku obrotowym zatrudnienie w grupach zawodowych",
               {"Pracownicy umysłowi", "Pracownicy fizyczni"}),
        TaxSummary("nota_039"),
        TaxExplanation("nota_158"),
    };
    // In all four kinds the Aktywa sheet is never listed, while Pasywa and every profit and loss
    // sheet are. The micro kind lists its combined Bilans.
    kind.SignedSheets = {"Pasywa", "RZiS_p", "RZiS_k"};
    // The comparative revenue "A_I+A_IV" omits A_II and A_III, whereas the heading formula A above
    // sums all four. The cost variant takes the whole heading A as revenue.
    kind.Analyses = CompanyAnalyses(
        {"A_I+A_IV", kNetSales, "C", kSalesMargin, kSalesResult, "F", kOperatingResult, "I", "L"},
        {"A", kNetSales, "C", kGrossSalesMargin, kGrossSalesResult, "I", kOperatingResult, "L", "O"});
    // Each kind names its own example file with a kind-specific extension.
    kind.ExampleFile = "przyklad1.spfg1";
    // Each row is a sheet, a position key, the current amount and then the previous amount. For
    // example, Aktywa_A_I_3 is 20 000 now and 25 000 before, matching nota_01's two net-value
    // rows. The account figures agree: revenue of 1 000 000 less costs of 945 000 gives 55 000.
    // Adding 3 000 and subtracting 1 000 gives 57 000, and adding 500 and subtracting 12 000 gives
    // 45 500, which is P_ID_1. Less the 10 500 of J, that leaves 35 000, which is Pasywa_A_VI.
    kind.Example = {
        {"Aktywa", "Aktywa_A_I_3", Zl(20000), Zl(25000)},
        {"Aktywa", "Aktywa_A_II_1_A", Zl(50000), Zl(50000)},
        {"Aktywa", "Aktywa_A_II_1_B", Zl(150000), Zl(160000)},
        {"Aktywa", "Aktywa_A_II_1_C", Zl(80000), Zl(70000)},
        {"Aktywa", "Aktywa_A_II_1_D", Zl(30000), Zl(35000)},
        {"Aktywa", "Aktywa_A_II_2", Zl(10000), 0},
        {"Aktywa", "Aktywa_A_V_2", Zl(5000), Zl(4000)},
        {"Aktywa", "Aktywa_B_I_1", Zl(40000), Zl(35000)},
        {"Aktywa", "Aktywa_B_I_4", Zl(20000), Zl(15000)},
        {"Aktywa", "Aktywa_B_II_3_A_1", Zl(90000), Zl(80000)},
        {"Aktywa", "Aktywa_B_II_3_B", Zl(5000), Zl(3000)},
        {"Aktywa", "Aktywa_B_III_1_C_1", Zl(60000), Zl(40000)},
        {"Aktywa", "Aktywa_B_IV", Zl(5000), Zl(3000)},
        {"Pasywa", "Pasywa_A_I", Zl(200000), Zl(200000)},
        {"Pasywa", "Pasywa_A_II", Zl(100000), Zl(80000)},
        {"Pasywa", "Pasywa_A_VI", Zl(35000), Zl(26000)},
        {"Pasywa", "Pasywa_B_I_1", Zl(5000), Zl(4000)},
        {"Pasywa", "Pasywa_B_II_3_A", Zl(60000), Zl(70000)},
        {"Pasywa", "Pasywa_B_III_3_A", Zl(10000), Zl(10000)},
        {"Pasywa", "Pasywa_B_III_3_D_1", Zl(120000), Zl(100000)},
        {"Pasywa", "Pasywa_B_III_3_G", Zl(15000), Zl(12000)},
        {"Pasywa", "Pasywa_B_III_3_H", Zl(20000), Zl(18000)},
        {"RZiS_p", "A_I", Zl(900000), Zl(800000)},
        {"RZiS_p", "A_IV", Zl(100000), Zl(90000)},
        {"RZiS_p", "B_I", Zl(30000), Zl(24000)},
        {"RZiS_p", "B_II", Zl(300000), Zl(270000)},
        {"RZiS_p", "B_III", Zl(200000), Zl(180000)},
        {"RZiS_p", "B_IV", Zl(10000), Zl(9000)},
        {"RZiS_p", "B_V", Zl(250000), Zl(230000)},
        {"RZiS_p", "B_VI", Zl(50000), Zl(46000)},
        {"RZiS_p", "B_VII", Zl(20000), Zl(18000)},
        {"RZiS_p", "B_VIII", Zl(85000), Zl(80000)},
        {"RZiS_p", "D_IV", Zl(3000), Zl(2000)},
        {"RZiS_p", "E_III", Zl(1000), Zl(1000)},
        {"RZiS_p", "G_II", Zl(500), Zl(1175)},
        {"RZiS_p", "H_I", Zl(12000), Zl(3000)},
        // The current tax of the income-tax note and the deferred tax of the provision's increase.
        {"RZiS_p", "J", Zl(10500), Zl(6175)},
        {"Zestawienie_zm", "I", Zl(306000), Zl(280000)},
        {"Zestawienie_zm", "IA_1", Zl(200000), Zl(200000)},
        {"Zestawienie_zm", "IA_2", Zl(80000), Zl(60000)},
        {"Zestawienie_zm", "IA_2_1_A_2", Zl(20000), Zl(20000)},
        {"Zestawienie_zm", "IA_5_1", Zl(26000), Zl(20000)},
        {"Zestawienie_zm", "IA_5_2_B", Zl(26000), Zl(20000)},
        {"Zestawienie_zm", "IA_6_A", Zl(35000), Zl(26000)},
        {"Przeplywy_mp", "A_I", Zl(35000), Zl(26000)},
        {"Przeplywy_mp", "A_II_1", Zl(30000), Zl(24000)},
        {"Przeplywy_mp", "A_II_5", Zl(1000), 0},
        {"Przeplywy_mp", "A_II_6", Zl(-10000), 0},
        {"Przeplywy_mp", "A_II_7", Zl(-12000), 0},
        {"Przeplywy_mp", "A_II_8", Zl(25000), Zl(-10000)},
        {"Przeplywy_mp", "A_II_9", Zl(-3000), 0},
        {"Przeplywy_mp", "B_II_1", Zl(30000), Zl(20000)},
        {"Przeplywy_mp", "C_II_2", Zl(6000), 0},
        {"Przeplywy_mp", "C_II_4", Zl(10000), Zl(10000)},
        {"Przeplywy_mp", "F", Zl(40000), Zl(30000)},
        {"ark_podatk", "P_ID_1", Zl(45500), Zl(32175)},
        {"ark_podatk", "P_ID_5/PozycjaUzytkownika", Zl(3000), 0},
        {"ark_podatk", "P_ID_5/Pozostale", Zl(1500), Zl(325)},
        {"ark_podatk", "P_ID_11", Zl(9500), Zl(6175)},
    };
    // This entry describes P_ID_5, whose example amounts are split into two sub-keys separated by
    // a slash, PozycjaUzytkownika and Pozostale.
    kind.TaxDetails = {{"P_ID_5", "Koszty reprezentacji", "art. 16 ust. 1 pkt 28"}};
    // Net book values close at the balance sheet's amounts; depreciation is the profit and loss
    // account's; the revenue, stock and provision notes add up to their positions.
    kind.NoteExample = {
        {"nota_01", "bo", {0, 0, Zl(40000), 0}},
        {"nota_01", "ubo", {0, 0, Zl(15000), 0}},
        {"nota_01", "am", {0, 0, Zl(5000), 0}},
        {"nota_02", "bo", {Zl(50000), Zl(200000), Zl(100000), Zl(50000), Zl(3000)}},
        {"nota_02", "inc", {0, 0, Zl(20000), 0, 0}},
        {"nota_02", "dec", {0, 0, Zl(8000), 0, 0}},
        {"nota_02", "ubo", {0, Zl(40000), Zl(30000), Zl(15000), Zl(3000)}},
        {"nota_02", "am", {0, Zl(10000), Zl(10000), Zl(5000), 0}},
        {"nota_02", "udec", {0, 0, Zl(8000), 0, 0}},
        {"nota_03", "p1", {Zl(700000), Zl(600000)}},
        {"nota_03", "p2", {Zl(200000), Zl(200000)}},
        {"nota_03", "p3", {Zl(80000), Zl(70000)}},
        {"nota_03", "p4", {Zl(20000), Zl(20000)}},
        {"nota_04", "p1", {Zl(40000), Zl(35000)}},
        {"nota_04", "p4", {Zl(20000), Zl(15000)}},
        {"nota_05", "bo", {Zl(4000)}},
        {"nota_05", "inc", {Zl(2000)}},
        {"nota_05", "dec", {Zl(1000)}},
        {"nota_06", "rb", {Zl(8), Zl(14)}},
        {"nota_06", "rp", {Zl(7), Zl(13)}},
    };
    return kind;
}

// Builds kind "3", the small layout, with balance sheets and both account variants but no equity
// or cash flow statements. Its notes are numbered differently from kind 1's, so the links below
// must follow this numbering.
TKindPlan SmallEntities() {
    TKindPlan kind;
    kind.Kind = "3";
    kind.CatalogFile = "struktura_male.txt";
    // The small balance sheet sends intangibles to nota_03, fixed assets to nota_01 and
    // receivables to nota_04. Each is the reverse of a neighbouring kind-1 link, so copying links
    // between kinds breaks them.
    kind.Statements = {
        Balance("Aktywa",
                {{"Aktywa_A_I", "nota_03"}, {"Aktywa_A_II", "nota_01"}, {"Aktywa_B_II", "nota_04"}}),
        Balance("Pasywa", {{"Pasywa_B_I", "nota_10"}}),
        ProfitAndLoss("RZiS_p", "wariant porównawczy", true, {{"A_I", "nota_02"}, {"I", "nota_98,nota_99"}}),
        ProfitAndLoss("RZiS_k", "wariant kalkulacyjny", false, {{"A", "nota_02"}, {"K", "nota_98,nota_99"}}),
    };
    // The movement notes of small entities carry their balances forward by their names; they need no
    // roll-forward list.
    kind.Notes = {
        AssetMovement("nota_01", "Środki trwałe",
                      {"Grunty", "Budynki i budowle", "Urządzenia techniczne i maszyny", "Środki transportu",
                       "Inne środki trwałe"},
                      "Umorzenia", "Razem umorzenia", ENoteRollForward::None),
        Breakdown("nota_02", "Struktura rzeczowa i terytorialna przychodów netto ze sprzedaży",
                  {"Sprzedaż produktów", "Sprzedaż usług", "Sprzedaż towarów i materiałów"}),
        AssetMovement("nota_03", "Wartości niematerialne i prawne", {"Kwota"}, "Umorzenie", "Umorzenie",
                      ENoteRollForward::None),
        BalanceMovement("nota_04", "Odpisy aktualizujące wartość należności", ENoteRollForward::None),
        BalanceMovement("nota_10", "Rezerwy na zobowiązania", ENoteRollForward::None),
        TaxSummary("nota_98"),
        TaxExplanation("nota_99"),
    };
    kind.SignedSheets = {"Pasywa", "RZiS_p", "RZiS_k"};
    // Here the results are expressions rather than headings. The comparative operating result is
    // "C+D-E", the cost variant's sales result is "A-B" and its operating result is "E+F-G".
    kind.Analyses = CompanyAnalyses(
        {"A_I", kNetSales, "C", kSalesMargin, kSalesResult, "C+D-E", kOperatingResult, "H", "J"},
        {"A", kNetSales, "A-B", kGrossSalesMargin, kGrossSalesResult, "E+F-G", kOperatingResult, "J", "L"});
    kind.ExampleFile = "przyklad3.spfg3";
    // Unlike kind 1, the example also fills subtotals such as Aktywa_B_II and Pasywa_B_III
    // directly. For instance, Aktywa_B_II_A of 40 000 equals 38 000 + 2 000.
    kind.Example = {
        {"Aktywa", "Aktywa_A_I", Zl(8000), Zl(10000)},
        {"Aktywa", "Aktywa_A_II", Zl(120000), Zl(100000)},
        {"Aktywa", "Aktywa_A_II_1", Zl(115000), Zl(100000)},
        {"Aktywa", "Aktywa_A_II_2", Zl(5000), 0},
        {"Aktywa", "Aktywa_A_V", Zl(2000), Zl(1500)},
        {"Aktywa", "Aktywa_B_I", Zl(30000), Zl(25000)},
        {"Aktywa", "Aktywa_B_II", Zl(45000), Zl(40000)},
        {"Aktywa", "Aktywa_B_II_A", Zl(40000), Zl(36000)},
        {"Aktywa", "Aktywa_B_II_A_1", Zl(38000), Zl(35000)},
        {"Aktywa", "Aktywa_B_II_A_2", Zl(2000), Zl(1000)},
        {"Aktywa", "Aktywa_B_III", Zl(52000), Zl(33500)},
        {"Aktywa", "Aktywa_B_III_A", Zl(52000), Zl(33500)},
        {"Aktywa", "Aktywa_B_III_A_1", Zl(52000), Zl(33500)},
        {"Aktywa", "Aktywa_B_IV", Zl(3000), Zl(2000)},
        {"Pasywa", "Pasywa_A_I", Zl(50000), Zl(50000)},
        {"Pasywa", "Pasywa_A_II", Zl(60000), Zl(40000)},
        {"Pasywa", "Pasywa_A_VI", Zl(30000), Zl(20000)},
        {"Pasywa", "Pasywa_B_I", Zl(5000), Zl(4000)},
        {"Pasywa", "Pasywa_B_I_1", Zl(3000), Zl(2500)},
        {"Pasywa", "Pasywa_B_II", Zl(40000), Zl(50000)},
        {"Pasywa", "Pasywa_B_II_1", Zl(40000), Zl(50000)},
        {"Pasywa", "Pasywa_B_III", Zl(70000), Zl(45000)},
        {"Pasywa", "Pasywa_B_III_A", Zl(10000), Zl(8000)},
        {"Pasywa", "Pasywa_B_III_B", Zl(50000), Zl(30000)},
        {"Pasywa", "Pasywa_B_III_B_1", Zl(48000), Zl(29000)},
        {"Pasywa", "Pasywa_B_III_B_2", Zl(2000), Zl(1000)},
        {"Pasywa", "Pasywa_B_III_C", Zl(1000), Zl(1000)},
        {"Pasywa", "Pasywa_B_IV", Zl(5000), Zl(3000)},
        {"RZiS_p", "A_I", Zl(400000), Zl(350000)},
        {"RZiS_p", "B_I", Zl(12000), Zl(10000)},
        {"RZiS_p", "B_II", Zl(100000), Zl(90000)},
        {"RZiS_p", "B_III", Zl(80000), Zl(70000)},
        {"RZiS_p", "B_IV", Zl(120000), Zl(110000)},
        {"RZiS_p", "B_V", Zl(25000), Zl(22000)},
        {"RZiS_p", "B_V_1", Zl(12000), Zl(11000)},
        {"RZiS_p", "B_VI", Zl(20000), Zl(19000)},
        {"RZiS_p", "B_VI_1", Zl(5000), Zl(4000)},
        {"RZiS_p", "D", Zl(2000), Zl(1000)},
        {"RZiS_p", "E", Zl(1000), Zl(500)},
        {"RZiS_p", "F", Zl(1000), Zl(500)},
        {"RZiS_p", "F_II", Zl(1000), Zl(500)},
        {"RZiS_p", "G", Zl(8000), Zl(5000)},
        {"RZiS_p", "G_I", Zl(8000), Zl(5000)},
        {"RZiS_p", "I", Zl(7000), Zl(5000)},
        {"ark_podatk", "P_ID_1", Zl(37000), Zl(25000)},
        {"ark_podatk", "Pozostale", Zl(1000), 0},
        {"ark_podatk", "P_ID_11", Zl(6840), Zl(4750)},
    };
    // nota_01 closes at 155 000 gross and 40 000 depreciated, a net of 115 000, which is
    // Aktywa_A_II_1. Its opening net is 135 000 − 35 000 = 100 000. nota_03 nets to 15 000 − 7 000
    // = 8 000, which is Aktywa_A_I, and nota_02 sums to 400 000, which is RZiS_p A_I.
    kind.NoteExample = {
        {"nota_01", "bo", {Zl(20000), Zl(60000), Zl(40000), Zl(10000), Zl(5000)}},
        {"nota_01", "inc", {0, 0, Zl(20000), Zl(5000), 0}},
        {"nota_01", "dec", {0, 0, Zl(5000), 0, 0}},
        {"nota_01", "ubo", {0, Zl(12000), Zl(16000), Zl(4000), Zl(3000)}},
        {"nota_01", "am", {0, Zl(3000), Zl(5000), Zl(2000), 0}},
        {"nota_01", "udec", {0, 0, Zl(5000), 0, 0}},
        {"nota_02", "p1", {Zl(250000), Zl(220000)}},
        {"nota_02", "p2", {Zl(120000), Zl(100000)}},
        {"nota_02", "p3", {Zl(30000), Zl(30000)}},
        {"nota_03", "bo", {Zl(15000)}},
        {"nota_03", "ubo", {Zl(5000)}},
        {"nota_03", "am", {Zl(2000)}},
        {"nota_04", "bo", {Zl(1500)}},
        {"nota_04", "inc", {Zl(800)}},
        {"nota_04", "use", {Zl(300)}},
        {"nota_04", "dec", {Zl(200)}},
        {"nota_10", "bo", {Zl(4000)}},
        {"nota_10", "inc", {Zl(2500)}},
        {"nota_10", "use", {Zl(1200)}},
        {"nota_10", "dec", {Zl(300)}},
    };
    // The kind is returned by value; KindPlans keeps the only stored copy.
    return kind;
}

// Builds kind "4", the micro layout: one combined balance sheet, two alternative accounts, two
// notes and a single ratio sheet.
TKindPlan MicroEntities() {
    TKindPlan kind;
    kind.Kind = "4";
    kind.CatalogFile = "struktura_mikro.txt";
    // Only RZiS_1 starts enabled, and only it is analysed below; RZiS_2 gets no profit analysis or
    // ratios.
    kind.Statements = {
        Balance("Bilans"),
        ProfitAndLoss("RZiS_1", "dla jednostek mikro prowadzących działalność gospodarczą", true),
        ProfitAndLoss("RZiS_2", "dla jednostek mikro nieprowadzących działalności gospodarczej", false),
    };
    // Neither micro note sets a roll-forward mode. The staff note reuses Breakdown, so its one
    // group gets key p1 and a Razem row equal to p1.
    kind.Notes = {
        TextNote(
            "nota_01", "Informacje uzupełniające do bilansu",
            {"Kwota zaliczek i kredytów udzielonych członkom organów administrujących, zarządzających i "
             "nadzorczych, ze wskazaniem ich oprocentowania i głównych warunków",
             "Kwota zobowiązań finansowych, w tym z tytułu dłużnych instrumentów finansowych, gwarancji i "
             "poręczeń lub zobowiązań warunkowych nieuwzględnionych w bilansie",
             "Informacje o udziałach (akcjach) własnych"}),
        Breakdown("nota_02", "Przeciętne w roku obrotowym zatrudnienie", {"Pracownicy"}),
    };
    kind.SignedSheets = {"Bilans", "RZiS_1", "RZiS_2"};
    // The micro balance sheet shows no short-term liabilities: no liquidity ratio can be read from it.
    {
        // Gross is "F+E": in the example, E is 3 895, matching P_ID_11, and A − B = 200 000 − 180
        // 000 = 20 000. Adding C of 1 000 and subtracting D of 500 gives 20 500, which is P_ID_1.
        const TProfitTerms terms{"A",   "przychody podstawowej działalności operacyjnej", "",    "", "",
                                 "A-B", "wynik z podstawowej działalności operacyjnej",   "F+E", "F"};
        // The ratio sheet leaves out Liquidity, and Turnover gets an empty liabilities key. Both
        // follow from the balance sheet having no short-term liabilities.
        kind.Analyses = {
            BalanceAnalysis({"Bilans"}),
            ProfitAnalysis("AF_RZiS", "RZiS_1", "", "A"),
            RatioSheet("AF_Wskazniki", "RZiS_1",
                       {Debt("kapitał własny"), Turnover(terms, "Aktywa_B_2", "Aktywa_B_1", ""),
                        Profitability(terms, "kapitał własny")}),
        };
    }
    kind.ExampleFile = "przyklad4.spfg4";
    kind.Example = {
        {"Bilans", "Aktywa_A", Zl(50000), Zl(40000)},
        {"Bilans", "Aktywa_B", Zl(30000), Zl(25000)},
        {"Bilans", "Aktywa_B_1", Zl(10000), Zl(8000)},
        {"Bilans", "Aktywa_B_2", Zl(12000), Zl(10000)},
        {"Bilans", "Pasywa_A", Zl(55000), Zl(45000)},
        {"Bilans", "Pasywa_A_1", Zl(20000), Zl(20000)},
        {"Bilans", "Pasywa_B", Zl(25000), Zl(20000)},
        {"Bilans", "Pasywa_B_2", Zl(10000), Zl(12000)},
        {"RZiS_1", "A", Zl(200000), Zl(180000)},
        {"RZiS_1", "B_I", Zl(5000), Zl(4000)},
        {"RZiS_1", "B_II", Zl(60000), Zl(55000)},
        {"RZiS_1", "B_III", Zl(80000), Zl(75000)},
        {"RZiS_1", "B_IV", Zl(35000), Zl(36000)},
        {"RZiS_1", "C", Zl(1000), Zl(2000)},
        {"RZiS_1", "D", Zl(500), Zl(1000)},
        {"RZiS_1", "E", Zl(3895), Zl(2090)},
        {"ark_podatk", "P_ID_1", Zl(20500), Zl(11000)},
        {"ark_podatk", "P_ID_11", Zl(3895), Zl(2090)},
    };
    // One row of two year values, 3 for each year, scaled by Zl like the amounts.
    kind.NoteExample = {
        {"nota_02", "p1", {Zl(3), Zl(3)}},
    };
    return kind;
}

// Builds kind "5", for non-governmental organisations. It has one cost-variant account with an
// empty variant, no cash flow or equity statements, and fund wording in its debt and profitability
// ratios.
TKindPlan NonGovernmentalOrganisations() {
    TKindPlan kind;
    kind.Kind = "5";
    kind.CatalogFile = "struktura_NGO.txt";
    // Position N links to two notes at once, the tax summary and its explanation.
    kind.Statements = {
        Balance("Aktywa", {{"Aktywa_A_II", "nota_01"}}),
        Balance("Pasywa"),
        ProfitAndLoss("RZiS_k", "", true, {{"A", "nota_02"}, {"B", "nota_03"}, {"N", "nota_098,nota_099"}}),
    };
    kind.Notes = {
        AssetMovement("nota_01", "Środki trwałe",
                      {"Grunty", "Budynki i budowle", "Urządzenia techniczne i maszyny", "Środki transportu",
                       "Inne środki trwałe"},
                      "Umorzenia", "Razem umorzenia", ENoteRollForward::ClosingToOpening),
        Breakdown("nota_02", "Przychody z działalności statutowej",
                  {"Składki członkowskie", "Darowizny", "Dotacje", "Przychody z 1,5% podatku dochodowego",
                   "Przychody z odpłatnej działalności pożytku publicznego", "Inne przychody"}),
        Breakdown("nota_03", "Koszty działalności statutowej",
                  {"Koszty nieodpłatnej działalności pożytku publicznego",
                   "Koszty odpłatnej działalności pożytku publicznego",
                   "Koszty pozostałej działalności statutowej"}),
        TaxSummary("nota_098"),
        TaxExplanation("nota_099"),
    };
    kind.SignedSheets = {"Pasywa", "RZiS_k"};
    {
        // The terms have no sales result, so Profitability leaves out the sales margin. Revenue
        // "A+D" matches the structure base passed to ProfitAnalysis below.
        const TProfitTerms terms{"A+D",
                                 "przychody z działalności statutowej i gospodarczej",
                                 "",
                                 "",
                                 "",
                                 "H",
                                 kOperatingResult,
                                 "M",
                                 "O"};
        // Passing "fundusz własny" is what gives the debt and ROE titles their fund forms.
        kind.Analyses = {
            BalanceAnalysis({"Aktywa", "Pasywa"}),
            ProfitAnalysis("AF_RZiS", "RZiS_k", "", "A+D"),
            RatioSheet("AF_Wskazniki", "RZiS_k",
                       {Liquidity(), Debt("fundusz własny"),
                        Turnover(terms, "Aktywa_B_II", "Aktywa_B_I", "Pasywa_B_III"),
                        Profitability(terms, "fundusz własny")}),
        };
    }
    kind.ExampleFile = "przyklad5.spfg5";
    // The revenue note sums to 10 000 + 40 000 + 45 000 + 5 000 + 20 000 + 10 000 = 130 000, which
    // is A_I + A_II + A_III. The cost note sums to 86 000, which is B_I + B_II + B_III. The tax N
    // of 1 140 equals P_ID_11.
    kind.Example = {
        {"Aktywa", "Aktywa_A_II", Zl(40000), Zl(45000)},
        {"Aktywa", "Aktywa_B_I", Zl(2000), Zl(1500)},
        {"Aktywa", "Aktywa_B_II", Zl(5000), Zl(4000)},
        {"Aktywa", "Aktywa_B_III", Zl(30000), Zl(20000)},
        {"Aktywa", "Aktywa_B_IV", Zl(1000), Zl(500)},
        {"Pasywa", "Pasywa_A_I", Zl(50000), Zl(50000)},
        {"Pasywa", "Pasywa_A_II", Zl(5000), Zl(5000)},
        {"Pasywa", "Pasywa_A_III", Zl(3000), Zl(1000)},
        {"Pasywa", "Pasywa_A_IV", Zl(6000), Zl(2000)},
        {"Pasywa", "Pasywa_B_III", Zl(12000), Zl(11000)},
        {"Pasywa", "Pasywa_B_IV", Zl(2000), Zl(2000)},
        {"RZiS_k", "A_I", Zl(100000), Zl(90000)},
        {"RZiS_k", "A_II", Zl(20000), Zl(15000)},
        {"RZiS_k", "A_III", Zl(10000), Zl(10000)},
        {"RZiS_k", "B_I", Zl(60000), Zl(55000)},
        {"RZiS_k", "B_II", Zl(18000), Zl(14000)},
        {"RZiS_k", "B_III", Zl(8000), Zl(9000)},
        {"RZiS_k", "D", Zl(30000), Zl(25000)},
        {"RZiS_k", "E", Zl(25000), Zl(22000)},
        {"RZiS_k", "G", Zl(42000), Zl(37000)},
        {"RZiS_k", "I", Zl(500), Zl(200)},
        {"RZiS_k", "J", Zl(300), Zl(100)},
        {"RZiS_k", "K", Zl(140), Zl(50)},
        {"RZiS_k", "L", Zl(200), Zl(770)},
        {"RZiS_k", "N", Zl(1140), Zl(380)},
        // The income spent on the statutory activity is exempt.
        {"ark_podatk", "P_ID_1", Zl(7140), Zl(2380)},
        {"ark_podatk", "P_ID_2/Pozostale", Zl(1140), Zl(380)},
        {"ark_podatk", "P_ID_11", Zl(1140), Zl(380)},
    };
    // nota_01 closes at 72 000 gross and 32 000 depreciated, a net of 40 000, which is
    // Aktywa_A_II. Its opening net is 70 000 − 25 000 = 45 000, matching the previous column.
    kind.NoteExample = {
        {"nota_01", "bo", {0, Zl(50000), Zl(12000), Zl(6000), Zl(2000)}},
        {"nota_01", "inc", {0, 0, Zl(3000), 0, 0}},
        {"nota_01", "dec", {0, 0, Zl(1000), 0, 0}},
        {"nota_01", "ubo", {0, Zl(15000), Zl(4000), Zl(4000), Zl(2000)}},
        {"nota_01", "am", {0, Zl(4500), Zl(2000), Zl(1500), 0}},
        {"nota_01", "udec", {0, 0, Zl(1000), 0, 0}},
        {"nota_02", "p1", {Zl(10000), Zl(9000)}},
        {"nota_02", "p2", {Zl(40000), Zl(35000)}},
        {"nota_02", "p3", {Zl(45000), Zl(42000)}},
        {"nota_02", "p4", {Zl(5000), Zl(4000)}},
        {"nota_02", "p5", {Zl(20000), Zl(15000)}},
        {"nota_02", "p6", {Zl(10000), Zl(10000)}},
        {"nota_03", "p1", {Zl(60000), Zl(55000)}},
        {"nota_03", "p2", {Zl(18000), Zl(14000)}},
        {"nota_03", "p3", {Zl(8000), Zl(9000)}},
    };
    return kind;
}

} // namespace

// The list is built once, on the first call, as a function-local static, and every caller gets a
// reference to that same object. Its order, kinds "1", "3", "4" and "5", is the order callers see.
const std::vector<TKindPlan>& KindPlans() {
    static const std::vector<TKindPlan> kinds = {OtherEntities(), SmallEntities(), MicroEntities(),
                                                 NonGovernmentalOrganisations()};
    return kinds;
}

} // namespace bilvor::tools
