#ifndef MODALCHECK_VERIFIER_H
#define MODALCHECK_VERIFIER_H

struct RunOptions;

// One run of the program: the command line, then (as a Run) the formula of the problem file
// against the solution, in the fixed order of the phases. Every end of the run is a return of
// the exit status, so that runs can also be driven inside one process.
class Verifier {
  public:
    static constexpr unsigned defaultTimeLimitSeconds = 900;

    // Where a run stands when it calls onMoment.
    enum class Moment {
        verdictDecided, // the verdict is known and, as text, written; the witness is to come
        outputWritten,  // the whole output is written; the run is about to end
    };

    // What the process around the run provides.
    struct Options {
        int solutionFd = 0;                 // standard input; negative: it is not available
        bool armTimeLimit = true;           // flush standard output, then arm the time limit
        void (*onMoment)(Moment) = nullptr; // for tests, which bring the alarm on there
        // The process's own: --memory-limit is set, and the run made on a stack of its own,
        // large enough for formulas millions of levels deep. Otherwise the caller's stack.
        bool ownProcess = false;
    };

    // The status the process ends with; verdicts and messages are written to stdout/stderr.
    // With --batch, every pair of the manifest is verified, each in a process of its own.
    static int run(int argc, char** argv, const Options& options);
    // One verification with the options read, as a Run; the status it ends with.
    static int verify(const RunOptions& options, const Options& environment);
};

#endif
