#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <csignal>

#include "cli/TimeLimit.h"
#include "cli/Verifier.h"

namespace {

// With descriptor 0 closed, the next file opened would become standard input; keep it taken.
int solutionDescriptor() {
    if (fcntl(0, F_GETFD) != -1)
        return 0;
    open("/dev/null", O_RDONLY);
    return -1;
}

} // namespace

// Prints the time-limit line, or what the run prepared in its place, and ends the process,
// unless the run is writing its verdict; only async-signal-safe calls.
void catch_alarm(int) {
    TimeLimit::expire();
}

int main(int argc, char** argv) {
    // Threads share the main heap instead of reserving arenas of their own, which an
    // address-space limit may not leave room for.
    mallopt(M_ARENA_MAX, 1);
    std::signal(SIGALRM, catch_alarm);
    Verifier::Options options;
    options.solutionFd = solutionDescriptor();
    options.ownProcess = true;
    return Verifier::run(argc, argv, options);
}
