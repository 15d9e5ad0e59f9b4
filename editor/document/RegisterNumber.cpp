/*
 * Checks a ten-digit register number by its weighted check digit.
 */
#include "editor/document/RegisterNumber.h"

namespace bilvor {

bool IsValidNip(const std::string& number) {
    if (number.size() != 10 || number.find_first_not_of("0123456789") != std::string::npos)
        return false;
    static constexpr int kWeights[9] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += kWeights[i] * (number[static_cast<std::size_t>(i)] - '0');
    const int check = sum % 11;
    // A remainder of 10 equals no digit, so such numbers always fail.
    return check != 10 && check == number[9] - '0';
}

} // namespace bilvor
