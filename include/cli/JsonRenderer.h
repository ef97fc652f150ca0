#ifndef MODALCHECK_JSONRENDERER_H
#define MODALCHECK_JSONRENDERER_H

#include <string>

struct Verdict;

// The JSON output of a verdict: one object on one line, ended by a line feed, with the fields
// class, status, verdict (its text output), messages, failure, declared, read, seconds,
// schemaVersion, programVersion, problem, answer, error, peakMemoryKiB, cpuSeconds, with
// --logic frame and, in a batch, manifestLine, in that order, as doc/modalcheck.schema.json describes them.
class JsonRenderer {
  public:
    static constexpr int schemaVersion = 3; // 2: without frame; 1: before the files and the versions

    static std::string text(const Verdict& verdict); // throws std::bad_alloc
};

#endif
