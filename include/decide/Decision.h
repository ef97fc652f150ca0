#ifndef MODALCHECK_DECISION_H
#define MODALCHECK_DECISION_H

#include <chrono>
#include <cstddef>

// What a search for a model comes to, and the limits it keeps.
struct Decision {
    enum class Outcome { UNSATISFIABLE, SATISFIABLE, OUT_OF_TIME, TOO_MANY_WORLDS, OUT_OF_MEMORY };

    struct Limits {
        using Clock = std::chrono::steady_clock;
        Clock::time_point deadline = Clock::time_point::max();
        std::size_t mostWorlds = 1000000; // the search gives up once it has built as many
        std::size_t mostBytes = 0; // or once it has taken as much memory (0: MemoryGauge's default)
    };
};

#endif
