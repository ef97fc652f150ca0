#ifndef MODALCHECK_MEMORYGAUGE_H
#define MODALCHECK_MEMORYGAUGE_H

#include <chrono>
#include <cstddef>

// The memory the decision has taken since the gauge was made: the growth of the process's
// address space or of its resident memory, whichever is the larger, as the system counts them.
// Asked often, it reads the system's figures only every few milliseconds.
class MemoryGauge {
  public:
    // mostBytes 0: the default bound
    explicit MemoryGauge(std::size_t mostBytes = 0);

    bool exceeded();                           // the growth has passed the bound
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

    std::size_t most;
    Figures start;
    std::chrono::steady_clock::time_point nextReading;
    bool passed = false;
};

#endif
