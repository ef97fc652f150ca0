/*
 * Picks the reader from MODALCHECK_READER: unset or "fast" gives fast, "plain" gives plain, other
 * text gives nullopt.
 */
#include "answer/ReaderKernel.h"

#include <cstdlib>
#include <cstring>

std::optional<ReaderKernel> readerKernelOfEnvironment() {
    const char* forced = std::getenv("MODALCHECK_READER");
    if (forced == nullptr || std::strcmp(forced, "fast") == 0)
        return ReaderKernel::fast;
    if (std::strcmp(forced, "plain") == 0)
        return ReaderKernel::plain;
    return std::nullopt;
}
