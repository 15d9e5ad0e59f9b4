#pragma once

#include <string>

namespace bilvor {

// The user-facing text of a system error number. The program speaks Polish whatever the machine's
// locale, so the errors a user meets when opening and saving files are worded here; the rare rest
// falls back to the C library's text.
std::string SystemErrorText(int errorNumber);

} // namespace bilvor
