// The witness of --explain: every step checked against the model on random formulas and
// answers, and the rules of what it lists, in what order and how much.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "answer/AnswerLines.h"
#include "DeterministicRandom.h"
#include "Formula.h"
#include "Kripke.h"
#include "formula/NodeArena.h"
#include "SolutionDescriptor.h"
#include "formula/ProblemReading.h"
#include "formula/SourceSpans.h"
#include "Term.h"
#include "explain/Witness.h"
#include "WitnessCheck.h"
#include "explain/WitnessPrinter.h"
#include "modal.h"
#include "modal.tab.h"

namespace {

// A problem file parsed, settled and normalised as a run does it, with source spans.
class ParsedProblem {
  public:
    explicit ParsedProblem(const std::string& text) {
        char name[] = "/tmp/modalcheck-witness-XXXXXX";
        const int fd = mkstemp(name);
        path = name;
        EXPECT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
        close(fd);
        Formula::instance->forgetRoot();
        NodeArena::reset();
        sourceSpans.emplace(path);
        reading.spans = &*sourceSpans;
        ProblemReading::use(&reading);
        yyrestart();
        yyin = std::fopen(path.c_str(), "r");
        testing::internal::CaptureStdout();
        parsed = yyparse();
        messages = testing::internal::GetCapturedStdout();
        std::fclose(yyin);
        yyin = nullptr;
        ProblemReading::use(nullptr);
        sourceSpans->settle(Formula::instance->root);
        Formula::instance->simplify();
        unsigned counter = 0;
        if (Formula::instance->root != nullptr)
            Formula::instance->root->propagateInfoAboutModalChains(counter);
    }
    ~ParsedProblem() {
        Formula::instance->forgetRoot();
        NodeArena::reset();
        unlink(path.c_str());
    }
    const Term* root() const { return Formula::instance->root; }
    const SourceSpans* spans() const { return &*this->sourceSpans; }

    int parsed = 0;
    std::string messages;

  private:
    std::string path;
    std::optional<SourceSpans> sourceSpans;
    ProblemReading reading;
};

// An answer read through the line observer, as a run with --explain reads it.
struct ReadAnswer {
    Kripke model;
    AnswerLines lines;
    explicit ReadAnswer(const std::string& text) {
        model.lineObserver = &lines;
        const solution::Outcome outcome = solution::readCaught(model, text);
        EXPECT_FALSE(outcome.status.has_value()) << text;
    }
};

std::string randomFormula(DeterministicRandom& random, unsigned depth) {
    if (depth == 0 || random.below(6) == 0) {
        const uint32_t leaf = random.below(14);
        if (leaf == 0)
            return random.below(2) == 0 ? "true" : "false";
        return "p" + std::to_string(leaf == 1 ? 0 : 1 + random.below(5)); // p5 beyond the header
    }
    switch (random.below(9)) {
    case 0:
        return "~" + randomFormula(random, depth - 1);
    case 1:
    case 2:
        return "[r1] " + randomFormula(random, depth - 1);
    case 3:
    case 4:
        return "<r1> " + randomFormula(random, depth - 1);
    case 5:
        return "(p" + std::to_string(1 + random.below(3)) + " <-> p" +
               std::to_string(1 + random.below(3)) + ")";
    default: {
        static const char* const operators[] = {" & ", " | ", " -> "};
        std::string text = "(" + randomFormula(random, depth - 1);
        for (uint32_t more = 1 + random.below(3); more > 0; --more)
            text += operators[random.below(3)] + randomFormula(random, depth - 1);
        return text + ")";
    }
    }
}

// An answer with comments here and there; the line numbers of what it holds are kept.
struct RandomAnswer {
    std::string text;
    std::vector<uint64_t> valuationLines;
    std::vector<std::vector<uint64_t>> edgeLines; // per source, in order
    uint64_t nbLines = 0;

    void add(const std::string& line, DeterministicRandom& random) {
        if (random.below(4) == 0)
            add("c a comment\n");
        add(line);
    }
    void add(const std::string& line) {
        text += line;
        ++nbLines;
    }

    explicit RandomAnswer(DeterministicRandom& random) {
        const uint32_t nbWorlds = 1 + random.below(6);
        add("s SATISFIABLE\n", random);
        add("v 4 " + std::to_string(nbWorlds) + "\n", random);
        const uint32_t nbValued = random.below(8) == 0 ? nbWorlds - 1 : nbWorlds;
        for (uint32_t world = 0; world < nbValued; ++world) {
            std::string line = "v";
            for (int variable = 1; variable <= 4; ++variable)
                if (const uint32_t value = random.below(3))
                    line += (value == 1 ? " " : " -") + std::to_string(variable);
            add(line + " 0\n", random);
            valuationLines.push_back(nbLines);
        }
        edgeLines.resize(nbWorlds);
        if (nbValued == nbWorlds)
            for (uint32_t nbEdges = random.below(3 * nbWorlds + 1); nbEdges > 0; --nbEdges) {
                const uint32_t from = random.below(nbWorlds);
                const uint32_t to = random.below(12) == 0 ? nbWorlds : random.below(nbWorlds);
                add("v r w" + std::to_string(from) + " w" + std::to_string(to) + "\n", random);
                edgeLines[from].push_back(nbLines);
            }
    }
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The printed line names the world, the value and the answer lines the witness relies on.
std::string checkPrinted(const Witness::Step& step, const std::string& line,
                         const RandomAnswer& answer) {
    if (step.kind == Witness::Kind::more)
        return contains(line, "more") ? "" : "a cut list without its count: " + line;
    if (!contains(line, "w_" + std::to_string(step.world) + ": ") &&
        !contains(line, "w_" + std::to_string(step.world) + " (edge"))
        return "the world is not named: " + line;
    if (!contains(line, step.value == CHECK_FALSE ? " is false" : " is unknown"))
        return "the value is not named: " + line;
    if (step.throughEdge &&
        !contains(line, "answer line " +
                            std::to_string(answer.edgeLines[step.from][step.index]) + ")"))
        return "the edge's answer line is wrong: " + line;
    if (step.kind == Witness::Kind::literal && step.world < answer.valuationLines.size() &&
        !contains(line, "p0 never") &&
        !contains(line, "answer line " + std::to_string(answer.valuationLines[step.world])))
        return "the valuation's answer line is wrong: " + line;
    return "";
}

TEST(WitnessTest, EveryStepOfRandomWitnessesHoldsInTheModel) {
    DeterministicRandom random(20261218);
    int nbFalse = 0, nbUnknown = 0, nbTrue = 0, nbShownAbove = 0, nbCut = 0, nbWritten = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string formula = "begin\n" + randomFormula(random, 1 + random.below(5)) + "\nend\n";
        const RandomAnswer answer(random);
        ParsedProblem problem(formula);
        ASSERT_EQ(problem.parsed, 0) << formula << problem.messages;
        ReadAnswer read(answer.text);
        const int verdict = Formula::instance->checkFormula(read.model);
        Witness witness(read.model, 12, 3);
        const std::vector<Witness::Step> steps = witness.explain(problem.root());
        const std::string failure = witnesscheck::check(steps, read.model, problem.root(), verdict);
        ASSERT_EQ(failure, "") << formula << answer.text;
        const WitnessPrinter printer(read.model, read.lines, problem.spans());
        for (const Witness::Step& step : steps) {
            const std::string line = printer.lineOf(step);
            ASSERT_EQ(checkPrinted(step, line, answer), "") << formula << answer.text;
            nbShownAbove += step.kind == Witness::Kind::shownAbove;
            nbCut += step.kind == Witness::Kind::more;
            nbWritten += contains(line, "(written ");
        }
        (verdict == CHECK_TRUE ? nbTrue : verdict == CHECK_FALSE ? nbFalse : nbUnknown) += 1;
    }
    // the cases reach every verdict, repeated steps, cut lists and source texts
    EXPECT_GT(nbFalse, 300);
    EXPECT_GT(nbUnknown, 300);
    EXPECT_GT(nbTrue, 300);
    EXPECT_GT(nbShownAbove, 50);
    EXPECT_GT(nbCut, 50);
    EXPECT_GT(nbWritten, 300);
}

struct Case {
    const char* formula;
    const char* answer;
    std::vector<const char*> lines; // the witness lines, without "c "
};

const char* const threeWorlds = "s SATISFIABLE\nv 3 3\nv 1 0\nv 1 2 0\nv -1 0\n"
                                "v r w0 w1\nv r w0 w2\n";

TEST(WitnessTest, ListsWhatFailsAndNotWhatHolds) {
    const Case cases[] = {
        {"p1 & p2", "s SATISFIABLE\nv 2 1\nv 1 0\n",
         {"w_0: (p1 & p2) is unknown: none of its 2 conjuncts is false, 1 is unknown",
          "  w_0: p2 is unknown: the valuation of w_0 (answer line 3) has no value for p2"}},
        {"p1 | ~p1 | p3", "s SATISFIABLE\nv 3 1\nv 0\n",
         {"w_0: (p1 | ~p1 | p3) is unknown: none of its 3 disjuncts is true (0 false, 3 unknown)",
          "  w_0: p1 is unknown: the valuation of w_0 (answer line 3) has no value for p1",
          "  w_0: ~p1 is unknown: the valuation of w_0 (answer line 3) has no value for p1",
          "  w_0: p3 is unknown: the valuation of w_0 (answer line 3) has no value for p3"}},
        // the box takes the first successor where p2 is not true: w_1 gives it no value
        {"[r1] ~p2", "s SATISFIABLE\nv 2 3\nv 0\nv 0\nv 2 0\nv r w0 w1\nv r w0 w2\n",
         {"w_0: [r1]~p2 is unknown: its operand is unknown at the successor below",
          "  w_1 (edge w_0 -> w_1, answer line 6): ~p2 is unknown: the valuation of w_1 (answer "
          "line 4) has no value for p2"}},
        {"<r1> ~p2", threeWorlds,
         {"w_0: <r1>~p2 is unknown: none of its 2 successors makes the operand true",
          "  w_1 (edge w_0 -> w_1, answer line 6): ~p2 is false: the valuation of w_1 (answer line "
          "4) has p2",
          "  w_2 (edge w_0 -> w_2, answer line 7): ~p2 is unknown: the valuation of w_2 (answer "
          "line 5) has no value for p2"}},
        {"<r1> p1 & p7 & p0", threeWorlds,
         {"w_0: (<r1>p1 & p7 & p0) is unknown: none of its 3 conjuncts is false, 2 are unknown",
          "  w_0: p7 is unknown: the valuation of w_0 (answer line 3) has no value for p7, and the "
          "header (answer line 2) declares only 3 variables",
          "  w_0: p0 is unknown: p0 never has a value: an answer cannot give it one (0 ends a "
          "valuation line)"}},
        {"p3", "s SATISFIABLE\nv 3 1\n",
         {"w_0: p3 is unknown: w_0 has no valuation line in the answer, so p3 has no value"}},
        {"[r1] [r1] p3", "s SATISFIABLE\nv 3 2\nv 0\nv 0\nv r w0 w1\nv r w1 w5\n",
         {"w_0: [r1][r1]p3 is unknown: its operand is unknown at the successor below",
          "  w_1 (edge w_0 -> w_1, answer line 5): [r1]p3 is unknown: its operand is unknown at the "
          "successor below",
          "    w_5 (edge w_1 -> w_5, answer line 6): p3 is unknown: w_5 is not a world of the model "
          "(it has 2 worlds)"}},
        {"<r1> p1", "s SATISFIABLE\nv 1 1\nv 1 0\n",
         {"w_0: <r1>p1 is unknown: w_0 has no successor"}},
        // implications and negations are rewritten; the text the user wrote is shown beside
        {"~(p1 -> false) | p2", "s SATISFIABLE\nv 2 1\nv -1 -2 0\n",
         {"w_0: ((p1 & true) | p2) (written ~(p1 -> false) | p2) is false: all its 2 disjuncts "
          "are false",
          "  w_0: p2 is false: the valuation of w_0 (answer line 3) has ~p2",
          "  w_0: (p1 & true) (written ~(p1 -> false)) is false: 1 of its 2 conjuncts is false",
          "    w_0: p1 is false: the valuation of w_0 (answer line 3) has ~p1"}},
    };
    for (const Case& row : cases) {
        ParsedProblem problem(row.formula);
        ReadAnswer read(row.answer);
        Witness witness(read.model);
        const std::vector<Witness::Step> steps = witness.explain(problem.root());
        const WitnessPrinter printer(read.model, read.lines, problem.spans());
        std::vector<std::string> lines;
        for (const Witness::Step& step : steps)
            lines.push_back(std::string(2 * step.depth, ' ') + printer.lineOf(step));
        EXPECT_EQ(lines, std::vector<std::string>(row.lines.begin(), row.lines.end()))
            << row.formula;
    }
}

TEST(WitnessTest, ShortestFirstAndBoundedWithTheCountLeftOut) {
    // ~p1 is false: the chain of boxes, a longer witness, comes after the literals.
    std::string formula = "[r1] [r1] ~p1 & ~p1";
    for (int i = 0; i < 30; ++i)
        formula += " & ~p1 & [r1] p" + std::to_string(2 + i % 2);
    ParsedProblem problem(formula);
    ReadAnswer read("s SATISFIABLE\nv 3 2\nv 1 -2 -3 0\nv 1 -2 -3 0\nv r w0 w1\nv r w1 w0\n");
    Witness witness(read.model, 10, 8);
    const std::vector<Witness::Step> steps = witness.explain(problem.root());
    EXPECT_EQ(witnesscheck::check(steps, read.model, problem.root(), CHECK_FALSE), "");
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[1].kind, Witness::Kind::literal);
    const Witness::Step& last = steps.back();
    EXPECT_EQ(last.kind, Witness::Kind::more);
    EXPECT_EQ(last.depth, 1u);
    // the normalisation merges the boxes into one: 31 literals and a box are false; the root,
    // nine of them and the count of the others are shown
    EXPECT_EQ(steps[0].nbFalse, 32u);
    EXPECT_EQ(steps.size(), 11u);
    EXPECT_EQ(last.nbItems, steps[0].nbFalse - 9);
}

TEST(WitnessTest, WorldsReachedManyWaysAreExplainedOnce) {
    // 14 layers of two worlds, each seeing both worlds of the next layer: 2^14 paths
    std::string answer = "s SATISFIABLE\nv 1 28\n";
    for (int world = 0; world < 28; ++world)
        answer += world >= 26 ? "v -1 0\n" : "v 0\n";
    for (int layer = 0; layer + 1 < 14; ++layer)
        for (int from = 0; from < 2; ++from)
            for (int to = 0; to < 2; ++to)
                answer += "v r w" + std::to_string(2 * layer + from) + " w" +
                          std::to_string(2 * layer + 2 + to) + "\n";
    std::string formula = "p1";
    for (int i = 0; i < 13; ++i)
        formula = "<r1> (" + formula + " | p1)";
    ParsedProblem problem(formula);
    ReadAnswer read(answer);
    Witness witness(read.model, 200, 8);
    const std::vector<Witness::Step> steps = witness.explain(problem.root());
    EXPECT_EQ(witnesscheck::check(steps, read.model, problem.root(), CHECK_UNKNOWN), "");
    std::size_t nbShownAbove = 0;
    for (const Witness::Step& step : steps)
        nbShownAbove += step.kind == Witness::Kind::shownAbove;
    EXPECT_GT(nbShownAbove, 0u);
    EXPECT_LE(steps.size(), 220u);
}

} // namespace
