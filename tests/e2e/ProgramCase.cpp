/*
 * Runs one table row end to end: the problem goes into a temporary .mod file, and both output
 * streams and the status are compared exactly, first with the input as given and then through a
 * pipe.
 */
#include "ProgramCase.h"

RunResult runOnProblem(const std::string& problem, const Stdin& solution) {
    TemporaryFile file(problem, ".mod");
    return runProgram({file.path()}, solution);
}

std::string repeat(const std::string& piece, std::size_t times) {
    std::string result;
    result.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        result += piece;
    return result;
}

TEST_P(ProgramCaseTest, PrintsExactlyWhatIsExpected) {
    const ProgramCase& row = GetParam();
    expectOutcome(runOnProblem(row.problem, row.solution), row.out, row.err, row.status,
                  "answer as given");
    // throughPipe gives a closed input back unchanged, so a second run would only repeat the
    // first.
    if (row.solution.kind != Stdin::Closed)
        expectOutcome(runOnProblem(row.problem, throughPipe(row.solution)), row.out, row.err,
                      row.status, "answer through a pipe");
}
