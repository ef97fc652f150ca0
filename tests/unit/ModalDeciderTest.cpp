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
#include "RandomFormulas.h"
#include "decide/ModalDecider.h"
#include "decide/NnfFormula.h"
#include "ParsedFormula.h"

namespace {

using Outcome = ModalDecider::Outcome;

// Whether the formulas of todo hold together at one world, by plain branching on disjunctions.
bool tableau(std::vector<const Plain*> todo, std::set<std::pair<int, bool>> literals = {},
             std::vector<const Plain*> boxes = {}, std::vector<const Plain*> diamonds = {}) {
    // Works off one world: conjunctions are unfolded and literals collected, while boxes and
    // diamonds wait until nothing is left to do here. The pointers lead into the caller's formula,
    // which must outlive the call.
    while (!todo.empty()) {
        const Plain* next = todo.back();
        todo.pop_back();
        switch (next->op) {
        case 't':
            break;
        case 'f':
            return false;
        case 'l':
            // The same atom with the other sign is already required in this world, so this branch
            // is closed.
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
    // Every diamond gets a successor of its own, which must satisfy the diamond's operand and the
    // operands of all boxes. For <r1> p1 & <r1> ~ p1 these are two separate calls, one with p1 and
    // one with ~ p1, and both succeed. Without diamonds no successor is needed and the boxes hold.
    // Each step removes one modal operator from the formulas, so the recursion ends.
    for (const Plain* diamond : diamonds) {
        std::vector<const Plain*> successor = boxes;
        successor.push_back(diamond);
        if (!tableau(successor))
            return false;
    }
    return true;
}

class ModalDeciderTest : public ParsedFormulaTest {
  protected:
    Outcome decideText(const std::string& text, ModalDecider::Limits limits = {}) {
        Term* root = parseFormula(text);
        // A fatal assertion cannot be used here, because those need a function returning void.
        EXPECT_NE(root, nullptr) << text;
        NnfFormula formula = NnfFormula::fromTerm(root);
        ModalDecider decider(formula);
        const Outcome outcome = decider.decide(limits);
        // Kept in the fixture because the decider ends with this call. Each call replaces the
        // model, so a test has to look at it before deciding the next text.
        found = decider.model();
        return outcome;
    }

    DecidedModel found;
};

struct Known {
    const char* text;
    bool satisfiable;
    // Zero in the unsatisfiable cases, where it is not compared.
    std::size_t worlds; // of the model found, when satisfiable
};

TEST_F(ModalDeciderTest, DecidesKnownFormulas) {
    // The counts show what is shared: "<r1> p1 & <r1> ~ p1" needs the root and two successors that
    // contradict each other, hence 3. "[r1] false" holds in a single world without successors, and
    // "~ ( [r1] p1 -> p1 )" is satisfiable because a world need not reach itself.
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
    // Both successors require p2 one step on, and nothing else there, so that world has the same
    // label for both. They differ in p1 and p3 themselves and stay apart.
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
    // The boxes carry their literal along the chain of 3000 diamonds, so it meets p1 only in the
    // last world.
    for (int level = 0; level < 3000; ++level) {
        diamonds += "<r1> ";
        boxes += "[r1] ";
    }
    EXPECT_EQ(decideText(diamonds + "p1 & " + boxes + "~ p1"), Outcome::UNSATISFIABLE);
    ASSERT_EQ(decideText(diamonds + "p1 & " + boxes + "p2"), Outcome::SATISFIABLE);
    // The root and one world for each of the 3000 diamonds. The last one is numbered 3000 and has
    // values for p1 and p2.
    ASSERT_EQ(found.worlds.size(), 3001u);
    EXPECT_EQ(found.worlds[3000].values.size(), 2u);
}

TEST_F(ModalDeciderTest, GivesUpBeyondItsLimits) {
    ModalDecider::Limits fewWorlds;
    // The formula needs the root and one successor, one world more than allowed.
    fewWorlds.mostWorlds = 1;
    EXPECT_EQ(decideText("<r1> p1", fewWorlds), Outcome::TOO_MANY_WORLDS);
    ModalDecider::Limits noTime;
    // The deadline has been reached before deciding begins.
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
        // Adds zero to four further parts, each of depth 1 to 4.
        for (uint32_t part = random.below(5); part > 0; --part)
            formula = joined(formula, generate(random, 1 + int(random.below(4))), '&');
        SCOPED_TRACE(formula.text);
        const bool expected = tableau({&formula.positive});
        const Outcome outcome = decideText(formula.text);
        ASSERT_EQ(outcome, expected ? Outcome::SATISFIABLE : Outcome::UNSATISFIABLE);
        if (expected) {
            ++satisfiable;
            // The value must be 2, not 1: the formula has to hold at the root whatever the atoms
            // without a value are. This catches a model that leaves out a needed value.
            ASSERT_EQ(evaluate(formula.positive, found, 0), 2);
        }
    }
    // both outcomes are well represented, so neither side can pass by answering one way
    EXPECT_GT(satisfiable, rounds / 5);
    EXPECT_LT(satisfiable, rounds * 4 / 5);
}

} // namespace
