#include "SolutionInput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

SolutionInput::SolutionInput(int fd, std::size_t blockBytes, std::size_t windowBytes)
    : fd(fd), nbAllocated(blockBytes < 1 ? 1 : blockBytes), windowBytes(windowBytes) {
    struct stat file;
    off_t offset;
    if (windowBytes > 0 && fd >= 0 && fstat(fd, &file) == 0 && S_ISREG(file.st_mode) &&
        (offset = lseek(fd, 0, SEEK_CUR)) >= 0 && file.st_size > offset) {
        fileEnd = uint64_t(file.st_size);
        if (mapFrom(uint64_t(offset), 0))
            return;
    }
    buffer = static_cast<char*>(std::malloc(nbAllocated));
    if (buffer == nullptr)
        throw std::bad_alloc();
    bytes = buffer;
}

SolutionInput::~SolutionInput() {
    std::free(buffer);
}

std::optional<std::string_view> SolutionInput::nextLine() {
    for (;;) {
        const void* lineFeed = std::memchr(bytes + scanned, '\n', nbFilled - scanned);
        // The scan is the first to read a page; one that failed ends the input before it.
        if (isMapped() && !ended && window.nbIntact() < nbFilled) {
            endAtFailedPage();
            continue;
        }
        if (lineFeed != nullptr) {
            std::size_t end =
                static_cast<std::size_t>(static_cast<const char*>(lineFeed) - bytes) + 1;
            std::string_view line(bytes + lineStart, end - lineStart);
            lineStart = scanned = end;
            if (isMapped()) {
                std::size_t ahead = std::min(end + 4096, nbFilled);
                for (; prefetched < ahead; prefetched += 64)
                    __builtin_prefetch(bytes + prefetched);
            }
            return line;
        }
        scanned = nbFilled;
        bool more = !ended && (isMapped() ? slideWindow() : readMore());
        if (!more) {
            if (lineStart == nbFilled)
                return std::nullopt;
            std::string_view last(bytes + lineStart, nbFilled - lineStart);
            lineStart = scanned = nbFilled;
            return last;
        }
    }
}

// Maps the file from offset on, the first nbPending bytes being the unfinished line.
bool SolutionInput::mapFrom(uint64_t offset, std::size_t nbPending) {
    const uint64_t wanted = std::max<uint64_t>(windowBytes, 2 * uint64_t(nbPending));
    const std::size_t length = std::size_t(std::min(fileEnd - offset, wanted));
    if (!window.map(fd, offset, length))
        return false;
    bytes = window.data();
    windowOffset = offset;
    nbFilled = length;
    lineStart = 0;
    scanned = nbPending;
    prefetched = 0;
    return true;
}

// Moves the window on to begin at the unfinished line; false when nothing more comes.
bool SolutionInput::slideWindow() {
    const bool fileGoesOn = windowOffset + nbFilled < fileEnd;
    if (fileGoesOn && mapFrom(windowOffset + lineStart, nbFilled - lineStart))
        return true;
    return startReading();
}

// The file no longer holds what the window shows from its first failed page on, or it has
// become shorter: the input ends at whichever comes first.
void SolutionInput::endAtFailedPage() {
    uint64_t fileSize = windowOffset + window.nbIntact();
    struct stat file;
    if (fstat(fd, &file) == 0)
        fileSize = std::min(fileSize, uint64_t(file.st_size));
    endAt(fileSize);
}

// Ends the input at offset fileSize of the file, or at the unfinished line if that is later.
void SolutionInput::endAt(uint64_t fileSize) {
    const uint64_t valid = fileSize > windowOffset ? fileSize - windowOffset : 0;
    nbFilled = std::max(std::size_t(std::min<uint64_t>(valid, nbFilled)), lineStart);
    scanned = std::min(scanned, nbFilled);
    ended = true;
}

// Goes on with blocks read from where the window reached, for what the file gained since it
// was opened; the unfinished line moves into the buffer.
bool SolutionInput::startReading() {
    const uint64_t reached = windowOffset + nbFilled;
    struct stat file;
    if (fstat(fd, &file) == 0 && uint64_t(file.st_size) < reached) {
        // Cut within a page the window still shows: what lies beyond the new end reads as zeros.
        endAt(uint64_t(file.st_size));
        return false;
    }
    const std::size_t nbPending = nbFilled - lineStart;
    nbAllocated = std::max(nbAllocated, 2 * nbPending);
    buffer = static_cast<char*>(std::malloc(nbAllocated));
    if (buffer == nullptr)
        throw std::bad_alloc();
    std::memcpy(buffer, bytes + lineStart, nbPending);
    window.unmap();
    bytes = buffer;
    nbFilled = scanned = nbPending;
    lineStart = 0;
    if (lseek(fd, off_t(reached), SEEK_SET) < 0)
        ended = true;
    return readMore();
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
            throw std::bad_alloc();
        buffer = moved;
        nbAllocated = larger;
    }
    bytes = buffer;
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
