#ifndef MODALCHECK_SOLUTIONINPUT_H
#define MODALCHECK_SOLUTIONINPUT_H

#include <cstddef>
#include <cstdint>
#include <string_view>

// Hands out the lines of a file descriptor (a file, a pipe, anything read() serves) in runs of
// whole lines, read in large blocks, whatever the lengths of the lines. Every line of a run ends
// with its line feed: a last line without one is given one, which changes nothing of what it
// says. A read error ends the input like the end of the file does.
class SolutionInput {
  public:
    // Bytes after a run that may be read, though they say nothing: word-wide reading of a
    // line's last token, or of a whole block of its bytes, needs no check against its end.
    static constexpr std::size_t readableAfter = 128;

    explicit SolutionInput(int fd, std::size_t blockBytes);

    // Reads up to nbBytes of fd at `at`, again when a signal cut the read short; 0 at the end of
    // the input, and after a read error, which ends the input like the end of the file does.
    static std::size_t readSome(int fd, char* at, std::size_t nbBytes);
    // The same from offset of a regular file, leaving the descriptor's own offset as it is.
    static std::size_t readSomeAt(int fd, char* at, std::size_t nbBytes, uint64_t offset);
    ~SolutionInput();
    SolutionInput(const SolutionInput&) = delete;
    SolutionInput& operator=(const SolutionInput&) = delete;

    // The next run of whole lines, valid until the next call; empty at the end of the input.
    std::string_view nextLines();

    // Reads blockBytes at a time from now on, if that is more than before; the last run and
    // unfinished() are no longer valid.
    void readMoreAtATime(std::size_t blockBytes);

    // Whether the last run ends with a line feed that the input lacked.
    bool lastLineFeedAdded() const { return lineFeedAdded; }

    std::size_t capacity() const { return nbAllocated; } // bytes of the buffer, for tests

    uint64_t nbBytesRead() const { return nbReadInAll; }
    bool hasEnded() const { return ended; } // nothing more will be read from the descriptor
    // The bytes read after the last run handed out: the start of a line not yet finished.
    std::string_view unfinished() const {
        return std::string_view(buffer + lineStart, nbFilled - lineStart);
    }

  private:
    int fd;
    std::size_t nbBlockBytes;
    char* buffer = nullptr;
    std::size_t nbAllocated = 0;
    std::size_t nbFilled = 0;
    std::size_t lineStart = 0; // the unfinished line after the last run handed out
    bool ended = false;
    bool lineFeedAdded = false;
    uint64_t nbReadInAll = 0;

    void allocate(std::size_t nbBytes);
    void clearAfterFilled();
    bool readMore(std::size_t& newFrom);
};

#endif
