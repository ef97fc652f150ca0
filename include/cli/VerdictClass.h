#ifndef MODALCHECK_VERDICTCLASS_H
#define MODALCHECK_VERDICTCLASS_H

// What kind of end a run came to. With --status the exit status tells the class; JSON output
// names it. Without --status every verdict ends with status 0, as it always has.
enum class VerdictClass {
    verified,              // OK: the formula is true at world 0
    unsatConfirmed,        // an unsatisfiability claim checked and confirmed
    incorrect,             // the model makes the formula false
    frameViolation,        // the model's relation fails the frame conditions of the logic asked
    unsatRefuted,          // an unsatisfiability claim refuted by a model
    malformedSolution,     // the answer is not well formed (strict reading)
    unknown,               // the model does not settle it, or the time limit was reached
    unsatUndecided,        // an unsatisfiability claim neither confirmed nor refuted in time
    notCheckable,          // no model can settle it: the header declares none, or only p0 is read
    unsatUnchecked,        // an unsatisfiability claim, not checked (no --check-unsat)
    noAnswer,              // no line says "s SATISFIABLE": empty, no status, "s UNKNOWN"
    defectiveProblem,      // the problem file cannot be read, scanned or parsed whole
    manifestError,         // a line of a batch's manifest that names no pair
    resourceError,         // out of memory, the output could not be written or the answer read
    crashed,               // a batch's pair whose process was ended by a signal
    usage,                 // the command line is wrong, or there is no answer to read
};

constexpr int nbVerdictClasses = int(VerdictClass::usage) + 1; // usage stays the last

int statusOf(VerdictClass verdict);       // the exit status under --status, at most 125
const char* nameOf(VerdictClass verdict); // the name JSON output gives it

#endif
