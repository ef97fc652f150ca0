#ifndef MODALCHECK_TESTS_SOLUTIONDESCRIPTOR_H
#define MODALCHECK_TESTS_SOLUTIONDESCRIPTOR_H

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "Kripke.h"
#include "answer/InputDescriptor.h"
#include "answer/SolutionReader.h"

namespace solution {

// A descriptor positioned at the start of text; the caller closes it.
inline int descriptorOf(const std::string& text) {
    int fd = memfd_create("solution", 0);
    EXPECT_GE(fd, 0);
    std::size_t written = 0;
    // write may take fewer bytes than asked, so each turn goes on from what is already stored.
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

// The descriptor of text, whose reads fail with EIO from byte failAt on, as a disk that fails
// there would: a read that reaches it gives the bytes before it, the next one fails.
class FailingDescriptor : public InputDescriptor {
  public:
    FailingDescriptor(const std::string& text, uint64_t failAt)
        : InputDescriptor(descriptorOf(text)), failAt(failAt) {}
    ~FailingDescriptor() override { close(fd); }

    long read(char* at, std::size_t nbBytes) override {
        const off_t offset = lseek(fd, 0, SEEK_CUR);
        const long nbRead = readAt(at, nbBytes, uint64_t(offset));
        if (nbRead > 0)
            lseek(fd, offset + nbRead, SEEK_SET);
        return nbRead;
    }
    long readAt(char* at, std::size_t nbBytes, uint64_t offset) override {
        if (offset >= failAt)
            return fail(EIO);
        return InputDescriptor::readAt(at, std::min<uint64_t>(nbBytes, failAt - offset), offset);
    }

  private:
    uint64_t failAt;
};

// A pipe that a thread fills with text, whose reads fail with EIO once failAt bytes have been
// read, as a pipe from a solver that failed could not, but a terminal or a device can.
class FailingPipe : public InputDescriptor {
  public:
    FailingPipe(const std::string& text, uint64_t failAt)
        : FailingPipe(text, failAt, newPipe()) {}
    ~FailingPipe() override {
        char rest[4096]; // what the reading left, for the writer to end
        while (::read(fd, rest, sizeof rest) > 0) {
        }
        writer.join();
        close(fd);
    }

    long read(char* at, std::size_t nbBytes) override {
        if (nbRead >= failAt)
            return fail(EIO);
        const long got = InputDescriptor::read(at, std::min<uint64_t>(nbBytes, failAt - nbRead));
        nbRead += got > 0 ? uint64_t(got) : 0;
        return got == 0 ? fail(EIO) : got; // a pipe that ends early fails too
    }

  private:
    FailingPipe(const std::string& text, uint64_t failAt, std::pair<int, int> ends)
        : InputDescriptor(ends.first), failAt(failAt), writer([text, writeEnd = ends.second] {
              for (std::size_t at = 0; at < text.size();) {
                  const ssize_t written = write(writeEnd, text.data() + at, text.size() - at);
                  if (written <= 0)
                      break;
                  at += std::size_t(written);
              }
              close(writeEnd);
          }) {}
    static std::pair<int, int> newPipe() {
        int ends[2] = {-1, -1};
        EXPECT_EQ(pipe(ends), 0);
        return {ends[0], ends[1]};
    }

    uint64_t failAt;
    uint64_t nbRead = 0;
    std::thread writer;
};

inline std::string contentOf(int fd) {
    std::string text;
    // Writing through a duplicate moves the shared offset, so the caught text starts behind it.
    lseek(fd, 0, SEEK_SET);
    char block[4096];
    ssize_t n;
    while ((n = read(fd, block, sizeof block)) > 0)
        text.append(block, std::size_t(n));
    return text;
}

// Reads text from a file with the reader given.
inline Kripke::Outcome readFromFile(SolutionReader& reader, const std::string& text) {
    InputDescriptor input(descriptorOf(text));
    const Kripke::Outcome outcome = reader.read(input);
    close(input.fd);
    return outcome;
}

// Reads text through a pipe that a thread feeds in random pieces, with the reader given.
inline Kripke::Outcome readThroughPipe(SolutionReader& reader, const std::string& text,
                                       uint32_t seed) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    std::thread writer([&] {
        uint32_t random = seed * 2654435761u + 1;
        for (std::size_t at = 0; at < text.size();) {
            random = random * 1103515245u + 12345u;
            const std::size_t piece = std::min<std::size_t>(1 + random % 300, text.size() - at);
            if (write(ends[1], text.data() + at, piece) != ssize_t(piece))
                break; // the reader stopped reading
            at += piece;
        }
        close(ends[1]);
    });
    InputDescriptor input(ends[0]);
    const Kripke::Outcome outcome = reader.read(input);
    char rest[4096]; // what the reading left, for the writer to end
    while (read(ends[0], rest, sizeof rest) > 0) {
    }
    writer.join();
    close(ends[0]);
    return outcome;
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
