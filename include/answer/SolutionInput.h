#ifndef MODALCHECK_SOLUTIONINPUT_H
#define MODALCHECK_SOLUTIONINPUT_H

#include <cstddef>
#include <cstdint>
#include <string_view>

class InputDescriptor;

// Hands out the lines of a descriptor in runs of whole lines, read in large blocks, whatever
// the lengths of the lines. Every line of a run ends with its line feed: a last line without
// one is given one, which changes nothing of what it says. A failed read ends the input there,
// without the line it cut: the descriptor tells the failure.
class SolutionInput {
  public:
    // Bytes after a run that may be read, though they say nothing: word-wide reading of a
    // line's last token, or of a whole block of its bytes, needs no check against its end.
    static constexpr std::size_t readableAfter = 128;

    SolutionInput(InputDescriptor& input, std::size_t blockBytes);
    ~SolutionInput();
    SolutionInput(const SolutionInput&) = delete;
    SolutionInput& operator=(const SolutionInput&) = delete;

    // The next run of whole lines, valid until the next call; empty at the end of the input.
    std::string_view nextLines();

    // Whether the last run ends with a line feed that the input lacked.
    bool lastLineFeedAdded() const { return lineFeedAdded; }

    std::size_t capacity() const { return nbAllocated; } // bytes of the buffer, for tests

    uint64_t nbBytesRead() const { return nbReadInAll; }
    bool hasEnded() const { return ended; } // nothing more will be read from the descriptor
    bool hasFailed() const { return failed; } // a read failed: the input ended there
    // The bytes read after the last run handed out: the start of a line not yet finished.
    std::string_view unfinished() const {
        return std::string_view(buffer + lineStart, nbFilled - lineStart);
    }

  private:
    InputDescriptor& input;
    std::size_t nbBlockBytes;
    char* buffer = nullptr;
    std::size_t nbAllocated = 0;
    std::size_t nbFilled = 0;
    std::size_t lineStart = 0; // the unfinished line after the last run handed out
    bool ended = false;
    bool failed = false; // the last read, which ended the input
    bool lineFeedAdded = false;
    uint64_t nbReadInAll = 0;

    void allocate(std::size_t nbBytes);
    void clearAfterFilled();
    bool readMore(std::size_t& newFrom);
};

#endif
