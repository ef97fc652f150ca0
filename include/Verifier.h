#ifndef MODALCHECK_VERIFIER_H
#define MODALCHECK_VERIFIER_H

// One verification: the formula of the problem file named by the first argument against the
// solution read from a descriptor, in the fixed order of the phases. Every end of the run is a
// return of the exit status, so that runs can also be driven inside one process.
class Verifier {
  public:
    static constexpr unsigned timeLimitSeconds = 900;

    struct Options {
        int solutionFd = 0;         // negative: standard input is not available
        bool armTimeLimit = true;   // flush standard output, then alarm(timeLimitSeconds)
    };

    // The status the process ends with; verdicts and messages are written to stdout/stderr.
    static int run(int argc, char** argv, const Options& options);
};

#endif
