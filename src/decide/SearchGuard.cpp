/*
 * Tells a search when to stop: restart sets the limits that reason then tests, reporting the
 * deadline first if both are passed.
 */
#include "decide/SearchGuard.h"

void SearchGuard::restart(const Decision::Limits& limits) {
    deadline = limits.deadline;
    memory = MemoryGauge(limits.mostBytes);
}

std::optional<Decision::Outcome> SearchGuard::reason() {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline)
        return Decision::Outcome::OUT_OF_TIME;
    if (memory.exceeded(now))
        return Decision::Outcome::OUT_OF_MEMORY;
    return std::nullopt;
}
