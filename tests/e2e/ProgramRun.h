#ifndef MODALCHECK_PROGRAMRUN_H
#define MODALCHECK_PROGRAMRUN_H

#include <string>
#include <vector>

#include "../SanitizedBuild.h"

// What one run of the built program printed and how it ended.
struct RunResult {
    std::string out;
    std::string err;
    int status = -1000; // exit status as a POSIX parent sees it, or -signal
    long peakKilobytes = 0; // the largest resident memory the run reached
};

// How the program's standard input is set up.
// FailingRead gives the bytes, then a read that fails with EIO, as a disk failing there would.
struct Stdin {
    enum Kind { Text, File, Closed, Pipe, FailingRead } kind = Text;
    std::string content; // Text, Pipe and FailingRead: the bytes; File: a path
};

// The same standard input, its bytes fed through a pipe as `solver | modalcheck` does; a closed
// standard input, a directory and a failing input stay as they are.
Stdin throughPipe(const Stdin& input);

// A temporary file that holds the given bytes until it goes out of scope.
class TemporaryFile {
  public:
    explicit TemporaryFile(const std::string& content, const std::string& suffix = "");
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Runs the program with the given arguments (argument zero is added) and standard input,
// within an address-space limit (ulimit -v) when addressSpaceBytes is not 0.
RunResult runProgram(const std::vector<std::string>& arguments, const Stdin& input,
                     std::size_t addressSpaceBytes = 0);

// In a child process: becomes the program with the given arguments (argument zero is added).
[[noreturn]] void execProgram(const std::vector<std::string>& arguments);

std::string programPath();
// The command the program runs under in the end-to-end tests, from MODALCHECK_TEST_WRAPPER
// (for example a memory checker); empty when it is not set.
std::vector<std::string> testWrapper();
std::string sourcePath(const std::string& relative); // a path inside the source tree
std::string readWholeFile(const std::string& path);

#endif
