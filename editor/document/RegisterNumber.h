#pragma once

#include <string>

namespace bilvor {

// True for ten digits whose last is the check digit of the first nine (weights 6, 5, 7, 2, 3, 4, 5,
// 6, 7; sum modulo 11).
bool IsValidNip(const std::string& number);

} // namespace bilvor
