#include "formula/ProblemReading.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "cli/Report.h"

namespace {

ProblemReading defaults;

} // namespace

// The one pointer through which the scanner and the parser reach the run they read for.
ProblemReading* ProblemReading::inUse = &defaults;

void ProblemReading::message(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    if (length <= 0)
        return;
    std::string text(std::size_t(length) + 1, '\0');
    va_start(arguments, format);
    std::vsnprintf(&text[0], text.size(), format, arguments);
    va_end(arguments);
    text.pop_back();
    Report::message("%s", text.c_str());
}

void ProblemReading::use(ProblemReading* reading) {
    inUse = reading != nullptr ? reading : &defaults;
}
