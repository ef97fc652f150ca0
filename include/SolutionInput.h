#ifndef MODALCHECK_SOLUTIONINPUT_H
#define MODALCHECK_SOLUTIONINPUT_H

#include <cstddef>
#include <optional>
#include <string_view>

// Hands out the lines of a file descriptor, whole whatever their length, read in large blocks.
// A line is its bytes up to and including its line feed; the last one may lack it. A read
// error ends the input like the end of the file does.
class SolutionInput {
  public:
    static constexpr std::size_t defaultBlockBytes = std::size_t(256) << 10;

    explicit SolutionInput(int fd, std::size_t blockBytes = defaultBlockBytes);
    ~SolutionInput();
    SolutionInput(const SolutionInput&) = delete;
    SolutionInput& operator=(const SolutionInput&) = delete;

    // Gives the next line, valid until the next call; nothing at the end of the input.
    std::optional<std::string_view> nextLine();

    std::size_t capacity() const { return nbAllocated; } // bytes of the buffer, for tests

  private:
    int fd;
    char* buffer;
    std::size_t nbAllocated;
    std::size_t nbFilled = 0;
    std::size_t lineStart = 0; // first byte of the line not yet handed out
    std::size_t scanned = 0;   // bytes from lineStart on already known to hold no line feed
    bool ended = false;

    bool readMore();
};

#endif
