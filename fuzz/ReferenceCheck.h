/*
 * Evaluates a formula by direct recursion and reports both the result and the last failure written
 * on the way. evaluate() starts at() on the root at world 0; at() picks a rule by the class of the
 * node, and the boolean and modal rules call at() again for their operands. All these calls share
 * one visit budget and one record. A write replaces whatever record came before it, so the order
 * in which children and successors are tried is part of the answer.
 */
#ifndef MODALCHECK_REFERENCECHECK_H
#define MODALCHECK_REFERENCECHECK_H

#include <cstdint>
#include <optional>
#include <typeinfo>

#include "BooleanConstant.h"
#include "BooleanOperation.h"
#include "Kripke.h"
#include "ModalOperation.h"
#include "PropositionalVariable.h"
#include "Term.h"

// A second, plain evaluation of a normalised tree: every node afresh at every world it is
// reached at, the failure record kept here. The verifier's result and record must equal it.
class ReferenceCheck {
  public:
    struct Record {
        const Term* node = nullptr;
        uint32_t world = 0;
        int code = CODE_NONE;

        bool operator==(const Record& other) const {
            return node == other.node && world == other.world && code == other.code;
        }
    };

    struct Outcome {
        int result;
        Record record;
    };

    // The result at world 0 with the record it leaves from an empty one; nothing when the
    // evaluation would visit more than maximalVisits nodes.
    static std::optional<Outcome> evaluate(const Term* root, const Kripke& model,
                                           uint64_t maximalVisits) {
        ReferenceCheck check(model, maximalVisits);
        if (root == nullptr)
            return Outcome{CHECK_UNKNOWN, {}};
        const int result = check.at(root, 0);
        // Once the budget has run out, at() has answered unknown for nodes it did not look at, so
        // neither the result nor the record can be compared with anything.
        if (check.gaveUp)
            return std::nullopt;
        return Outcome{result, check.record};
    }

  private:
    const Kripke& model;
    uint64_t nbVisitsLeft;
    bool gaveUp = false;
    Record record;

    enum Kind { CONSTANT, LITERAL, DISJUNCTION, CONJUNCTION, MODAL, OTHER };

    ReferenceCheck(const Kripke& model, uint64_t maximalVisits)
        : model(model), nbVisitsLeft(maximalVisits) {}

    // A parsed tree holds nodes of exactly these classes, all described in this one executable:
    // comparing the addresses of the descriptions is exact and cheaper than comparing names.
    static Kind kindOf(const Term* node) {
        // typeid of the dereferenced node gives its dynamic class, so node must not be null. An
        // object of a class derived from one of the four would match none of them and end as
        // OTHER.
        const std::type_info* type = &typeid(*node);
        if (type == &typeid(BooleanConstant))
            return CONSTANT;
        if (type == &typeid(PropositionalVariable))
            return LITERAL;
        // Any operator but O_OR is taken for a conjunction, which relies on boolean nodes carrying
        // only O_AND or O_OR.
        if (type == &typeid(BooleanOperation))
            return static_cast<const BooleanOperation*>(node)->op == O_OR ? DISJUNCTION
                                                                         : CONJUNCTION;
        if (type == &typeid(ModalOperation))
            return MODAL;
        return OTHER;
    }

    // Overwrites without condition: a parent that writes after its children hides their record,
    // and one that returns without writing leaves theirs standing.
    int write(const Term* node, uint32_t world, int code, int result) {
        record = Record{node, world, code};
        return result;
    }

    int at(const Term* node, uint32_t world) {
        // The flag stays set, so loops still running further up get an immediate unknown and the
        // recursion unwinds. With a budget of 2, a disjunction of two false literals spends it on
        // itself and the first literal, and gives up at the second.
        if (gaveUp || nbVisitsLeft == 0) {
            gaveUp = true;
            return CHECK_UNKNOWN;
        }
        --nbVisitsLeft;
        switch (kindOf(node)) {
        case CONSTANT:
            // A constant answers without asking whether the world exists, and leaves no record.
            return static_cast<const BooleanConstant*>(node)->value ? CHECK_TRUE : CHECK_FALSE;
        case LITERAL:
            return literalAt(static_cast<const PropositionalVariable*>(node), world);
        case DISJUNCTION:
            return disjunctionAt(static_cast<const BooleanOperation*>(node), world);
        case CONJUNCTION:
            return conjunctionAt(static_cast<const BooleanOperation*>(node), world);
        case MODAL:
            return modalAt(static_cast<const ModalOperation*>(node), world);
        case OTHER:
            break;
        }
        return CHECK_UNKNOWN;
    }

    int literalAt(const PropositionalVariable* literal, uint32_t world) {
        if (!model.hasWorld(world))
            return write(literal, world, CODE_NOT_A_WORLD, CHECK_UNKNOWN);
        // Values are 1, -1 or 0 for none, so the opposite of the required value is its negation: a
        // negated literal requires -1, is false at 1 and unknown at 0.
        const int required = literal->negated ? -1 : 1;
        const int value = model.valueOf(world, literal->id);
        if (value == required)
            return CHECK_TRUE;
        if (value == -required)
            return write(literal, world, CODE_OPPOSITE_VALUE, CHECK_FALSE);
        return write(literal, world, CODE_NO_VALUE, CHECK_UNKNOWN);
    }

    int disjunctionAt(const BooleanOperation* node, uint32_t world) {
        bool someFalse = false;
        bool someUnknown = false;
        for (const Term* child : node->children) {
            const int result = at(child, world);
            // A true child settles the disjunction, yet records written by the children before it
            // stay.
            if (result == CHECK_TRUE)
                return CHECK_TRUE;
            (result == CHECK_FALSE ? someFalse : someUnknown) = true;
        }
        // With every child false nothing is written here, so the record remains the last one
        // written below.
        if (!someUnknown)
            return CHECK_FALSE;
        return write(node, world, someFalse ? CODE_OR_FALSE_AND_UNKNOWN : CODE_OR_ALL_UNKNOWN,
                     CHECK_UNKNOWN);
    }

    int conjunctionAt(const BooleanOperation* node, uint32_t world) {
        bool someUnknown = false;
        for (const Term* child : node->children) {
            const int result = at(child, world);
            // A false child decides at once and keeps its record. An unknown one must not end the
            // loop, since a later child may still be false.
            if (result == CHECK_FALSE)
                return CHECK_FALSE;
            someUnknown = someUnknown || result == CHECK_UNKNOWN;
        }
        return someUnknown ? write(node, world, CODE_AND_UNKNOWN, CHECK_UNKNOWN) : CHECK_TRUE;
    }

    // The chain walk follows worlds with one successor down a chain of equal operators.
    int modalAt(const ModalOperation* head, uint32_t world) {
        if (!model.hasWorld(world))
            return write(head, world, CODE_NOT_A_WORLD, CHECK_UNKNOWN);
        const Term* current = head;
        uint32_t examined = world;
        Successors successors = model.successorsOf(world);
        // Adding 1 on the left avoids a subtraction that would wrap at 0. A chain of 3 takes at
        // most 2 steps; if world 0 leads only to 1, and 1 leads to 2 and 3, it takes one step, and
        // the third operator is then evaluated as the operand at 2 and 3.
        for (uint32_t nbSteps = 0; nbSteps + 1 < head->chainLength && successors.count == 1;
             ++nbSteps) {
            examined = successors.first[0];
            // The record pairs the head of the chain with the missing world, not with the world
            // the walk began at.
            if (!model.hasWorld(examined))
                return write(head, examined, CODE_NOT_A_WORLD, CHECK_UNKNOWN);
            current = current->children[0];
            successors = model.successorsOf(examined);
        }
        const Term* operand = current->children[0];
        for (uint32_t successor : successors) {
            const int result = at(operand, successor);
            // A diamond stops at its first true successor, a box at its first false or unknown
            // one, passing that result up with the record left below.
            if (head->op == O_DIAMOND ? result == CHECK_TRUE : result != CHECK_TRUE)
                return result;
        }
        // A diamond does not come out false: with no successor, or only false ones, it is unknown.
        // The world recorded is the one where the walk stopped.
        if (head->op == O_DIAMOND)
            return write(head, examined, CODE_NO_WITNESS, CHECK_UNKNOWN);
        // A box at a world without successors also ends here, true because nothing contradicts it.
        return CHECK_TRUE;
    }
};

#endif
