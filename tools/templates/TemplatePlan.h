#pragma once

#include <string>
#include <vector>

namespace bilvor::tools {

// Title of the income-tax note and of the notes that sum it up.
inline constexpr const char* kTaxTitle = "Rozliczenie różnicy pomiędzy podstawą opodatkowania podatkiem "
                                         "dochodowym a wynikiem finansowym (zyskiem, stratą) brutto";

// Declarative description of one kind's template: which sheets it holds, how their headings read,
// which positions are computed and how, which notes it offers, and the amounts of its example.
// The generator turns it, together with the structure catalogs, into the template document.

// A formula given by position symbols: terms joined by "+" and "-" ("IA_1+IA_1_1"). An empty text
// makes the position an input even where its children or its label would give a formula.
struct TPositionFormula {
    std::string Symbol;
    std::string Terms;
};

// A note column (its number text) shown beside a position of a statement sheet.
struct TNoteLink {
    std::string Symbol;
    std::string Notes; // sheet names separated by ","
};

struct TStatementPlan {
    std::string Sheet;
    std::string Section;            // of the kind's catalog
    std::string Title;              // cell B2
    std::string Subtitle;           // cell B3
    std::string DescriptionHeading; // row 4, column B
    std::string CurrentHeading;
    std::string PreviousHeading;
    bool Enabled = true;
    std::vector<TPositionFormula> Formulas;
    std::vector<TNoteLink> NoteLinks;
};

enum class ENoteRow {
    Input,   // amounts typed by the user
    Formula, // amounts computed from other rows of the note (Terms over row keys)
    Link,    // amounts read from the income-tax note (Terms: a position symbol there)
    Heading, // a bold caption without amounts
    Text,    // a text the user writes, spread over the whole width
};

struct TNoteRowPlan {
    ENoteRow Kind = ENoteRow::Input;
    std::string Key;
    std::string Text;
    std::string Terms;
};

// How a note carries its amounts into the next year.
enum class ENoteRollForward {
    None,
    CurrentToPrevious, // current year in column 3 moves to column 4
    ClosingToOpening,  // closing rows ("koniec okresu") move to the opening rows ("początek okresu")
    YearRows,          // a row for each year, named in column 3 ("=ROKA", "=ROKB"): the current year's
                       // row moves to the previous year's; each input row's Terms names its year
};

struct TNotePlan {
    std::string Sheet;
    std::string Title;
    std::vector<std::string> Columns; // headings of the amount columns
    bool TotalColumn = false;         // a last column "Razem" sums the others
    std::vector<TNoteRowPlan> Rows;
    ENoteRollForward RollForward = ENoteRollForward::None;
};

// One amount of the example statement, in whole hundredths; on the income-tax note the amount from
// other sources than capital gains. The first position with the symbol takes it; "P_ID_5/Pozostale"
// names the first position "Pozostale" below "P_ID_5".
struct TExampleAmount {
    std::string Sheet;
    std::string Symbol;
    long long Current = 0;
    long long Previous = 0;
};

// The amounts of one input row of an example note (the row with the key), one for each amount column
// from the first, in whole hundredths.
struct TNoteExample {
    std::string Sheet;
    std::string Key;
    std::vector<long long> Amounts;
};

// A ratio of the financial analysis: numerator over denominator, each a sum of positions written with
// their symbols ("Aktywa_B-Aktywa_B_I"). Balance-sheet symbols ("Aktywa…", "Pasywa…") are read from the
// balance sheet, the others from the profit and loss account the ratio sheet analyses.
enum class ERatioUnit {
    Times,   // a multiple, "1,53"
    Percent, // per cent, "12,40"
    Days,    // days of a year of 365
};

struct TRatioPlan {
    std::string Name;  // with its unit
    std::string Words; // how it is computed, written out
    std::string Numerator;
    std::string Denominator;
    ERatioUnit Unit = ERatioUnit::Times;
};

struct TRatioGroup {
    std::string Title;
    std::vector<TRatioPlan> Ratios;
};

// A sheet of the financial analysis: either each main position of the statements with both years,
// its change and its share of the total (Statements), or ratios (Groups) computed from the balance
// sheet and the profit and loss account ProfitSheet. Every figure is a formula over the statements.
struct TAnalysisPlan {
    std::string Sheet; // "AF_…"
    std::string Title;
    std::string Subtitle;
    std::vector<std::string> Statements;
    int MaxLevel = 0;          // positions of the statements down to this structure level
    std::string StructureBase; // the total that the shares of a profit and loss account divide
    std::string ProfitSheet;   // of the ratios; empty when they read only the balance sheet
    std::vector<TRatioGroup> Groups;
    std::string EnabledWith; // the sheet whose choice in the statement includes this one
};

// A detail the user added to a group of the income-tax note ("w tym: …"), with the legal basis the
// electronic statement requires of such a line.
struct TTaxDetail {
    std::string Parent; // the group's symbol
    std::string Text;
    std::string Basis; // "art. 16 ust. 1 pkt 28"
};

struct TKindPlan {
    std::string Kind;        // "1", "3", "4", "5"
    std::string CatalogFile; // the direct-assignment catalog of the kind
    std::vector<TStatementPlan> Statements;
    std::vector<TNotePlan> Notes;          // numbered notes, in sheet order, the tax notes among them
    std::vector<std::string> SignedSheets; // sheets printed with the signature block
    std::string ExampleFile;
    std::vector<TExampleAmount> Example;
    std::vector<TNoteExample> NoteExample; // the example's notes, which reconcile with its statements
    std::vector<TTaxDetail> TaxDetails;    // the example's own lines of the income-tax note
    std::vector<TAnalysisPlan> Analyses;   // the financial analysis, after the statement's own sheets
};

// The four kinds, in the order 1, 3, 4, 5.
const std::vector<TKindPlan>& KindPlans();

} // namespace bilvor::tools
