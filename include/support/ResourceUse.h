#ifndef MODALCHECK_RESOURCEUSE_H
#define MODALCHECK_RESOURCEUSE_H

#include <sys/resource.h>

#include <cstdint>

// What a process used: its peak resident memory and its processor time, as the system counts
// them.
struct ResourceUse {
    uint64_t peakMemoryKiB = 0;
    double cpuSeconds = 0; // user and system, all threads

    static ResourceUse of(const struct rusage& usage);
    static ResourceUse ofThisProcess(); // so far
};

#endif
