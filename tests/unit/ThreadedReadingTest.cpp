// Whether the reader takes its threads: the readings compared with one pass elsewhere would
// agree just as well if the threads never started.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "Kripke.h"
#include "SolutionDescriptor.h"
#include "answer/InputDescriptor.h"
#include "answer/SolutionReader.h"

namespace {

// The threads of this process.
unsigned nbThreads() {
    unsigned count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks))
            count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}

// The threads of this process once those joined are gone: a joined thread may still be listed
// for a moment, while the system finishes its exit.
unsigned nbThreadsOnceJoinedAreGone(unsigned nbExpected) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    unsigned count;
    while ((count = nbThreads()) > nbExpected && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return count;
}

// Feeds the answer into a pipe but its last line, waits until the process has at least
// nbWanted threads (or a few seconds have passed), then the last line; tells whether it saw
// them, and what the pipe holds once read.
bool readSeeingThreads(SolutionReader& reader, const std::string& text, unsigned nbWanted,
                       int* pipeBytes = nullptr) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    InputDescriptor input(ends[0]);
    bool seen = false;
    std::thread writer([&] {
        const std::size_t lastLine = text.rfind('\n', text.size() - 2) + 1;
        EXPECT_EQ(write(ends[1], text.data(), lastLine), ssize_t(lastLine));
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!(seen = nbThreads() >= nbWanted) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(write(ends[1], text.data() + lastLine, text.size() - lastLine),
                  ssize_t(text.size() - lastLine));
        close(ends[1]);
    });
    EXPECT_EQ(reader.read(input), Kripke::Outcome::accepted);
    writer.join();
    if (pipeBytes != nullptr)
        *pipeBytes = fcntl(ends[0], F_GETPIPE_SZ);
    close(ends[0]);
    return seen;
}

// The fast kernel, reading on three threads in blocks of 64 bytes from the 100th byte on.
std::unique_ptr<SolutionReader> threeThreads(Kripke& model) {
    SolutionReader::Settings settings;
    settings.blockBytes = 256;
    settings.parallel = SolutionReader::Parallel{3, 100, 64};
    return SolutionReader::make(model, settings);
}

// Far more blocks than are held at once, so that every block but the first few reuses the
// buffer of one joined before it.
std::string chainOfWorlds(unsigned nbWorlds) {
    std::string text = "s SATISFIABLE\nv 2 " + std::to_string(nbWorlds) + "\n";
    for (unsigned world = 0; world < nbWorlds; ++world)
        text += world % 2 == 0 ? "v 1 -2 0\n" : "v -1 2 0\n";
    for (unsigned world = 0; world + 1 < nbWorlds; ++world)
        text += "v r w" + std::to_string(world) + " w" + std::to_string(world + 1) + "\n";
    return text;
}

TEST(ThreadedReading, ALongAnswerIsReadOnTheThreadsOnceTheHeaderIsKnown) {
    const std::string text = chainOfWorlds(3000);
    const unsigned nbBefore = nbThreads();
    Kripke model;
    const std::unique_ptr<SolutionReader> reader = threeThreads(model);
    // This thread, the writer and the three threads of the reader.
    EXPECT_TRUE(readSeeingThreads(*reader, text, nbBefore + 1 + 3));
    EXPECT_EQ(model.nbValuationLines, 3000u);
    EXPECT_EQ(model.nbEdgeLines, 2999u);
    int nbWrong = 0;
    for (uint32_t world = 0; world < 3000; ++world) {
        nbWrong += model.valueOf(world, 1) != (world % 2 == 0 ? 1 : -1);
        nbWrong += model.valueOf(world, 2) != (world % 2 == 0 ? -1 : 1);
        const Successors successors = model.successorsOf(world);
        nbWrong += world + 1 < 3000 ? successors.count != 1 || successors.first[0] != world + 1
                                    : successors.count != 0;
    }
    EXPECT_EQ(nbWrong, 0);
    EXPECT_EQ(nbThreadsOnceJoinedAreGone(nbBefore), nbBefore); // gone with the reading
}

// The pipe a long answer comes through is made to hold 1 MiB, where the system allows it, so
// that the writer runs ahead while the blocks are joined.
TEST(ThreadedReading, ThePipeOfALongAnswerIsWidened) {
    long maximum = 0;
    if (FILE* limit = std::fopen("/proc/sys/fs/pipe-max-size", "r")) {
        if (std::fscanf(limit, "%ld", &maximum) != 1)
            maximum = 0;
        std::fclose(limit);
    }
    if (maximum < (1 << 20))
        GTEST_SKIP() << "pipes may not hold 1 MiB here";
    Kripke model;
    const std::unique_ptr<SolutionReader> reader = threeThreads(model);
    int pipeBytes = 0;
    readSeeingThreads(*reader, chainOfWorlds(3000), nbThreads() + 1 + 3, &pipeBytes);
    EXPECT_EQ(pipeBytes, 1 << 20);
    EXPECT_EQ(model.nbValuationLines, 3000u);
}

} // namespace

namespace {

// A read that fails ends the reading with the unreadable outcome wherever the threads stand,
// from a file read in ranges and from a pipe cut into blocks, unless a line before the failure
// ended it first.
TEST(ThreadedReading, AFailedReadEndsTheReadingOnTheThreadsToo) {
    const std::string text = chainOfWorlds(3000);
    const std::string unsatisfiable = "s SATISFIABLE\nv 2 3\ns UNSATISFIABLE\n" + text.substr(14);
    for (uint64_t failAt : {uint64_t(20), uint64_t(5000), uint64_t(40000), text.size() - 3})
        for (bool fromFile : {true, false})
            for (bool claimFirst : {false, true}) {
                const std::string how = "failing at " + std::to_string(failAt) +
                                        (fromFile ? " in a file" : " in a pipe") +
                                        (claimFirst ? ", unsatisfiable before" : "");
                const std::string& answer = claimFirst ? unsatisfiable : text;
                Kripke model;
                const std::unique_ptr<SolutionReader> reader = threeThreads(model);
                Kripke::Outcome outcome;
                if (fromFile) {
                    solution::FailingDescriptor failing(answer, failAt);
                    outcome = reader->read(failing);
                } else {
                    solution::FailingPipe failing(answer, failAt);
                    outcome = reader->read(failing);
                }
                if (claimFirst && failAt > 40) {
                    EXPECT_EQ(outcome, Kripke::Outcome::unsatisfiable) << how;
                } else {
                    EXPECT_EQ(outcome, Kripke::Outcome::unreadable) << how;
                    EXPECT_EQ(model.readError, EIO) << how;
                }
            }
}

} // namespace
