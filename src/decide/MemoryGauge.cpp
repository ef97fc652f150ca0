/*
 * Tells whether the process has grown by more than a set number of bytes since the gauge was made.
 * The constructor takes a first reading, and exceeded compares later ones with it, at least 5 ms
 * apart. Where the address space is limited, its size is what counts, elsewhere the resident set.
 * A bound given as 0 asks for the default, derived from that limit or from physical memory.
 */
#include "decide/MemoryGauge.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

namespace {

constexpr auto readingInterval = std::chrono::milliseconds(5);

std::size_t pageBytes() {
    const long bytes = sysconf(_SC_PAGESIZE);
    return bytes > 0 ? std::size_t(bytes) : 4096;
}

} // namespace

// The first two numbers of /proc/self/statm, in pages: the address space and the resident set.
// Read without the C library's streams, which would allocate.
MemoryGauge::Figures MemoryGauge::read() {
    Figures figures;
    const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return figures;
    char text[128];
    const ssize_t length = ::read(fd, text, sizeof text - 1);
    close(fd);
    if (length <= 0)
        return figures;
    text[length] = '\0';
    char* after = nullptr;
    const unsigned long long size = std::strtoull(text, &after, 10);
    const unsigned long long resident = std::strtoull(after, nullptr, 10);
    figures.addressSpace = std::size_t(size) * pageBytes();
    figures.resident = std::size_t(resident) * pageBytes();
    return figures;
}

bool MemoryGauge::spaceLimited() {
    struct rlimit limit;
    return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

std::size_t MemoryGauge::defaultBound() {
    struct rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const std::size_t used = read().addressSpace;
        const std::size_t allowed = std::size_t(limit.rlim_cur);
        // Half of what is left: with 8 GiB allowed and 2 GiB in use, the bound is 3 GiB. With
        // nothing left it is 0, and any growth seen then counts as exceeded.
        return allowed > used ? (allowed - used) / 2 : 0;
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    // 4 GiB where the system does not tell its physical memory.
    return pages > 0 ? std::size_t(pages) * pageBytes() / 2 : std::size_t(1) << 32;
}

MemoryGauge::MemoryGauge(std::size_t mostBytes)
    : most(mostBytes != 0 ? mostBytes : defaultBound()), bySpace(spaceLimited()), start(read()),
      nextReading(std::chrono::steady_clock::now() + readingInterval) {}

bool MemoryGauge::exceeded(std::chrono::steady_clock::time_point now) {
    // Once passed, the bound stays passed, even if memory is given back later.
    if (passed)
        return true;
    if (now < nextReading)
        return false;
    nextReading = now + readingInterval;
    const Figures figures = read();
    const std::size_t current = bySpace ? figures.addressSpace : figures.resident;
    const std::size_t then = bySpace ? start.addressSpace : start.resident;
    // The first comparison keeps the unsigned difference from wrapping when the process has shrunk
    // below its start.
    passed = current > then && current - then > most;
    return passed;
}
