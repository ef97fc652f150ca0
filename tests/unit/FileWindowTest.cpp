/*
 * Checks that a FileWindow shows the requested bytes of a file through a memory mapping, and that
 * pages lost when the file shrinks read as zeros instead of ending the process. That protection
 * belongs to one window at a time, so mapping a second one fails until the first is unmapped. The
 * death tests run in child processes and check that a bus error from elsewhere still kills.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "FileWindow.h"
#include "SolutionDescriptor.h"

namespace {

TEST(FileWindow, ShowsTheBytesFromAnyOffset) {
    const std::string text = std::string(5000, 'a') + "bcdef";
    int fd = solution::descriptorOf(text);
    FileWindow window;
    // Byte 5000 is 'b', so 5001 starts at 'c'. A mapping can only start at a page boundary, so the
    // window has to skip the bytes before the offset asked for.
    ASSERT_TRUE(window.map(fd, 5001, 3));
    EXPECT_EQ(std::string(window.data(), window.size()), "cde");
    EXPECT_EQ(window.nbIntact(), 3u);
    // Mapping again without unmap replaces what the window showed.
    ASSERT_TRUE(window.map(fd, 0, 2));
    EXPECT_EQ(std::string(window.data(), window.size()), "aa");
    window.unmap();
    EXPECT_EQ(window.size(), 0u);
    close(fd);
}

TEST(FileWindow, OneWindowIsGuardedAtATime) {
    int fd = solution::descriptorOf("text");
    FileWindow first, second;
    ASSERT_TRUE(first.map(fd, 0, 4));
    EXPECT_FALSE(second.map(fd, 0, 4));
    first.unmap();
    EXPECT_TRUE(second.map(fd, 0, 4));
    EXPECT_FALSE(first.map(fd, 0, 4));
    close(fd);
}

// With pages of 4096 bytes the window starts at byte 10 and the file is cut to 4097 bytes, which
// leaves it two pages. Index 8192 is byte 8202, in the lost third page, and reads as zero. The
// intact part runs to the end of the second page, 8192 - 10 = 8182 bytes, so it includes the zeros
// that follow the end of the file there.
TEST(FileWindow, PagesTheFileLostReadAsZeros) {
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    int fd = solution::descriptorOf(std::string(3 * page, 'x'));
    FileWindow window;
    ASSERT_TRUE(window.map(fd, 10, 3 * page - 10));
    ASSERT_EQ(ftruncate(fd, off_t(page + 1)), 0);
    EXPECT_EQ(window.data()[page - 11], 'x');
    EXPECT_EQ(window.data()[2 * page], '\0');
    EXPECT_EQ(window.nbIntact(), 2 * page - 10);
    EXPECT_EQ(window.data()[page - 10], 'x');
    EXPECT_EQ(window.data()[page - 9], '\0'); // past the end of the file, in its last page
    close(fd);
}

// Killed by the signal, or by whatever the disposition found before the guard does with it.
bool killedBySignal(int status) {
    return WIFSIGNALED(status);
}

// The guard only covers its own window: any other bus error still ends the process.
TEST(FileWindowDeathTest, OtherBusErrorsStillKill) {
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    // The lost page is read through a separate mapping, outside the window. The volatile read
    // can't be optimised away, and each _exit fails the test because the predicate asks for a
    // signal.
    EXPECT_EXIT(
        {
            int fd = solution::descriptorOf(std::string(2 * page, 'x'));
            FileWindow window;
            if (!window.map(fd, 0, page))
                _exit(1);
            void* mapped = mmap(nullptr, 2 * page, PROT_READ, MAP_PRIVATE, fd, 0);
            char* other = static_cast<char*>(mapped);
            if (ftruncate(fd, 0) != 0)
                _exit(1);
            volatile char lost = other[page];
            (void)lost;
            _exit(0);
        },
        killedBySignal, "");
    // Here the signal is sent by raise, with no faulting read in the window, and must kill even
    // while a window is mapped.
    EXPECT_EXIT(
        {
            int fd = solution::descriptorOf("x");
            FileWindow window;
            if (!window.map(fd, 0, 1))
                _exit(1);
            raise(SIGBUS);
            _exit(0);
        },
        killedBySignal, "");
}

} // namespace
