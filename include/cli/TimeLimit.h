#ifndef MODALCHECK_TIMELIMIT_H
#define MODALCHECK_TIMELIMIT_H

#include <string>

// The limit on the evaluation's real time. What the run prints when the limit is reached is
// prepared before the alarm is armed, so that the handler only writes it and ends the process.
class TimeLimit {
  public:
    // The line that stands for the verdict when the limit of that many seconds is reached.
    static std::string line(unsigned seconds);
    // The text to print, the status to end with, and the status when it cannot be written.
    static void prepare(std::string text, int status, int statusWhenUnwritten);
    static void arm(unsigned seconds); // 0: no limit
    static void disarm();              // the alarm will not come
    [[noreturn]] static void expire(); // async-signal-safe: write(2) and _exit(2) only
};

#endif
