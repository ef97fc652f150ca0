#ifndef MODALCHECK_PROGRAMCASE_H
#define MODALCHECK_PROGRAMCASE_H

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ProgramRun.h"

// One row of an end-to-end table: a problem file's bytes and a standard input, and exactly what
// the program must print on each stream and the status it must end with.
struct ProgramCase {
    std::string name;
    std::string problem;
    Stdin solution;
    std::string out;
    std::string err;
    int status = 0;
};

inline void PrintTo(const ProgramCase& row, std::ostream* os) { *os << row.name; }

inline std::string caseName(const testing::TestParamInfo<ProgramCase>& info) {
    return info.param.name;
}

class ProgramCaseTest : public testing::TestWithParam<ProgramCase> {};

// Runs the program on the problem text (written to a temporary file) and the given input.
RunResult runOnProblem(const std::string& problem, const Stdin& solution);

// Standard input holding the given text.
inline Stdin text(const std::string& content) { return Stdin{Stdin::Text, content}; }

// Standard input giving the bytes, then a read that fails with EIO.
inline Stdin failingAfter(const std::string& content) {
    return Stdin{Stdin::FailingRead, content};
}

// A solution marked satisfiable whose value lines follow the status line.
inline Stdin model(const std::string& valueLines) {
    return text("s SATISFIABLE\n" + valueLines);
}

// Checks everything a run printed and its status, naming `what` in the failure messages.
inline void expectOutcome(const RunResult& result, const std::string& out, const std::string& err,
                          int status, const std::string& what = "") {
    EXPECT_EQ(result.out, out) << what;
    EXPECT_EQ(result.err, err) << what;
    EXPECT_EQ(result.status, status) << what;
}

// Repeats a piece of text.
std::string repeat(const std::string& piece, std::size_t times);

#endif
