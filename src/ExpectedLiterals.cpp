/*
 * Lengthens a text of consecutive decimal numbers, each followed by a space and the last by a run
 * of padding spaces, until it reaches the variable asked for.
 */
#include "ExpectedLiterals.h"

#include <cstdio>
#include <cstring>

void ExpectedLiterals::extendTo(uint32_t lastVariable) {
    if (lastVariable <= nbVariables)
        return;
    // The old padding comes off first, so that the new numbers directly follow the last one.
    bytes.truncate(bytes.size() > padding ? bytes.size() - padding : 0);
    if (bytes.empty())
        bytes.push(' ');
    // The decimal digits of the variable, counted up in place.
    char digits[12];
    int nbDigits = std::snprintf(digits, sizeof digits, "%u", nbVariables + 1);
    for (uint32_t variable = nbVariables + 1; variable <= lastVariable; ++variable) {
        char* place = bytes.appendUninitialized(std::size_t(nbDigits) + 1);
        for (int i = 0; i < nbDigits; ++i)
            place[i] = digits[i];
        place[nbDigits] = ' ';
        int at = nbDigits - 1;
        while (at >= 0 && digits[at] == '9')
            digits[at--] = '0';
        if (at >= 0) {
            ++digits[at];
        } else {
            // Only nines were there and they are zeros now: 99 has become 00, moves right by one
            // and gets its 1, giving 100.
            std::memmove(digits + 1, digits, std::size_t(nbDigits));
            digits[0] = '1';
            ++nbDigits;
        }
    }
    std::memset(bytes.appendZeros(padding), ' ', padding);
    nbVariables = lastVariable;
}
