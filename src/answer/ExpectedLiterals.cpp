#include "answer/ExpectedLiterals.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The bytes of the variables from first to last, each with its space.
std::size_t textBytes(uint32_t first, uint32_t last) {
    std::size_t total = 0;
    uint64_t low = first;
    for (uint64_t power = 10, nbDigits = 1; low <= last; power *= 10, ++nbDigits) {
        if (low >= power)
            continue;
        const uint64_t high = std::min<uint64_t>(last, power - 1);
        total += std::size_t((high - low + 1) * (nbDigits + 1));
        low = high + 1;
    }
    return total;
}

} // namespace

void ExpectedLiterals::extendTo(uint32_t lastVariable) {
    if (lastVariable <= nbVariables)
        return;
    bytes.truncate(bytes.size() > padding ? bytes.size() - padding : 0);
    if (bytes.empty())
        bytes.push(' ');
    // The decimal digits of the variable, counted up in place, and written 16 bytes at a time
    // into room made once for all of them.
    char digits[16];
    std::memset(digits, ' ', sizeof digits);
    int nbDigits = std::snprintf(digits, sizeof digits, "%u", nbVariables + 1);
    digits[nbDigits] = ' ';
    char* place = bytes.appendUninitialized(textBytes(nbVariables + 1, lastVariable) + padding);
    for (uint32_t variable = nbVariables + 1; variable <= lastVariable; ++variable) {
        std::memcpy(place, digits, sizeof digits);
        place += nbDigits + 1;
        int at = nbDigits - 1;
        while (at >= 0 && digits[at] == '9')
            digits[at--] = '0';
        if (at >= 0) {
            ++digits[at];
        } else {
            std::memmove(digits + 1, digits, std::size_t(nbDigits));
            digits[0] = '1';
            ++nbDigits;
        }
    }
    bytes.truncate(std::size_t(place - bytes.data()));
    std::memset(bytes.appendZeros(padding), ' ', padding);
    nbVariables = lastVariable;
}
