/*
 * Builds the comment lines that go with a reading error: an excerpt of the line with a caret under
 * the token, and a hint at an option for the failures it recognises. Both reopen the file by path
 * and seek to the scanner's offset. If it cannot be read, the excerpt is empty and the atom letter
 * hint is not given.
 */
#include "explain/ErrorLocation.h"

#include <cstdio>

#include "modal.h"
#include "formula/ProblemReading.h"

std::string ErrorLocation::describe(const std::string& path, const ScannerPlace& place) {
    // Bytes before the token, enough to reach back excerptLength / 2 on its line.
    const unsigned long long before = place.offset < excerptLength / 2 ? place.offset
                                                                       : excerptLength / 2;
    std::string window(before + excerptLength, '\0');
    std::size_t nbRead = 0;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        if (std::fseek(file, long(place.offset - before), SEEK_SET) == 0)
            nbRead = std::fread(&window[0], 1, window.size(), file);
        std::fclose(file);
    }
    window.resize(nbRead);
    // The token's index in the window, cut to what was really read.
    const std::size_t token = before < nbRead ? before : nbRead;
    // Goes back to the start of the line or of the window, so on a long line the excerpt begins
    // partway through.
    std::size_t first = token;
    while (first > 0 && window[first - 1] != '\n')
        --first;
    std::size_t last = first;
    while (last < nbRead && last - first < excerptLength && window[last] != '\n' &&
           window[last] != '\r')
        ++last;
    std::string excerpt;
    // One character is written for each byte, which keeps the caret aligned.
    for (std::size_t i = first; i < last; ++i) {
        const unsigned char c = static_cast<unsigned char>(window[i]);
        excerpt += c == '\t' ? ' ' : (c < 32 || c > 126) ? '?' : char(c);
    }
    const std::string head = path + ":" + std::to_string(place.line) + ":" +
                             std::to_string(place.column) + ": ";
    // With the head "f:2:5: " of 7 characters and a token 4 bytes into the excerpt, the caret
    // follows 11 spaces.
    const std::size_t caret = head.size() + (token - first);
    return "c " + head + excerpt + "\nc " + std::string(caret, ' ') + "^\n";
}

std::string ErrorLocation::hint(const std::string& path, const ScannerPlace& place, int parsed) {
    const ProblemReading& reading = ProblemReading::current();
    if (parsed == 2 && reading.parserLimit)
        return "c the formula holds more pending symbols than the parser takes by default (9999): "
               "--no-parser-limit reads it\n";
    if (parsed != 3 || scannerExitStatus != -1)
        return "";
    char token[2] = {0, 0};
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        // A failed seek or short read clears the first byte, which then matches neither letter
        // below.
        if (std::fseek(file, long(place.offset), SEEK_SET) != 0 ||
            std::fread(token, 1, sizeof token, file) != sizeof token)
            token[0] = 0;
        std::fclose(file);
    }
    // When atoms are read as p and the token starts with v7, the hint proposes --atom-letter=v; a
    // letter without a digit after it gives none.
    const char other = reading.atomLetter == 'p' ? 'v' : 'p';
    if (token[0] != other || token[1] < '0' || token[1] > '9')
        return "";
    return std::string("c the atoms of the file are written ") + other + "N: --atom-letter=" +
           other + " reads them\n";
}
