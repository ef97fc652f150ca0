#include "cli/TimeLimit.h"

#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace {

// Until a run prepares its own, an alarm prints the line of the default limit, as line(900).
constexpr char defaultText[] = "UNKNOWN: VERIFIER EXCEEDED TIME LIMIT (900 s)\n";

// Who writes to standard output. The handler may run on another thread than the run (the main
// thread waits for the one the run is on), so the two take turns through this state.
enum State : int {
    OPEN,  // the alarm writes the prepared text
    HELD,  // the run writes its own output; the text may be changed
    FIRED, // the handler writes the text and ends the process
};
static_assert(ATOMIC_INT_LOCK_FREE == 2 && ATOMIC_BOOL_LOCK_FREE == 2,
              "the handler may use only lock-free atomics");
std::atomic<int> state{OPEN};
std::atomic<bool> cameWhileHeld{false};

// Read by the handler only once it has turned the state from OPEN to FIRED.
std::string preparedText;
const char* text = defaultText;
std::size_t length = sizeof defaultText - 1;
int endStatus = 0;
int unwrittenStatus = 5;

bool turn(int from, int to) {
    return state.compare_exchange_strong(from, to);
}

[[noreturn]] void writeAndEnd() {
    const char* next = text;
    std::size_t left = length;
    while (left > 0) {
        const ssize_t written = write(1, next, left);
        if (written <= 0)
            _exit(unwrittenStatus);
        next += written;
        left -= std::size_t(written);
    }
    _exit(endStatus);
}

// The handler is writing its text on another thread and ends the process.
[[noreturn]] void waitForTheEnd() {
    for (;;)
        pause();
}

} // namespace

std::string TimeLimit::line(unsigned seconds) {
    return "UNKNOWN: VERIFIER EXCEEDED TIME LIMIT (" + std::to_string(seconds) + " s)\n";
}

void TimeLimit::prepare(std::string line, int status, int statusWhenUnwritten) {
    hold();
    preparedText = std::move(line);
    text = preparedText.data();
    length = preparedText.size();
    endStatus = status;
    unwrittenStatus = statusWhenUnwritten;
    state.store(OPEN);
    if (!cameWhileHeld.load())
        return;
    if (turn(OPEN, FIRED))
        writeAndEnd();
    waitForTheEnd();
}

void TimeLimit::arm(double seconds) {
    if (seconds <= 0)
        return;
    std::fflush(stdout); // the line must come after everything written so far
    itimerval timer{};
    timer.it_value.tv_sec = time_t(seconds);
    timer.it_value.tv_usec = suseconds_t((seconds - double(timer.it_value.tv_sec)) * 1e6);
    if (timer.it_value.tv_sec == 0 && timer.it_value.tv_usec == 0)
        timer.it_value.tv_usec = 1;
    setitimer(ITIMER_REAL, &timer, nullptr);
}

void TimeLimit::hold() {
    if (!turn(OPEN, HELD) && state.load() == FIRED)
        waitForTheEnd();
}

void TimeLimit::disarm() {
    alarm(0);
    hold();
    cameWhileHeld.store(false);
}

void TimeLimit::expire() {
    // Noted first: a run that opens the limit after this has failed to fire sees it.
    cameWhileHeld.store(true);
    if (turn(OPEN, FIRED))
        writeAndEnd();
}
