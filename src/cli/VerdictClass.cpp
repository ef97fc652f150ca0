/*
 * Maps a verdict class to a status number and a name through one table, which statusOf and nameOf
 * both search by way of rowOf.
 */
#include "cli/VerdictClass.h"

namespace {

struct Row {
    VerdictClass verdict;
    int status;
    const char* name;
};

// Rows are found by their verdict, not their position, so their order is free except for the last
// one, which rowOf falls back on.
constexpr Row rows[] = {
    {VerdictClass::verified, 0, "verified"},
    {VerdictClass::unsatConfirmed, 1, "unsatisfiability-confirmed"},
    {VerdictClass::incorrect, 10, "incorrect"},
    {VerdictClass::frameViolation, 12, "frame-violation"},
    {VerdictClass::unsatRefuted, 11, "unsatisfiability-refuted"},
    {VerdictClass::malformedSolution, 15, "malformed-solution"},
    {VerdictClass::unknown, 20, "unknown"},
    {VerdictClass::unsatUndecided, 21, "unsatisfiability-undecided"},
    {VerdictClass::notCheckable, 30, "not-checkable"},
    {VerdictClass::unsatUnchecked, 31, "unsatisfiability-unchecked"},
    {VerdictClass::noAnswer, 32, "no-answer"},
    {VerdictClass::defectiveProblem, 40, "defective-problem"},
    {VerdictClass::manifestError, 41, "manifest-error"},
    {VerdictClass::resourceError, 50, "resource-error"},
    {VerdictClass::crashed, 51, "crashed"},
    {VerdictClass::usage, 2, "usage"},
};

const Row& rowOf(VerdictClass verdict) {
    for (const Row& row : rows)
        if (row.verdict == verdict)
            return row;
    // A value without a row gets the last one, here status 2 and "usage"; a row appended after it
    // would change that.
    return rows[sizeof rows / sizeof rows[0] - 1];
}

} // namespace

int statusOf(VerdictClass verdict) {
    return rowOf(verdict).status;
}

const char* nameOf(VerdictClass verdict) {
    return rowOf(verdict).name;
}
