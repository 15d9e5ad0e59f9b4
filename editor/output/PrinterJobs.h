#pragma once

#include <string>
#include <vector>

namespace bilvor {

// One job sent to the printer: its title and its pages (from 1), in order.
struct TPrinterJob {
    std::string Title;
    std::vector<int> Pages;
    friend bool operator==(const TPrinterJob&, const TPrinterJob&) = default;
};

// How pages first to last are sent to the printer. One copy: one job of all pages when allAtOnce,
// else a job per page titled "strona N". More copies are made by repeating jobs of one page each:
// with collate every page is sent copies times before the next one (1, 1, 2, 2), without it the
// whole range once per copy (1, 2, 1, 2). documentTitle names a job of all pages.
std::vector<TPrinterJob> PlanPrinterJobs(int first, int last, int copies, bool collate, bool allAtOnce,
                                         const std::string& documentTitle);

} // namespace bilvor
