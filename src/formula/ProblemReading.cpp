/*
 * Formats messages in the manner of printf, to standard output or onto the end of a string if the
 * reading has one, and selects the reading in use. Selecting null brings back the default object,
 * so inUse stays usable.
 */
#include "formula/ProblemReading.h"

#include <cstdarg>
#include <cstdio>

namespace {

ProblemReading defaults;

} // namespace

// The one pointer through which the scanner and the parser reach the run they read for.
ProblemReading* ProblemReading::inUse = &defaults;

void ProblemReading::message(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    if (messages == nullptr) {
        std::vfprintf(stdout, format, arguments);
        va_end(arguments);
        return;
    }
    // The first vsnprintf only measures and uses up its argument list, so it gets a copy.
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0) {
        const std::size_t start = messages->size();
        // One byte more for the terminating null: a message of 3 bytes grows the string by 4, then
        // gives 1 back.
        messages->resize(start + std::size_t(length) + 1);
        std::vsnprintf(&(*messages)[start], std::size_t(length) + 1, format, arguments);
        messages->resize(start + std::size_t(length));
    }
    va_end(arguments);
}

void ProblemReading::use(ProblemReading* reading) {
    inUse = reading != nullptr ? reading : &defaults;
}
