#include "answer/LineBlocks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <optional>
#include <vector>

#include "answer/InputDescriptor.h"
#include "answer/SolutionInput.h"
#include "support/WorkerThreads.h"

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

// Appends the next nbBytes of the file to bytes, whose first lies at base in the file, as one
// read after another would, in pieces read and searched for a line feed, one here and one on
// each of the threads. Gives the first line feed appended, if any; atEnd tells whether the file
// ended first, failed whether a read failed then.
const void* LineBlocks::readOnApart(InputDescriptor& input, uint64_t base, std::size_t nbBytes,
                                    WorkerThreads& threads, GrowingArray<char>& bytes,
                                    bool& atEnd, bool& failed) {
    const std::size_t nbPieces = threads.size() + 1;
    const std::size_t pieceBytes = (nbBytes / nbPieces + 4095) / 4096 * 4096;
    bytes.reserve(bytes.size() + nbBytes + SolutionInput::readableAfter);
    char* const from = bytes.data() + bytes.size();
    const uint64_t fromOffset = base + bytes.size();
    struct Piece {
        std::size_t begin;
        std::size_t wanted;
        std::size_t nbRead = 0;
        bool failed = false;
        const void* feed = nullptr;
    };
    std::vector<Piece> pieces;
    for (std::size_t index = 0; index < nbPieces; ++index) {
        const std::size_t begin = std::min(nbBytes, index * pieceBytes);
        pieces.push_back(Piece{begin, std::min(nbBytes, begin + pieceBytes) - begin});
    }
    auto readPiece = [&](std::size_t index) {
        Piece piece = pieces[index]; // in a local: the pieces share cache lines
        for (long got = 1; piece.nbRead < piece.wanted && got > 0;) {
            got = input.readAt(from + piece.begin + piece.nbRead, piece.wanted - piece.nbRead,
                               fromOffset + piece.begin + piece.nbRead);
            piece.nbRead += got > 0 ? std::size_t(got) : 0;
            piece.failed = got < 0;
        }
        piece.feed = std::memchr(from + piece.begin, '\n', piece.nbRead);
        pieces[index] = piece;
    };
    std::vector<std::future<void>> others;
    for (std::size_t index = 1; index < nbPieces; ++index)
        others.push_back(threads.run([&readPiece, index] { readPiece(index); }));
    readPiece(0);
    for (std::future<void>& other : others)
        other.get();
    // The bytes kept are those a read after another would give: up to the first piece that
    // the file ended in.
    const void* feed = nullptr;
    std::size_t nbKept = 0;
    for (std::size_t index = 0; index < nbPieces && !atEnd; ++index) {
        feed = feed != nullptr ? feed : pieces[index].feed;
        nbKept += pieces[index].nbRead;
        atEnd = pieces[index].nbRead < pieces[index].wanted;
        failed = pieces[index].failed;
    }
    bytes.appendUninitialized(nbKept);
    return feed;
}

// A range that begins inside a line is read a piece at a time until that line ends, so that
// one inside a long line takes little memory. A last line that goes past the range is read on
// in growing steps.
LineBlocks::RangeRead LineBlocks::readLinesBeginningIn(InputDescriptor& input, Range range,
                                                       GrowingArray<char>& bytes,
                                                       SpareThreads* helpers) {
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
        // Threads are started once the line has proved long, and kept until it ends; until
        // then each step is read here, in one piece.
        WorkerThreads none(0);
        std::optional<SpareThreads::Lease> taken;
        std::optional<WorkerThreads> threads;
        for (uint64_t step = firstPieceBytes; !atEnd; step *= 2) {
            if (step >= apartStepBytes && helpers != nullptr && !taken) {
                taken.emplace(*helpers);
                threads.emplace(taken->size());
            }
            const void* feed = readOnApart(input, base, std::size_t(step),
                                           threads ? *threads : none, bytes, atEnd, failed);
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
