#ifndef MODALCHECK_LINECOUNT_H
#define MODALCHECK_LINECOUNT_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// A count that one thread tells once and others wait for: the valuation lines before a block
// of an answer read on threads, which the thread reading the block before tells.
class LineCount {
  public:
    explicit LineCount(uint64_t known = unknown) : count(known) {}

    void tell(uint64_t known) {
        {
            std::lock_guard<std::mutex> lock(guard);
            count.store(known, std::memory_order_release);
        }
        told.notify_all();
    }

    // The count when it is known already, else unknown.
    uint64_t peek() const { return count.load(std::memory_order_acquire); }

    uint64_t await() {
        uint64_t known = peek();
        if (known != unknown)
            return known;
        std::unique_lock<std::mutex> lock(guard);
        told.wait(lock, [&] { return count.load(std::memory_order_acquire) != unknown; });
        return count.load(std::memory_order_acquire);
    }

    static constexpr uint64_t unknown = UINT64_MAX;

  private:
    std::atomic<uint64_t> count;
    std::mutex guard;
    std::condition_variable told;
};

#endif
