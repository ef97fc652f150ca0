/*
 * Turns a verdict into a numeric status and a fixed name, through two separate switches that need
 * a new case each when a verdict is added.
 */
#include "VerdictClass.h"

// The three unsatisfiability verdicts sit one above their counterparts: 0 and 1 for confirmed, 10
// and 11 for wrong, 20 and 21 for undecided.
int statusOf(VerdictClass verdict) {
    switch (verdict) {
    case VerdictClass::verified:
        return 0;
    case VerdictClass::unsatConfirmed:
        return 1;
    case VerdictClass::incorrect:
        return 10;
    case VerdictClass::unsatRefuted:
        return 11;
    case VerdictClass::malformedSolution:
        return 15;
    case VerdictClass::unknown:
        return 20;
    case VerdictClass::unsatUndecided:
        return 21;
    case VerdictClass::notCheckable:
        return 30;
    case VerdictClass::defectiveProblem:
        return 40;
    case VerdictClass::resourceError:
        return 50;
    case VerdictClass::usage:
        return 2;
    }
    // Reached only by a value that is none of the enumerators. Having no default label in the
    // switch lets compilers warn when a new enumerator is left out.
    return 2;
}

// The names are string literals, so the pointer stays valid and must not be freed.
const char* nameOf(VerdictClass verdict) {
    switch (verdict) {
    case VerdictClass::verified:
        return "verified";
    case VerdictClass::unsatConfirmed:
        return "unsatisfiability-confirmed";
    case VerdictClass::incorrect:
        return "incorrect";
    case VerdictClass::unsatRefuted:
        return "unsatisfiability-refuted";
    case VerdictClass::malformedSolution:
        return "malformed-solution";
    case VerdictClass::unknown:
        return "unknown";
    case VerdictClass::unsatUndecided:
        return "unsatisfiability-undecided";
    case VerdictClass::notCheckable:
        return "not-checkable";
    case VerdictClass::defectiveProblem:
        return "defective-problem";
    case VerdictClass::resourceError:
        return "resource-error";
    case VerdictClass::usage:
        return "usage";
    }
    return "usage";
}
