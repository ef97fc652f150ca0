/*
 * Turns the system's rusage record into peak memory and processor seconds, adding user and system
 * time: 1 s 500000 us and 0 s 250000 us make 1.75.
 */
#include "support/ResourceUse.h"

namespace {

double secondsOf(const timeval& time) {
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

} // namespace

ResourceUse ResourceUse::of(const struct rusage& usage) {
    ResourceUse use;
    use.peakMemoryKiB = usage.ru_maxrss > 0 ? uint64_t(usage.ru_maxrss) : 0; // KiB on Linux
    use.cpuSeconds = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
    return use;
}

ResourceUse ResourceUse::ofThisProcess() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return of(usage);
}
