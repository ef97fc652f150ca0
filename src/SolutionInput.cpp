#include "SolutionInput.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

SolutionInput::SolutionInput(int fd, std::size_t blockBytes)
    : fd(fd), buffer(nullptr), nbAllocated(blockBytes < 1 ? 1 : blockBytes) {
    buffer = static_cast<char*>(std::malloc(nbAllocated));
    if (buffer == nullptr)
        std::abort();
}

SolutionInput::~SolutionInput() {
    std::free(buffer);
}

std::optional<std::string_view> SolutionInput::nextLine() {
    for (;;) {
        const void* lineFeed = std::memchr(buffer + scanned, '\n', nbFilled - scanned);
        if (lineFeed != nullptr) {
            std::size_t end =
                static_cast<std::size_t>(static_cast<const char*>(lineFeed) - buffer) + 1;
            std::string_view line(buffer + lineStart, end - lineStart);
            lineStart = scanned = end;
            return line;
        }
        scanned = nbFilled;
        if (!readMore()) {
            if (lineStart == nbFilled)
                return std::nullopt;
            std::string_view last(buffer + lineStart, nbFilled - lineStart);
            lineStart = scanned = nbFilled;
            return last;
        }
    }
}

// Appends the next block after what is buffered; false when nothing more comes.
bool SolutionInput::readMore() {
    if (ended)
        return false;
    // The unfinished line moves to the front once the free tail is small, so each line moves
    // at most once and the buffer only grows for a line longer than half of it.
    if (lineStart > 0 && nbAllocated - nbFilled < nbAllocated / 2) {
        std::size_t kept = nbFilled - lineStart;
        std::memmove(buffer, buffer + lineStart, kept);
        nbFilled = kept;
        scanned -= lineStart;
        lineStart = 0;
    }
    if (nbFilled == nbAllocated) {
        std::size_t larger = nbAllocated * 2;
        char* moved = static_cast<char*>(std::realloc(buffer, larger));
        if (moved == nullptr)
            std::abort(); // out of memory: the run cannot go on
        buffer = moved;
        nbAllocated = larger;
    }
    ssize_t nbRead;
    do
        nbRead = ::read(fd, buffer + nbFilled, nbAllocated - nbFilled);
    while (nbRead < 0 && errno == EINTR);
    if (nbRead <= 0) {
        ended = true;
        return false;
    }
    nbFilled += static_cast<std::size_t>(nbRead);
    return true;
}
