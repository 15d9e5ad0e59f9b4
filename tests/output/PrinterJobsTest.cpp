/*
 * Checks how PlanPrinterJobs splits a page range into printer jobs. A single copy with all at once
 * goes as one job named after the document. More copies give one job per page, in page order when
 * collated or as repeated passes over the range otherwise. A first page past the last gives no
 * jobs.
 */
#include "editor/output/PrinterJobs.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// Builds the expected one-job-per-page list, each job titled with its page number, in the order
// given.
std::vector<TPrinterJob> PageJobs(const std::vector<int>& pages) {
    std::vector<TPrinterJob> jobs;
    for (const int page : pages)
        jobs.push_back({"strona " + std::to_string(page), {page}});
    return jobs;
}

TEST(PrinterJobs, PagesGoAsOneJobOrOneJobAPageAndCopiesRepeatJobs) {
    struct TCase {
        int First, Last, Copies;
        bool Collate, AllAtOnce;
        std::vector<TPrinterJob> Jobs;
    };
    const TCase cases[] = {
        {1, 3, 1, false, true, {{"Sprawozdanie", {1, 2, 3}}}},
        {2, 4, 1, false, false, PageJobs({2, 3, 4})},
        {1, 2, 3, true, true, PageJobs({1, 1, 1, 2, 2, 2})},
        {1, 2, 3, false, true, PageJobs({1, 2, 1, 2, 1, 2})},
        {3, 2, 1, false, true, {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(PlanPrinterJobs(c.First, c.Last, c.Copies, c.Collate, c.AllAtOnce, "Sprawozdanie"), c.Jobs)
            << c.First << "-" << c.Last << " x" << c.Copies;
}

} // namespace
} // namespace bilvor
