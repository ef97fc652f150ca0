#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "LargeStack.h"
#include "Verifier.h"

namespace {

char timeLimitLine[64];
int timeLimitLength = 0;

void prepareTimeLimitLine() {
    timeLimitLength = std::snprintf(timeLimitLine, sizeof timeLimitLine,
                                    "UNKNOWN: VERIFIER EXCEEDED TIME LIMIT (%u s)\n",
                                    Verifier::timeLimitSeconds);
}

// With descriptor 0 closed, the next file opened would become standard input; keep it taken.
int solutionDescriptor() {
    if (fcntl(0, F_GETFD) != -1)
        return 0;
    open("/dev/null", O_RDONLY);
    return -1;
}

} // namespace

// Only async-signal-safe calls here: the line was formatted before the alarm was armed.
void catch_alarm(int) {
    const char* next = timeLimitLine;
    int left = timeLimitLength;
    while (left > 0) {
        ssize_t written = write(1, next, static_cast<size_t>(left));
        if (written <= 0)
            break;
        next += written;
        left -= static_cast<int>(written);
    }
    _exit(0);
}

int main(int argc, char** argv) {
    prepareTimeLimitLine();
    std::signal(SIGALRM, catch_alarm);
    Verifier::Options options;
    options.solutionFd = solutionDescriptor();
    return LargeStack::run([&] { return Verifier::run(argc, argv, options); });
}
