/*
 * Sends printf-style messages and verdicts to standard output or, once collect has been given
 * strings, appends them there instead. The strings are borrowed: they must live until collect is
 * called again, and null restores standard output.
 */
#include "cli/Report.h"

#include <cstdarg>
#include <cstdio>

namespace {

std::string* collectedMessages = nullptr;
std::string* collectedVerdicts = nullptr;

void emit(std::string* collected, const char* format, va_list arguments) {
    if (collected == nullptr) {
        std::vfprintf(stdout, format, arguments);
        return;
    }
    va_list copy;
    // Measuring the length consumes an argument list, so it works on a copy and leaves the
    // original for the writing.
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0)
        return;
    const std::size_t start = collected->size();
    // One extra byte holds the terminating zero that vsnprintf writes; the last resize drops it.
    collected->resize(start + std::size_t(length) + 1);
    std::vsnprintf(&(*collected)[start], std::size_t(length) + 1, format, arguments);
    collected->resize(start + std::size_t(length));
}

} // namespace

void Report::message(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    emit(collectedMessages, format, arguments);
    va_end(arguments);
}

void Report::verdict(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    emit(collectedVerdicts, format, arguments);
    va_end(arguments);
}

void Report::collect(std::string* messages, std::string* verdicts) {
    collectedMessages = messages;
    collectedVerdicts = verdicts;
}
