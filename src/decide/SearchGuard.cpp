#include "decide/SearchGuard.h"

void SearchGuard::restart(const Decision::Limits& limits) {
    deadline = limits.deadline;
    memory = MemoryGauge(limits.mostBytes);
}

std::optional<Decision::Outcome> SearchGuard::reason() {
    if (std::chrono::steady_clock::now() >= deadline)
        return Decision::Outcome::OUT_OF_TIME;
    if (memory.exceeded())
        return Decision::Outcome::OUT_OF_MEMORY;
    return std::nullopt;
}
