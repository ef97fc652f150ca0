#include "answer/SolutionInput.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "answer/InputDescriptor.h"

SolutionInput::SolutionInput(InputDescriptor& input, std::size_t blockBytes)
    : input(input), nbBlockBytes(blockBytes < 1 ? 1 : blockBytes) {
    allocate(nbBlockBytes);
}

SolutionInput::~SolutionInput() {
    std::free(buffer);
}

// Grows the buffer to nbBytes, keeping what it holds, with room for the readable bytes after.
void SolutionInput::allocate(std::size_t nbBytes) {
    char* grown = static_cast<char*>(std::realloc(buffer, nbBytes + readableAfter));
    if (grown == nullptr)
        throw std::bad_alloc();
    buffer = grown;
    nbAllocated = nbBytes;
}

// The bytes read past the end of what is buffered were all written at some time.
void SolutionInput::clearAfterFilled() {
    std::memset(buffer + nbFilled, 0, readableAfter);
}

std::string_view SolutionInput::nextLines() {
    for (;;) {
        std::size_t scanFrom = 0;
        if (!readMore(scanFrom)) {
            if (lineStart == nbFilled || failed)
                return {};
            if (nbFilled == nbAllocated)
                allocate(nbAllocated + 1);
            buffer[nbFilled++] = '\n';
            clearAfterFilled();
            lineFeedAdded = true;
            std::string_view last(buffer + lineStart, nbFilled - lineStart);
            lineStart = nbFilled;
            return last;
        }
        // Only the new bytes can hold the last line feed.
        if (const void* last = memrchr(buffer + scanFrom, '\n', nbFilled - scanFrom)) {
            const std::size_t at = std::size_t(static_cast<const char*>(last) - buffer) + 1;
            std::string_view lines(buffer + lineStart, at - lineStart);
            lineStart = at;
            return lines;
        }
    }
}

// Appends the next block after the unfinished line, which then ends at newFrom; false when
// nothing more comes.
bool SolutionInput::readMore(std::size_t& newFrom) {
    if (ended)
        return false;
    // The unfinished line moves to the front, and the buffer grows only when a line leaves
    // less than a quarter of a block free, so each byte moves about once and reads stay large.
    if (lineStart > 0) {
        std::size_t kept = nbFilled - lineStart;
        std::memmove(buffer, buffer + lineStart, kept);
        nbFilled = kept;
        lineStart = 0;
    }
    if (nbAllocated - nbFilled < std::max<std::size_t>(1, nbBlockBytes / 4))
        allocate(nbAllocated * 2);
    newFrom = nbFilled;
    const long nbRead = input.read(buffer + nbFilled, nbAllocated - nbFilled);
    if (nbRead <= 0) {
        ended = true;
        failed = nbRead < 0;
        return false;
    }
    nbFilled += std::size_t(nbRead);
    nbReadInAll += uint64_t(nbRead);
    clearAfterFilled();
    return true;
}
