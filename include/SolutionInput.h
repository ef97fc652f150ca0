#ifndef MODALCHECK_SOLUTIONINPUT_H
#define MODALCHECK_SOLUTIONINPUT_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "FileWindow.h"

// Hands out the lines of a file descriptor, whole whatever their length. A regular file is
// read in place through a window mapped onto it that slides along; anything else, or what a
// file gains once the window has reached its first end, is read in large blocks. A line is its
// bytes up to and including its line feed; the last one may lack it. A read error ends the
// input like the end of the file does, and so does a failing or vanished page of the file.
class SolutionInput {
  public:
    static constexpr std::size_t defaultBlockBytes = std::size_t(256) << 10;
    static constexpr std::size_t defaultWindowBytes = std::size_t(8) << 20;

    // windowBytes 0 reads every kind of input in blocks.
    explicit SolutionInput(int fd, std::size_t blockBytes = defaultBlockBytes,
                           std::size_t windowBytes = defaultWindowBytes);
    ~SolutionInput();
    SolutionInput(const SolutionInput&) = delete;
    SolutionInput& operator=(const SolutionInput&) = delete;

    // Gives the next line, valid until the next call; nothing at the end of the input.
    std::optional<std::string_view> nextLine();

    std::size_t capacity() const { return nbAllocated; } // bytes of the block buffer, for tests
    bool isMapped() const { return window.size() > 0; } // for tests

  private:
    int fd;
    const char* bytes = nullptr; // the window or the buffer, whichever the lines come from
    char* buffer = nullptr;
    std::size_t nbAllocated;
    std::size_t nbFilled = 0;
    std::size_t lineStart = 0; // first byte of the line not yet handed out
    std::size_t scanned = 0;   // bytes from lineStart on already known to hold no line feed
    bool ended = false;

    FileWindow window; // mapped while the lines come from it
    std::size_t windowBytes;
    uint64_t windowOffset = 0; // where bytes stands in the file, while mapped
    uint64_t fileEnd = 0;
    std::size_t prefetched = 0;      // the file's size when the input was opened

    bool mapFrom(uint64_t offset, std::size_t nbPending);
    bool slideWindow();
    void endAtFailedPage();
    void endAt(uint64_t fileSize);
    bool startReading();
    bool readMore();
};

#endif
