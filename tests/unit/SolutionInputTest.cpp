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

std::vector<std::string> linesOf(int fd, std::size_t blockBytes) {
    SolutionInput input(fd, blockBytes);
    std::vector<std::string> lines;
    while (std::optional<std::string_view> line = input.nextLine())
        lines.emplace_back(*line);
    EXPECT_FALSE(input.nextLine().has_value());
    return lines;
}

std::vector<std::string> linesOf(const std::string& text, std::size_t blockBytes) {
    int fd = solution::descriptorOf(text);
    std::vector<std::string> lines = linesOf(fd, blockBytes);
    close(fd);
    return lines;
}

TEST(SolutionInput, SplitsAfterEachLineFeed) {
    const std::string text = "s SATISFIABLE\nv 1 2\n\n\nv 1\0 2\r\nlast"s;
    const std::vector<std::string> expected = {"s SATISFIABLE\n", "v 1 2\n", "\n", "\n",
                                               "v 1\0 2\r\n"s,    "last"};
    for (std::size_t blockBytes : {1, 2, 3, 5, 16, 4096})
        EXPECT_EQ(linesOf(text, blockBytes), expected) << "blocks of " << blockBytes;
}

TEST(SolutionInput, LastLineFeedEndsTheInput) {
    EXPECT_EQ(linesOf("a\nb\n", 2), (std::vector<std::string>{"a\n", "b\n"}));
    EXPECT_EQ(linesOf("\n", 1), (std::vector<std::string>{"\n"}));
    EXPECT_TRUE(linesOf("", 8).empty());
}

TEST(SolutionInput, LongLinesAreReadWholeInABufferProportionalToThem) {
    std::string longLine(300000, '7');
    longLine += "\n";
    std::string text = "short\n" + longLine + "x\n" + longLine.substr(0, 1000);
    int fd = solution::descriptorOf(text);
    SolutionInput input(fd, 64);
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
    SolutionInput input(fd, 256);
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
    EXPECT_TRUE(linesOf(directory, 64).empty());
    close(directory);
    int closed = dup(0);
    ASSERT_GE(closed, 0);
    close(closed);
    EXPECT_TRUE(linesOf(closed, 64).empty());
}

} // namespace
