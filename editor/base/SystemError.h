#pragma once

#include <string>

namespace bilvor {

// The user-facing text of a system error number. The program speaks Polish whatever the machine's
// locale, so the errors a user meets when opening and saving files are worded here; the rare rest
// falls back to the C library's text.
std::string SystemErrorText(int errorNumber);

// What a user is told when an operation ran out of memory; operation completes "Za mało pamięci,
// aby …", for example "zapisać dokument".
std::string OutOfMemoryMessage(const std::string& operation);

} // namespace bilvor
