#ifndef MODALCHECK_TESTS_RANDOMFORMULAS_H
#define MODALCHECK_TESTS_RANDOMFORMULAS_H

#include <algorithm>
#include <string>
#include <vector>

#include "DeterministicRandom.h"
#include "decide/DecidedModel.h"

// Random modal formulas in the problem syntax, with their negation normal form for the tests'
// own procedures, and the three-valued evaluation of a decided model.

// A formula in negation normal form, for the tableau and the evaluation of this test only.
struct Plain {
    char op; // 't' true, 'f' false, 'l' literal, '&', '|', '[' box, '<' diamond
    int atom = 0;
    bool positive = true;
    std::vector<Plain> operands;
};

// A random formula with its text in the problem syntax and its negation normal form.
struct Generated {
    std::string text;
    Plain positive; // the formula
    Plain negative; // its negation
};

inline Generated atomic(int atom) {
    const std::string name = "p" + std::to_string(atom);
    return {name, Plain{'l', atom, true, {}}, Plain{'l', atom, false, {}}};
}

inline Generated joined(const Generated& a, const Generated& b, char op) {
    const char dual = op == '&' ? '|' : '&';
    return {"(" + a.text + ") " + op + " (" + b.text + ")",
            Plain{op, 0, true, {a.positive, b.positive}},
            Plain{dual, 0, true, {a.negative, b.negative}}};
}

inline Generated generate(DeterministicRandom& random, int depth) {
    const uint32_t choice = depth == 0 ? random.below(4) : random.below(12);
    const int atom = int(random.below(3));
    switch (choice) {
    case 0:
    case 1:
    case 2:
        return atomic(atom);
    case 3: {
        const bool value = random.below(2) == 0;
        return {value ? "true" : "false", Plain{value ? 't' : 'f', 0, true, {}},
                Plain{value ? 'f' : 't', 0, true, {}}};
    }
    case 4: {
        Generated inner = generate(random, depth - 1);
        return {"~ (" + inner.text + ")", inner.negative, inner.positive};
    }
    case 5:
        return joined(generate(random, depth - 1), generate(random, depth - 1), '&');
    case 6:
        return joined(generate(random, depth - 1), generate(random, depth - 1), '|');
    case 7: {
        Generated a = generate(random, depth - 1);
        Generated b = generate(random, depth - 1);
        Generated implication = joined(Generated{a.text, a.negative, a.positive}, b, '|');
        implication.text = "(" + a.text + ") -> (" + b.text + ")";
        return implication;
    }
    case 8: {
        const int other = int(random.below(3));
        Generated left = atomic(atom);
        Generated right = atomic(other);
        Generated both = joined(joined(Generated{"", left.negative, left.positive}, right, '|'),
                                joined(Generated{"", right.negative, right.positive}, left, '|'),
                                '&');
        both.text = "(" + left.text + " <-> " + right.text + ")";
        return both;
    }
    case 9:
    case 10: {
        Generated inner = generate(random, depth - 1);
        return {"[r1] (" + inner.text + ")", Plain{'[', 0, true, {inner.positive}},
                Plain{'<', 0, true, {inner.negative}}};
    }
    default: {
        Generated inner = generate(random, depth - 1);
        return {"<r1> (" + inner.text + ")", Plain{'<', 0, true, {inner.positive}},
                Plain{'[', 0, true, {inner.negative}}};
    }
    }
}

// Three values: 0 false, 1 unknown, 2 true; an atom without a value in a world is unknown.
inline int evaluate(const Plain& formula, const DecidedModel& model, uint32_t world) {
    const DecidedModel::World& here = model.worlds.at(world);
    switch (formula.op) {
    case 't':
        return 2;
    case 'f':
        return 0;
    case 'l':
        for (const DecidedModel::Value& value : here.values)
            if (value.atom == formula.atom)
                return value.truth == formula.positive ? 2 : 0;
        return 1;
    case '&':
    case '|': {
        int result = formula.op == '&' ? 2 : 0;
        for (const Plain& operand : formula.operands) {
            const int value = evaluate(operand, model, world);
            result = formula.op == '&' ? std::min(result, value) : std::max(result, value);
        }
        return result;
    }
    default: {
        const bool box = formula.op == '[';
        int result = box ? 2 : 0;
        for (uint32_t successor : here.successors) {
            const int value = evaluate(formula.operands[0], model, successor);
            result = box ? std::min(result, value) : std::max(result, value);
        }
        return result;
    }
    }
}

#endif
