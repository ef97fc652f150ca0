#ifndef MODALCHECK_SCANNERINPUT_H
#define MODALCHECK_SCANNERINPUT_H

#include <cstddef>
#include <cstdio>

// The scanner's window on its input: a buffer of fixed size, filled a block at a time, that
// holds the text from the start of the current match up to the last byte read.
class ScannerInput {
  public:
    static constexpr std::size_t bufferSize = 16384;
    static constexpr std::size_t blockSize = 8192;
    // The pending text may fill all of the buffer but one byte: a match of 16383 bytes or more
    // overflows it, whether or not the input ends right after.
    static constexpr std::size_t pendingCapacity = bufferSize - 1;

    enum State {
        READING,     // more input may follow
        ENDED,       // the input is exhausted
        OVERFLOWED,  // the pending text filled the buffer and more of it was needed
        READ_FAILED, // the stream reported an error
        NO_MEMORY,   // the buffer could not be allocated
    };

    ScannerInput() = default;
    ~ScannerInput();
    ScannerInput(const ScannerInput&) = delete;
    ScannerInput& operator=(const ScannerInput&) = delete;

    const char* pending() const { return buffer + start; } // the text from the match start on
    std::size_t nbPending() const { return end - start; }  // how much of it has been read
    State state() const { return status; }                 // why more() last gave nothing
    bool failed() const { return status > ENDED; }         // overflow, read error or no memory

    // Appends up to one block read from in to the pending text; false when nothing could be
    // added, with state() telling whether the input ended or failed.
    bool more(std::FILE* in);
    void consume(std::size_t nbBytes) { start += nbBytes; } // the next match starts that far on
    void reset(); // forgets the pending text and the state; keeps the allocation

  private:
    char* buffer = nullptr;
    std::size_t start = 0;
    std::size_t end = 0;
    State status = READING;
};

#endif
