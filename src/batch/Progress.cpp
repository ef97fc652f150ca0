/*
 * Shows on stderr how many pairs are done, rewriting a single terminal line no more often than the
 * interval allows; clear erases that line if update has drawn one.
 */
#include "batch/Progress.h"

#include <cstdio>

Progress::Progress(uint64_t nbPairs, bool shown)
    : nbPairs(nbPairs), onTerminal(shown), start(Clock::now()), lastShown(start) {}

// 50 of 200 pairs after 10 seconds give 5/s and (200 - 50) / 5 = 30 s left. With no pair done or
// no time passed there is no rate to divide by, so the counts stand alone.
std::string Progress::line(uint64_t nbDone, uint64_t nbPairs, double seconds) {
    std::string text =
        "modalcheck: " + std::to_string(nbDone) + " of " + std::to_string(nbPairs) + " pairs";
    if (nbDone == 0 || seconds <= 0)
        return text;
    const double rate = double(nbDone) / seconds;
    char figures[96];
    std::snprintf(figures, sizeof figures, ", %.0f/s, %.0f s left", rate,
                  double(nbPairs - nbDone) / rate);
    return text + figures;
}

void Progress::update(uint64_t nbDone) {
    const Clock::time_point now = Clock::now();
    if (!onTerminal || now - lastShown < std::chrono::milliseconds(intervalMilliseconds))
        return;
    lastShown = now;
    const std::chrono::duration<double> seconds = now - start;
    // "\r" and "erase to the end of the line": the new line is written over the last one.
    std::fprintf(stderr, "\r%s\033[K", line(nbDone, nbPairs, seconds.count()).c_str());
    onScreen = true;
}

void Progress::clear() {
    if (onScreen)
        std::fputs("\r\033[K", stderr);
    onScreen = false;
}
