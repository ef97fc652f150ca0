/*
 * Re-derives an explanation of why a formula is not true from the model, step by step, and
 * describes the first step that does not fit. check walks the list in order: it confirms the
 * step's value, then checkLink ties the step to its parent and checkKind compares it with its
 * children. The tree is held in the depths alone: children are the following steps one level
 * deeper, up to the next step at the same level or above. The steps must therefore stay in
 * depth-first order.
 */
#ifndef MODALCHECK_TESTS_WITNESSCHECK_H
#define MODALCHECK_TESTS_WITNESSCHECK_H

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "BooleanOperation.h"
#include "Kripke.h"
#include "ModalOperation.h"
#include "PropositionalVariable.h"
#include "Term.h"
#include "evaluate/Evaluation.h"
#include "evaluate/ResultStore.h"
#include "explain/Witness.h"

// A witness is checked, not trusted: every step is evaluated again on its own with the
// evaluation itself (checkBranch), and must say what the model says, follow from the step above
// it (an operand of that node, its chain of the same operator flattened, at that world or at the
// successor the step names) and list what its kind promises. The result is empty when every
// step holds, else what the first wrong one says.
namespace witnesscheck {

// Gives, for example, "step 4 (w_2, depth 3): " and then the complaint; the index counts from 0 in
// the list of steps.
inline std::string describe(std::size_t index, const Witness::Step& step, const std::string& what) {
    return "step " + std::to_string(index) + " (w_" + std::to_string(step.world) + ", depth " +
           std::to_string(step.depth) + "): " + what;
}

// As a run evaluates, reusing results at worlds reached twice (afresh, the models of the
// benchmark families would take exponential time).
inline int evaluated(const Term* node, const Kripke& model, uint32_t world) {
    // The store lives for one call, so results are reused within one evaluation but no step's
    // check leans on those of another.
    ResultStore results(model);
    Evaluation evaluation(model, &results);
    return node->checkBranch(evaluation, world);
}

// Relies on check having confirmed step.value, which decides here how many children must be
// listed.
inline std::string checkKind(std::size_t i, const std::vector<Witness::Step>& steps,
                             const Kripke& model) {
    const Witness::Step& step = steps[i];
    // the steps one level below, up to the next step at this level or above
    std::vector<const Witness::Step*> below;
    // A step of kind more stands for children that are not shown and carries their number: two
    // shown children and a more of 5 count as 7 listed.
    uint64_t nbLeftOut = 0;
    // With depths 1, 2, 3, 2, 1 the first step gets the two at depth 2; the one at depth 3 belongs
    // to its own parent.
    for (std::size_t j = i + 1; j < steps.size() && steps[j].depth > step.depth; ++j)
        if (steps[j].depth == step.depth + 1) {
            if (steps[j].kind == Witness::Kind::more)
                nbLeftOut += steps[j].nbItems;
            else
                below.push_back(&steps[j]);
        }
    const uint64_t nbListed = below.size() + nbLeftOut;
    switch (step.kind) {
    case Witness::Kind::literal: {
        const auto* literal = dynamic_cast<const PropositionalVariable*>(step.node);
        if (literal == nullptr || !model.hasWorld(step.world))
            return describe(i, step, "not a literal at a world of the model");
        const int value = model.valueOf(step.world, literal->id);
        const int required = literal->negated ? -1 : 1;
        // A false literal needs the opposite value in the model, an unknown one needs none: ~p3
        // requires -1, so it is false at 1 and unknown at 0.
        const bool holds = step.value == CHECK_FALSE ? value == -required : value == 0;
        return holds ? "" : describe(i, step, "the literal's value in the model differs");
    }
    case Witness::Kind::notAWorld:
        return model.hasWorld(step.world) ? describe(i, step, "the world is in the model") : "";
    case Witness::Kind::constant:
        return step.value == CHECK_FALSE ? "" : describe(i, step, "a constant that is not false");
    case Witness::Kind::conjunction:
    case Witness::Kind::disjunction: {
        uint64_t nbFalse = 0, nbUnknown = 0;
        const std::vector<const Term*> operands = Witness::operandsOf(step.node);
        for (const Term* operand : operands) {
            const int value = evaluated(operand, model, step.world);
            nbFalse += value == CHECK_FALSE;
            nbUnknown += value == CHECK_UNKNOWN;
        }
        if (nbFalse != step.nbFalse || nbUnknown != step.nbUnknown ||
            step.nbItems != operands.size())
            return describe(i, step, "the counts of failing children are wrong");
        const bool conjunction = step.kind == Witness::Kind::conjunction;
        // A disjunction fails only when no operand is true, so all are listed. A conjunction lists
        // those that share its value: with 2 false and 3 unknown among 6 it is false and lists 2.
        const uint64_t expected = !conjunction ? step.nbItems
                                  : step.value == CHECK_FALSE ? nbFalse
                                                              : nbUnknown;
        if (nbListed != expected)
            return describe(i, step, "not every failing child is listed");
        // A lone more step could satisfy the count, so at least one child must be shown.
        return expected > 0 && below.empty() ? describe(i, step, "it stops above the leaves") : "";
    }
    case Witness::Kind::box:
    case Witness::Kind::diamond: {
        const uint32_t nbSuccessors = model.successorsOf(step.world).count;
        if (step.nbItems != nbSuccessors)
            return describe(i, step, "the count of successors is wrong");
        // A diamond fails only if its operand fails at every successor, so all are listed, none if
        // there are none; for a box one failing successor is enough.
        const uint64_t expected = step.kind == Witness::Kind::diamond ? nbSuccessors
                                  : nbSuccessors == 0                 ? 0
                                                                      : 1;
        if (nbListed != expected)
            return describe(i, step, "the successors listed are wrong");
        if (expected > 0 && below.empty())
            return describe(i, step, "it stops above the leaves");
        if (step.kind == Witness::Kind::box) { // the first successor where the operand fails
            const Successors successors = model.successorsOf(step.world);
            uint32_t first = 0;
            // Successors are tried in edge order: if the operand holds at 0 and 1 but not at 2,
            // the child must have index 2.
            while (first < successors.count &&
                   evaluated(step.node->children[0], model, successors.first[first]) == CHECK_TRUE)
                ++first;
            if (below[0]->index != first)
                return describe(i, step, "not the first successor where the operand fails");
        }
        return "";
    }
    case Witness::Kind::shownAbove:
        // The earlier step must be the same node object at the same world and not itself a
        // shownAbove, so a reference cannot rest on another reference.
        for (std::size_t j = 0; j < i; ++j)
            if (steps[j].node == step.node && steps[j].world == step.world &&
                steps[j].kind != Witness::Kind::shownAbove)
                return below.empty() ? "" : describe(i, step, "a repeated step explained again");
        return describe(i, step, "shown above, but it is not");
    case Witness::Kind::more:
        break;
    }
    return "";
}

// How a step follows from its parent, the nearest step above it one level up.
inline std::string checkLink(std::size_t i, const std::vector<Witness::Step>& steps,
                             const Kripke& model) {
    const Witness::Step& step = steps[i];
    std::size_t p = i;
    // p ends one past the parent, so 0 means none was found: for the last of depths 0, 1, 2, 1 it
    // stops at 1 and the parent is steps[0].
    while (p > 0 && steps[p - 1].depth != step.depth - 1)
        --p;
    if (p == 0)
        return describe(i, step, "no step above it");
    const Witness::Step& parent = steps[p - 1];
    const bool modal = dynamic_cast<const ModalOperation*>(parent.node) != nullptr;
    const std::vector<const Term*> siblings =
        modal ? std::vector<const Term*>{parent.node->children[0]} : Witness::operandsOf(parent.node);
    if (std::find(siblings.begin(), siblings.end(), step.node) == siblings.end())
        return describe(i, step, "not an operand of the step above");
    // Children listed under a conjunction or box have its very value. An unknown disjunction or
    // diamond may mix false and unknown children, so there only a true one is wrong.
    const bool sameValue =
        parent.kind == Witness::Kind::conjunction || parent.kind == Witness::Kind::box;
    if (sameValue ? step.value != parent.value : step.value == CHECK_TRUE)
        return describe(i, step, "it does not make the step above fail");
    if (!modal)
        return step.world == parent.world && !step.throughEdge
                   ? ""
                   : describe(i, step, "a Boolean child at another world");
    const Successors successors = model.successorsOf(parent.world);
    // The index is tested against the count before the successor is read.
    if (!step.throughEdge || step.from != parent.world || step.index >= successors.count ||
        successors.first[step.index] != step.world)
        return describe(i, step, "not reached through an edge of the world above");
    return "";
}

inline std::string check(const std::vector<Witness::Step>& steps, const Kripke& model,
                         const Term* root, int verdict) {
    // A true formula has no failure to explain, so its witness must be empty.
    if (verdict == CHECK_TRUE)
        return steps.empty() ? "" : "a witness for a true formula";
    if (steps.empty() || steps[0].node != root || steps[0].world != 0 || steps[0].depth != 0)
        return "the witness does not start at the root in w_0";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Witness::Step& step = steps[i];
        // It has no value of its own to confirm; checkKind counts it at its parent.
        if (step.kind == Witness::Kind::more)
            continue;
        // This comes first because checkLink and checkKind both take step.value as given.
        if (evaluated(step.node, model, step.world) != step.value)
            return describe(i, step, "the evaluation gives another value");
        if (i == 0 ? step.value != verdict : false)
            return describe(i, step, "the root's value is not the verdict");
        if (i > 0) {
            const std::string link = checkLink(i, steps, model);
            if (!link.empty())
                return link;
        }
        const std::string kind = checkKind(i, steps, model);
        if (!kind.empty())
            return kind;
    }
    return "";
}

} // namespace witnesscheck

#endif
