/*
 * Turns a command line into a status: parses the options, answers help and version at once, checks
 * the reader setting, then hands over to a batch or to a single verification. With
 * exitStatusTellsVerdict, usage errors take their status from the verdict table, otherwise from
 * the fixed numbers of the default mode.
 */
#include "cli/Verifier.h"

#include <cstdio>
#include <cstdlib>

#include "answer/ReaderKernel.h"
#include "cli/Batch.h"
#include "cli/CommandLine.h"
#include "cli/Run.h"
#include "cli/VerdictClass.h"
#include "support/AddressSpace.h"
#include "support/LargeStack.h"

namespace {

// Statuses of the default mode that are not verdicts.
constexpr int unwrittenStatus = 5;
constexpr int wrongOptionStatus = 64;

} // namespace

int Verifier::run(int argc, char** argv, const Options& environment) {
    std::clearerr(stdout); // whatever an earlier run in the process met
    const char* name = argc > 0 && argv[0] != nullptr ? argv[0] : "modalcheck";
    RunOptions options;
    switch (CommandLine::parse(argc, argv, options)) {
    case CommandLine::Request::wrong:
        // The option is read although parsing failed, so it counts as far as parse had stored it:
        // status 2 if set, 64 if not.
        return options.exitStatusTellsVerdict ? statusOf(VerdictClass::usage) : wrongOptionStatus;
    case CommandLine::Request::help:
        CommandLine::printHelp(name);
        return Run::outputWritten() ? 0 : unwrittenStatus;
    case CommandLine::Request::version:
        CommandLine::printVersion();
        return Run::outputWritten() ? 0 : unwrittenStatus;
    case CommandLine::Request::run:
        break;
    }
    if (!readerKernelOfEnvironment()) {
        std::fprintf(stderr, "%s: invalid MODALCHECK_READER '%s' (plain or fast)\n", name,
                     std::getenv("MODALCHECK_READER"));
        return options.exitStatusTellsVerdict ? statusOf(VerdictClass::usage) : wrongOptionStatus;
    }
    // A batch leaves here, before hasProblem is tested and without going through verify below.
    if (options.batch)
        return Batch(options, environment).run();
    if (!options.hasProblem) {
        std::fprintf(stderr,
                     "The checker should be called as follow: \ncat solution | %s problem\n"
                     "or %s problem < solution\n",
                     name, name);
        return options.exitStatusTellsVerdict ? statusOf(VerdictClass::usage) : -1;
    }
    return verify(options, environment);
}

int Verifier::verify(const RunOptions& options, const Options& environment) {
    const auto verifyHere = [&] { return Run(options, environment).verify().status; };
    // In a process that is not its own, the run stays on the caller's stack and memoryLimitMiB is
    // not applied here.
    if (!environment.ownProcess)
        return verifyHere();
    // From MiB to bytes: 512 becomes 512 << 20 = 536870912. With 0 no limit is set here. The limit
    // is in place before LargeStack starts the run.
    if (options.memoryLimitMiB != 0)
        AddressSpace::limitTo(std::size_t(options.memoryLimitMiB) << 20);
    return LargeStack::run(verifyHere);
}
