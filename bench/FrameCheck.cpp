// Reads an answer and checks its relation against the frame conditions of each logic named,
// each check timed apart from the reading. Prints one line per logic: the logic, the seconds
// of the check, the seconds of the reading, their ratio and the first violation ("none").
//   bench_frame ANSWER LOGIC...
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "Kripke.h"
#include "logic/FrameCheck.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ANSWER LOGIC...\n", argv[0]);
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(argv[1]);
        return 2;
    }
    Kripke model;
    const Clock::time_point startReading = Clock::now();
    if (model.parseSolutionFile(fd)) {
        std::fprintf(stderr, "bench_frame: the answer was not accepted\n");
        return 2;
    }
    const double reading = since(startReading);
    close(fd);
    for (int argument = 2; argument < argc; ++argument) {
        const std::optional<Logic> logic = logicNamed(argv[argument]);
        if (!logic) {
            std::fprintf(stderr, "bench_frame: no logic %s\n", argv[argument]);
            return 2;
        }
        const Clock::time_point start = Clock::now();
        const std::optional<FrameViolation> found =
            FrameCheck::firstViolation(Relation(model), conditionsOf(*logic));
        const double checking = since(start);
        std::printf("%s\t%.3f\t%.3f\t%.2f\t%s\n", argv[argument], checking, reading,
                    checking / reading, found ? found->description().c_str() : "none");
    }
    return 0;
}
