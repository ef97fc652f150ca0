#ifndef MODALCHECK_ORDEREDLINES_H
#define MODALCHECK_ORDEREDLINES_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

// Lines that come in any order, written in the order of their positions 0, 1, 2, ...: a line
// waits until those before it are written, in memory up to a bound and beyond it in a
// temporary file, so that one slow pair among many holds back little memory.
class OrderedLines {
  public:
    explicit OrderedLines(std::FILE* out, std::size_t mostBytesKept = std::size_t(32) << 20);
    ~OrderedLines();
    OrderedLines(const OrderedLines&) = delete;
    OrderedLines& operator=(const OrderedLines&) = delete;

    // Takes the line at its position, and writes every line whose turn has come; false once
    // writing or keeping has failed (errno tells why).
    bool put(uint64_t position, const std::string& line);
    uint64_t nbWritten() const { return next; }

  private:
    struct Kept {
        std::string line; // unless it is in the file, at offset
        bool inFile = false;
        long offset = 0;
        std::size_t size = 0;
    };

    std::FILE* out;
    std::size_t mostBytesKept;
    std::size_t bytesKept = 0;
    std::FILE* spill = nullptr; // the temporary file, made when first needed
    std::map<uint64_t, Kept> waiting;
    uint64_t next = 0;
    bool failed = false;

    bool write(const std::string& line);
    bool writeKept(const Kept& kept);
};

#endif
