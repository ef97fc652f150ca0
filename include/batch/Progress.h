#ifndef MODALCHECK_PROGRESS_H
#define MODALCHECK_PROGRESS_H

#include <chrono>
#include <cstdint>
#include <string>

// The progress of a batch on standard error, when that is a terminal: one line, written over
// at most five times a second, that says the pairs done of all, the rate and the time left.
class Progress {
  public:
    static constexpr int intervalMilliseconds = 200;

    Progress(uint64_t nbPairs, bool shown);
    bool shown() const { return onTerminal; }

    void update(uint64_t nbDone); // writes the line when it is due
    void clear();                 // takes the line away, so that other lines may follow

    static std::string line(uint64_t nbDone, uint64_t nbPairs, double seconds);

  private:
    using Clock = std::chrono::steady_clock;

    const uint64_t nbPairs;
    const bool onTerminal;
    const Clock::time_point start;
    Clock::time_point lastShown;
    bool onScreen = false;
};

#endif
