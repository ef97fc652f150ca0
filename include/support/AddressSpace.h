#ifndef MODALCHECK_ADDRESSSPACE_H
#define MODALCHECK_ADDRESSSPACE_H

#include <sys/resource.h>

#include <cstddef>
#include <optional>

// Large reservations (the call stack, the node arena) take at most a share of the address
// space the process may use, so that a limit set with ulimit -v leaves room for the model.
class AddressSpace {
  public:
    static bool isLimited() { return limit().has_value(); }

    static std::size_t share(std::size_t wanted, std::size_t fraction) {
        const std::optional<std::size_t> bytes = limit();
        if (!bytes)
            return wanted;
        std::size_t allowed = *bytes / fraction;
        return allowed < wanted ? allowed : wanted;
    }

    // Lowers the limit on the process's address space to that many bytes (a lower one stays).
    static void limitTo(std::size_t bytes) {
        struct rlimit limit;
        if (getrlimit(RLIMIT_AS, &limit) != 0)
            return;
        if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > bytes)
            limit.rlim_cur = bytes;
        setrlimit(RLIMIT_AS, &limit);
    }

  private:
    // The bytes of address space the process may use, if a limit is set.
    static std::optional<std::size_t> limit() {
        struct rlimit limit;
        if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
            return std::nullopt;
        return std::size_t(limit.rlim_cur);
    }
};

#endif
