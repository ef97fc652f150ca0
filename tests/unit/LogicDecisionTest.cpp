// Deciding in each logic: known formulas, random formulas against a plain procedure of the
// test's own, and the benchmark families of KT and S4. Every model found is checked here: its
// relation against the logic's conditions read from their definitions, and the formula
// evaluated on it in three values.
#include <gtest/gtest.h>

#include <dirent.h>
#include <malloc.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../Pigeonholes.h"
#include "DeterministicRandom.h"
#include "FrameConditionsOracle.h"
#include "HintikkaOracle.h"
#include "ParsedFormula.h"
#include "RandomFormulas.h"
#include "decide/LogicDecider.h"
#include "decide/NnfFormula.h"

namespace {

using Outcome = Decision::Outcome;

// Whether the model's relation meets the conditions, straight from their definitions.
bool meetsFrame(const DecidedModel& model, FrameConditions c) {
    const std::size_t n = model.worlds.size();
    std::set<std::pair<uint32_t, uint32_t>> edges;
    for (uint32_t from = 0; from < n; ++from)
        for (uint32_t to : model.worlds[from].successors)
            edges.insert({from, to});
    const auto has = [&edges](uint32_t from, uint32_t to) { return edges.count({from, to}) != 0; };
    for (uint32_t u = 0; u < n; ++u) {
        if ((c.serial && model.worlds[u].successors.empty()) || (c.reflexive && !has(u, u)))
            return false;
        for (uint32_t v : model.worlds[u].successors) {
            if (c.symmetric && !has(v, u))
                return false;
            for (uint32_t w : model.worlds[v].successors)
                if (c.transitive && !has(u, w))
                    return false;
            for (uint32_t w : model.worlds[u].successors)
                if (c.euclidean && !has(v, w))
                    return false;
        }
    }
    return true;
}

class LogicDecisionTest : public ParsedFormulaTest {
  protected:
    Outcome decideIn(Logic logic, const std::string& text,
                     const Decision::Limits& limits = Decision::Limits{}) {
        Term* root = parseFormula(text);
        EXPECT_NE(root, nullptr) << text;
        NnfFormula formula = NnfFormula::fromTerm(root);
        LogicDecider decider(formula, logic);
        const Outcome outcome = decider.decide(limits);
        found = decider.model();
        if (outcome == Outcome::SATISFIABLE) {
            EXPECT_TRUE(meetsFrame(found, conditionsOf(logic))) << nameOf(logic) << " " << text;
        }
        return outcome;
    }

    DecidedModel found;
};

struct Known {
    const char* text;
    const char* satisfiableIn; // the logics, by name, in which it is satisfiable
};

TEST_F(LogicDecisionTest, DecidesTheAxiomsOfEachLogic) {
    const Known cases[] = {
        {"[r1] false", "K KB K4 K5"},                                 // D
        {"[r1] p1 & ~ p1", "K KD KB K4 K5 KD45"},                     // T
        {"p1 & ~ [r1] <r1> p1", "K KD KT K4 K5 KD45 S4"},             // B
        {"[r1] p1 & ~ [r1] [r1] p1", "K KD KT KB K5"},                // 4
        {"<r1> p1 & ~ [r1] <r1> p1", "K KD KT KB K4 S4"},             // 5
        {"<r1> <r1> p1 & [r1] ~ p1 & ~ p1", "K KD KT KB K5"},          // a path of two
        {"<r1> p1 & <r1> ~ p1 & [r1] p2", "K KD KT KB K4 K5 KD45 S4 S5"},
        {"p1 & ~ p1", ""},
    };
    for (const Known& known : cases) {
        const std::string names = std::string(" ") + known.satisfiableIn + " ";
        for (Logic logic : allLogics) {
            const bool satisfiable = names.find(std::string(" ") + nameOf(logic) + " ") !=
                                     std::string::npos;
            EXPECT_EQ(decideIn(logic, known.text),
                      satisfiable ? Outcome::SATISFIABLE : Outcome::UNSATISFIABLE)
                << nameOf(logic) << ": " << known.text;
        }
    }
}

// Each search stops at each of its limits, the SAT solver's work and the encoding of the model
// included.
TEST_F(LogicDecisionTest, GivesUpBeyondItsLimitsInEveryLogic) {
    for (Logic logic : allLogics) {
        SCOPED_TRACE(nameOf(logic));
        Decision::Limits oneWorld;
        oneWorld.mostWorlds = 1;
        EXPECT_EQ(decideIn(logic, "<r1> p1 & <r1> ~ p1 & <r1> p2 & <r1> ~ p2", oneWorld),
                  Outcome::TOO_MANY_WORLDS);
        Decision::Limits noTime;
        noTime.deadline = std::chrono::steady_clock::now();
        EXPECT_EQ(decideIn(logic, "<r1> p1 & <r1> ~ p1", noTime), Outcome::OUT_OF_TIME);
        Decision::Limits onePage;
        onePage.mostBytes = 1;
        // What earlier tests freed would otherwise be reused without the resident memory growing.
        malloc_trim(0);
        EXPECT_EQ(decideIn(logic, "<r1> ( " + pigeonholes(9) + " )", onePage),
                  Outcome::OUT_OF_MEMORY);
    }
}

// The benchmark families of KT and S4 (sizes 1 to 3): "_p" files are unsatisfiable in their
// logic, "_n" files satisfiable.
TEST_F(LogicDecisionTest, DecidesTheKtAndS4FamiliesAsTheirNamesSay) {
    const std::string directory = std::string(MODALCHECK_SOURCE_DIR) +
                                  "/tests/data/kt-s4";
    DIR* listing = opendir(directory.c_str());
    ASSERT_NE(listing, nullptr) << directory;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing))
        if (std::string(entry->d_name).find(".intohylo") != std::string::npos)
            names.push_back(entry->d_name);
    closedir(listing);
    ASSERT_EQ(names.size(), 108u);
    for (const std::string& name : names) {
        std::ifstream file(directory + "/" + name);
        std::stringstream text;
        text << file.rdbuf();
        const Logic logic = name.rfind("kt_", 0) == 0 ? Logic::KT : Logic::S4;
        const bool satisfiable = name.find("_n.") != std::string::npos;
        EXPECT_EQ(decideIn(logic, text.str()),
                  satisfiable ? Outcome::SATISFIABLE : Outcome::UNSATISFIABLE)
            << name;
    }
}

TEST_F(LogicDecisionTest, AgreesWithAPlainProcedureOnRandomFormulas) {
    DeterministicRandom random(30);
    const int rounds = 3000;
    int satisfiable[9] = {};
    for (int round = 0; round < rounds; ++round) {
        Generated formula = generate(random, 1 + int(random.below(3)));
        for (uint32_t part = 1 + random.below(3); part > 0; --part)
            formula = joined(formula, generate(random, 1 + int(random.below(3))), '&');
        const HintikkaOracle oracle(formula.positive);
        if (oracle.nbBases() > 9) {
            --round; // too large for the plain procedure
            continue;
        }
        SCOPED_TRACE(formula.text);
        for (std::size_t i = 0; i < 9; ++i) {
            const Logic logic = allLogics[i];
            const bool expected = oracle.satisfiable(logic);
            const Outcome outcome = decideIn(logic, formula.text);
            ASSERT_EQ(outcome, expected ? Outcome::SATISFIABLE : Outcome::UNSATISFIABLE)
                << nameOf(logic);
            if (expected) {
                ++satisfiable[i];
                ASSERT_EQ(evaluate(formula.positive, found, 0), 2) << nameOf(logic);
            }
        }
    }
    // both outcomes are well represented in each logic
    for (std::size_t i = 0; i < 9; ++i) {
        RecordProperty(std::string("satisfiable") + nameOf(allLogics[i]), satisfiable[i]);
        EXPECT_GT(satisfiable[i], rounds / 5) << nameOf(allLogics[i]);
        EXPECT_LT(satisfiable[i], rounds * 4 / 5) << nameOf(allLogics[i]);
    }
}

} // namespace
