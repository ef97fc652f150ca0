// Lines that come in any order are written in the order of their positions, whether they wait
// in memory or in the temporary file; the progress line of a batch.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "batch/OrderedLines.h"
#include "batch/Progress.h"

namespace {

// What the lines, put in the order given, come out as.
std::string written(const std::vector<uint64_t>& order, std::size_t mostBytesKept) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    {
        OrderedLines lines(out, mostBytesKept);
        for (const uint64_t position : order)
            EXPECT_TRUE(lines.put(position, "line " + std::to_string(position) + "\n"));
        EXPECT_EQ(lines.nbWritten(), order.size());
    }
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

TEST(OrderedLines, AreWrittenInTheOrderOfTheirPositions) {
    const std::string inOrder = "line 0\nline 1\nline 2\nline 3\nline 4\nline 5\n";
    const std::vector<std::vector<uint64_t>> orders = {
        {0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {1, 0, 3, 2, 5, 4}, {2, 5, 0, 4, 1, 3}};
    for (const std::size_t bound : {std::size_t(1) << 20, std::size_t(7), std::size_t(0)})
        for (const std::vector<uint64_t>& order : orders)
            EXPECT_EQ(written(order, bound), inOrder) << bound; // 0: every line waits in the file
}

// A line waits only for those before it: whatever has its turn is written at once.
TEST(OrderedLines, ALineIsWrittenAsSoonAsItsTurnComes) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    OrderedLines lines(out, 0);
    EXPECT_TRUE(lines.put(1, "b\n"));
    EXPECT_EQ(lines.nbWritten(), 0u);
    EXPECT_TRUE(lines.put(0, "a\n"));
    EXPECT_EQ(lines.nbWritten(), 2u);
    EXPECT_TRUE(lines.put(3, "d\n"));
    EXPECT_EQ(lines.nbWritten(), 2u);
    std::fflush(out);
    EXPECT_EQ(std::string(buffer, size), "a\nb\n");
    std::fclose(out);
    std::free(buffer);
}

TEST(Progress, TheLineSaysThePairsDoneTheRateAndTheTimeLeft) {
    EXPECT_EQ(Progress::line(0, 10000, 0.0), "modalcheck: 0 of 10000 pairs");
    EXPECT_EQ(Progress::line(2500, 10000, 2.0),
              "modalcheck: 2500 of 10000 pairs, 1250/s, 6 s left");
    EXPECT_EQ(Progress::line(10, 10, 4.0), "modalcheck: 10 of 10 pairs, 2/s, 0 s left");
}

} // namespace
