#ifndef MODALCHECK_USUALEDGELINE_H
#define MODALCHECK_USUALEDGELINE_H

#include <cstdint>

#include "answer/NumberReader.h"

// The edge line as provers write it, "v r wSOURCE wTARGET": a first token of one byte, then two
// ends of one byte and one to seven digits each, and the line feed (or CR and line feed) right
// after the target's digits. Such a line holds no status text, and its ends read as the general
// rule reads them. Read at once, the line finds its own end: no search for it is needed.
class UsualEdgeLine {
  public:
    uint32_t source;
    uint32_t target;
    const char* targetToken; // the target's first byte

    // Reads the line beginning at text, which the bytes after it make readable for 8-byte
    // loads; gives its line feed, or nullptr, with nothing read, for another shape (a minus
    // sign, say): the general rule then reads it.
    const char* read(const char* text) {
        if (text[1] != ' ' || text[2] == ' ' || text[2] == '\n' || text[3] != ' ')
            return nullptr;
        const char* at = readEnd(text + 4, source);
        if (at == nullptr || *at != ' ')
            return nullptr;
        targetToken = at + 1;
        at = readEnd(targetToken, target);
        if (at == nullptr || (*at != '\n' && (*at != '\r' || at[1] != '\n')))
            return nullptr;
        return *at == '\n' ? at : at + 1;
    }

  private:
    // One byte that is neither a space nor the line feed, then one to seven digits: gives the
    // byte after them, or nullptr for another shape.
    static const char* readEnd(const char* text, uint32_t& world) {
        if (*text == ' ' || *text == '\n')
            return nullptr;
        return NumberReader::readDigits(text + 1, world);
    }
};

#endif
