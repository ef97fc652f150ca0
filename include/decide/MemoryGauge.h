#ifndef MODALCHECK_MEMORYGAUGE_H
#define MODALCHECK_MEMORYGAUGE_H

#include <chrono>
#include <cstddef>

// The memory the decision has taken since the gauge was made, as the system counts it: under an
// address-space limit (ulimit -v) the growth of the process's address space, which is what runs
// out there, and otherwise the growth of its resident memory. Asked often, it reads the
// system's figures only every few milliseconds.
class MemoryGauge {
  public:
    // mostBytes 0: the default bound
    explicit MemoryGauge(std::size_t mostBytes = 0);

    bool exceeded() { return exceeded(std::chrono::steady_clock::now()); } // past the bound
    bool exceeded(std::chrono::steady_clock::time_point now);
    std::size_t bound() const { return most; } // in bytes

    // Half of the address space left under a limit (ulimit -v), or else half of the machine's
    // memory.
    static std::size_t defaultBound();

  private:
    struct Figures {
        std::size_t addressSpace = 0;
        std::size_t resident = 0;
    };
    static Figures read();
    static bool spaceLimited();

    std::size_t most;
    bool bySpace; // the address space is measured, not the resident memory
    Figures start;
    std::chrono::steady_clock::time_point nextReading;
    bool passed = false;
};

#endif
