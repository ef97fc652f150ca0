/*
 * Gathers text from a stdio stream in one buffer, allocated at the first read and kept across
 * resets. The pending text lies from start to end, and more() appends to it. Once status leaves
 * READING, more() refuses until reset().
 */
#include "ScannerInput.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

ScannerInput::~ScannerInput() { std::free(buffer); }

bool ScannerInput::more(std::FILE* in) {
    if (status != READING)
        return false;
    if (buffer == nullptr) {
        buffer = static_cast<char*>(std::malloc(bufferSize));
        if (buffer == nullptr) {
            status = NO_MEMORY;
            return false;
        }
    }
    if (start == end) {
        start = 0;
        end = 0;
    } else if (pendingCapacity - end < blockSize && start > 0) {
        // The ranges may overlap, hence memmove; pointers into the old place no longer match the
        // text.
        std::memmove(buffer, buffer + start, end - start);
        end -= start;
        start = 0;
    }
    const std::size_t room = pendingCapacity - end;
    // Only reached with start at 0: the pending text alone fills the capacity.
    if (room == 0) {
        status = OVERFLOWED;
        return false;
    }
    for (;;) {
        errno = 0;
        const std::size_t nbRead = std::fread(buffer + end, 1, std::min(room, blockSize), in);
        const bool interrupted = std::ferror(in) && errno == EINTR;
        // The error flag is sticky and would make the retry look failed.
        if (interrupted)
            std::clearerr(in);
        if (nbRead > 0) {
            end += nbRead;
            return true;
        }
        if (!interrupted) {
            // an error that came with data stays flagged until the read that brings none
            status = std::ferror(in) ? READ_FAILED : ENDED;
            return false;
        }
    }
}

void ScannerInput::reset() {
    start = 0;
    end = 0;
    status = READING;
}
