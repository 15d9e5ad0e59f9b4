/*
 * Turns a page range and a copy count into the ordered list of jobs sent to the printer. A
 * reversed range or fewer than one copy gives no jobs at all.
 */
#include "editor/output/PrinterJobs.h"

namespace bilvor {
namespace {

TPrinterJob PageJob(int page) {
    return {"strona " + std::to_string(page), {page}};
}

} // namespace

std::vector<TPrinterJob> PlanPrinterJobs(int first, int last, int copies, bool collate, bool allAtOnce,
                                         const std::string& documentTitle) {
    std::vector<TPrinterJob> jobs;
    if (first > last || copies < 1)
        return jobs;
    // For example, pages 3 to 5 with allAtOnce give one job titled documentTitle with pages {3, 4,
    // 5}. With more than one copy, allAtOnce is ignored.
    if (copies == 1 && allAtOnce) {
        TPrinterJob job{documentTitle, {}};
        for (int page = first; page <= last; ++page)
            job.Pages.push_back(page);
        jobs.push_back(std::move(job));
        return jobs;
    }
    // With one copy, both branches give one job per page in order. Pages 1 to 2 with two copies
    // give 1, 1, 2, 2 here and 1, 2, 1, 2 below.
    if (collate) {
        for (int page = first; page <= last; ++page)
            for (int copy = 0; copy < copies; ++copy)
                jobs.push_back(PageJob(page));
    } else {
        for (int copy = 0; copy < copies; ++copy)
            for (int page = first; page <= last; ++page)
                jobs.push_back(PageJob(page));
    }
    return jobs;
}

} // namespace bilvor
