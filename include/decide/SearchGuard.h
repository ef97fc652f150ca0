#ifndef MODALCHECK_SEARCHGUARD_H
#define MODALCHECK_SEARCHGUARD_H

#include <chrono>
#include <cstddef>
#include <optional>

#include <cadical.hpp>

#include "decide/Decision.h"
#include "decide/MemoryGauge.h"

// Stops a search, in its SAT solvers too, at the deadline or at the memory bound.
class SearchGuard : public CaDiCaL::Terminator {
  public:
    void restart(const Decision::Limits& limits);

    bool terminate() override { return reason().has_value(); }
    // OUT_OF_TIME or OUT_OF_MEMORY once the search must stop
    std::optional<Decision::Outcome> reason();
    std::size_t memoryBound() const { return memory.bound(); }

  private:
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    MemoryGauge memory;
};

#endif
