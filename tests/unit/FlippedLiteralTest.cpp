// A flipped literal is a test of any witness: take a model that verifies, flip the value of one
// variable in one world, and every witness of the new verdict goes through that literal, since
// a witness that avoids it would hold in the model that verifies. On random formulas and on
// models of the standard benchmark families, the witness, with no budget and with the default
// one, must show the flipped literal as a step, and every step must check against the
// evaluation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "decide/DecidedModel.h"
#include "decide/ModalDecider.h"
#include "decide/ModelAnswer.h"
#include "decide/NnfFormula.h"
#include "ParsedFormula.h"
#include "PropositionalVariable.h"
#include "WitnessCheck.h"
#include "WitnessInputs.h"
#include "explain/Witness.h"

namespace {

using namespace witnessinputs;

const Witness::Budget noBudget{Witness::noLimit, Witness::noLimit};

// Whether a step of the witness is the literal of variable at world.
bool showsLiteral(const std::vector<Witness::Step>& steps, uint32_t world, int32_t variable) {
    for (const Witness::Step& step : steps)
        if (step.kind == Witness::Kind::literal && step.world == world &&
            static_cast<const PropositionalVariable*>(step.node)->id == variable)
            return true;
    return false;
}

struct Flip {
    uint32_t world;
    int32_t variable;
};

// The answer with the value of the literal at index of its valuation line negated.
std::string flipped(const std::string& answer, uint64_t valuationLine, std::size_t index,
                    Flip& flip, uint32_t world) {
    std::istringstream lines(answer);
    std::string text, line;
    for (uint64_t number = 1; std::getline(lines, line); ++number) {
        if (number == valuationLine) {
            std::istringstream words(line);
            std::string word, rewritten = "v";
            std::vector<std::string> literals;
            words >> word; // "v"
            while (words >> word && word != "0")
                literals.push_back(word);
            const int32_t literal = std::stoi(literals[index]);
            flip = Flip{world, literal < 0 ? -literal : literal};
            literals[index] = std::to_string(-literal);
            for (const std::string& kept : literals)
                rewritten += " " + kept;
            line = rewritten + " 0";
        }
        text += line + "\n";
    }
    return text;
}

// How the flips of a test came out: those that changed the verdict, and of those, the ones
// whose witness under the default budget shows the flipped literal too.
struct Tally {
    int nbFlips = 0;
    int nbShownWithinBudget = 0;
};

// The witness of the flipped answer, with no budget, must hold and show the flipped literal;
// with the default budget, it is counted when it shows it as well. Nothing when the flip left
// the formula true.
void checkFlip(const ParsedProblem& problem, const std::string& answer, const Flip& flip,
               const std::vector<int8_t>& variableZero, const std::string& label, Tally& tally) {
    ReadAnswer read(answer);
    read.model.variableZero = variableZero;
    const int verdict = Formula::instance->checkFormula(read.model);
    if (verdict == CHECK_TRUE)
        return;
    ++tally.nbFlips;
    const std::vector<Witness::Step> steps = Witness(read.model, noBudget).explain(problem.root());
    EXPECT_EQ(witnesscheck::check(steps, read.model, problem.root(), verdict), "") << label;
    EXPECT_TRUE(showsLiteral(steps, flip.world, flip.variable))
        << label << ": p" << flip.variable << " in w_" << flip.world;
    const std::vector<Witness::Step> within = Witness(read.model).explain(problem.root());
    tally.nbShownWithinBudget += showsLiteral(within, flip.world, flip.variable) ? 1 : 0;
}

TEST(FlippedLiteral, RandomFormulasShowTheFlippedLiteral) {
    DeterministicRandom random(20270105);
    Tally tally;
    for (int round = 0; round < 3000; ++round) {
        const std::string formula =
            "begin\n" + randomFormula(random, 1 + random.below(5)) + "\nend\n";
        const RandomAnswer answer(random);
        ParsedProblem problem(formula);
        ASSERT_EQ(problem.parsed, 0) << formula;
        {
            ReadAnswer read(answer.text);
            if (Formula::instance->checkFormula(read.model) != CHECK_TRUE)
                continue;
        }
        for (int attempt = 0; attempt < 5 && !answer.valuationLines.empty(); ++attempt) {
            const uint32_t world = random.below(uint32_t(answer.valuationLines.size()));
            const uint64_t line = answer.valuationLines[world];
            std::istringstream words(answer.text);
            std::string text;
            for (uint64_t number = 1; number <= line; ++number)
                std::getline(words, text);
            const std::size_t nbLiterals = std::count(text.begin(), text.end(), ' ') - 1;
            if (nbLiterals == 0)
                continue;
            Flip flip{};
            const std::string changed =
                flipped(answer.text, line, random.below(uint32_t(nbLiterals)), flip, world);
            checkFlip(problem, changed, flip, {}, formula + answer.text, tally);
        }
        if (HasFailure())
            return;
    }
    EXPECT_GT(tally.nbFlips, 300); // the cases reach many flips that change the verdict
    // the default budget cuts lists of more than eight items, and may cut the flipped one
    EXPECT_GE(tally.nbShownWithinBudget, tally.nbFlips * 95 / 100)
        << tally.nbShownWithinBudget << " of " << tally.nbFlips;
}

// A model of a family's formula, found by the decider, with the values of p0 beside it.
struct FamilyModel {
    DecidedModel model;
    std::vector<int8_t> variableZero;
};

std::string fileText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(FlippedLiteral, BenchmarkFamiliesShowTheFlippedLiteral) {
    const char* const families[] = {
        "k_branch_n.0004", "k_d4_n.0020",   "k_dum_n.0008",  "k_grz_n.0010",  "k_lin_n.0100",
        "k_path_n.0100",   "k_ph_n.0020",   "k_poly_n.0002", "k_t4p_n.0010",  "k_branch_n.0012",
    };
    DeterministicRandom random(20270106);
    Tally tally;
    for (const char* family : families) {
        const std::string formula =
            fileText(std::string(MODALCHECK_SOURCE_DIR) + "/tests/data/benchmarks/formulas/" +
                     family + ".intohylo");
        Term* root = parseFormula(formula);
        ASSERT_NE(root, nullptr) << family;
        const NnfFormula nnf = NnfFormula::fromTerm(root);
        ModalDecider decider(nnf);
        ASSERT_EQ(decider.decide({}), ModalDecider::Outcome::SATISFIABLE) << family;
        DecidedModel model = decider.model();
        const std::vector<int8_t> variableZero = ModelAnswer::variableZero(model);
        ParsedProblem problem(formula);
        {
            ReadAnswer read(ModelAnswer::text(model, false));
            read.model.variableZero = variableZero;
            ASSERT_EQ(Formula::instance->checkFormula(read.model), CHECK_TRUE) << family;
        }
        for (int done = 0, attempt = 0; done < 6 && attempt < 200; ++attempt) {
            const uint32_t world = random.below(uint32_t(model.worlds.size()));
            std::vector<DecidedModel::Value>& values = model.worlds[world].values;
            if (values.empty())
                continue;
            DecidedModel::Value& value = values[random.below(uint32_t(values.size()))];
            if (value.atom == 0)
                continue;
            value.truth = !value.truth;
            const int nbBefore = tally.nbFlips;
            checkFlip(problem, ModelAnswer::text(model, false), Flip{world, value.atom},
                      variableZero, family, tally);
            done += tally.nbFlips - nbBefore;
            value.truth = !value.truth;
            if (HasFailure())
                return;
        }
    }
    EXPECT_GT(tally.nbFlips, 40);
    EXPECT_GE(tally.nbShownWithinBudget, tally.nbFlips * 95 / 100)
        << tally.nbShownWithinBudget << " of " << tally.nbFlips;
}

} // namespace
