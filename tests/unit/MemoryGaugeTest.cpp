// The gauge of the memory a decision takes: it sees memory taken after it was made, and only
// past its bound.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "decide/MemoryGauge.h"

namespace {

constexpr std::size_t mebibyte = std::size_t(1) << 20;

// Past the interval between two readings of the system's figures.
void waitForTheNextReading() {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

TEST(MemoryGaugeTest, SeesMemoryTakenPastItsBound) {
    MemoryGauge small(4 * mebibyte), large(256 * mebibyte);
    waitForTheNextReading();
    EXPECT_FALSE(small.exceeded());
    const std::size_t bytes = 32 * mebibyte;
    std::unique_ptr<char[]> taken(new char[bytes]);
    std::memset(taken.get(), 1, bytes); // resident, not only reserved
    waitForTheNextReading();
    EXPECT_TRUE(small.exceeded());
    EXPECT_FALSE(large.exceeded());
    EXPECT_EQ(small.bound(), 4 * mebibyte);
}

TEST(MemoryGaugeTest, ItsDefaultIsHalfTheMachineWithoutALimit) {
    struct rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
    if (limit.rlim_cur != RLIM_INFINITY)
        GTEST_SKIP() << "the tests run under an address-space limit";
    const MemoryGauge gauge;
    EXPECT_EQ(gauge.bound(), MemoryGauge::defaultBound());
    EXPECT_EQ(gauge.bound(), std::size_t(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE) / 2);
}

} // namespace
