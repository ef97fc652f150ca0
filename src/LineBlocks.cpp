#include "LineBlocks.h"

#include <cstring>

#include "SolutionInput.h"

LineBlocks::LineBlocks(int fd, std::string_view first, std::size_t blockBytes)
    : fd(fd), nbBlockBytes(blockBytes < 1 ? 1 : blockBytes) {
    append(unfinished, first.data(), first.size());
}

std::size_t LineBlocks::next(GrowingArray<char>& bytes, bool& lineFeedAdded) {
    lineFeedAdded = false;
    bytes.truncate(0);
    append(bytes, unfinished.data(), unfinished.size());
    unfinished.truncate(0);
    std::size_t scanned = bytes.size(); // bytes known to hold no line feed
    std::size_t wanted = nbBlockBytes;
    for (;;) {
        while (!ended && bytes.size() < wanted) {
            bytes.reserve(wanted + SolutionInput::readableAfter);
            bytes.appendUninitialized(
                readInto(bytes.data() + bytes.size(), wanted - bytes.size()));
        }
        const char* begin = bytes.data();
        const void* last = bytes.size() > scanned
                               ? memrchr(begin + scanned, '\n', bytes.size() - scanned)
                               : nullptr;
        if (last != nullptr) {
            const std::size_t size = std::size_t(static_cast<const char*>(last) - begin) + 1;
            append(unfinished, begin + size, bytes.size() - size);
            return close(bytes, size);
        }
        if (ended) {
            if (bytes.empty())
                return 0;
            bytes.push('\n');
            lineFeedAdded = true;
            return close(bytes, bytes.size());
        }
        // A line longer than the block makes the block grow until the line ends.
        scanned = bytes.size();
        wanted = 2 * bytes.size();
    }
}

void LineBlocks::append(GrowingArray<char>& to, const char* from, std::size_t nbBytes) {
    if (nbBytes > 0)
        std::memcpy(to.appendUninitialized(nbBytes), from, nbBytes);
}

// Ends the block after size bytes, with the readable zero bytes after it.
std::size_t LineBlocks::close(GrowingArray<char>& bytes, std::size_t size) {
    bytes.truncate(size);
    bytes.appendZeros(SolutionInput::readableAfter);
    bytes.truncate(size);
    return size;
}

// Reads up to nbBytes at `at`; 0 once the input has ended.
std::size_t LineBlocks::readInto(char* at, std::size_t nbBytes) {
    const std::size_t nbRead = ended ? 0 : SolutionInput::readSome(fd, at, nbBytes);
    ended = nbRead == 0;
    return nbRead;
}
