#ifndef MODALCHECK_TIMELIMIT_H
#define MODALCHECK_TIMELIMIT_H

#include <string>

// The limit on real time: on the evaluation, and on the whole run. What the run prints when the limit is reached is
// prepared before the alarm is armed, so that the handler only writes it and ends the process.
// While the run writes its own verdict the limit is held: an alarm then prints nothing, so that
// no second verdict follows the first; one that came while held takes effect at the next
// preparation, which stands for what is left to do (the witness, say).
class TimeLimit {
  public:
    // The line that stands for the verdict when the limit of that many seconds is reached.
    static std::string line(unsigned seconds);
    // The text to print, the status to end with, and the status when it cannot be written; the
    // limit is no longer held.
    static void prepare(std::string text, int status, int statusWhenUnwritten);
    static void arm(double seconds); // from now, to the microsecond; 0: no limit
    // The run writes its own output from now on. Should the alarm have come already, its text
    // is being written and the process ends: this never returns then.
    static void hold();
    static void disarm(); // the alarm will not come, and one that came while held is forgotten
    // The handler's work, async-signal-safe (atomics, write(2), _exit(2)): writes the prepared
    // text and ends the process, unless the limit is held.
    static void expire();
};

#endif
