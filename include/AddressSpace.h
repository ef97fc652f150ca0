#ifndef MODALCHECK_ADDRESSSPACE_H
#define MODALCHECK_ADDRESSSPACE_H

#include <sys/resource.h>

#include <cstddef>

// Large reservations (the call stack, the node arena) take at most a share of the address
// space the process may use, so that a limit set with ulimit -v leaves room for the model.
class AddressSpace {
  public:
    static bool isLimited() {
        struct rlimit limit;
        return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    }

    static std::size_t share(std::size_t wanted, std::size_t fraction) {
        struct rlimit limit;
        if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
            return wanted;
        std::size_t allowed = std::size_t(limit.rlim_cur) / fraction;
        return allowed < wanted ? allowed : wanted;
    }
};

#endif
