// The operator preconditions are checked in every build type.
#undef NDEBUG
#include <cassert>

#include "BooleanOperation.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "evaluate/Check.h"

namespace {

bool isOperationWith(const Term* node, operator_t op) {
    const auto* operation = dynamic_cast<const Operation*>(node);
    return operation != nullptr && operation->op == op;
}

// An entry of a child list being flattened. adopted: it came from a dissolved child; done: its
// subtree is flat, so flattening it again would change nothing.
struct Flattened {
    Term* node;
    bool adopted;
    bool done;
};

// Appends to list the child list that flattening node leaves on it. The children of a
// dissolved child are appended at the end, so the list being built is always the end of list,
// and the dissolved child keeps its own list. Building each intermediate list in the arena, one
// dissolved child at a time, took time and memory quadratic in the length of a chain like
// p1 & p2 & ... & pn. Returns how many entries it left not done behind its loop, which the
// caller's loop examines. nbPassedOverInAll counts the entries left unexamined in this
// flattening and in every one below it: a flattening during which it grows can leave work to the
// next flattening of the same node.
std::size_t flattenInto(const BooleanOperation* node, std::vector<Flattened>& list, bool adopted,
                        std::size_t& nbPassedOverInAll) {
    const std::size_t first = list.size();
    for (Term* child : node->children)
        list.push_back({child, adopted, false});
    std::size_t nbPending = node->children.size(); // entries not done from position i on
    std::size_t nbPassedOver = 0;
    for (std::size_t i = first; i < list.size() && nbPending > 0; ++i) {
        if (list[i].done)
            continue;
        --nbPending;
        Term* child = list[i].node;
        if (isOperationWith(child, node->op)) {
            // only a BooleanOperation carries O_AND or O_OR
            nbPending += flattenInto(static_cast<const BooleanOperation*>(child), list, true,
                                     nbPassedOverInAll);
            if (list.size() - 1 != i && !list.back().done) {
                --nbPending;
                ++nbPassedOver;
                ++nbPassedOverInAll;
            }
            list[i] = list.back(); // moved here, it is not looked at again
            list.pop_back();
        } else {
            const std::size_t nbLeftBelow = child->associateBooleans();
            nbPassedOverInAll += nbLeftBelow;
            list[i].done = nbLeftBelow == 0;
            nbPassedOver += list[i].done ? 0 : 1;
        }
    }
    return nbPassedOver;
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

int BooleanOperation::checkBranch(Evaluation& evaluation, uint32_t world) const {
    bool someUnknown = false;
    if (op == O_OR) {
        if (children.empty())
            return CHECK_FALSE;
        bool someFalse = false;
        for (const Term* child : children) {
            const int result = check(evaluation, child, world);
            if (result == CHECK_TRUE)
                return CHECK_TRUE;
            if (result == CHECK_FALSE)
                someFalse = true;
            else
                someUnknown = true;
        }
        if (!someUnknown)
            return CHECK_FALSE;
        evaluation.record(this, world, someFalse ? CODE_OR_FALSE_AND_UNKNOWN : CODE_OR_ALL_UNKNOWN);
        return CHECK_UNKNOWN;
    }
    for (const Term* child : children) {
        const int result = check(evaluation, child, world);
        if (result == CHECK_FALSE)
            return CHECK_FALSE;
        if (result == CHECK_UNKNOWN)
            someUnknown = true;
    }
    if (!someUnknown)
        return CHECK_TRUE;
    evaluation.record(this, world, CODE_AND_UNKNOWN);
    return CHECK_UNKNOWN;
}

std::size_t BooleanOperation::associateBooleans() {
    bool dissolvesAChild = false;
    for (const Term* child : children)
        dissolvesAChild = dissolvesAChild || isOperationWith(child, op);
    std::size_t nbPassedOverInAll = 0;
    if (!dissolvesAChild) { // the list stays as it is: flattening a child keeps its operator
        for (Term* child : children)
            nbPassedOverInAll += child->associateBooleans();
        return nbPassedOverInAll;
    }
    std::vector<Flattened> flat;
    flattenInto(this, flat, false, nbPassedOverInAll);
    children.assign(flat.size(), nullptr);
    for (std::size_t i = 0; i < flat.size(); ++i) {
        children[i] = flat[i].node;
        if (flat[i].adopted)
            flat[i].node->parent = this;
    }
    return nbPassedOverInAll;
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
