// Answers of several megabytes, long enough that the program reads them on several threads
// when it may run on two processors or more, from a file and through a pipe, and on one
// processor in one pass: the output is the same, and exactly what the model says.
#include <gtest/gtest.h>
#include <sched.h>

#include <ostream>
#include <string>
#include <vector>

#include "ProgramCase.h"

namespace {

// A hundred thousand worlds: p1 is false in world 0 and in every even world, true in every
// odd one (but the one a case makes false). With the other nineteen variables, about 5.6 MB.
constexpr unsigned nbWorlds = 100000;
const std::string formula = "[r1] p1";
const std::string otherVariables = " -2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20";

std::string valuationLines(unsigned falseOddWorld, const std::string& others = otherVariables) {
    std::string lines;
    lines.reserve(nbWorlds * (others.size() + 8));
    for (unsigned world = 0; world < nbWorlds; ++world) {
        const bool p1 = world % 2 == 1 && world != falseOddWorld;
        lines += p1 ? "v 1" : "v -1";
        lines += others;
        lines += " 0\n";
    }
    return lines;
}

std::string header() {
    return "s SATISFIABLE\nv 20 " + std::to_string(nbWorlds) + "\n";
}

// World 0 leads to every odd world.
std::string edgesToOddWorlds() {
    std::string lines;
    for (unsigned world = 1; world < nbWorlds; world += 2)
        lines += "v r w0 w" + std::to_string(world) + "\n";
    return lines;
}

// About 9 MB of edge lines, most of them keeping both ends or the target from the line
// before, so that most blocks begin with such lines: in each group world 0 is led to an odd
// world by lines that keep their target, then an even world to another by lines that keep
// both. A target taken from the wrong line, or left as 0, leads world 0 to a world where p1
// is false (world 0 itself or an even one); so does a source left as 0.
std::string edgesKeepingEnds() {
    std::string lines;
    for (unsigned group = 0; group < 150000; ++group) {
        const std::string odd = std::to_string(2 * (group % (nbWorlds / 2)) + 1);
        const std::string even = std::to_string(2 * (group % (nbWorlds / 2 - 1)) + 2);
        const std::string otherEven = std::to_string(2 * (group % (nbWorlds / 2 - 3)) + 4);
        lines += "v r w" + even + " w" + odd + "\n";
        lines += "v r w0\n";
        lines += "v\nv\nv r\nv\nv\n";
        lines += "v r w" + even + " w" + otherEven + "\n";
        lines += "v\nv q\nv\nv\nv\n";
    }
    return lines;
}

std::string satisfiedAnswer() {
    return header() + valuationLines(nbWorlds) + edgesToOddWorlds();
}

std::string unsatisfiableOnTheLastLine() {
    return satisfiedAnswer() + "s UNSATISFIABLE\n";
}

// Short valuation lines, so that most of the answer is edge lines.
std::string edgesKeepingTheirEnds() {
    return header() + valuationLines(nbWorlds, "") + edgesKeepingEnds();
}

std::string falseInTheLastWorld() {
    return header() + valuationLines(nbWorlds - 1) + edgesToOddWorlds();
}

// World 1 lists a million variables on one line, read in pieces on several threads: p1 comes
// first as true and last as false, and the last value is the one kept.
std::string oneLongValuationLine(const std::string& midway = "") {
    std::string line = "v";
    for (unsigned variable = 1; variable <= 1000000; ++variable)
        line += (variable == 500000 ? midway : "") + " " + std::to_string(variable);
    return "s SATISFIABLE\nv 1000000 2\nv 1 0\n" + line + " -1 0\nv r w0 w1\n";
}

// The same line with a status text halfway along: it ends the reading there.
std::string unsatisfiableInALongValuationLine() {
    return oneLongValuationLine(" s UNSATISFIABLE");
}

// The answers are written when their test runs, not whenever the test program starts.
struct LongCase {
    std::string name;
    std::string (*answer)();
    std::string out;
};

void PrintTo(const LongCase& row, std::ostream* os) {
    *os << row.name;
}

std::vector<LongCase> longCases() {
    const std::string ok = "OK " + std::to_string(nbWorlds) + "\n";
    return {
        {"Satisfied", satisfiedAnswer, ok},
        {"UnsatisfiableOnTheLastLine", unsatisfiableOnTheLastLine,
         "ERROR: UNSATISFIABLE formulae are not checkable yet.\n\n"},
        {"EdgesKeepingTheirEnds", edgesKeepingTheirEnds, ok},
        {"FalseInTheLastWorld", falseInTheLastWorld,
         "ERROR: model is incorrect\np1is not in w_" + std::to_string(nbWorlds - 1) +
             "but its negation is !\n\n"},
        {"OneLongValuationLine", [] { return oneLongValuationLine(); },
         "ERROR: model is incorrect\np1is not in w_1but its negation is !\n\n"},
        {"UnsatisfiableInALongValuationLine", unsatisfiableInALongValuationLine,
         "ERROR: UNSATISFIABLE formulae are not checkable yet.\n\n"},
    };
}

// While it lives, this thread and the processes it starts run on one processor only, as
// `taskset -c` would have them (without depending on that tool): the program then reads in
// one pass.
class OneProcessor {
  public:
    OneProcessor() {
        allowed = sched_getaffinity(0, sizeof before, &before) == 0;
        for (int cpu = 0; allowed && cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &before)) {
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(cpu, &one);
                allowed = sched_setaffinity(0, sizeof one, &one) == 0;
                return;
            }
        allowed = false;
    }
    ~OneProcessor() {
        if (allowed)
            sched_setaffinity(0, sizeof before, &before);
    }
    bool isSet() const { return allowed; }

  private:
    cpu_set_t before;
    bool allowed = false;
};

class LongAnswerTest : public testing::TestWithParam<LongCase> {
  protected:
    // Runs the program on the case's answer from a file and through a pipe.
    void expectExactOutput(const std::string& how) {
        const LongCase& row = GetParam();
        const std::string text = row.answer();
        ASSERT_GT(text.size(), std::size_t(5) << 20); // well beyond what one pass reads first
        const TemporaryFile problem(formula);
        const TemporaryFile answer(text);
        const Stdin fromFile{Stdin::File, answer.path()};
        expectOutcome(runProgram({problem.path()}, fromFile), row.out, "", 0, "from a file" + how);
        expectOutcome(runProgram({problem.path()}, throughPipe(fromFile)), row.out, "", 0,
                      "through a pipe" + how);
    }
};

TEST_P(LongAnswerTest, ExactOutputOnSeveralThreads) {
    expectExactOutput("");
}

TEST_P(LongAnswerTest, TheSameOutputOnOneProcessorInOnePass) {
    OneProcessor oneProcessor;
    ASSERT_TRUE(oneProcessor.isSet());
    expectExactOutput(", on one processor");
}

INSTANTIATE_TEST_SUITE_P(LongAnswer, LongAnswerTest, testing::ValuesIn(longCases()),
                         [](const testing::TestParamInfo<LongCase>& info) {
                             return info.param.name;
                         });

} // namespace
