#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "support/GrowingArray.h"
#include "../SanitizedBuild.h"

namespace {

TEST(GrowingArray, KeepsValuesAcrossGrowth) {
    GrowingArray<uint32_t> values;
    EXPECT_TRUE(values.empty());
    for (uint32_t i = 0; i < 100000; ++i)
        values.push(i * 3);
    uint32_t* zeros = values.appendZeros(5);
    EXPECT_EQ(values.size(), 100005u);
    EXPECT_EQ(zeros, values.data() + 100000);
    int nbWrong = 0;
    for (uint32_t i = 0; i < 100000; ++i)
        nbWrong += values[i] != i * 3;
    for (uint32_t i = 100000; i < 100005; ++i)
        nbWrong += values[i] != 0;
    EXPECT_EQ(nbWrong, 0);
    EXPECT_EQ(values.back(), 0u);
}

// Asking for the pages of values appended changes none already there, even those that share a
// page with them, and what is appended is written as with appendUninitialized.
TEST(GrowingArray, ValuesFaultedInAreWrittenAsAnyOthers) {
    GrowingArray<uint32_t> values;
    for (uint32_t i = 0; i < 1001; ++i) // ends inside a page
        values.push(i + 7);
    for (std::size_t count : {std::size_t(3), std::size_t(1) << 16, std::size_t(1) << 20}) {
        const std::size_t before = values.size();
        uint32_t* appended = values.appendFaultedIn(count);
        ASSERT_EQ(values.size(), before + count);
        ASSERT_EQ(appended, values.data() + before);
        for (std::size_t i = 0; i < count; ++i)
            appended[i] = uint32_t(before + i + 7);
    }
    int nbWrong = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
        nbWrong += values[i] != uint32_t(i + 7);
    EXPECT_EQ(nbWrong, 0);
}

// Room for what is expected is made once the array must grow, and no sooner; when the system
// refuses that much, the array grows as usual. The values stay either way.
TEST(GrowingArray, MakesRoomForWhatIsExpectedWhenItMustGrow) {
    GrowingArray<uint64_t> values;
    for (uint64_t i = 0; i < 1000; ++i)
        values.push(i);
    const uint64_t* before = values.data();
    values.reserveForMore(1, 100000); // the room reserved already holds one more
    EXPECT_EQ(values.data(), before);
    values.appendUninitialized(values.roomLeft());
    values.reserveForMore(10, 100000);
    EXPECT_GE(values.roomLeft() + values.size(), 100000u);
    const uint64_t* grown = values.data();
    const std::size_t nbValues = values.size();
    for (uint64_t i = nbValues; i < 100000; ++i)
        values.push(i);
    EXPECT_EQ(values.data(), grown);
    values.appendUninitialized(values.roomLeft());
    // More than the system can give (the address sanitizer stops at such a request instead).
    values.reserveForMore(10, builtWithAddressSanitizer ? 0 : std::size_t(-1) / 16);
    EXPECT_GE(values.roomLeft(), 10u);
    int nbWrong = 0;
    for (uint64_t i = 0; i < 1000; ++i)
        nbWrong += values[i] != i;
    for (uint64_t i = nbValues; i < 100000; ++i)
        nbWrong += values[i] != i;
    EXPECT_EQ(nbWrong, 0);
}

// Room made at once when the system gives it, none when it does not, the values kept.
TEST(GrowingArray, MakesRoomAtOnceIfItCan) {
    GrowingArray<uint64_t> values;
    values.push(7);
    values.reserveIfPossible(50000);
    EXPECT_EQ(values.size(), 1u);
    EXPECT_EQ(values.roomLeft(), 49999u);
    const uint64_t* reserved = values.data();
    for (uint64_t i = 1; i < 50000; ++i)
        values.push(i);
    EXPECT_EQ(values.data(), reserved);
    values.reserveIfPossible(10); // less than it holds already
    EXPECT_EQ(values.roomLeft(), 0u);
    if (!builtWithAddressSanitizer) { // which stops at such a request instead
        values.reserveIfPossible(std::size_t(-1) / 16);
        EXPECT_EQ(values.data(), reserved);
        EXPECT_EQ(values.roomLeft(), 0u);
    }
    EXPECT_EQ(values[0], 7u);
    EXPECT_EQ(values[49999], 49999u);
}

TEST(GrowingArray, TruncatesMovesAndReleases) {
    GrowingArray<int8_t> bytes;
    EXPECT_EQ(bytes.appendZeros(0), bytes.data());
    bytes.push(1);
    bytes.push(-1);
    bytes.push(5);
    bytes.truncate(1);
    bytes.truncate(7); // never grows
    EXPECT_EQ(bytes.size(), 1u);
    bytes.push(9);
    GrowingArray<int8_t> moved = std::move(bytes);
    EXPECT_TRUE(bytes.empty());
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0], 1);
    EXPECT_EQ(moved[1], 9);
    moved.release();
    EXPECT_TRUE(moved.empty());
    moved.push(4);
    EXPECT_EQ(moved[0], 4);
}

} // namespace
