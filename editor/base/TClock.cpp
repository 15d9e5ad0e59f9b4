/*
 * Reads the wall clock and turns it into today's local calendar date with the reentrant
 * localtime_r.
 */
#include "editor/base/TClock.h"

#include <ctime>

namespace bilvor {

TDate TSystemClock::Today() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return TDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace bilvor
