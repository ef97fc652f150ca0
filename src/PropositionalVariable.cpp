/*
 * Builds the leaf of a formula from an identifier such as p12, skipping its first byte and taking
 * the digits as id, and passes checks on to checkAt.
 */
#include "PropositionalVariable.h"

#include <cstdint>

#include "evaluate/Evaluation.h"

namespace {

// Decimal digits up to the first non-digit; a number too large for id stays at INT32_MAX.
int32_t readNumber(const char* digits) {
    int32_t number = 0;
    for (; *digits >= '0' && *digits <= '9'; ++digits) {
        int32_t digit = *digits - '0';
        // Tested before multiplying, which could overflow: after 214748364 a digit 7 still fits,
        // but for 8 the limit is 214748363 and INT32_MAX is returned.
        if (number > (INT32_MAX - digit) / 10)
            return INT32_MAX;
        number = number * 10 + digit;
    }
    return number;
}

} // namespace

PropositionalVariable::PropositionalVariable(const char* identifier)
    : id(identifier[0] == '\0' ? 0 : readNumber(identifier + 1)) {
    isLiteral = true;
}

PropositionalVariable::PropositionalVariable(const PropositionalVariable& other)
    : Variable(), id(other.id) {
    negated = other.negated;
    isLiteral = true;
}

PropositionalVariable::~PropositionalVariable() = default;

void PropositionalVariable::display(FILE* out) const {
    if (negated)
        std::fputc('~', out);
    std::fprintf(out, "p%d", id);
}

int PropositionalVariable::checkBranch(Evaluation& evaluation, uint32_t world) const {
    return checkAt(evaluation, world);
}

// A negation stays on the literal, as there is nothing below to move it to.
void PropositionalVariable::pushNegationInwards() {}
