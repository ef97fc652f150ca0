/*
 * Checks how SolutionInput cuts what a descriptor gives into runs of whole lines, whatever the
 * block size, the line lengths or the way the bytes arrive. The tests drain an input by calling
 * nextLines until it returns an empty run, then compare the lines or the joined text with what was
 * written. The linesOf helpers do this for a descriptor or a string and also check each run; the
 * tests that look at the buffer size or at failures keep the input in hand and loop themselves.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "SolutionDescriptor.h"
#include "answer/InputDescriptor.h"
#include "answer/SolutionInput.h"

namespace {

using namespace std::string_literals;

// The lines of every run, each checked to be whole and followed by readable bytes.
std::vector<std::string> linesOf(int fd, std::size_t blockBytes, bool* lineFeedAdded = nullptr) {
    InputDescriptor descriptor(fd);
    SolutionInput input(descriptor, blockBytes);
    std::vector<std::string> lines;
    for (std::string_view run; !(run = input.nextLines()).empty();) {
        EXPECT_EQ(run.back(), '\n');
        // Touches the last of the readableAfter bytes promised past the run; volatile keeps the
        // compiler from dropping a read whose value is unused.
        volatile char after = run.data()[run.size() + SolutionInput::readableAfter - 1];
        (void)after;
        for (std::size_t end; (end = run.find('\n')) != run.npos; run.remove_prefix(end + 1))
            lines.emplace_back(run.substr(0, end + 1));
        // Overwritten at each run, so the caller gets the answer for the last one; an input
        // without any run leaves the flag untouched.
        if (lineFeedAdded != nullptr)
            *lineFeedAdded = input.lastLineFeedAdded();
    }
    // Asking again after the end must still give an empty run.
    EXPECT_TRUE(input.nextLines().empty());
    return lines;
}

std::vector<std::string> linesOf(const std::string& text, std::size_t blockBytes,
                                 bool* lineFeedAdded = nullptr) {
    int fd = solution::descriptorOf(text);
    std::vector<std::string> lines = linesOf(fd, blockBytes, lineFeedAdded);
    close(fd);
    return lines;
}

TEST(SolutionInput, SplitsAfterEachLineFeedAndEndsTheLastLine) {
    // The s suffix keeps the zero byte inside the text; a plain literal would be cut there when
    // converted to a string.
    const std::string text = "s SATISFIABLE\nv 1 2\n\n\nv 1\0 2\r\nlast"s;
    const std::vector<std::string> expected = {"s SATISFIABLE\n", "v 1 2\n", "\n", "\n",
                                               "v 1\0 2\r\n"s,    "last\n"};
    for (std::size_t blockBytes : {1, 2, 3, 5, 16, 4096}) {
        // Starts as the opposite of what is expected, so the check passes only if linesOf really
        // set it.
        bool added = false;
        EXPECT_EQ(linesOf(text, blockBytes, &added), expected) << "blocks of " << blockBytes;
        EXPECT_TRUE(added);
    }
}

TEST(SolutionInput, LastLineFeedEndsTheInput) {
    for (std::size_t blockBytes : {1, 2, 8}) {
        bool added = true;
        EXPECT_EQ(linesOf("a\nb\n", blockBytes, &added), (std::vector<std::string>{"a\n", "b\n"}));
        EXPECT_FALSE(added);
        EXPECT_EQ(linesOf("\n", blockBytes), (std::vector<std::string>{"\n"}));
        EXPECT_TRUE(linesOf("", blockBytes).empty());
    }
}

TEST(SolutionInput, StartsWhereTheDescriptorStands) {
    int fd = solution::descriptorOf("skipped\nv 1\nv 2\n");
    // 8 is the length of "skipped\n", so reading begins at "v 1".
    ASSERT_EQ(lseek(fd, 8, SEEK_SET), 8);
    EXPECT_EQ(linesOf(fd, 3), (std::vector<std::string>{"v 1\n", "v 2\n"}));
    close(fd);
}

TEST(SolutionInput, LongLinesAreReadWholeInABufferProportionalToThem) {
    std::string longLine(300000, '7');
    longLine += "\n";
    // The final 1000 digits have no line feed, hence the one added to the expected text.
    const std::string text = "short\n" + longLine + "x\n" + longLine.substr(0, 1000);
    int fd = solution::descriptorOf(text);
    InputDescriptor descriptor(fd);
    SolutionInput input(descriptor, 64);
    std::string joined;
    for (std::string_view run; !(run = input.nextLines()).empty();)
        joined += run;
    EXPECT_EQ(joined, text + "\n");
    EXPECT_GE(input.capacity(), longLine.size());
    EXPECT_LE(input.capacity(), 4 * longLine.size());
    close(fd);
}

TEST(SolutionInput, ManyShortLinesKeepTheBufferSize) {
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "v " + std::to_string(i) + "\n";
    int fd = solution::descriptorOf(text);
    InputDescriptor descriptor(fd);
    SolutionInput input(descriptor, 256);
    std::string joined;
    for (std::string_view run; !(run = input.nextLines()).empty();)
        joined += run;
    EXPECT_EQ(joined, text);
    // Nearly 69 kB went through these 256 bytes: lines of at most 7 bytes never call for growth.
    EXPECT_EQ(input.capacity(), 256u);
    close(fd);
}

TEST(SolutionInput, ReadsAPipeFedInSmallPieces) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "line " + std::to_string(i) + (i % 100 == 0 ? std::string(5000, '-') : "") + "\n";
    // The text, over 100 kB, exceeds the usual 64 KiB of a Linux pipe, so writing it all before
    // reading would block forever.
    std::thread writer([&] {
        for (std::size_t at = 0; at < text.size(); at += 777)
            EXPECT_GT(
                write(ends[1], text.data() + at, std::min<std::size_t>(777, text.size() - at)), 0);
        // Without this close the reader would never see the end of the pipe.
        close(ends[1]);
    });
    std::vector<std::string> lines = linesOf(ends[0], 1024);
    writer.join();
    close(ends[0]);
    std::string joined;
    for (const std::string& line : lines)
        joined += line;
    EXPECT_EQ(lines.size(), 2000u);
    EXPECT_EQ(joined, text);
}

// A failed read ends the input where it failed, without the line it cut, and the descriptor
// keeps the reason: a directory, a descriptor closed, a disk failing part way.
TEST(SolutionInput, AFailedReadEndsTheInputAndIsKept) {
    int directory = open("/", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(directory, 0);
    InputDescriptor ofDirectory(directory);
    EXPECT_TRUE(SolutionInput(ofDirectory, 64).nextLines().empty());
    EXPECT_EQ(ofDirectory.error(), EISDIR);
    close(directory);
    // Yields a number that was just valid but refers to nothing once closed, so reading it gives
    // EBADF.
    int closed = dup(0);
    ASSERT_GE(closed, 0);
    close(closed);
    InputDescriptor ofClosed(closed);
    EXPECT_TRUE(SolutionInput(ofClosed, 64).nextLines().empty());
    EXPECT_EQ(ofClosed.error(), EBADF);

    const std::string text = "c one\nc two\nc three\n";
    // The lines end at bytes 6, 12 and 20, so failures fall before any byte, inside a line, right
    // after a line feed, and where only the end was left to find.
    for (uint64_t failAt : {0u, 3u, 6u, 7u, 12u, 20u})
        for (std::size_t blockBytes : {1u, 4u, 64u}) {
            solution::FailingDescriptor failing(text, failAt);
            SolutionInput input(failing, blockBytes);
            std::string joined;
            for (std::string_view run; !(run = input.nextLines()).empty();)
                joined += run;
            // The last line feed before the failure: for 7 the search starts at byte 6 and finds
            // 5, leaving "c one\n"; for 3 it finds none. Zero is kept apart because failAt - 1
            // would wrap.
            const std::size_t lastLineFeed = text.rfind('\n', failAt == 0 ? 0 : failAt - 1);
            EXPECT_EQ(joined, failAt == 0 || lastLineFeed == text.npos
                                  ? std::string()
                                  : text.substr(0, lastLineFeed + 1))
                << "failing at " << failAt << ", blocks of " << blockBytes;
            EXPECT_TRUE(input.hasFailed());
            EXPECT_EQ(failing.error(), EIO);
        }
    InputDescriptor whole(solution::descriptorOf(text));
    SolutionInput input(whole, 64);
    while (!input.nextLines().empty()) {
    }
    EXPECT_FALSE(input.hasFailed());
    EXPECT_FALSE(whole.failed());
    close(whole.fd);
}

} // namespace
