// The operator preconditions are checked in every build type.
#undef NDEBUG
#include <cassert>

#include "BooleanOperation.h"

#include <cstdint>

namespace {

bool isOperationWith(const Term* node, operator_t op) {
    const auto* operation = dynamic_cast<const Operation*>(node);
    return operation != nullptr && operation->op == op;
}

} // namespace

BooleanOperation::BooleanOperation(Term* left, Term* right, operator_t op) : Operation(op) {
    assert(op == O_AND || op == O_OR);
    children.reserve(2);
    addChild(left);
    addChild(right);
}

BooleanOperation::~BooleanOperation() = default;

void BooleanOperation::propagateInfoAboutModalChains(unsigned& counter) {
    counter = 0;
    const uint32_t nbChildren = children.size();
    for (uint32_t i = 0; i < nbChildren; ++i)
        children[i]->propagateInfoAboutModalChains(counter);
}

void BooleanOperation::display(FILE* out) const {
    if (negated)
        std::fputc('~', out);
    std::fputc('(', out);
    const char* separator = op == O_AND ? " & " : " | ";
    for (uint32_t i = 0; i < children.size(); ++i) {
        if (i > 0)
            std::fputs(separator, out);
        children[i]->display(out);
    }
    std::fputc(')', out);
}

int BooleanOperation::checkBranch(const Kripke& model, unsigned world) const {
    bool someUnknown = false;
    if (op == O_OR) {
        if (children.empty())
            return CHECK_FALSE;
        bool someFalse = false;
        for (const Term* child : children) {
            const int result = child->checkBranch(model, world);
            if (result == CHECK_TRUE)
                return CHECK_TRUE;
            if (result == CHECK_FALSE)
                someFalse = true;
            else
                someUnknown = true;
        }
        if (!someUnknown)
            return CHECK_FALSE;
        record(this, world, someFalse ? CODE_OR_FALSE_AND_UNKNOWN : CODE_OR_ALL_UNKNOWN);
        return CHECK_UNKNOWN;
    }
    for (const Term* child : children) {
        const int result = child->checkBranch(model, world);
        if (result == CHECK_FALSE)
            return CHECK_FALSE;
        if (result == CHECK_UNKNOWN)
            someUnknown = true;
    }
    if (!someUnknown)
        return CHECK_TRUE;
    record(this, world, CODE_AND_UNKNOWN);
    return CHECK_UNKNOWN;
}

void BooleanOperation::boolAssociation() {
    for (uint32_t i = 0; i < children.size(); ++i) {
        children[i]->boolAssociation();
        Term* absorbed = children[i];
        if (!isOperationWith(absorbed, op))
            continue;
        const uint32_t nbAbsorbed = absorbed->children.size();
        for (uint32_t j = 0; j < nbAbsorbed; ++j)
            addChild(absorbed->children[j]);
        deleteChild(i); // its last child takes its place and is not looked at again
    }
}

void BooleanOperation::boxLifting() {
    const operator_t modal = op == O_AND ? O_BOX : O_DIAMOND;
    for (uint32_t i = 0; i < children.size(); ++i) {
        children[i]->boxLifting();
        Term* target = children[i];
        if (!isOperationWith(target, modal))
            continue;
        // target is held by pointer: a removal below may move it, the test j == i stays by position
        for (uint32_t j = 0; j < children.size(); ++j) {
            if (j == i)
                continue;
            Term* merged = children[j];
            if (!isOperationWith(merged, modal))
                continue;
            Term* both = new BooleanOperation(target->children[0], merged->children[0], op);
            target->deleteChild(0);
            target->addChild(both);
            deleteChild(j);
            delete merged;
        }
    }
}

void BooleanOperation::pushNegationInwards() {
    if (negated) {
        if (op == O_OR)
            op = O_AND;
        else if (op == O_AND)
            op = O_OR;
    }
    for (uint32_t i = 0; i < children.size(); ++i) {
        if (negated)
            children[i]->negated = !children[i]->negated;
        children[i]->pushNegationInwards();
    }
    negated = false;
}
