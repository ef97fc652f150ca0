/*
 * A formula leaf with the same verdict in every world, never unknown.
 */
#include "BooleanConstant.h"

BooleanConstant::BooleanConstant(bool value) : value(value) {}

BooleanConstant::~BooleanConstant() = default;

void BooleanConstant::display(FILE* out) const {
    std::fputs(value ? "true" : "false", out);
}

int BooleanConstant::checkBranch(Evaluation&, uint32_t) const {
    return value ? CHECK_TRUE : CHECK_FALSE;
}

// Has to run before display or checkBranch, which read value alone and ignore negated.
void BooleanConstant::pushNegationInwards() {
    if (negated) {
        value = !value;
        negated = false;
    }
}
