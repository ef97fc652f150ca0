#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "SolutionDescriptor.h"
#include "SolutionInput.h"

namespace {

using namespace std::string_literals;

std::vector<std::string> linesOf(int fd, std::size_t blockBytes, std::size_t windowBytes = 0) {
    SolutionInput input(fd, blockBytes, windowBytes);
    std::vector<std::string> lines;
    while (std::optional<std::string_view> line = input.nextLine())
        lines.emplace_back(*line);
    EXPECT_FALSE(input.nextLine().has_value());
    return lines;
}

std::vector<std::string> linesOf(const std::string& text, std::size_t blockBytes,
                                 std::size_t windowBytes = 0) {
    int fd = solution::descriptorOf(text);
    std::vector<std::string> lines = linesOf(fd, blockBytes, windowBytes);
    close(fd);
    return lines;
}

void append(int fd, const std::string& text) {
    ASSERT_GE(lseek(fd, 0, SEEK_END), 0);
    ASSERT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
}

// Reads a regular file through windows of these sizes, and in blocks (a window of 0).
const std::size_t windowSizes[] = {0, 1, 2, 3, 5, 16, 4096, SolutionInput::defaultWindowBytes};

TEST(SolutionInput, SplitsAfterEachLineFeed) {
    const std::string text = "s SATISFIABLE\nv 1 2\n\n\nv 1\0 2\r\nlast"s;
    const std::vector<std::string> expected = {"s SATISFIABLE\n", "v 1 2\n", "\n", "\n",
                                               "v 1\0 2\r\n"s,    "last"};
    for (std::size_t blockBytes : {1, 2, 3, 5, 16, 4096})
        EXPECT_EQ(linesOf(text, blockBytes), expected) << "blocks of " << blockBytes;
    for (std::size_t windowBytes : windowSizes)
        EXPECT_EQ(linesOf(text, 4, windowBytes), expected) << "window of " << windowBytes;
}

TEST(SolutionInput, LastLineFeedEndsTheInput) {
    for (std::size_t windowBytes : windowSizes) {
        EXPECT_EQ(linesOf("a\nb\n", 2, windowBytes), (std::vector<std::string>{"a\n", "b\n"}));
        EXPECT_EQ(linesOf("\n", 1, windowBytes), (std::vector<std::string>{"\n"}));
        EXPECT_TRUE(linesOf("", 8, windowBytes).empty());
    }
}

TEST(SolutionInput, MapsRegularFilesOnly) {
    int file = solution::descriptorOf("v 1\n");
    EXPECT_TRUE(SolutionInput(file).isMapped());
    EXPECT_FALSE(SolutionInput(file, 64, 0).isMapped());
    close(file);
    int empty = solution::descriptorOf("");
    EXPECT_FALSE(SolutionInput(empty).isMapped());
    close(empty);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    EXPECT_FALSE(SolutionInput(ends[0]).isMapped());
    close(ends[0]);
    close(ends[1]);
}

TEST(SolutionInput, StartsWhereTheDescriptorStands) {
    const std::string text = std::string(5000, '-') + "\nv 1\nv 2";
    for (std::size_t windowBytes : windowSizes) {
        int fd = solution::descriptorOf(text);
        ASSERT_EQ(lseek(fd, 4998, SEEK_SET), 4998);
        EXPECT_EQ(linesOf(fd, 16, windowBytes), (std::vector<std::string>{"--\n", "v 1\n", "v 2"}))
            << "window of " << windowBytes;
        close(fd);
    }
}

TEST(SolutionInput, LinesLongerThanTheWindowAreWhole) {
    std::string longLine(300000, '7');
    longLine += "\n";
    const std::string text = "short\n" + longLine + "x\n" + longLine.substr(0, 1000);
    const std::vector<std::string> expected = {"short\n", longLine, "x\n",
                                               longLine.substr(0, 1000)};
    for (std::size_t windowBytes : {std::size_t(1), std::size_t(4096), std::size_t(1) << 20})
        EXPECT_EQ(linesOf(text, 64, windowBytes), expected) << "window of " << windowBytes;
}

// What a file gains after it was opened is read too, joined to its unfinished last line.
TEST(SolutionInput, ReadsWhatTheFileGainsWhileMapped) {
    for (std::size_t windowBytes : {std::size_t(2), SolutionInput::defaultWindowBytes}) {
        int fd = solution::descriptorOf("a\nb");
        SolutionInput input(fd, 4, windowBytes);
        EXPECT_TRUE(input.isMapped());
        EXPECT_EQ(input.nextLine(), "a\n");
        append(fd, "c\n" + std::string(100, 'd') + "\ne");
        EXPECT_EQ(input.nextLine(), "bc\n");
        EXPECT_EQ(input.nextLine(), std::string(100, 'd') + "\n");
        EXPECT_EQ(input.nextLine(), "e");
        EXPECT_EQ(input.nextLine(), std::nullopt);
        close(fd);
    }
}

// A file cut short while it is mapped ends the input where it now ends, without a bus error
// for the pages it no longer has.
TEST(SolutionInput, FileCutShortWhileMappedEndsAtItsNewEnd) {
    const long page = sysconf(_SC_PAGESIZE);
    std::string text;
    for (int i = 0; text.size() < std::size_t(6 * page); ++i)
        text += "v " + std::to_string(i) + "\n";
    for (std::size_t cut : {std::size_t(0), std::size_t(10), std::size_t(page),
                            std::size_t(page + page / 2), std::size_t(4 * page + 1),
                            text.size() - 4, text.size() - 1}) {
        int fd = solution::descriptorOf(text);
        SolutionInput input(fd);
        ASSERT_TRUE(input.isMapped());
        std::optional<std::string_view> first = input.nextLine();
        ASSERT_TRUE(first.has_value());
        std::string read(*first);
        ASSERT_EQ(ftruncate(fd, off_t(cut)), 0);
        while (std::optional<std::string_view> line = input.nextLine())
            read += *line;
        EXPECT_EQ(read, text.substr(0, std::max(cut, first->size()))) << "cut at " << cut;
        close(fd);
    }
}

// Only one input at a time reads through a window; another one reads in blocks.
TEST(SolutionInput, SecondInputReadsInBlocks) {
    int first = solution::descriptorOf("a\nb\n");
    int second = solution::descriptorOf("c\nd\n");
    SolutionInput mapped(first);
    SolutionInput other(second);
    EXPECT_TRUE(mapped.isMapped());
    EXPECT_FALSE(other.isMapped());
    EXPECT_EQ(other.nextLine(), "c\n");
    EXPECT_EQ(mapped.nextLine(), "a\n");
    EXPECT_EQ(other.nextLine(), "d\n");
    EXPECT_EQ(mapped.nextLine(), "b\n");
    close(first);
    close(second);
}

TEST(SolutionInput, LongLinesAreReadWholeInABlockBufferProportionalToThem) {
    std::string longLine(300000, '7');
    longLine += "\n";
    std::string text = "short\n" + longLine + "x\n" + longLine.substr(0, 1000);
    int fd = solution::descriptorOf(text);
    SolutionInput input(fd, 64, 0);
    EXPECT_EQ(input.nextLine(), "short\n");
    EXPECT_EQ(input.nextLine(), longLine);
    EXPECT_EQ(input.nextLine(), "x\n");
    EXPECT_EQ(input.nextLine(), longLine.substr(0, 1000));
    EXPECT_EQ(input.nextLine(), std::nullopt);
    EXPECT_GE(input.capacity(), longLine.size());
    EXPECT_LE(input.capacity(), 4 * longLine.size());
    close(fd);
}

TEST(SolutionInput, ManyShortLinesKeepTheBufferSize) {
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "v " + std::to_string(i) + "\n";
    int fd = solution::descriptorOf(text);
    SolutionInput input(fd, 256, 0);
    int nbLines = 0;
    while (std::optional<std::string_view> line = input.nextLine())
        EXPECT_EQ(*line, "v " + std::to_string(nbLines++) + "\n");
    EXPECT_EQ(nbLines, 10000);
    EXPECT_EQ(input.capacity(), 256u);
    close(fd);
}

TEST(SolutionInput, ReadsAPipeFedInSmallPieces) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "line " + std::to_string(i) + (i % 100 == 0 ? std::string(5000, '-') : "") + "\n";
    std::thread writer([&] {
        for (std::size_t at = 0; at < text.size(); at += 777)
            EXPECT_GT(
                write(ends[1], text.data() + at, std::min<std::size_t>(777, text.size() - at)), 0);
        close(ends[1]);
    });
    std::vector<std::string> lines = linesOf(ends[0], 1024);
    writer.join();
    close(ends[0]);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.back(), '\n');
        joined += line;
    }
    EXPECT_EQ(lines.size(), 2000u);
    EXPECT_EQ(joined, text);
}

TEST(SolutionInput, ReadErrorEndsTheInput) {
    int directory = open("/", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(directory, 0);
    EXPECT_TRUE(linesOf(directory, 64, SolutionInput::defaultWindowBytes).empty());
    close(directory);
    int closed = dup(0);
    ASSERT_GE(closed, 0);
    close(closed);
    EXPECT_TRUE(linesOf(closed, 64, SolutionInput::defaultWindowBytes).empty());
}

} // namespace
