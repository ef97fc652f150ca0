#ifndef MODALCHECK_TESTS_SOLUTIONDESCRIPTOR_H
#define MODALCHECK_TESTS_SOLUTIONDESCRIPTOR_H

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "Kripke.h"

namespace solution {

// A descriptor positioned at the start of text; the caller closes it.
inline int descriptorOf(const std::string& text) {
    int fd = memfd_create("solution", 0);
    EXPECT_GE(fd, 0);
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t n = write(fd, text.data() + written, text.size() - written);
        EXPECT_GT(n, 0);
        if (n <= 0)
            break;
        written += std::size_t(n);
    }
    EXPECT_EQ(lseek(fd, 0, SEEK_SET), 0);
    return fd;
}

inline std::string contentOf(int fd) {
    std::string text;
    lseek(fd, 0, SEEK_SET);
    char block[4096];
    ssize_t n;
    while ((n = read(fd, block, sizeof block)) > 0)
        text.append(block, std::size_t(n));
    return text;
}

struct Outcome {
    std::optional<int> status; // nothing: the solution was accepted
    std::string reported;      // the line the reader reported for a rejected answer
    std::string out;
    std::string err;
};

// Runs the reader on fd with standard output and standard error caught: it prints nothing but
// the standard error lines of its outcome.
inline Outcome readCaught(Kripke& model, int fd) {
    std::fflush(stdout);
    std::fflush(stderr);
    int outFd = memfd_create("out", 0);
    int errFd = memfd_create("err", 0);
    int savedOut = dup(1);
    int savedErr = dup(2);
    dup2(outFd, 1);
    dup2(errFd, 2);
    Outcome outcome;
    outcome.status = model.parseSolutionFile(fd);
    outcome.reported = model.reportedLine;
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    outcome.out = contentOf(outFd);
    outcome.err = contentOf(errFd);
    close(outFd);
    close(errFd);
    return outcome;
}

inline Outcome readCaught(Kripke& model, const std::string& text) {
    int fd = descriptorOf(text);
    Outcome outcome = readCaught(model, fd);
    close(fd);
    return outcome;
}

} // namespace solution

#endif
