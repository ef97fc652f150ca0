// The check of an unsatisfiability claim tells what it decided, and refuses to give a model
// that the evaluation does not confirm.
#include <gtest/gtest.h>

#include <string>

#include "Formula.h"
#include "ParsedFormula.h"
#include "decide/UnsatCheck.h"

namespace {

class UnsatCheckTest : public ParsedFormulaTest {
  protected:
    // The check of the formula decided against the normalised formula evaluated, and its verdict
    // line followed by its model; it prints nothing.
    std::string check(const std::string& decided, const std::string& evaluated,
                      VerdictClass& verdict,
                      std::size_t mostWorlds = UnsatCheck::defaultMostWorlds,
                      Logic logic = Logic::K) {
        UnsatCheck::Limits limits;
        limits.budgetSeconds = 10;
        limits.mostWorlds = mostWorlds;
        limits.logic = logic;
        UnsatCheck unsatCheck(parseFormula(decided), limits);
        parseFormula(evaluated);
        Formula::instance->simplify();
        testing::internal::CaptureStdout();
        const UnsatCheck::Decision decision = unsatCheck.run();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        verdict = decision.verdictClass;
        return decision.line + decision.model;
    }
};

struct CheckCase {
    const char* name;
    const char* decided;
    const char* evaluated;
    const char* out;
    VerdictClass verdict;
};

TEST_F(UnsatCheckTest, GivesAModelOnlyWhenTheEvaluationConfirmsIt) {
    const CheckCase cases[] = {
        {"refuted", "<r1> p1", "<r1> p1",
         "ERROR: UNSATISFIABLE claim refuted by a model of 2 worlds\n"
         "c s SATISFIABLE\nc v 1 2\nc v 0\nc v 1 0\nc v r w0 w1\n",
         VerdictClass::unsatRefuted},
        {"p0 given its values", "~ p0 & <r1> p0", "~ p0 & <r1> p0",
         "ERROR: UNSATISFIABLE claim refuted by a model of 2 worlds\n"
         "c s SATISFIABLE\nc v 1 2\nc v 0\nc v 0\nc v r w0 w1\nc c p0 -1 1\n",
         VerdictClass::unsatRefuted},
        // the decided formula is the one taken before the evaluated one replaced it
        {"model that does not verify", "<r1> p1", "[r1] ~ p1 & <r1> true",
         "UNKNOWN: UNSATISFIABLE claim check aborted: the model found does not verify "
         "(an internal error)\n",
         VerdictClass::unsatUndecided},
        {"confirmed", "p1 & ~ p1", "p1 & ~ p1", "OK UNSATISFIABLE\n",
         VerdictClass::unsatConfirmed},
    };
    for (const CheckCase& c : cases) {
        VerdictClass verdict = VerdictClass::usage;
        EXPECT_EQ(check(c.decided, c.evaluated, verdict), c.out) << c.name;
        EXPECT_EQ(verdict, c.verdict) << c.name;
    }
}

// In a logic beyond K the model printed meets its frame: here reflexive and transitive.
TEST_F(UnsatCheckTest, DecidesInTheLogicAsked) {
    VerdictClass verdict = VerdictClass::usage;
    const std::string formula = "<r1> p1 & <r1> ~ p1";
    EXPECT_EQ(check(formula, formula, verdict, UnsatCheck::defaultMostWorlds, Logic::S4),
              "ERROR: UNSATISFIABLE claim refuted by a model of 3 worlds\n"
              "c s SATISFIABLE\nc v 1 3\nc v 0\nc v -1 0\nc v 1 0\nc v r w0 w0\nc v r w0 w1\n"
              "c v r w0 w2\nc v r w1 w1\nc v r w2 w2\n");
    EXPECT_EQ(verdict, VerdictClass::unsatRefuted);
    // [] p1 -> p1 holds in KT, not in K
    const std::string theorem = "~ ( [r1] p1 -> p1 )";
    EXPECT_EQ(check(theorem, theorem, verdict, UnsatCheck::defaultMostWorlds, Logic::KT),
              "OK UNSATISFIABLE\n");
    EXPECT_EQ(verdict, VerdictClass::unsatConfirmed);
    EXPECT_EQ(check(theorem, theorem, verdict), "ERROR: UNSATISFIABLE claim refuted by a model "
                                                "of 1 world\nc s SATISFIABLE\nc v 1 1\nc v -1 0\n");
}

// The model found is checked against the frame before it is printed, and the formula evaluated.
TEST_F(UnsatCheckTest, PrintsNoModelThatFailsTheFrameOrTheFormula) {
    parseFormula("p1");
    Formula::instance->simplify();
    EXPECT_FALSE(UnsatCheck::verifies("s SATISFIABLE\nv 1 1\nv -1 0\nv r w0 w0\n", Logic::KT));
    EXPECT_TRUE(UnsatCheck::verifies("s SATISFIABLE\nv 1 1\nv 1 0\nv r w0 w0\n", Logic::KT));
    EXPECT_FALSE(UnsatCheck::verifies("s SATISFIABLE\nv 1 1\nv 1 0\n", Logic::KT));
    EXPECT_TRUE(UnsatCheck::verifies("s SATISFIABLE\nv 1 1\nv 1 0\n", Logic::K));
}

TEST_F(UnsatCheckTest, GivesUpOnAModelBeyondItsSize) {
    VerdictClass verdict = VerdictClass::usage;
    EXPECT_EQ(check("<r1> <r1> p1", "<r1> <r1> p1", verdict, 2),
              "UNKNOWN: UNSATISFIABLE claim not decided: the search reached 2 worlds\n");
    EXPECT_EQ(verdict, VerdictClass::unsatUndecided);
}

} // namespace
