#include "cli/TimeLimit.h"

#include <unistd.h>

#include <cstdio>

namespace {

// Until a run prepares its own, an alarm prints the line of the default limit, as line(900).
constexpr char defaultText[] = "UNKNOWN: VERIFIER EXCEEDED TIME LIMIT (900 s)\n";

std::string preparedText;
const char* volatile text = defaultText;
volatile std::size_t length = sizeof defaultText - 1;
volatile int endStatus = 0;
volatile int unwrittenStatus = 5;

} // namespace

std::string TimeLimit::line(unsigned seconds) {
    return "UNKNOWN: VERIFIER EXCEEDED TIME LIMIT (" + std::to_string(seconds) + " s)\n";
}

void TimeLimit::prepare(std::string line, int status, int statusWhenUnwritten) {
    text = nullptr; // the handler never sees a text being replaced
    preparedText = std::move(line);
    endStatus = status;
    unwrittenStatus = statusWhenUnwritten;
    length = preparedText.size();
    text = preparedText.data();
}

void TimeLimit::arm(unsigned seconds) {
    if (seconds == 0)
        return;
    std::fflush(stdout); // the line must come after everything written so far
    alarm(seconds);
}

void TimeLimit::disarm() {
    alarm(0);
}

void TimeLimit::expire() {
    const char* next = text;
    std::size_t left = next != nullptr ? length : 0;
    while (left > 0) {
        const ssize_t written = write(1, next, left);
        if (written <= 0)
            _exit(unwrittenStatus);
        next += written;
        left -= std::size_t(written);
    }
    _exit(endStatus);
}
