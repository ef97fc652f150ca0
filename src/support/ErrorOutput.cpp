/*
 * Writes messages to standard error and, while keepIn has set a string, appends the same text to
 * it. Standard error comes first, so a lack of memory costs only the kept copy.
 */
#include "support/ErrorOutput.h"

#include <cstdarg>
#include <cstdio>
#include <new>

std::string* ErrorOutput::keeping = nullptr;

namespace {

// Appends the formatted message to the kept text, unless there is no memory for it.
void append(std::string& kept, const char* format, va_list arguments) {
    va_list sizing;
    // Formatting uses up an argument list, so the measuring pass reads a copy and leaves the
    // caller's list whole for the second pass, which fills a string of exactly that length.
    va_copy(sizing, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    if (length <= 0)
        return;
    try {
        std::string text(std::size_t(length), '\0');
        std::vsnprintf(text.data(), text.size() + 1, format, arguments);
        kept += text;
    } catch (const std::bad_alloc&) {
    }
}

} // namespace

void ErrorOutput::print(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    if (keeping != nullptr)
        append(*keeping, format, copy);
    va_end(copy);
}

void ErrorOutput::put(const char* text) {
    std::fputs(text, stderr);
    if (keeping == nullptr)
        return;
    try {
        *keeping += text;
    } catch (const std::bad_alloc&) {
    }
}

void ErrorOutput::keepIn(std::string* kept) {
    keeping = kept;
}
