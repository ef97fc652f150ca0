#include "ExpectedLiterals.h"

#include <cstdio>
#include <cstring>

namespace {

uint64_t load8(const char* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

} // namespace

void ExpectedLiterals::Cursor::seek(uint32_t to) {
    variable = 1;
    offset = 1;
    nbDigits = 1;
    nextPower = 10;
    // Whole decades of digits first: 9 * 10^(d-1) variables of d digits, d + 1 bytes each.
    while (to >= nextPower) {
        offset += (nextPower - nextPower / 10) * (nbDigits + 1);
        variable = uint32_t(nextPower);
        ++nbDigits;
        nextPower *= 10;
    }
    offset += uint64_t(to - variable) * (nbDigits + 1);
    variable = to;
}

void ExpectedLiterals::extendTo(uint32_t lastVariable) {
    if (lastVariable <= nbVariables)
        return;
    bytes.truncate(bytes.size() > padding ? bytes.size() - padding : 0);
    if (bytes.empty())
        bytes.push(' ');
    // The decimal digits of the variable, counted up in place.
    char digits[12];
    int nbDigits = std::snprintf(digits, sizeof digits, "%u", nbVariables + 1);
    for (uint32_t variable = nbVariables + 1; variable <= lastVariable; ++variable) {
        char* place = bytes.appendZeros(std::size_t(nbDigits) + 1);
        std::memcpy(place, digits, std::size_t(nbDigits));
        place[nbDigits] = ' ';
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
    std::memset(bytes.appendZeros(padding), ' ', padding);
    nbVariables = lastVariable;
}

bool ExpectedLiterals::matches(const char* digits, const Cursor& cursor) const {
    const uint64_t mask = ~uint64_t(0) >> (8 * (7 - cursor.nbDigits));
    if (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
        return ((load8(digits) ^ load8(bytes.data() + cursor.offset)) & mask) == 0;
    return std::memcmp(digits, bytes.data() + cursor.offset, cursor.nbDigits + 1) == 0;
}
