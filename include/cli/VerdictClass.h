#ifndef MODALCHECK_VERDICTCLASS_H
#define MODALCHECK_VERDICTCLASS_H

// What kind of end a run came to. With --status the exit status tells the class; JSON output
// names it. Without --status every verdict ends with status 0, as it always has.
enum class VerdictClass {
    verified,              // OK: the formula is true at world 0
    unsatConfirmed,        // an unsatisfiability claim checked and confirmed
    incorrect,             // the model makes the formula false
    unsatRefuted,          // an unsatisfiability claim refuted by a model
    malformedSolution,     // the answer is not well formed (strict reading)
    unknown,               // the model does not settle it, or the time limit was reached
    unsatUndecided,        // an unsatisfiability claim neither confirmed nor refuted in time
    notCheckable,          // an unchecked unsatisfiability claim, no model, not marked satisfiable
    defectiveProblem,      // the problem file cannot be read, scanned or parsed whole
    resourceError,         // out of memory, the output could not be written or the answer read
    usage,                 // the command line is wrong, or there is no answer to read
};

int statusOf(VerdictClass verdict);       // the exit status under --status
const char* nameOf(VerdictClass verdict); // the name JSON output gives it

#endif
