// The decider against known formulas, and against a plain tableau on random small formulas; every
// model it finds is evaluated here, in three values, on the formula as generated.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../Pigeonholes.h"
#include "DeterministicRandom.h"
#include "decide/ModalDecider.h"
#include "decide/NnfFormula.h"
#include "ParsedFormula.h"

namespace {

using Outcome = ModalDecider::Outcome;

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

Generated atomic(int atom) {
    const std::string name = "p" + std::to_string(atom);
    return {name, Plain{'l', atom, true, {}}, Plain{'l', atom, false, {}}};
}

Generated joined(const Generated& a, const Generated& b, char op) {
    const char dual = op == '&' ? '|' : '&';
    return {"(" + a.text + ") " + op + " (" + b.text + ")",
            Plain{op, 0, true, {a.positive, b.positive}},
            Plain{dual, 0, true, {a.negative, b.negative}}};
}

Generated generate(DeterministicRandom& random, int depth) {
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

// Whether the formulas of todo hold together at one world, by plain branching on disjunctions.
bool tableau(std::vector<const Plain*> todo, std::set<std::pair<int, bool>> literals = {},
             std::vector<const Plain*> boxes = {}, std::vector<const Plain*> diamonds = {}) {
    while (!todo.empty()) {
        const Plain* next = todo.back();
        todo.pop_back();
        switch (next->op) {
        case 't':
            break;
        case 'f':
            return false;
        case 'l':
            if (literals.count({next->atom, !next->positive}))
                return false;
            literals.insert({next->atom, next->positive});
            break;
        case '&':
            for (const Plain& operand : next->operands)
                todo.push_back(&operand);
            break;
        case '|':
            for (const Plain& operand : next->operands) {
                std::vector<const Plain*> branch = todo;
                branch.push_back(&operand);
                if (tableau(branch, literals, boxes, diamonds))
                    return true;
            }
            return false;
        case '[':
            boxes.push_back(&next->operands[0]);
            break;
        default:
            diamonds.push_back(&next->operands[0]);
            break;
        }
    }
    for (const Plain* diamond : diamonds) {
        std::vector<const Plain*> successor = boxes;
        successor.push_back(diamond);
        if (!tableau(successor))
            return false;
    }
    return true;
}

// Three values: 0 false, 1 unknown, 2 true; an atom without a value in a world is unknown.
int evaluate(const Plain& formula, const DecidedModel& model, uint32_t world) {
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

class ModalDeciderTest : public ParsedFormulaTest {
  protected:
    Outcome decideText(const std::string& text, ModalDecider::Limits limits = {}) {
        Term* root = parseFormula(text);
        EXPECT_NE(root, nullptr) << text;
        NnfFormula formula = NnfFormula::fromTerm(root);
        ModalDecider decider(formula);
        const Outcome outcome = decider.decide(limits);
        found = decider.model();
        return outcome;
    }

    DecidedModel found;
};

struct Known {
    const char* text;
    bool satisfiable;
    std::size_t worlds; // of the model found, when satisfiable
};

TEST_F(ModalDeciderTest, DecidesKnownFormulas) {
    const Known cases[] = {
        {"p1 & ~ p1", false, 0},
        {"p0 & ~ p0", false, 0},
        {"p0", true, 1},
        {"false", false, 0},
        {"[r1] false", true, 1},
        {"<r1> true & [r1] false", false, 0},
        {"<r1> p1 & [r1] ~ p1", false, 0},
        {"<r1> p1 & <r1> ~ p1", true, 3},
        {"<r1> ( p1 & <r1> p2 ) & [r1] [r1] ~ p2", false, 0},
        {"~ ( [r1] ( p1 -> p2 ) -> ( [r1] p1 -> [r1] p2 ) )", false, 0},
        {"~ ( [r1] p1 -> p1 )", true, 1},
        {"<r1> <r1> p1 & [r1] <r1> p1", true, 3},
        {"( p1 <-> p2 ) & p1 & ~ p2", false, 0},
    };
    for (const Known& known : cases) {
        SCOPED_TRACE(known.text);
        const Outcome outcome = decideText(known.text);
        EXPECT_EQ(outcome, known.satisfiable ? Outcome::SATISFIABLE : Outcome::UNSATISFIABLE);
        if (known.satisfiable) {
            EXPECT_EQ(found.worlds.size(), known.worlds);
        }
    }
}

TEST_F(ModalDeciderTest, WorldsAreNumberedFromTheRootAndSharedByEqualLabels) {
    ASSERT_EQ(decideText("<r1> ( p1 & <r1> p2 ) & <r1> ( p3 & <r1> p2 )"), Outcome::SATISFIABLE);
    ASSERT_EQ(found.worlds.size(), 4u); // the two successors reach one world for p2
    EXPECT_EQ(found.worlds[0].successors, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(found.worlds[1].successors, (std::vector<uint32_t>{3}));
    EXPECT_EQ(found.worlds[2].successors, (std::vector<uint32_t>{3}));
    EXPECT_TRUE(found.worlds[3].successors.empty());
}

// Deeper than the number of solvers, so that distances far apart share one.
TEST_F(ModalDeciderTest, DecidesFormulasThousandsOfWorldsDeep) {
    std::string diamonds, boxes;
    for (int level = 0; level < 3000; ++level) {
        diamonds += "<r1> ";
        boxes += "[r1] ";
    }
    EXPECT_EQ(decideText(diamonds + "p1 & " + boxes + "~ p1"), Outcome::UNSATISFIABLE);
    ASSERT_EQ(decideText(diamonds + "p1 & " + boxes + "p2"), Outcome::SATISFIABLE);
    ASSERT_EQ(found.worlds.size(), 3001u);
    EXPECT_EQ(found.worlds[3000].values.size(), 2u);
}

TEST_F(ModalDeciderTest, GivesUpBeyondItsLimits) {
    ModalDecider::Limits fewWorlds;
    fewWorlds.mostWorlds = 1;
    EXPECT_EQ(decideText("<r1> p1", fewWorlds), Outcome::TOO_MANY_WORLDS);
    ModalDecider::Limits noTime;
    noTime.deadline = std::chrono::steady_clock::now();
    EXPECT_EQ(decideText("<r1> p1 & <r1> p2", noTime), Outcome::OUT_OF_TIME);
}

// Eleven pigeons in ten holes: the SAT solver's proof takes far more than a page of memory.
TEST_F(ModalDeciderTest, GivesUpPastItsMemoryBound) {
    ModalDecider::Limits onePage;
    onePage.mostBytes = 1;
    EXPECT_EQ(decideText("<r1> ( " + pigeonholes(10) + " )", onePage), Outcome::OUT_OF_MEMORY);
}

TEST_F(ModalDeciderTest, AgreesWithAPlainTableauOnRandomFormulas) {
    DeterministicRandom random(15);
    int satisfiable = 0;
    const int rounds = 3000;
    for (int round = 0; round < rounds; ++round) {
        // a conjunction of a few parts, so that about half of them are unsatisfiable
        Generated formula = generate(random, 1 + int(random.below(4)));
        for (uint32_t part = random.below(5); part > 0; --part)
            formula = joined(formula, generate(random, 1 + int(random.below(4))), '&');
        SCOPED_TRACE(formula.text);
        const bool expected = tableau({&formula.positive});
        const Outcome outcome = decideText(formula.text);
        ASSERT_EQ(outcome, expected ? Outcome::SATISFIABLE : Outcome::UNSATISFIABLE);
        if (expected) {
            ++satisfiable;
            ASSERT_EQ(evaluate(formula.positive, found, 0), 2);
        }
    }
    // both outcomes are well represented, so neither side can pass by answering one way
    EXPECT_GT(satisfiable, rounds / 5);
    EXPECT_LT(satisfiable, rounds * 4 / 5);
}

} // namespace
