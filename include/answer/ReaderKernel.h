#ifndef MODALCHECK_READERKERNEL_H
#define MODALCHECK_READERKERNEL_H

#include <optional>

// The two ways of reading an answer, which give the same model and show an observer the same
// lines: plain, the reference reading, and fast, the one used unless asked otherwise.
enum class ReaderKernel { plain, fast };

// The kernel the environment variable MODALCHECK_READER forces ("plain" or "fast"), fast when
// it is not set; nothing for any other value.
std::optional<ReaderKernel> readerKernelOfEnvironment();

#endif
