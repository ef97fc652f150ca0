#include "answer/LineBlocks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "answer/InputDescriptor.h"
#include "answer/SolutionInput.h"

LineBlocks::LineBlocks(InputDescriptor& input, std::string_view first, std::size_t blockBytes)
    : input(input), nbBlockBytes(blockBytes < 1 ? 1 : blockBytes) {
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
            if (bytes.empty() || failed)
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

std::optional<LineBlocks::Range> LineBlocks::unreadPartOf(int fd, std::string_view first) {
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const off_t offset = lseek(fd, 0, SEEK_CUR);
    if (offset < off_t(first.size()) || offset > status.st_size)
        return std::nullopt;
    return Range{uint64_t(offset) - first.size(), uint64_t(status.st_size), true};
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
    const long nbRead = ended ? 0 : input.read(at, nbBytes);
    ended = nbRead <= 0;
    failed = failed || nbRead < 0;
    return nbRead > 0 ? std::size_t(nbRead) : 0;
}

// A range that begins inside a line is read a piece at a time until that line ends, so that
// one inside a long line takes little memory. A last line that goes past the range is read on
// in growing steps.
LineBlocks::RangeRead LineBlocks::readLinesBeginningIn(InputDescriptor& input, Range range,
                                                       GrowingArray<char>& bytes) {
    // Where bytes[0] lies in the file.
    uint64_t base = range.beginsLine || range.begin == 0 ? range.begin : range.begin - 1;
    bool atEnd = false;  // the file gave no more
    bool failed = false; // because a read failed
    bytes.truncate(0);
    constexpr uint64_t firstPieceBytes = uint64_t(1) << 12;
    // Room for the range and the first piece after it at once: a buffer that grows moves.
    bytes.reserve(std::size_t(range.end - base + firstPieceBytes) + SolutionInput::readableAfter);
    auto readOn = [&](uint64_t nbBytes) {
        bytes.reserve(bytes.size() + std::size_t(nbBytes) + SolutionInput::readableAfter);
        while (nbBytes > 0 && !atEnd) {
            const long got =
                input.readAt(bytes.data() + bytes.size(), std::size_t(nbBytes), base + bytes.size());
            bytes.appendUninitialized(got > 0 ? std::size_t(got) : 0);
            nbBytes -= got > 0 ? uint64_t(got) : 0;
            atEnd = got <= 0;
            failed = got < 0;
        }
    };
    auto noLines = [&] {
        close(bytes, 0);
        return RangeRead{range.begin, atEnd, failed, false, 0};
    };
    // Lines are usually short: the first pieces read past a range's ends are small, and they
    // double while no line feed comes.
    constexpr uint64_t largestPieceBytes = uint64_t(1) << 16;
    if (base < range.begin) {
        for (uint64_t piece = firstPieceBytes;; piece = std::min(2 * piece, largestPieceBytes)) {
            readOn(std::min(piece, range.end - base));
            const void* feed = std::memchr(bytes.data(), '\n', bytes.size());
            if (feed != nullptr) {
                const std::size_t first =
                    std::size_t(static_cast<const char*>(feed) - bytes.data()) + 1;
                std::memmove(bytes.data(), bytes.data() + first, bytes.size() - first);
                bytes.truncate(bytes.size() - first);
                base += first;
                break;
            }
            base += bytes.size();
            bytes.truncate(0);
            if (atEnd || base >= range.end)
                return noLines();
        }
        if (base >= range.end) // the line after begins the next range
            return noLines();
    }
    if (base + bytes.size() < range.end)
        readOn(range.end - base - bytes.size());
    if (bytes.empty())
        return noLines();
    std::size_t size = bytes.size(); // up to the end of the last line
    if (bytes[size - 1] != '\n') {
        for (uint64_t step = firstPieceBytes; !atEnd; step *= 2) {
            const std::size_t searchedFrom = bytes.size();
            readOn(step);
            const void* feed =
                std::memchr(bytes.data() + searchedFrom, '\n', bytes.size() - searchedFrom);
            if (feed != nullptr) { // the line is whole: what failed after it is not its own
                size = std::size_t(static_cast<const char*>(feed) - bytes.data()) + 1;
                failed = false;
                break;
            }
            size = bytes.size();
        }
    }
    if (failed && bytes[size - 1] != '\n') { // the line the failure cut is left out
        const void* feed = memrchr(bytes.data(), '\n', size);
        size = feed == nullptr ? 0 : std::size_t(static_cast<const char*>(feed) - bytes.data()) + 1;
        if (size == 0)
            return noLines();
    }
    const RangeRead read{base + size, atEnd && size == bytes.size(), failed,
                         bytes[size - 1] != '\n',
                         std::size_t(std::min<uint64_t>(size, range.end - base))};
    bytes.truncate(size);
    if (read.lineFeedAdded)
        bytes.push('\n');
    close(bytes, bytes.size());
    return read;
}
