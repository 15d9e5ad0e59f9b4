#pragma once

#include "editor/esprawozdanie/ExportDataSet.h"
#include "editor/esprawozdanie/SchemaVariant.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

class TWorkbook;

// The eight statement lists of position lines the XML is written from.
struct TStatementLists {
    std::vector<std::string> Assets;
    std::vector<std::string> Liabilities;
    std::vector<std::string> CostOfSales; // profit and loss by cost of sales; the micro entity's account
    std::vector<std::string> Comparative; // profit and loss by nature of expense
    std::vector<std::string> ChangesInEquity;
    std::vector<std::string> CashFlowDirect;
    std::vector<std::string> CashFlowIndirect;
    std::vector<std::string> IncomeTax;
};

// The statement choices, taken from the general data (the sheets it puts in the statement).
struct TStatementChoices {
    int ProfitAndLossVariant = 0; // 0 by cost of sales, 1 comparative
    bool ChangesInEquity = false;
    bool CashFlowDirect = false;
    bool CashFlowIndirect = false;
    bool IncomeTaxNote = false; // the general data's income-tax note box
    // Both profit and loss accounts, or both cash-flow methods, ticked in the general data: only then
    // may the wizard change that choice.
    bool BothProfitAndLoss = false;
    bool BothCashFlows = false;
};

// Everything the XML writer reads.
struct TExportInput {
    int Variant = 0;
    TStatementLists Lists;
    TStatementChoices Choices;
    TExportDataSet Data;
};

// The export of a statement as the export command prepares it: the lists built from the sheets
// (hidden rows left out, the total first for "Aktywa" and "Pasywa"), the choices, and the data set
// from the general data and the document's stored block. variant 0 takes the kind's own variant;
// a relative attachment path is taken from documentFolder; lastShown as RestoreExportData takes it.
// Nothing, with a message in error, when the variant does not fit the kind's sheets or its unit.
std::optional<TExportInput> PrepareExport(const TWorkbook& workbook, std::string_view statementKind,
                                          int variant, const std::string& documentFolder, std::string& error,
                                          const TExportDataSet* lastShown = nullptr);

} // namespace bilvor
