#ifndef MODALCHECK_LINEBLOCKS_H
#define MODALCHECK_LINEBLOCKS_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "support/GrowingArray.h"
#include "answer/SpareThreads.h"

class InputDescriptor;
class WorkerThreads;

// Cuts what a descriptor gives into blocks of whole lines, each in a buffer of its own so that
// several can be read at once. A block holds about blockBytes, or one whole line when the line
// is longer. Every line of a block ends with its line feed: a last line without one is given
// one. SolutionInput::readableAfter bytes after each block may be read, and say nothing. A
// failed read ends the input there, without the line it cut.
class LineBlocks {
  public:
    // first: bytes that come before what the descriptor gives, the start of an unfinished line.
    LineBlocks(InputDescriptor& input, std::string_view first, std::size_t blockBytes);

    // Fills bytes (a buffer kept from an earlier block, or an empty one) with the next block
    // and gives its size; 0 at the end of the input. lineFeedAdded tells whether the block's
    // last line feed is one the input lacked.
    std::size_t next(GrowingArray<char>& bytes, bool& lineFeedAdded);
    bool hasFailed() const { return failed; } // a read failed: the input ended there

    // Bytes of a regular file, read at their offset so that several threads may read apart.
    struct Range {
        uint64_t begin;
        uint64_t end;
        bool beginsLine; // else the lines begin after the first line feed from begin - 1 on
    };
    struct RangeRead {
        uint64_t end;          // in the file, after the lines read; begin when there are none
        bool inputEnded;       // the file ended, or could not be read, before they did
        bool failed;           // a read failed: the lines stop before the one it cut
        bool lineFeedAdded;    // to the last line, which the file ended without
        // The bytes read that lie in the range: every line begins in them, and what follows
        // them is the rest of the last line.
        std::size_t nbBytesInRange;
    };
    // Where the lines not yet read begin in the regular file of fd, and its end: first holds
    // the bytes of them read already. Nothing for anything else.
    static std::optional<Range> unreadPartOf(int fd, std::string_view first);

    // Fills bytes with the lines of fd that begin in range, the last one whole however far
    // past the range it goes, with the readable zero bytes after them. A last line that goes
    // far past it is read on the threads helpers has spare then, if any.
    static RangeRead readLinesBeginningIn(InputDescriptor& input, Range range,
                                          GrowingArray<char>& bytes,
                                          SpareThreads* helpers = nullptr);

  private:
    InputDescriptor& input;
    std::size_t nbBlockBytes;
    GrowingArray<char> unfinished; // the bytes after the last line feed handed out
    bool ended = false;
    bool failed = false;

    std::size_t readInto(char* at, std::size_t nbBytes);
    static void append(GrowingArray<char>& to, const char* from, std::size_t nbBytes);
    static std::size_t close(GrowingArray<char>& bytes, std::size_t size);
    static constexpr uint64_t apartStepBytes = uint64_t(1) << 18; // worth reading on threads
    static const void* readOnApart(InputDescriptor& input, uint64_t base, std::size_t nbBytes,
                                   WorkerThreads& threads, GrowingArray<char>& bytes,
                                   bool& atEnd, bool& failed);
};

#endif
